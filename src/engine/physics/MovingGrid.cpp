/*
 * Keeps the boxes of moving bodies in one grid per layer, so that a walk reads short contiguous
 * runs of entries. A body enters through the waiting list, and Rebuild sorts everything live into
 * cells or large lists, recording in where_ where each body went. Update and Retag change an entry
 * in place while it still suits its spot; otherwise they mark it dead and queue a fresh copy. Dead
 * entries keep their slots until the next rebuild, so the slots of other bodies stay valid in
 * between. Rebuild does nothing while a walk is under way.
 */
#include "engine/physics/MovingGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cells hold about this many entries of the densest layer on average: fewer rows for a query to
// walk against more entries to test in each.
constexpr float kCellScale = 1.5f;
// Keeps cells from shrinking to nothing when centres nearly coincide: a single entry would
// otherwise get 1.5 * sqrt(0.001 * 0.001) = 0.0015.
constexpr float kMinCell = 1.0f;
constexpr int kMaxSide = 1024;
// Room an entry has to move before it leaves its cell: more than most bodies move in a step.
constexpr float kSlack = 0.5f;
// Boxes with a half extent beyond this many cells go to the list of large entries.
constexpr float kLargeCells = 0.5f;
// A waiting list longer than this is sorted into the cells at once (when no walk is under way).
constexpr std::size_t kMaxWaiting = 128;

// A dead tag would read as layer 31, so test for kDead first.
int LayerOf(MovingGrid::Tag tag) {
    return static_cast<int>((tag >> 24) & 31);
}

// Height is left out because cells are columns over x and z.
float HalfExtent(glm::vec3 lo, glm::vec3 hi) {
    return 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
}

}  // namespace

// The body must be in the grid: kNowhere would fall through to the waiting list. The reference
// lasts only until its list grows or is rebuilt.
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

// Tests the box against the cell widened by the reach on both sides. With origin 0, cell 4 and
// reach 1.5, column 2 accepts x from 2 * 4 - 1.5 = 6.5 to 6.5 + 7 = 13.5.
bool MovingGrid::FitsCell(const Where& where, glm::vec3 lo, glm::vec3 hi) const {
    if (where.list != kInCell) return true;  // large and waiting entries are read by every walk
    const Group& group = groups_[entryGroup_[where.slot]];
    const std::uint32_t local = entryCell_[where.slot] - group.firstCell;
    const float x0 = group.origin.x + static_cast<float>(local % group.cols) * group.cell - group.reach;
    const float z0 = group.origin.y + static_cast<float>(local / group.cols) * group.cell - group.reach;
    const float size = group.cell + 2.0f * group.reach;
    return lo.x >= x0 && hi.x <= x0 + size && lo.z >= z0 && hi.z <= z0 + size;
}

// An older entry of the same body must be marked dead before this call, or a rebuild would gather
// both. The rebuild triggered by the 129th entry can move every entry, so callers must not use an
// Entry reference afterwards.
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
    // Read before the next line overwrites it; the new entry needs the old tag.
    const Tag tag = entry.tag;
    entry.tag = kDead;
    Wait(id, lo, hi, tag);
}

