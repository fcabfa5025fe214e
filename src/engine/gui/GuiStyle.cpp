/*
 * Gives the GUI styles their field names for reading from JSON, a built-in look and a loader for
 * skin files. LoadAsset reads and parses the file, then lets the described fields overwrite a copy
 * of the built-in skin through a load context that refuses references. A step that fails ends the
 * load with a null skin, so a half-read one is not handed out.
 */
#include "engine/gui/GuiStyle.h"

#include <array>

#include "engine/core/ContentFile.h"

namespace engine {
namespace {

// The values follow the order of TextAnchor, and GuiSurface::DrawText relies on it: value % 3 is
// the column and value / 3 the row, so LowerCenter, 7, gives column 1 and row 2.
constexpr std::array<EnumEntry, 9> kAnchors = {{{"UpperLeft", 0},
                                                {"UpperCenter", 1},
                                                {"UpperRight", 2},
                                                {"MiddleLeft", 3},
                                                {"MiddleCenter", 4},
                                                {"MiddleRight", 5},
                                                {"LowerLeft", 6},
                                                {"LowerCenter", 7},
                                                {"LowerRight", 8}}};

// A skin file holds plain values only: references of any kind are errors.
class SkinLoadContext : public LoadContext {
public:
    explicit SkinLoadContext(World& world) : world_(world) {}
    bool ResolveObject(void*, const TypeDesc&, const std::string&) override {
        return Fail("a skin cannot refer to objects");
    }
    bool ResolvePrefab(void*, const std::string&) override { return Fail("a skin cannot refer to templates"); }
    World* world() override { return &world_; }

private:
    World& world_;
};

}  // namespace

std::span<const EnumEntry> DescribeEnum(TextAnchor) {
    return kAnchors;
}

// These names are the keys a skin file uses, so renaming one here stops existing files from
// setting that field.
void GuiStyle::Describe(TypeBuilder<GuiStyle>& t) {
    t.Field("fontSize", &GuiStyle::fontSize)
        .Field("textColor", &GuiStyle::textColor)
        .Field("alignment", &GuiStyle::alignment)
        .Field("wordWrap", &GuiStyle::wordWrap)
        .Field("padding", &GuiStyle::padding)
        .Field("background", &GuiStyle::background)
        .Field("hoverBackground", &GuiStyle::hoverBackground)
        .Field("activeBackground", &GuiStyle::activeBackground)
        .Field("border", &GuiStyle::border);
}

void GuiSkin::Describe(TypeBuilder<GuiSkin>& t) {
    t.Field("label", &GuiSkin::label)
        .Field("button", &GuiSkin::button)
        .Field("box", &GuiSkin::box)
        .Field("window", &GuiSkin::window)
        .Field("textField", &GuiSkin::textField);
}

const GuiSkin& GuiSkin::Default() {
    // Immutable built-in data, not state: every world shares the same default look.
    static const GuiSkin skin = [] {
        // The label is not touched below, so it keeps the plain GuiStyle defaults with no
        // background or border.
        GuiSkin k;
        k.box.background = {0.06f, 0.06f, 0.08f, 0.82f};
        k.box.border = {0.45f, 0.45f, 0.5f, 0.9f};
        k.box.alignment = TextAnchor::UpperCenter;
        k.box.padding = 4;
        // Copied only once the box is finished, so the window shares its colours and alignment and
        // differs just in padding, 6 against 4.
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

std::shared_ptr<GuiSkin> GuiSkin::LoadAsset(const std::filesystem::path& file, World& world, std::string& error) {
    std::string text;
    if (!ReadContentFile(file, text, error)) return nullptr;
    Json json;
    if (auto reason = ParseJson(text, json)) {
        error = file.string() + ": not valid JSON (" + *reason + ")";
        return nullptr;
    }
    // Starting from a copy is what gives left-out fields their default look and keeps the shared
    // default skin unchanged.
    auto skin = std::make_shared<GuiSkin>(Default());
    SkinLoadContext ctx(world);
    ctx.file = file.string();
    if (!RecordFromJson(*TypeOf<GuiSkin>().record, skin.get(), json, ctx)) {
        error = ctx.error();
        return nullptr;
    }
    return skin;
}

}  // namespace engine
