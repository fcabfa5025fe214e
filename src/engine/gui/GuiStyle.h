#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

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

/// How a control's text and frame look. Colours are RGBA in 0..1; a background with alpha 0
/// is not drawn, so a label style usually has none.
struct GuiStyle {
    float fontSize = 14;  ///< in virtual pixels (before the GUI matrix)
    glm::vec4 textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;  ///< break lines at word boundaries to fit the width
    float padding = 3;      ///< space between the rectangle's edges and the text or picture
    glm::vec4 background{0, 0, 0, 0};        ///< fill while idle
    glm::vec4 hoverBackground{0, 0, 0, 0};   ///< fill while the pointer is over the control
    glm::vec4 activeBackground{0, 0, 0, 0};  ///< fill while the control is held down
    glm::vec4 border{0, 0, 0, 0};            ///< one-pixel outline

    /// Reads the keys of a JSON object over `base` (keys left out keep base's value):
    /// fontSize, textColor, alignment (a TextAnchor name), wordWrap, padding, background,
    /// hoverBackground, activeBackground, border. Colours are [r, g, b, a] in 0..1 or "#RRGGBB"
    /// / "#RRGGBBAA". Throws GuiStyleError naming `path` and the offending key.
    static GuiStyle FromJson(const nlohmann::json& j, const GuiStyle& base, std::string_view path);
};

/// The styles of the control kinds plus named extra styles, like a theme. A component that
/// draws with a skin gets the skin's style for each kind of control it does not style itself.
struct GuiSkin {
    GuiStyle label;
    GuiStyle button;
    GuiStyle box;
    GuiStyle window;
    GuiStyle textField;
    std::map<std::string, GuiStyle, std::less<>> styles;

    /// The built-in look: dark translucent boxes and windows, grey buttons, white text.
    static const GuiSkin& Default();

    /// A named extra style, or nullptr.
    const GuiStyle* FindStyle(std::string_view name) const;

    /// Reads {"label": {...}, "button": {...}, "box": {...}, "window": {...},
    /// "textField": {...}, "styles": {"Name": {...}}}; each kind starts from the default skin's
    /// style of that kind, each named style from the default label. Throws GuiStyleError.
    static GuiSkin FromJson(const nlohmann::json& j, std::string_view path);
};

/// The `styles` content asset: named text styles and named skins,
/// {"styles": {"Name": {...}}, "skins": {"Name": {...}}}.
struct GuiStyleSheet {
    std::map<std::string, GuiStyle, std::less<>> styles;
    std::map<std::string, GuiSkin, std::less<>> skins;

    /// `source` (the file name) prefixes every error message. Throws GuiStyleError.
    static GuiStyleSheet FromJson(const nlohmann::json& j, std::string_view source);
};

/// A content error in a style, skin or style sheet: the message names the JSON path.
class GuiStyleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// TextAnchor from its name ("MiddleCenter"); false for an unknown name.
bool ParseTextAnchor(std::string_view name, TextAnchor& out);

}  // namespace engine
