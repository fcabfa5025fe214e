#pragma once
// UiMasterC: the player's canvas interface. When the player enters the scene it makes, from the
// templates that are set, the canvases' event system, the HUD, and the status, inventory and
// skill windows (the windows hidden), hands each the player, and keeps them across map loads.
// The keys "c", "i" and "k" (and the on-screen window buttons) toggle the windows, one at a time:
// opening one pauses the game and frees the pointer, closing it resumes. When the player dies
// (the message "DestroyAllUi") every one of them is removed.
//
// A template left empty means no such window: its key does nothing.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class UiMasterC : public engine::Component {
public:
    engine::Prefab eventSystemPrefab;
    engine::Prefab healthBarPrefab;
    engine::Prefab statusWindowPrefab;
    engine::Prefab skillWindowPrefab;
    engine::Prefab inventoryPrefab;
    engine::ObjectRef st;   // the status window
    engine::ObjectRef sk;   // the skill window
    engine::ObjectRef inv;  // the inventory window
    engine::ObjectRef ev;   // the event system
    engine::ObjectRef hp;   // the HUD

    void OnOffStatusMenu();
    void OnOffInventoryMenu();
    void OnOffSkillMenu();
    /// Hides the status, inventory and skill windows.
    void CloseAllMenu();
    /// Removes the windows, the event system and the HUD.
    void DestroyAllUi();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<UiMasterC>& t);

private:
    engine::GameObject* Spawn(const engine::Prefab& prefab, bool keepAcrossLoads);
    /// Toggles `window`; true when it was opened.
    bool Toggle(engine::GameObject* window);
};

}  // namespace game
