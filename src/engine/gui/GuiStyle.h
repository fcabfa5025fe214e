#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class World;

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
std::span<const EnumEntry> DescribeEnum(TextAnchor);

/// How a control's text and frame look, written in content as an object of these fields
/// (left-out fields keep their defaults). A background with alpha 0 is not drawn, so a label
/// style usually has none.
struct GuiStyle {
    float fontSize = 14;  ///< in virtual pixels (before the GUI matrix)
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;               ///< break lines at word boundaries to fit the width
    float padding = 3;                   ///< space between the rectangle's edges and the text or picture
    Color background{0, 0, 0, 0};        ///< fill while idle
    Color hoverBackground{0, 0, 0, 0};   ///< fill while the pointer is over the control
    Color activeBackground{0, 0, 0, 0};  ///< fill while the control is held down
    Color border{0, 0, 0, 0};            ///< one-pixel outline

    static void Describe(TypeBuilder<GuiStyle>& t);
};

/// The styles of the control kinds, like a theme: a content asset (content/styles/<name>.json,
/// an object with the fields label, button, box, window, textField, each a GuiStyle). Kinds
/// and fields the file leaves out keep the default skin's look.
struct GuiSkin {
    GuiStyle label;
    GuiStyle button;
    GuiStyle box;
    GuiStyle window;
    GuiStyle textField;

    /// The built-in look: dark translucent boxes and windows, grey buttons, white text.
    static const GuiSkin& Default();

    static void Describe(TypeBuilder<GuiSkin>& t);
    static constexpr const char* kAssetFolder = "styles";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<GuiSkin> LoadAsset(const std::filesystem::path& file, World& world, std::string& error);
};

}  // namespace engine
