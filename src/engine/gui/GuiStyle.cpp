#include "engine/gui/GuiStyle.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr std::array<std::string_view, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

[[noreturn]] void Fail(std::string_view path, std::string_view what) {
    throw GuiStyleError(std::string(path) + ": " + std::string(what));
}

std::string Join(std::string_view path, std::string_view key) {
    return std::string(path) + "." + std::string(key);
}

float ReadNumber(const nlohmann::json& v, std::string_view path) {
    if (!v.is_number()) Fail(path, "expected a number, found " + v.dump());
    return v.get<float>();
}

bool HexByte(std::string_view s, float& out) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + 2, value, 16);
    if (ec != std::errc() || end != s.data() + 2) return false;
    out = static_cast<float>(value) / 255.f;
    return true;
}

glm::vec4 ReadColor(const nlohmann::json& v, std::string_view path) {
    if (v.is_string()) {
        std::string_view s = v.get_ref<const std::string&>();
        glm::vec4 c{1, 1, 1, 1};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 0; ok && i * 2 + 1 < s.size(); ++i)
            ok = HexByte(s.substr(1 + i * 2, 2), c[i]);
        if (!ok) Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + v.dump());
        return c;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Fail(path, "expected a colour [r, g, b] or [r, g, b, a], found " + v.dump());
    glm::vec4 c{1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) c[i] = ReadNumber(v[i], Join(path, std::to_string(i)));
    return c;
}

void RequireObject(const nlohmann::json& j, std::string_view path) {
    if (!j.is_object()) Fail(path, "expected an object, found " + j.dump());
}

}  // namespace

bool ParseTextAnchor(std::string_view name, TextAnchor& out) {
    for (size_t i = 0; i < kAnchorNames.size(); ++i) {
        if (kAnchorNames[i] == name) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    }
    return false;
}

GuiStyle GuiStyle::FromJson(const nlohmann::json& j, const GuiStyle& base, std::string_view path) {
    RequireObject(j, path);
    GuiStyle s = base;
    for (const auto& [key, v] : j.items()) {
        std::string at = Join(path, key);
        if (key == "fontSize") {
            s.fontSize = ReadNumber(v, at);
            if (s.fontSize <= 0) Fail(at, "the font size must be above 0");
        } else if (key == "textColor") {
            s.textColor = ReadColor(v, at);
        } else if (key == "alignment") {
            if (!v.is_string() || !ParseTextAnchor(v.get_ref<const std::string&>(), s.alignment))
                Fail(at, "expected one of UpperLeft ... LowerRight, found " + v.dump());
        } else if (key == "wordWrap") {
            if (!v.is_boolean()) Fail(at, "expected true or false, found " + v.dump());
            s.wordWrap = v.get<bool>();
        } else if (key == "padding") {
            s.padding = ReadNumber(v, at);
        } else if (key == "background") {
            s.background = ReadColor(v, at);
        } else if (key == "hoverBackground") {
            s.hoverBackground = ReadColor(v, at);
        } else if (key == "activeBackground") {
            s.activeBackground = ReadColor(v, at);
        } else if (key == "border") {
            s.border = ReadColor(v, at);
        } else {
            Fail(at, "unknown style field");
        }
    }
    return s;
}

const GuiSkin& GuiSkin::Default() {
    // Immutable built-in data, not state: every world shares the same default look.
    static const GuiSkin skin = [] {
        GuiSkin k;
        const glm::vec4 frame{0.06f, 0.06f, 0.08f, 0.82f};
        k.box.background = frame;
        k.box.border = {0.45f, 0.45f, 0.5f, 0.9f};
        k.box.alignment = TextAnchor::UpperCenter;
        k.box.padding = 4;
        k.window = k.box;
        k.window.padding = 6;
        k.button.alignment = TextAnchor::MiddleCenter;
        k.button.background = {0.30f, 0.31f, 0.35f, 0.95f};
        k.button.hoverBackground = {0.40f, 0.42f, 0.48f, 0.95f};
        k.button.activeBackground = {0.20f, 0.21f, 0.25f, 0.95f};
        k.button.border = {0.60f, 0.60f, 0.65f, 1.0f};
        k.textField.alignment = TextAnchor::MiddleLeft;
        k.textField.background = {0.02f, 0.02f, 0.03f, 0.95f};
        k.textField.hoverBackground = {0.06f, 0.06f, 0.08f, 0.95f};
        k.textField.border = {0.55f, 0.55f, 0.6f, 1.0f};
        return k;
    }();
    return skin;
}

const GuiStyle* GuiSkin::FindStyle(std::string_view name) const {
    auto it = styles.find(name);
    return it == styles.end() ? nullptr : &it->second;
}

GuiSkin GuiSkin::FromJson(const nlohmann::json& j, std::string_view path) {
    RequireObject(j, path);
    const GuiSkin& d = Default();
    GuiSkin skin = d;
    for (const auto& [key, v] : j.items()) {
        std::string at = Join(path, key);
        if (key == "label") {
            skin.label = GuiStyle::FromJson(v, d.label, at);
        } else if (key == "button") {
            skin.button = GuiStyle::FromJson(v, d.button, at);
        } else if (key == "box") {
            skin.box = GuiStyle::FromJson(v, d.box, at);
        } else if (key == "window") {
            skin.window = GuiStyle::FromJson(v, d.window, at);
        } else if (key == "textField") {
            skin.textField = GuiStyle::FromJson(v, d.textField, at);
        } else if (key == "styles") {
            RequireObject(v, at);
            for (const auto& [name, style] : v.items())
                skin.styles[name] = GuiStyle::FromJson(style, d.label, Join(at, name));
        } else {
            Fail(at, "unknown skin field");
        }
    }
    return skin;
}

GuiStyleSheet GuiStyleSheet::FromJson(const nlohmann::json& j, std::string_view source) {
    RequireObject(j, source);
    GuiStyleSheet sheet;
    for (const auto& [key, v] : j.items()) {
        std::string at = Join(source, key);
        if (key == "styles") {
            RequireObject(v, at);
            for (const auto& [name, style] : v.items())
                sheet.styles[name] =
                    GuiStyle::FromJson(style, GuiSkin::Default().label, Join(at, name));
        } else if (key == "skins") {
            RequireObject(v, at);
            for (const auto& [name, skin] : v.items())
                sheet.skins[name] = GuiSkin::FromJson(skin, Join(at, name));
        } else {
            Fail(at, "unknown field (expected \"styles\" or \"skins\")");
        }
    }
    return sheet;
}

}  // namespace engine
