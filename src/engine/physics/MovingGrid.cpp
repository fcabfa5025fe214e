#include "engine/physics/MovingGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cells hold about this many entries of the densest layer on average: fewer rows for a query to
// walk against more entries to test in each.
constexpr float kCellScale = 1.5f;
constexpr float kMinCell = 1.0f;
constexpr int kMaxSide = 1024;
// Room an entry has to move before it leaves its cell: more than most bodies move in a step.
constexpr float kSlack = 0.5f;
// Boxes with a half extent beyond this many cells go to the list of large entries.
constexpr float kLargeCells = 0.5f;
// A waiting list longer than this is sorted into the cells at once (when no walk is under way).
constexpr std::size_t kMaxWaiting = 128;

int LayerOf(MovingGrid::Tag tag) {
    return static_cast<int>((tag >> 24) & 31);
}

float HalfExtent(glm::vec3 lo, glm::vec3 hi) {
    return 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
}

}  // namespace

MovingGrid::Entry& MovingGrid::EntryOf(const Where& where) {
    switch (where.list) {
        case kInCell:
            return entries_[where.slot];
        case kLarge:
            return large_[where.slot];
        default:
            return waiting_[where.slot];
    }
}

bool MovingGrid::FitsCell(const Where& where, glm::vec3 lo, glm::vec3 hi) const {
    if (where.list != kInCell) return true;  // large and waiting entries are read by every walk
    const std::uint32_t cell = entryCell_[where.slot];
    const std::uint32_t perGroup = static_cast<std::uint32_t>(rows_ * cols_);
    const float reach = groups_[cell / perGroup].reach;
    const float x0 = origin_.x + static_cast<float>(cell % cols_) * cell_ - reach;
    const float z0 = origin_.y + static_cast<float>(cell % perGroup / cols_) * cell_ - reach;
    const float size = cell_ + 2.0f * reach;
    return lo.x >= x0 && hi.x <= x0 + size && lo.z >= z0 && hi.z <= z0 + size;
}

void MovingGrid::Wait(BodyId id, glm::vec3 lo, glm::vec3 hi, Tag tag) {
    where_[id] = {kWaiting, static_cast<std::uint32_t>(waiting_.size())};
    waiting_.push_back({lo, hi, tag});
    waitingBody_.push_back(id);
    dirty_ = true;
    if (waiting_.size() > kMaxWaiting) Rebuild();
}

void MovingGrid::Insert(BodyId id, glm::vec3 lo, glm::vec3 hi, Tag tag) {
    if (where_.size() <= id) where_.resize(id + 1);
    ++live_;
    Wait(id, lo, hi, tag);
}

void MovingGrid::Update(BodyId id, glm::vec3 lo, glm::vec3 hi) {
    const Where where = where_[id];
    Entry& entry = EntryOf(where);
    if (FitsCell(where, lo, hi)) {
        entry.lo = lo;
        entry.hi = hi;
        return;
    }
    const Tag tag = entry.tag;
    entry.tag = kDead;
    Wait(id, lo, hi, tag);
}

void MovingGrid::Retag(BodyId id, Tag tag) {
    const Where where = where_[id];
    Entry& entry = EntryOf(where);
    if (where.list == kWaiting || LayerOf(entry.tag) == LayerOf(tag)) {
        entry.tag = tag;
        return;
    }
    const Entry moved{entry.lo, entry.hi, tag};
    entry.tag = kDead;
    Wait(id, moved.lo, moved.hi, moved.tag);
}

void MovingGrid::Remove(BodyId id) {
    EntryOf(where_[id]).tag = kDead;
    where_[id] = {};
    --live_;
    dirty_ = true;
}

