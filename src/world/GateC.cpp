/*
 * Turns collected keys into an open gate. The trigger callbacks only set flags; Update() consumes
 * `enter`, compares `key` with the number needed and either shows the message or raises the event
 * variable and sets `move`, which the following updates turn into motion until `complete`. OnGUI()
 * draws from the same flags and changes none of them. While enabled, the gate is listed in
 * HeldKeys, which reads `key`, `move` and `complete`.
 */
#include "world/GateC.h"

#include <algorithm>

#include "common/GameState.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/HeldKeys.h"

namespace game {

namespace {
constexpr int kGateEvent = 0;       // the event variable an opened gate raises
constexpr int kGateEventValue = 5;  // and the value it gets
constexpr int kKeysNeeded = 2;
}  // namespace

void GateC::Describe(engine::TypeBuilder<GateC>& t) {
    t.Field("mainGate", &GateC::mainGate)
        .Field("button", &GateC::button)
        .Field("textWindow", &GateC::textWindow)
        .Field("text", &GateC::text)
        .Field("text2", &GateC::text2)
        .Field("key", &GateC::key)
        .Field("moveX", &GateC::moveX)
        .Field("moveY", &GateC::moveY)
        .Field("moveZ", &GateC::moveZ)
        .Field("duration", &GateC::duration)
        .Field("move", &GateC::move)
        .Field("talking", &GateC::talking)
        .Field("enter", &GateC::enter)
        .Field("complete", &GateC::complete)
        .Field("wait", &GateC::wait)
        .Field("textStyle", &GateC::textStyle)
        .Field("nativeSize", &GateC::nativeSize);
}

void GateC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    talking = false;
    enter = true;
    playerInside_ = true;
}

void GateC::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    talking = false;
    enter = false;
    playerInside_ = false;
}

void GateC::OnEnable() {
    auto& gates = HeldKeys::Of(world()).gates;
    // A gate listed twice would have its keys counted twice, so it is looked up before it is
    // added.
    if (std::find(gates.begin(), gates.end(), this) == gates.end()) gates.push_back(this);
}

void GateC::OnDisable() {
    // The list holds plain pointers; an entry that outlived its gate would leave HeldKeys::Count()
    // reading a dead object.
    std::erase(HeldKeys::Of(world()).gates, this);
}

void GateC::Start() {
    if (!mainGate) world().log().Warning(gameObject().name() + ": the gate has no main gate to move");
}

void GateC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    const float centre = nativeSize.x / 2, bottom = nativeSize.y;
    if (playerInside_ && !talking && !complete) gui->DrawTexture({centre - 130, bottom - 120, 260, 80}, button);
    if (talking) {
        gui->DrawTexture({32, bottom - 245, 564, 220}, textWindow);
        gui->Label({55, bottom - 220, 500, 200}, engine::GuiContent(text), &textStyle);
        gui->Label({55, bottom - 185, 500, 200}, engine::GuiContent(text2), &textStyle);
    }
}

void GateC::Update() {
    engine::Time& time = world().time();
    // With the defaults, 5 units per second for 3 seconds lifts the gate about 15 units, plus the
    // step of the frame that finds the time used up. `deltaTime` is game time, so a pause holds
    // the gate still. Without a main gate the timer still runs on to `complete`.
    if (move) {
        if (mainGate)
            mainGate->transform().Translate(engine::vec3(moveX, moveY, moveZ) * time.deltaTime, engine::Space::World);
        if (wait >= duration) {
            complete = true;
            move = false;
        } else {
            wait += time.deltaTime;
        }
    }
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetButtonDown("Fire1") && talking) {
        talking = false;
        time.timeScale = 1;
    }
    if (enter) {
        enter = false;
        if (talking) {
            talking = false;
            time.timeScale = 1;
        } else if (key < kKeysNeeded) {
            talking = true;
        } else {
            // One key falls short and two get here. The keys are not subtracted, as setting `move`
            // already takes this gate out of HeldKeys::Count().
            GameState::Of(world()).eventVar[kGateEvent] = kGateEventValue;
            move = true;
        }
    }
}

}  // namespace game