void MovingGrid::Retag(BodyId id, Tag tag) {
    const Where where = where_[id];
    Entry& entry = EntryOf(where);
    // Waiting entries have their layer read from the tag on each walk, so any change is fine in
    // place. The other lists belong to a layer's group, so a new layer means moving out.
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
    // Returning during a walk leaves dirty_ set, so a later call still does the work.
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
    entryGroup_.clear();
    large_.clear();
    largeBody_.clear();
    waiting_.clear();
    waitingBody_.clear();
    groups_.clear();
    start_.clear();
    // With groups_ empty, a walk never indexes the empty start_.
    if (all_.empty()) return;

    // Each layer's grid spans its entries' centres, with cells sized by how densely they lie and
    // by how big most of them are.
    int groupOf[kLayerCount];
    std::fill(std::begin(groupOf), std::end(groupOf), -1);
    std::size_t counts[kLayerCount] = {};
    halves_.clear();
    for (const Entry& e : all_) {
        const int layer = LayerOf(e.tag);
        // Groups are numbered in the order their layers first appear: entries on layers 7, 2, 7
        // make group 0 for layer 7 and group 1 for layer 2.
        if (groupOf[layer] < 0) {
            groupOf[layer] = static_cast<int>(groups_.size());
            groups_.push_back({});
            groups_.back().layer = layer;
            groups_.back().origin = glm::vec2(INFINITY);
            groups_.back().far = glm::vec2(-INFINITY);
        }
        const std::size_t g = static_cast<std::size_t>(groupOf[layer]);
        Group& group = groups_[g];
        const glm::vec2 c(0.5f * (e.lo.x + e.hi.x), 0.5f * (e.lo.z + e.hi.z));
        group.origin = glm::min(group.origin, c);
        group.far = glm::max(group.far, c);
        ++counts[g];
        halves_.push_back(HalfExtent(e.lo, e.hi));
    }
    // The half extent nine tenths of the way up, across all layers together: index 18 of 20
    // entries. A few huge boxes therefore don't inflate the cells.
    const auto ninth = halves_.begin() + static_cast<std::ptrdiff_t>(halves_.size() * 9 / 10);
    std::nth_element(halves_.begin(), ninth, halves_.end());
    std::uint32_t cells = 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        const glm::vec2 span = glm::max(group.far - group.origin, glm::vec2(1.0e-3f));
        // 100 entries over 40 by 10 give 1.5 * sqrt(400 / 100) = 3, about 2.25 entries per cell.
        float cell = kCellScale * std::sqrt(span.x * span.y / static_cast<float>(counts[g]));
        // The last bound keeps span / cell within 1023, so adding one for the final cell stays
        // within kMaxSide.
        cell = std::max({cell, kMinCell, *ninth / kLargeCells, std::max(span.x, span.y) / (kMaxSide - 1)});
        // The product of two huge spans can overflow to infinity; the longer span then serves as
        // the cell size.
        if (!std::isfinite(cell)) cell = std::max(span.x, span.y);
        group.cell = cell;
        group.cols = std::min(kMaxSide, static_cast<int>(span.x / cell) + 1);
        group.rows = std::min(kMaxSide, static_cast<int>(span.y / cell) + 1);
        group.firstCell = cells;
        cells += static_cast<std::uint32_t>(group.cols * group.rows);
    }

    key_.resize(all_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
        const Entry& e = all_[i];
        Group& group = groups_[static_cast<std::size_t>(groupOf[LayerOf(e.tag)])];
        const float half = HalfExtent(e.lo, e.hi);
        if (half > kLargeCells * group.cell) {
            // Marks a large entry, which the two sorting passes skip.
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
    // A centre lies inside its cell, so a box sticks out by at most its half extent; the slack on
    // top is room to move.
    for (Group& group : groups_) group.reach += kSlack;

    // A counting sort by cell.
    start_.assign(std::size_t{cells} + 1, 0);
    for (std::size_t i = 0; i < all_.size(); ++i) {
        if (key_[i] == ~0u) continue;
        const Entry& e = all_[i];
        const Group& group = groups_[static_cast<std::size_t>(groupOf[LayerOf(e.tag)])];
        const std::uint32_t cell =
            group.firstCell + static_cast<std::uint32_t>(group.Row(0.5f * (e.lo.z + e.hi.z)) * group.cols +
                                                         group.Col(0.5f * (e.lo.x + e.hi.x)));
        key_[i] = cell;
        // Counting one place ahead makes the running sum yield first slots: cells holding 2, 0 and
        // 3 entries give 0, 2, 0, 3, then 0, 2, 2, 5.
        ++start_[cell + 1];
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    const std::size_t inCells = start_.back();
    entries_.resize(inCells);
    entryBody_.resize(inCells);
    entryCell_.resize(inCells);
    entryGroup_.resize(inCells);
    // start_ serves as the cursor while placing, shifted by one, and ends up right again.
    for (std::size_t i = 0; i < all_.size(); ++i) {
        if (key_[i] == ~0u) continue;
        const std::uint32_t slot = start_[key_[i]]++;
        entries_[slot] = all_[i];
        entryBody_[slot] = allBody_[i];
        entryCell_[slot] = key_[i];
        entryGroup_[slot] = static_cast<std::uint8_t>(groupOf[LayerOf(all_[i].tag)]);
        where_[allBody_[i]] = {kInCell, slot};
    }
    // Placing has advanced each start to its cell's end, 2, 2, 5, 5 in that example. Shifting
    // right restores 0, 2, 2, 5, and going backwards reads each value before it is overwritten.
    for (std::size_t c = start_.size() - 1; c > 0; --c) start_[c] = start_[c - 1];
    start_[0] = 0;
}

}  // namespace engine