void MovingGrid::Rebuild() {
    if (!dirty_ || walking_ > 0) return;
    dirty_ = false;
    all_.clear();
    allBody_.clear();
    const auto gather = [&](const std::vector<Entry>& list, const std::vector<BodyId>& owners) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].tag == kDead) continue;
            all_.push_back(list[i]);
            allBody_.push_back(owners[i]);
        }
    };
    gather(entries_, entryBody_);
    gather(large_, largeBody_);
    gather(waiting_, waitingBody_);
    entries_.clear();
    entryBody_.clear();
    entryCell_.clear();
    large_.clear();
    largeBody_.clear();
    waiting_.clear();
    waitingBody_.clear();
    groups_.clear();
    cols_ = rows_ = 0;
    start_.clear();
    if (all_.empty()) return;

    // The grid spans the entries' centres, with cells sized by how densely they lie and by how
    // big most of them are.
    glm::vec2 lo(INFINITY);
    glm::vec2 hi(-INFINITY);
    halves_.clear();
    for (const Entry& e : all_) {
        const glm::vec2 c(0.5f * (e.lo.x + e.hi.x), 0.5f * (e.lo.z + e.hi.z));
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
        halves_.push_back(HalfExtent(e.lo, e.hi));
    }
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1.0e-3f));
    const auto ninth = halves_.begin() + static_cast<std::ptrdiff_t>(halves_.size() * 9 / 10);
    std::nth_element(halves_.begin(), ninth, halves_.end());
    float cell = kCellScale * std::sqrt(span.x * span.y / static_cast<float>(all_.size()));
    cell = std::max({cell, kMinCell, *ninth / kLargeCells, std::max(span.x, span.y) / (kMaxSide - 1)});
    if (!std::isfinite(cell)) cell = std::max(span.x, span.y);
    cell_ = cell;
    origin_ = lo;
    cols_ = std::min(kMaxSide, static_cast<int>(span.x / cell) + 1);
    rows_ = std::min(kMaxSide, static_cast<int>(span.y / cell) + 1);

    int groupOf[kLayerCount];
    std::fill(std::begin(groupOf), std::end(groupOf), -1);
    key_.resize(all_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const Entry& e = all_[i];
        const int layer = LayerOf(e.tag);
        if (groupOf[layer] < 0) {
            groupOf[layer] = static_cast<int>(groups_.size());
            groups_.push_back({layer, 0.0f, {}});
        }
        Group& group = groups_[static_cast<std::size_t>(groupOf[layer])];
        const float half = HalfExtent(e.lo, e.hi);
        if (half > kLargeCells * cell) {
            key_[i] = ~0u;
            where_[allBody_[i]] = {kLarge, static_cast<std::uint32_t>(large_.size())};
            group.large.push_back(static_cast<std::uint32_t>(large_.size()));
            large_.push_back(e);
            largeBody_.push_back(allBody_[i]);
            continue;
        }
        key_[i] = 0;
        group.reach = std::max(group.reach, half);
    }
    for (Group& group : groups_) group.reach += kSlack;

    // A counting sort by cell.
    const std::size_t perGroup = static_cast<std::size_t>(rows_) * cols_;
    start_.assign(groups_.size() * perGroup + 1, 0);
    for (std::size_t i = 0; i < all_.size(); ++i) {
        if (key_[i] == ~0u) continue;
        const Entry& e = all_[i];
        const std::size_t g = static_cast<std::size_t>(groupOf[LayerOf(e.tag)]);
        const std::size_t cellIndex = g * perGroup + static_cast<std::size_t>(Row(0.5f * (e.lo.z + e.hi.z))) * cols_ +
                                      static_cast<std::size_t>(Col(0.5f * (e.lo.x + e.hi.x)));
        key_[i] = static_cast<std::uint32_t>(cellIndex);
        ++start_[cellIndex + 1];
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    const std::size_t inCells = start_.back();
    entries_.resize(inCells);
    entryBody_.resize(inCells);
    entryCell_.resize(inCells);
    // start_ serves as the cursor while placing, shifted by one, and ends up right again.
    for (std::size_t i = 0; i < all_.size(); ++i) {
        if (key_[i] == ~0u) continue;
        const std::uint32_t slot = start_[key_[i]]++;
        entries_[slot] = all_[i];
        entryBody_[slot] = allBody_[i];
        entryCell_[slot] = key_[i];
        where_[allBody_[i]] = {kInCell, slot};
    }
    for (std::size_t c = start_.size() - 1; c > 0; --c) start_[c] = start_[c - 1];
    start_[0] = 0;
}

}  // namespace engine
