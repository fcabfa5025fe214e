#pragma once
// OpenGuiButtonC: an on-screen button at one of nine screen anchors that opens or closes one of
// the player's windows, once per touch that begins on it: the canvas windows of the HUD master
// where the player uses them, otherwise the immediate-mode window of the same kind.

#include <span>

#include "engine/core/Reflect.h"
#include "hud/TouchButton.h"

namespace game {

enum class GuiType { Inventory = 0, Skill = 1, Status = 2, Quest = 3 };

inline std::span<const engine::EnumEntry> DescribeEnum(GuiType) {
    static constexpr engine::EnumEntry entries[] = {{"Inventory", 0}, {"Skill", 1}, {"Status", 2}, {"Quest", 3}};
    return entries;
}

enum class ButtonPos {
    TopLeft = 0,
    TopMiddle = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomMiddle = 4,
    BottomRight = 5,
    MiddleLeft = 6,
    MiddleRight = 7,
    Middle = 8,
};

inline std::span<const engine::EnumEntry> DescribeEnum(ButtonPos) {
    static constexpr engine::EnumEntry entries[] = {{"TopLeft", 0},    {"TopMiddle", 1},    {"TopRight", 2},
                                                    {"BottomLeft", 3}, {"BottomMiddle", 4}, {"BottomRight", 5},
                                                    {"MiddleLeft", 6}, {"MiddleRight", 7},  {"Middle", 8}};
    return entries;
}

/// Where a `size` × `size` button with margins `posX`, `posY` sits at `alignment` on a screen of
/// `screen` pixels (bottom-left origin; halves of the screen rounded down).
engine::Rect AnchoredRect(ButtonPos alignment, engine::vec2 screen, float posX, float posY, float size);

class OpenGuiButtonC : public TouchButton {
public:
    GuiType open = GuiType::Inventory;
    ButtonPos alignment = ButtonPos::TopLeft;

    static void Describe(engine::TypeBuilder<OpenGuiButtonC>& t);

protected:
    engine::Rect Placement(engine::vec2 screen) const override;
    bool Presses(const engine::Touch& touch) const override;
    void Act(engine::GameObject& actor) override;
};

}  // namespace game
