#pragma once
// TitleC: the title screen. The player starts a new game in one of three slots with a chosen
// character and name, or continues a saved slot. It drives the title's canvas (panels found by
// name under `gameCanvas`), whose buttons call the operations below by name. Leaving the title
// creates the player object (kept across map loads), writes "SaveSlot" and "Loadgame", and
// loads the first map.
//
// When the settings store was found damaged at start (and moved aside), the slots read empty and
// the start panel's "Notice" text says why.

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine::ui {
class Text;
}

namespace game {

class CharacterDataC;

class TitleC : public engine::Component {
public:
    engine::Asset<engine::Texture> tip;
    std::string goToScene = "Field1C";
    std::string spawnPointName = "PlayerSpawnPointC";
    engine::ObjectRef characterDatabase;
    engine::ObjectRef modelPosition;
    engine::vec2 characterUiSize{400, 460};
    engine::ObjectRef gameCanvas;
    int page = 0;
    int saveSlot = 0;
    std::string charName = "Loyce";
    int charSelect = 0;
    int maxChar = 1;
    engine::Ref<CharacterDataC> charData;
    engine::ObjectRef showingModel;
    bool LoadGame = false;

    void Startup();
    void ReLoadGame();
    /// The title's "Settings" button.
    void OpenSettings();
    void CloseSlots();
    void CloseSelection();
    void Slot1() { ChooseSlot(0); }
    void Slot2() { ChooseSlot(1); }
    void Slot3() { ChooseSlot(2); }
    void AcceptAction();
    void PreviousCharacter();
    void NextCharacter();
    void DoneChar();
    void SwitchModel();
    void showCharDescription();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<TitleC>& t);

private:
    void ChooseSlot(int slot);
    void NewGame();
    void LoadData();
    /// Creates the character's player at the title and names its arrival point; null (with a
    /// log line) when the character has no template.
    engine::GameObject* CreatePlayer(int characterId);
    engine::GameObject* Element(std::string_view path) const;
    void SetActive(std::string_view path, bool active) const;
    engine::ui::Text* TextUnder(std::string_view path) const;
    bool SlotUsed(int slot) const;
    void ShowStoreNotice();
};

}  // namespace game
