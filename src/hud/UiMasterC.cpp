/*
 * Builds the player's windows once in Start and afterwards only shows and hides them. The keys and
 * the public toggles go through Toggle, which hides all three windows before showing the one asked
 * for, so opening one closes the others; of this class's methods it alone pauses and resumes the
 * game. The event system and the HUD stand outside this switching and are touched again only by
 * DestroyAllUi.
 */
#include "hud/UiMasterC.h"

#include "common/WindowPause.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/HealthBarCanvasC.h"
#include "hud/SkillTreeCanvasC.h"
#include "hud/StatusWindowCanvasC.h"
#include "items/InventoryUiCanvasC.h"

namespace game {

void UiMasterC::Describe(engine::TypeBuilder<UiMasterC>& t) {
    using C = UiMasterC;
    t.Field("eventSystemPrefab", &C::eventSystemPrefab)
        .Field("healthBarPrefab", &C::healthBarPrefab)
        .Field("statusWindowPrefab", &C::statusWindowPrefab)
        .Field("skillWindowPrefab", &C::skillWindowPrefab)
        .Field("inventoryPrefab", &C::inventoryPrefab)
        .Field("st", &C::st)
        .Field("sk", &C::sk)
        .Field("inv", &C::inv)
        .Field("ev", &C::ev)
        .Field("hp", &C::hp)
        .Method("OnOffStatusMenu", &C::OnOffStatusMenu)
        .Method("OnOffInventoryMenu", &C::OnOffInventoryMenu)
        .Method("OnOffSkillMenu", &C::OnOffSkillMenu)
        .Method("CloseAllMenu", &C::CloseAllMenu)
        .Method("DestroyAllUi", &C::DestroyAllUi);
}

// Gives null for an empty template, which lets Start skip that object.
engine::GameObject* UiMasterC::Spawn(const engine::Prefab& prefab, bool keepAcrossLoads) {
    if (!prefab) return nullptr;
    const engine::GameObject* source = prefab.source();
    engine::GameObject* copy =
        world().Instantiate(prefab, source->transform().position(), source->transform().rotation());
    if (copy && keepAcrossLoads) world().DontDestroyOnLoad(*copy);
    return copy;
}

void UiMasterC::Start() {
    // Only the templates that are set replace what the fields hold.
    engine::GameObject* self = &gameObject();
    if (engine::GameObject* copy = Spawn(eventSystemPrefab, true)) ev = copy;
    if (engine::GameObject* copy = Spawn(healthBarPrefab, false)) {
        hp = copy;
        if (auto* bar = copy->GetComponent<HealthBarCanvasC>()) bar->player = self;
    }
    if (engine::GameObject* copy = Spawn(statusWindowPrefab, true)) {
        st = copy;
        // The player is handed over here, so the window does not depend on its own search by tag.
        if (auto* window = copy->GetComponent<StatusWindowCanvasC>()) window->player = self;
        copy->SetActive(false);
    }
    if (engine::GameObject* copy = Spawn(inventoryPrefab, true)) {
        inv = copy;
        if (auto* window = copy->GetComponent<InventoryUiCanvasC>()) window->player = self;
        copy->SetActive(false);
    }
    if (engine::GameObject* copy = Spawn(skillWindowPrefab, true)) {
        sk = copy;
        if (auto* tree = copy->GetComponent<SkillTreeCanvasC>()) tree->player = self;
        copy->SetActive(false);
    }
}

void UiMasterC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (!input) return;
    // The keys are tested one after the other: with "c" and "i" pressed in the same frame and both
    // windows closed, the status window opens and the inventory then replaces it.
    if (st && input->GetKeyDown("c")) OnOffStatusMenu();
    if (inv && input->GetKeyDown("i")) OnOffInventoryMenu();
    if (sk && input->GetKeyDown("k")) OnOffSkillMenu();
}

bool UiMasterC::Toggle(engine::GameObject* window) {
    if (!window) return false;
    // Read before CloseAllMenu, which hides this window too; read afterwards it would be false
    // each time, and the key could never close the window.
    const bool wasShown = window->activeSelf();
    CloseAllMenu();
    if (wasShown) {
        ResumeFromWindow(world());
        return false;
    }
    PauseForWindow(world());
    window->SetActive(true);
    return true;
}

void UiMasterC::OnOffStatusMenu() {
    Toggle(st);
}

void UiMasterC::OnOffInventoryMenu() {
    Toggle(inv);
}

void UiMasterC::OnOffSkillMenu() {
    // Toggle returns false for a closing and for a missing window, so the tree is refreshed only
    // on opening and sk is known to be set below.
    if (!Toggle(sk)) return;
    if (auto* tree = sk->GetComponent<SkillTreeCanvasC>()) {
        tree->CheckUnlockSkill();
        tree->UpdateSkillButton();
    }
}

// Hides without resuming, since Toggle also calls it on the way to opening a window; a caller that
// wants the game to run on must resume it itself.
void UiMasterC::CloseAllMenu() {
    for (engine::GameObject* window : {st.get(), inv.get(), sk.get()})
        if (window) window->SetActive(false);
}

void UiMasterC::DestroyAllUi() {
    for (engine::GameObject* ui : {st.get(), inv.get(), sk.get(), ev.get(), hp.get()})
        if (ui) world().Destroy(ui);
}

}  // namespace game
