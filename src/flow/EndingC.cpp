#include "flow/EndingC.h"

#include "engine/gui/Gui.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/PlayerRecord.h"

namespace game {

namespace {
constexpr float kWidth = 360;
constexpr float kLineHeight = 24;
}  // namespace

void EndingC::Describe(engine::TypeBuilder<EndingC>& t) {
    t.Field("heading", &EndingC::heading)
        .Field("lines", &EndingC::lines)
        .Field("titleScene", &EndingC::titleScene)
        .Field("nativeSize", &EndingC::nativeSize)
        .Method("BackToTitle", &EndingC::BackToTitle);
}

void EndingC::Start() {
    FreeCursor(world());
}

void EndingC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    const float height = 110 + kLineHeight * static_cast<float>(lines.size());
    const engine::vec2 corner = (nativeSize - engine::vec2(kWidth, height)) / 2.0f;
    gui->Box({corner.x, corner.y, kWidth, height}, engine::GuiContent(heading));
    float y = corner.y + 34;
    for (const std::string& line : lines) {
        gui->Label({corner.x + 20, y, kWidth - 40, kLineHeight}, engine::GuiContent(line));
        y += kLineHeight;
    }
    if (gui->Button({corner.x + kWidth / 2 - 80, y + 16, 160, 40}, engine::GuiContent("Back to Title"))) BackToTitle();
}

void EndingC::BackToTitle() {
    // The travelling player and the mounts outlive map loads; the title makes a new player for the
    // next game, and a horse of the last map must not stand about on it (ridden or not).
    if (engine::GameObject* player = world().FindWithTag("Player")) world().Destroy(player);
    for (engine::GameObject* mount : world().FindGameObjectsWithTag("Mount")) world().Destroy(mount);
    world().LoadScene(titleScene);
}

}  // namespace game
