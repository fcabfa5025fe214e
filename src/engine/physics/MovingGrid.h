#pragma once
// A flat grid of the boxes of bodies that move. Internal to the physics module: the collision
// world keeps here every body that is not in the settled tree.
//
// Cells are columns over the ground plane (x, z), rebuilt by a counting sort: the entries of one
// cell sit next to each other, and the cells of one row too, so a query walks one contiguous run
// of entries per row it reaches. Each layer in use has cells of its own (the entries' tags carry
// their layer in bits 24-28), so a query for a few layers never reads the entries of the others.
//
// An entry lives in the cell of its centre and stays inside that cell widened by its layer's
// reach, which leaves room to move: a body that moves within it is updated in place; one that
// leaves it, or a new one, waits in a short list that every query reads, until the next rebuild.
// Boxes much wider than a cell are kept in a list per layer that queries read too.
//
// Entries may be added, moved and removed while a walk is under way (a visitor that destroys what
// it finds): the walk reads the live entries, and a rebuild waits for it to end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class MovingGrid {
public:
    using Tag = std::uint64_t;
    static constexpr Tag kDead = ~Tag{0};

    /// Adds the body's box (it must not be in the grid yet).
    void Insert(BodyId id, glm::vec3 lo, glm::vec3 hi, Tag tag);
    /// The body's box after a move.
    void Update(BodyId id, glm::vec3 lo, glm::vec3 hi);
    /// A new tag (its layer may change).
    void Retag(BodyId id, Tag tag);
    void Remove(BodyId id);
    bool Contains(BodyId id) const { return id < where_.size() && where_[id].list != kNowhere; }

    /// Sorts the entries into cells again if anything left its cell or came in since the last time.
    void Rebuild();

    /// Walks the entries on the layers of mask in the rows that [z0, z1] reaches: span(rowZ0,
    /// rowZ1, x0, x1) gives the range of x that the query covers within those z (false: none),
    /// overlaps(lo, hi) tells whether an entry's box may hold a result, visit(tag, lo, hi) gets it.
    template <typename Span, typename Overlaps, typename Visit>
    void Walk(LayerMask mask, float z0, float z1, Span&& span, Overlaps&& overlaps, Visit&& visit) const {
        WalkGuard guard(*this);
        for (std::uint32_t g = 0; g < groups_.size(); ++g) {
            const Group& group = groups_[g];
            if (!(mask & (LayerMask{1} << group.layer))) continue;
            const float reach = group.reach;
            const int row0 = group.Row(z0 - reach);
            const int row1 = group.Row(z1 + reach);
            for (int row = row0; row <= row1; ++row) {
                const float rowZ0 = group.origin.y + static_cast<float>(row) * group.cell - reach;
                float x0;
                float x1;
                if (!span(rowZ0, rowZ0 + group.cell + 2.0f * reach, x0, x1)) continue;
                const std::uint32_t base = group.firstCell + static_cast<std::uint32_t>(row * group.cols);
                const std::uint32_t end = start_[base + static_cast<std::uint32_t>(group.Col(x1 + reach)) + 1];
                for (std::uint32_t i = start_[base + static_cast<std::uint32_t>(group.Col(x0 - reach))]; i < end; ++i) {
                    const Entry& e = entries_[i];
                    if (e.tag != kDead && overlaps(e.lo, e.hi)) visit(e.tag, e.lo, e.hi);
                }
            }
            for (std::size_t i = 0; i < group.large.size(); ++i) {
                const Entry& e = large_[group.large[i]];
                if (e.tag != kDead && overlaps(e.lo, e.hi)) visit(e.tag, e.lo, e.hi);
            }
        }
        // The waiting list grows while the walk runs: its length is read once.
        for (std::size_t i = 0, n = waiting_.size(); i < n; ++i) {
            const Entry e = waiting_[i];
            if (e.tag != kDead && (mask & (LayerMask{1} << ((e.tag >> 24) & 31))) && overlaps(e.lo, e.hi))
                visit(e.tag, e.lo, e.hi);
        }
    }

private:
    struct Entry {
        glm::vec3 lo;
        glm::vec3 hi;
        Tag tag;
    };
    // The entries of one layer, in a grid of its own whose first cell's corner is at `origin`.
    struct Group {
        int layer = 0;
        float reach = 0;  // how far its entries may reach out of their cells
        glm::vec2 origin{0.0f};
        glm::vec2 far{0.0f};  // the last centre's corner, while building
        float cell = 1.0f;
        int cols = 1;
        int rows = 1;
        std::uint32_t firstCell = 0;       // in start_
        std::vector<std::uint32_t> large;  // slots in large_

        int Row(float z) const {
            const float r = std::floor((z - origin.y) / cell);
            return static_cast<int>(std::clamp(r, 0.0f, static_cast<float>(rows - 1)));
        }
        int Col(float x) const {
            const float c = std::floor((x - origin.x) / cell);
            return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(cols - 1)));
        }
    };
    enum List : std::uint8_t { kNowhere, kInCell, kLarge, kWaiting };
    struct Where {
        List list = kNowhere;
        std::uint32_t slot = 0;
    };
    // Walks keep a rebuild from moving entries under them.
    struct WalkGuard {
        explicit WalkGuard(const MovingGrid& g) : grid(g) { ++grid.walking_; }
        ~WalkGuard() { --grid.walking_; }
        const MovingGrid& grid;
    };

    Entry& EntryOf(const Where& where);
    // Whether the box still fits the cell that its entry sits in.
    bool FitsCell(const Where& where, glm::vec3 lo, glm::vec3 hi) const;
    void Wait(BodyId id, glm::vec3 lo, glm::vec3 hi, Tag tag);

    std::vector<Entry> entries_;        // by cell
    std::vector<std::uint32_t> start_;  // first entry of each cell (by group, row, column), and the end
    std::vector<Entry> large_;
    std::vector<Entry> waiting_;
    std::vector<Group> groups_;
    std::vector<Where> where_;  // by body
    // Owners of the entries, and the cell of each entry in entries_.
    std::vector<BodyId> entryBody_;
    std::vector<std::uint32_t> entryCell_;
    std::vector<std::uint8_t> entryGroup_;
    std::vector<BodyId> largeBody_;
    std::vector<BodyId> waitingBody_;
    std::size_t live_ = 0;
    bool dirty_ = false;
    mutable int walking_ = 0;
    // Rebuild scratch.
    std::vector<Entry> all_;
    std::vector<BodyId> allBody_;
    std::vector<std::uint32_t> key_;
    std::vector<float> halves_;
};

}  // namespace engine
