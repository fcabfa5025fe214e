/*
 * Stores the controls drawn in a frame and searches them. Add fills slots left from earlier frames
 * before growing the list, and Find does the matching for the text and picture searches. Kinds and
 * their names convert through one table indexed by the enum value.
 */
#include "engine/gui/GuiRecord.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Describe adds "disabled" only to these kinds.
bool Pressable(GuiKind kind) {
    return kind == GuiKind::Button || kind == GuiKind::TextField || kind == GuiKind::InputField;
}

}  // namespace

namespace {
// Must keep the order of GuiKind: ToString indexes it by the enum value and GuiKindNamed casts the
// index back, so "Button" at index 2 is GuiKind::Button.
constexpr std::array<std::string_view, 10> kKindNames = {"Label",   "Box",   "Button", "Window", "TextField",
                                                         "Texture", "Panel", "Image",  "Text",   "InputField"};
}

std::string_view ToString(GuiKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<GuiKind> GuiKindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<GuiKind>(i);
    return std::nullopt;
}

// The returned reference holds only until a later Add grows the vector.
GuiRecordEntry& GuiRecord::Add(GuiKind kind, std::string_view text, std::string_view picture, const Rect& rect,
                               bool enabled, bool visible) {
    if (count_ == entries_.size()) entries_.emplace_back();
    GuiRecordEntry& e = entries_[count_++];
    e.kind = kind;
    // Assigning into the old strings reuses their capacity.
    e.text.assign(text);
    e.picture.assign(picture);
    e.rect = rect;
    e.enabled = enabled;
    e.visible = visible;
    // A reused slot still has its old layer; SetLayerFrom may set another afterwards.
    e.layer = 0;
    return e;
}

namespace {
// Compares the four edges, not the sizes. Against x 10 and width 100, x 11 with width 100 is near,
// but x 11 with width 101 is not, since the right edges 110 and 112 differ by 2.
bool Near(const Rect& a, const Rect& b) {
    auto close = [](float p, float q) { return std::fabs(p - q) <= 1.0f; };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.x + a.width, b.x + b.width) &&
           close(a.y + a.height, b.y + b.height);
}
}  // namespace

// Returns the first enabled match at once and falls back to the first disabled one. Query parts
// left unset match anything. The pointer refers to a slot that later frames overwrite.
const GuiRecordEntry* GuiRecord::Find(const GuiQuery& query) const {
    const GuiRecordEntry* disabled = nullptr;
    for (const GuiRecordEntry& e : entries()) {
        if (!e.visible || (query.kind && e.kind != *query.kind) || (query.text && e.text != *query.text) ||
            (query.picture && e.picture != *query.picture) || (query.rect && !Near(e.rect, *query.rect)))
            continue;
        if (e.enabled) return &e;
        if (!disabled) disabled = &e;
    }
    return disabled;
}

const GuiRecordEntry* GuiRecord::FindByText(std::string_view text) const {
    GuiQuery query;
    query.text = std::string(text);
    return Find(query);
}

const GuiRecordEntry* GuiRecord::FindByPicture(std::string_view name) const {
    GuiQuery query;
    query.picture = std::string(name);
    return Find(query);
}

std::string GuiRecord::Describe() const {
    std::string out;
    char buf[96];
    for (const GuiRecordEntry& e : entries()) {
        if (!e.visible) continue;
        out += ToString(e.kind);
        out += " \"";
        out += e.text;
        out += '"';
        if (!e.picture.empty()) out += " [" + e.picture + "]";
        // Only numbers and fixed words go through the fixed-size buffer; captions of any length
        // are appended to the string directly.
        std::snprintf(buf, sizeof buf, " (%.0f, %.0f %.0fx%.0f)%s\n", e.rect.x, e.rect.y, e.rect.width, e.rect.height,
                      e.enabled || !Pressable(e.kind) ? "" : " disabled");
        out += buf;
    }
    return out;
}

}  // namespace engine
