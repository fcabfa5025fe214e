/*
 * Casts a ray ahead of the object each frame to decide whether the riding prompt shows, and on "f"
 * casts it again to hand the rider to the mount found. GetOn sets the shared freezePlayer flag,
 * which stops both the look and the prompt until the mount clears it.
 */
#include "movement/MountActivatorC.h"

#include "common/GameState.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/MountControllerC.h"

namespace game {

void MountActivatorC::Describe(engine::TypeBuilder<MountActivatorC>& t) {
    t.Field("checkDistance", &MountActivatorC::checkDistance)
        .Field("player", &MountActivatorC::player)
        .Field("showUi", &MountActivatorC::showUi)
        .Field("textStyle", &MountActivatorC::textStyle)
        .Field("nativeSize", &MountActivatorC::nativeSize)
        .Method("Activate", &MountActivatorC::Activate);
}

void MountActivatorC::Start() {
    if (!player) player = &transform().root().gameObject();
}

engine::GameObject* MountActivatorC::LookAhead() {
    engine::Physics* physics = world().Get<engine::Physics>();
    engine::RaycastHit hit;
    if (!physics || !physics->Raycast(transform().position(), transform().forward(), hit, checkDistance))
        return nullptr;
    // The collider hit may sit on a child, while the tag and the mount component are looked for on
    // the body's object.
    if (engine::Rigidbody* body = hit.rigidbody()) return &body->gameObject();
    return &hit.collider->gameObject();
}

void MountActivatorC::Activate() {
    engine::GameObject* seen = LookAhead();
    if (!seen) return;
    world().log().Info(seen->name());
    if (!seen->CompareTag("Mount")) return;
    if (MountControllerC* mount = seen->GetComponent<MountControllerC>()) mount->GetOn(player.get());
    showUi = false;
}

void MountActivatorC::Update() {
    if (GameState::Of(world()).freezePlayer) return;
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown("f")) Activate();
    engine::GameObject* seen = LookAhead();
    showUi = seen && seen->CompareTag("Mount");
}

void MountActivatorC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui) return;
    gui->ScaleToScreen(nativeSize);
    // Update stops refreshing showUi while the player is frozen, so the flag is tested here too.
    // With the default 640 by 480 size the label starts at x 70, y 415.
    if (showUi && !GameState::Of(world()).freezePlayer)
        gui->Label({nativeSize.x * 0.5f - 250, nativeSize.y - 65, 500, 50}, engine::GuiContent("Press [F] to ride."),
                   &textStyle);
}

}  // namespace game
