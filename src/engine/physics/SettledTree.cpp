/*
 * Builds a balanced tree of bounding boxes by halving the items until at most kLeafSize remain in
 * a leaf. Build() starts the recursion and Split() reorders items_ as it goes, so each leaf covers
 * one contiguous run. Slots known from before a build no longer apply.
 */
#include "engine/physics/SettledTree.h"

#include <algorithm>

namespace engine {
namespace {
constexpr std::uint32_t kLeafSize = 4;
}

void SettledTree::Build(std::vector<Item> items) {
    items_ = std::move(items);
    nodes_.clear();
    if (items_.empty()) return;
    nodes_.reserve(2 * items_.size());  // never more than 2n - 1 nodes: no reallocation below
    nodes_.push_back({});
    Split(0, 0, static_cast<std::uint32_t>(items_.size()));
}

void SettledTree::Split(std::uint32_t node, std::uint32_t begin, std::uint32_t end) {
    glm::vec3 lo = items_[begin].lo;
    glm::vec3 hi = items_[begin].hi;
    glm::vec3 centreLo = 0.5f * (lo + hi);
    glm::vec3 centreHi = centreLo;
    for (std::uint32_t i = begin + 1; i < end; ++i) {
        lo = glm::min(lo, items_[i].lo);
        hi = glm::max(hi, items_[i].hi);
        const glm::vec3 centre = 0.5f * (items_[i].lo + items_[i].hi);
        centreLo = glm::min(centreLo, centre);
        centreHi = glm::max(centreHi, centre);
    }
    if (end - begin <= kLeafSize) {
        nodes_[node] = {lo, begin, hi, end - begin};
        return;
    }
    // Halve the items along the axis where their centres spread most.
    const glm::vec3 spread = centreHi - centreLo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Halving by count leaves neither side empty even when all centres coincide: 5 items split
    // into 2 and 3.
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(
        items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
        [axis](const Item& a, const Item& b) { return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis]; });
    // Both children are appended before either is split, so they stay adjacent and the parent
    // needs only the first index.
    const auto children = static_cast<std::uint32_t>(nodes_.size());
    nodes_[node] = {lo, children, hi, 0};
    nodes_.push_back({});
    nodes_.push_back({});
    Split(children, begin, mid);
    Split(children + 1, mid, end);
}

}  // namespace engine
