/*
 * Draws a debugging window over the running world, through which field values can be edited,
 * operations called and game time held. FrameBegin handles the key and sets the time scale for the
 * frame; GuiBegin draws the window from scratch, top to bottom. The selection is kept as an object
 * reference plus component and field names, and the panels find the component again through
 * SelectedComponent. A click changes those shared members, so panels drawn later in the same pass,
 * or the next pass, follow it.
 */
#include "engine/tools/Inspector.h"

#include <algorithm>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/script/FieldPath.h"

namespace engine {
namespace {

// Distance from one row to the next; buttons are drawn two units shorter, which leaves a gap
// between stacked rows.
constexpr float kRow = 22;
constexpr float kWidth = 460;
constexpr float kPad = 8;
constexpr std::size_t kValueChars = 22;

// The limit includes the dots: with chars = 20, a 25-character text keeps its first 17 and gains
// "...". The subtraction is unsigned, so chars must be at least 3.
std::string Shortened(std::string text, std::size_t chars) {
    if (text.size() > chars) text = text.substr(0, chars - 3) + "...";
    return text;
}

std::string Fixed(double value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

/// Draws a page of up to `rows` of `count` rows, with "<" and ">" buttons in the row below when
/// there is more than one page.
template <class DrawRow>
void Paged(Gui& gui, float x, float y, float width, int rows, int count, int& page, DrawRow row) {
    // Rounds up, so 45 rows at 20 a page give (45 + 19) / 20 = 3 pages. An empty list still has
    // one page, which keeps the clamp below valid; rows must not be 0.
    const int pages = std::max(1, (count + rows - 1) / rows);
    // The list may have shrunk since the last frame, and the buttons below step the page without a
    // bounds check, so it is pulled back into range here before use.
    page = std::clamp(page, 0, pages - 1);
    for (int i = page * rows, end = std::min(count, (page + 1) * rows); i < end; ++i, y += kRow) row(i, y);
    if (pages == 1) return;
    // Adds the height of the rows a short last page leaves blank, so the buttons don't jump: with
    // 45 rows at 20 a page, page index 2 draws 5 and skips 15.
    const float bottom = y + (rows - std::min(rows, count - page * rows)) * kRow;
    if (gui.Button(Rect{x, bottom, 30, kRow - 2}, "<")) --page;
    gui.Label(Rect{x + 34, bottom, width - 68, kRow}, std::to_string(page + 1) + "/" + std::to_string(pages));
    if (gui.Button(Rect{x + width - 30, bottom, 30, kRow - 2}, ">")) ++page;
}

}  // namespace

Inspector::Inspector(World& world) : world_(world) {}

void Inspector::AddCount(std::string label, std::vector<std::string> typeNames) {
    counts_.push_back({std::move(label), std::move(typeNames)});
}

void Inspector::SetVisible(bool visible) {
    visible_ = visible;
    // Hiding also resumes, since the Resume button disappears with the window and the game would
    // otherwise stay frozen.
    if (!visible_) SetPaused(false);
}

void Inspector::SetPaused(bool paused) {
    // Pausing twice must do nothing: a second pass would save the held scale of 0 as the game's
    // own, and resuming would then leave time stopped.
    if (paused == paused_) return;
    paused_ = paused;
    Time& time = world_.time();
    if (paused_) {
        gameTimeScale_ = time.timeScale;
        time.timeScale = 0;
    } else {
        time.timeScale = gameTimeScale_;
    }
}

void Inspector::FrameBegin() {
    const Input* input = world_.Get<Input>();
    if (input && input->GetKeyDown(Key::F1)) SetVisible(!visible_);
    if (!paused_) return;
    // A step runs exactly one frame of game time at the game's scale, then the pause holds.
    Time& time = world_.time();
    // Written on every paused frame, so a scale set by other code in the meantime does not end the
    // pause.
    time.timeScale = stepping_ ? gameTimeScale_ : 0;
    stepping_ = false;
}

void Inspector::GuiBegin() {
    if (!visible_) return;
    if (Gui* gui = world_.Get<Gui>()) {
        gui->ResetDrawState();
        DrawWindow(*gui);
    }
}

// A negative lastCount_ means nothing has been counted yet, so the first call gets through. The
// interval uses unscaled time because scaled time stands still during a pause.
void Inspector::Recount() {
    // Counting walks every object, so it runs a few times a second and only while shown.
    if (lastCount_ >= 0 && world_.time().unscaledTime - lastCount_ < 0.25) return;
    lastCount_ = world_.time().unscaledTime;
    objectCount_ = 0;
    for (Count& c : counts_) c.value = 0;
    world_.ForEachObject([&](GameObject& o) {
        ++objectCount_;
        for (const auto& component : o.components()) {
            if (component->destroyed()) continue;
            // A component adds at most one to a given count, but can add to several counts that
            // list its type.
            for (Count& c : counts_)
                if (std::find(c.typeNames.begin(), c.typeNames.end(), component->type().name()) != c.typeNames.end())
                    ++c.value;
        }
    });
}

void Inspector::DrawWindow(Gui& gui) {
    Recount();
    const Rect area{gui.screenWidth() - kWidth - 10, 10, kWidth, gui.screenHeight() - 20};
    gui.Window(
        0x1A5EC7, area,
        [&](int) {
            float y = 24;
            // Moves y past the two header rows, from 24 to 74. On a 720-unit screen the area is
            // 700 high, so the columns get 626 / 22 = 28 rows less 7, which is 21.
            DrawHeader(gui, y);
            // Below the columns: three rows of operations and three of the field editor.
            const int rows = std::max(4, static_cast<int>((area.height - y) / kRow) - 7);
            // Two columns and three pads fill the width: (460 - 24) / 2 = 218 each.
            const float half = (kWidth - 3 * kPad) / 2;
            DrawTree(gui, kPad, y, half, rows);
            DrawComponents(gui, 2 * kPad + half, y, half, rows);
            y += rows * kRow + 4;
            DrawOperations(gui, kPad, y, kWidth - 2 * kPad);
            DrawEditor(gui, kPad, y + 3 * kRow, kWidth - 2 * kPad);
        },
        "Inspector");
}

void Inspector::DrawHeader(Gui& gui, float& y) {
    const float ms = world_.time().unscaledDeltaTime * 1000.0f;
    std::string counts = "Objects " + std::to_string(objectCount_);
    for (const Count& c : counts_) counts += "   " + c.label + " " + std::to_string(c.value);
    gui.Label(Rect{kPad, y, kWidth - 2 * kPad, kRow}, "Frame " + Fixed(ms, 1) + " ms   " + counts);
    y += kRow;
    if (gui.Button(Rect{kPad, y, 90, kRow - 2}, paused_ ? "Resume" : "Pause")) SetPaused(!paused_);
    if (paused_ && gui.Button(Rect{kPad + 96, y, 90, kRow - 2}, "Step")) stepping_ = true;
    gui.Label(Rect{kPad + 200, y, 44, kRow}, "Find");
    const std::string find = gui.TextField(Rect{kPad + 244, y, kWidth - 252 - kPad, kRow - 2}, find_, 64);
    if (find != find_) {
        find_ = find;
        // The new text gives a different list, so the old page number has no meaning for it.
        treePage_ = 0;
    }
    y += kRow + 6;
}

void Inspector::DrawTree(Gui& gui, float x, float y, float width, int rows) {
    // The children of the selected object (or the roots), with the way back up first.
    // With a search text: every object whose name holds it, wherever it sits.
    GameObject* at = selected_.get();
    // Rebuilt for each draw and held locally, so a click that changes the selection does not
    // disturb the rows still being drawn.
    std::vector<GameObject*> shown;
    if (!find_.empty()) {
        world_.ForEachObject([&](GameObject& o) {
            if (o.name().find(find_) != std::string::npos) shown.push_back(&o);
        });
    } else if (at) {
        for (Transform* child : at->transform().children()) shown.push_back(&child->gameObject());
    } else {
        world_.ForEachObject([&](GameObject& o) {
            if (!o.transform().parent()) shown.push_back(&o);
        });
    }
    gui.Label(Rect{x, y, width, kRow}, at ? "Object: " + Shortened(at->name(), 20) : "Scene");
    y += kRow;
    if (at) {
        Transform* parent = at->transform().parent();
        if (gui.Button(Rect{x, y, width, kRow - 2}, parent ? "< " + parent->gameObject().name() : "< Scene")) {
            // A null selection stands for the scene itself, whose list is the root objects. The
            // component and field names go too, as they were chosen on the object being left.
            selected_ = parent ? &parent->gameObject() : nullptr;
            component_.clear();
            field_.clear();
        }
        y += kRow;
    }
    // Rows left under the heading (and the way up), less one for the page buttons.
    Paged(gui, x, y, width, rows - (at ? 3 : 2), static_cast<int>(shown.size()), treePage_, [&](int i, float rowY) {
        GameObject* o = shown[i];
        if (o->transform().childCount()) gui.Label(Rect{x + width - 14, rowY, 14, kRow}, ">");
        if (gui.Button(Rect{x, rowY, width - 16, kRow - 2}, o->name())) {
            selected_ = o;
            component_.clear();
            field_.clear();
            // Ends the search, as a search text takes precedence over the selection and would keep
            // the result list up instead of the chosen object's children.
            find_.clear();
            treePage_ = 0;
        }
    });
}

// Looks the component up by type name on each call, so no raw pointer outlives a destroyed
// component. Of several live components with the same type, the first is the one found. Null makes
// DrawComponents fall back to the component list.
Component* Inspector::SelectedComponent() const {
    GameObject* o = selected_.get();
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (!c->destroyed() && c->type().name() == component_) return c.get();
    return nullptr;
}

void Inspector::DrawComponents(Gui& gui, float x, float y, float width, int rows) {
    GameObject* o = selected_.get();
    if (!o) return;
    Component* component = SelectedComponent();
    if (!component) {
        gui.Label(Rect{x, y, width, kRow}, "Components");
        y += kRow;
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            if (gui.Button(Rect{x, y, width, kRow - 2}, c->type().name())) {
                component_ = c->type().name();
                fieldPage_ = 0;
            }
            y += kRow;
        }
        return;
    }
    if (gui.Button(Rect{x, y, width, kRow - 2}, "< " + component_)) {
        component_.clear();
        field_.clear();
        return;
    }
    y += kRow;
    const RecordDesc& record = component->type().record();
    Paged(gui, x, y, width, rows - 2, static_cast<int>(record.fields.size()), fieldPage_, [&](int i, float rowY) {
        const FieldDesc& f = record.fields[i];
        const float nameWidth = width * 0.45f;
        // Read again on each draw, so the column follows the running game; only the fields on the
        // current page are read.
        const FieldAccess value = ReadComponentField(world_, *component, f.name);
        if (gui.Button(Rect{x, rowY, nameWidth, kRow - 2}, f.name)) {
            field_ = f.name;
            // The edit box gets the full text, not the shortened one in the list, because Apply
            // writes back whatever it holds.
            edit_ = value.ok() ? value.value.dump() : "";
            editError_.clear();
        }
        gui.Label(Rect{x + nameWidth + 4, rowY, width - nameWidth - 4, kRow},
                  Shortened(value.ok() ? value.value.dump() : value.error, kValueChars));
    });
}

void Inspector::DrawOperations(Gui& gui, float x, float y, float width) {
    // The selected component's operations that take no arguments, four to a row.
    Component* component = SelectedComponent();
    if (!component) return;
    // With a width of 444, three gaps of 4 leave 432, or 108 for each of the four buttons.
    const float buttonWidth = (width - 3 * 4) / 4;
    int shown = 0;
    for (const MethodDesc& m : component->type().record().methods) {
        // Twelve buttons fill the three rows DrawWindow leaves above the editor; further
        // operations are not drawn.
        if (m.arity != 0 || shown == 12) continue;
        // Slots fill left to right, then down: shown = 5 lands in column 1 of row 1, both counted
        // from 0.
        const Rect r{x + (shown % 4) * (buttonWidth + 4), y + (shown / 4) * kRow, buttonWidth, kRow - 2};
        ++shown;
        if (!gui.Button(r, Shortened(m.name, 16) + "()")) continue;
        Value result;
        std::string error;
        editError_ = m.call(component->type().Self(component), {}, result, error) ? "" : error;
    }
}

void Inspector::DrawEditor(Gui& gui, float x, float y, float width) {
    // Looked up afresh because an operation run from the buttons just above may have destroyed the
    // component.
    Component* component = SelectedComponent();
    if (!component || field_.empty()) return;
    const FieldAccess now = ReadComponentField(world_, *component, field_);
    gui.Label(Rect{x, y, width, kRow}, component_ + "." + field_ + " = " + Shortened(now.value.dump(), 40));
    y += kRow;
    edit_ = gui.TextField(Rect{x, y, width - 80, kRow}, edit_, 512);
    if (gui.Button(Rect{x + width - 74, y, 74, kRow - 2}, "Apply")) {
        // The last argument turns exceptions off, so bad input comes back as a discarded value.
        // For example, 75 parses, while Goblin without quotes does not.
        const Json value = Json::parse(edit_, nullptr, false);
        if (value.is_discarded()) {
            editError_ = "not JSON: " + edit_;
        } else {
            const FieldAccess r = WriteComponentField(world_, *component, field_, value);
            editError_ = r.ok() ? "" : r.error;
            // Shows the value as the write returned it. After a failure the typed text stays,
            // ready to be corrected.
            if (r.ok()) edit_ = r.value.dump();
        }
    }
    if (!editError_.empty()) gui.Label(Rect{x, y + kRow, width, kRow}, Shortened(editError_, 60));
}

}  // namespace engine
