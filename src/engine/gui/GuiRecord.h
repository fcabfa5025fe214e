#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The kinds of control either GUI draws. Immediate-mode controls: Label, Box, Button
/// (repeat buttons too), Window, TextField, Texture. Canvas elements: Panel, Image, Text,
/// Button, InputField.
enum class GuiKind { Label, Box, Button, Window, TextField, Texture, Panel, Image, Text, InputField };

std::string_view ToString(GuiKind kind);
/// The kind named `name` ("Button", "TextField", ...), or nullopt.
std::optional<GuiKind> GuiKindNamed(std::string_view name);

/// One control as drawn in one frame.
struct GuiRecordEntry {
    GuiKind kind = GuiKind::Label;
    std::string text;     ///< caption, label text, field contents or window title
    std::string picture;  ///< name of the picture shown, "" for none
    Rect rect;            ///< in screen pixels, as drawn (a filled image: the filled part)
    bool enabled = true;  ///< reacts to the pointer
    bool visible = true;  ///< some of it lies on screen and inside its window
    /// Drawing layer: a canvas's sortingOrder, or the immediate-mode GUI's layer (windows above
    /// the rest, the front window highest). Focus navigation works the topmost layer.
    int layer = 0;
};

/// What to look for in a record: every part given must match.
struct GuiQuery {
    // Defaults written out, so that a query naming some fields ({.text = ...}) says nothing of the rest.
    std::optional<GuiKind> kind = std::nullopt;
    std::optional<std::string> text = std::nullopt;
    std::optional<std::string> picture = std::nullopt;
    std::optional<Rect> rect = std::nullopt;  ///< screen pixels, matched within one pixel on each edge
};

/// What the GUIs drew in one frame, in drawing order (canvases first, then the immediate-mode
/// GUI). Tests and scripts find controls here by their text and press them by their rectangle.
/// Entries are reused from frame to frame, so recording allocates nothing once warm.
class GuiRecord {
public:
    void Clear() { count_ = 0; }
    GuiRecordEntry& Add(GuiKind kind, std::string_view text, std::string_view picture, const Rect& rect, bool enabled,
                        bool visible);

    std::span<const GuiRecordEntry> entries() const { return {entries_.data(), count_}; }
    size_t size() const { return count_; }
    /// Gives the entries from `first` on the layer `layer` (a canvas marks what it drew).
    void SetLayerFrom(size_t first, int layer) {
        for (size_t i = first; i < count_; ++i) entries_[i].layer = layer;
    }

    /// The first visible entry whose text is exactly `text`, or nullptr. Prefers an enabled
    /// entry when several match.
    const GuiRecordEntry* FindByText(std::string_view text) const;
    /// The first visible entry showing the picture `name`, or nullptr.
    const GuiRecordEntry* FindByPicture(std::string_view name) const;
    /// The first visible entry matching `query`, or nullptr; prefers an enabled entry.
    const GuiRecordEntry* Find(const GuiQuery& query) const;
    bool IsShown(std::string_view text) const { return FindByText(text) != nullptr; }

    /// One line per visible entry, for failure messages: `Button "Retry" (280, 180 160x40)`,
    /// with "disabled" after a button or field that does not react.
    std::string Describe() const;

private:
    std::vector<GuiRecordEntry> entries_;
    size_t count_ = 0;
};

}  // namespace engine
