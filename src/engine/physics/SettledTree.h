#pragma once
// A flat bounding-volume hierarchy over items that stay put, built in one go. Internal to the
// physics module: the collision world keeps its level geometry here, because walking nodes that
// sit next to each other in memory costs far less than walking a tree of separately allocated
// nodes, which is what a query spends most of its time on otherwise.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class SettledTree {
public:
    struct Item {
        glm::vec3 lo;
        glm::vec3 hi;
        std::uint64_t tag;  ///< kDead once the item has left the tree
    };
    static constexpr std::uint64_t kDead = ~std::uint64_t{0};

    /// Replaces the tree with these items, kept in an order of its own: items() tells which slot
    /// each one went to.
    void Build(std::vector<Item> items);
    std::size_t size() const { return items_.size(); }
    /// Items by slot, for retagging and for marking them dead.
    Item& item(std::size_t slot) { return items_[slot]; }
    const std::vector<Item>& items() const { return items_; }

    /// Calls visit(tag, lo, hi) for the live items for which overlaps(lo, hi) holds, walking into
    /// the nodes for which it holds too.
    template <typename Overlaps, typename Visit>
    void Walk(Overlaps& overlaps, Visit& visit) const {
        if (nodes_.empty()) return;
        // A stack of its own for each walk, so that a visitor may run queries too; the tree is
        // balanced, so its depth stays far below the stack's size.
        std::uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = nodes_[stack[--top]];
            if (!overlaps(node.lo, node.hi)) continue;
            if (node.count == 0) {
                stack[top++] = node.first + 1;
                stack[top++] = node.first;
                continue;
            }
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Item& item = items_[i];
                if (item.tag != kDead && overlaps(item.lo, item.hi)) visit(item.tag, item.lo, item.hi);
            }
        }
    }

private:
    // A leaf holds `count` items from `first`; an inner node (count 0) has its children at
    // `first` and `first + 1`.
    struct Node {
        glm::vec3 lo;
        std::uint32_t first;
        glm::vec3 hi;
        std::uint32_t count;
    };
    void Split(std::uint32_t node, std::uint32_t begin, std::uint32_t end);

    std::vector<Node> nodes_;
    std::vector<Item> items_;
};

}  // namespace engine
