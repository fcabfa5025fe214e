/*
 * Drives the title screen by switching canvas panels on and off: the start panel leads to the
 * slots, and a slot leads into its saved game or to character selection, with a yes/no panel in
 * between when a new game is aimed at a used slot. The button methods share saveSlot, charSelect,
 * charName and LoadGame; NewGame and LoadData turn these into stored settings, a player object and
 * a scene load. LoadGame decides what a slot press means, so Startup or ReLoadGame sets it before
 * the slots are shown.
 */
#include "flow/TitleC.h"

#include "ads/Fb_AdManager.h"
#include "common/GameState.h"
#include "engine/app/Application.h"
#include "engine/gui/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Settings.h"
#include "flow/CharacterDataC.h"
#include "flow/FlowState.h"
#include "flow/PlayerRecord.h"
#include "flow/SettingsWindowC.h"
#include "status/StatusC.h"

namespace game {

namespace {
// Panel paths are looked up from gameCanvas, with a slash between parent and child, so they have
// to match the object names in the title scene.
constexpr const char* kStartUpPanel = "StartUpPanel";
constexpr const char* kSlotsPanel = "SlotsPanel";
constexpr const char* kSelectionYN = "Selection_YN";
constexpr const char* kSelectCharacter = "Select_character";
constexpr const char* kNotice = "StartUpPanel/Notice";
constexpr const char* kDamagedStoreNotice =
    "The saved games could not be read. They were set aside and the slots start empty.";
}  // namespace

// The strings are the names under which content sets the fields and canvas buttons call the
// methods, so renaming one also means changing the scenes that use it.
void TitleC::Describe(engine::TypeBuilder<TitleC>& t) {
    t.Field("tip", &TitleC::tip)
        .Field("goToScene", &TitleC::goToScene)
        .Field("spawnPointName", &TitleC::spawnPointName)
        .Field("characterDatabase", &TitleC::characterDatabase)
        .Field("modelPosition", &TitleC::modelPosition)
        .Field("characterUiSize", &TitleC::characterUiSize)
        .Field("gameCanvas", &TitleC::gameCanvas)
        .Field("page", &TitleC::page)
        .Field("saveSlot", &TitleC::saveSlot)
        .Field("charName", &TitleC::charName)
        .Field("charSelect", &TitleC::charSelect)
        .Field("maxChar", &TitleC::maxChar)
        .Field("charData", &TitleC::charData)
        .Field("showingModel", &TitleC::showingModel)
        .Field("LoadGame", &TitleC::LoadGame)
        .Method("Startup", &TitleC::Startup)
        .Method("ReLoadGame", &TitleC::ReLoadGame)
        .Method("OpenSettings", &TitleC::OpenSettings)
        .Method("CloseSlots", &TitleC::CloseSlots)
        .Method("CloseSelection", &TitleC::CloseSelection)
        .Method("Slot1", &TitleC::Slot1)
        .Method("Slot2", &TitleC::Slot2)
        .Method("Slot3", &TitleC::Slot3)
        .Method("AcceptAction", &TitleC::AcceptAction)
        .Method("PreviousCharacter", &TitleC::PreviousCharacter)
        .Method("NextCharacter", &TitleC::NextCharacter)
        .Method("DoneChar", &TitleC::DoneChar)
        .Method("SwitchModel", &TitleC::SwitchModel)
        .Method("showCharDescription", &TitleC::showCharDescription);
}

void TitleC::Start() {
    // Coming back to the title from play leaves no player (nor its camera) behind.
    for (engine::GameObject* player : world().FindGameObjectsWithTag("Player"))
        if (player->persistent()) world().Destroy(&player->transform().root().gameObject());
    // The root is destroyed rather than the tagged object alone, so whatever carries the camera
    // goes with it. A camera that is not persistent is left alone.
    for (engine::GameObject* camera : world().FindGameObjectsWithTag("MainCamera"))
        if (camera->persistent()) world().Destroy(&camera->transform().root().gameObject());
    FreeCursor(world());
    charData = characterDatabase ? characterDatabase->GetComponent<CharacterDataC>() : nullptr;
    // maxChar follows the database size and bounds NextCharacter. Without a database it keeps its
    // previous value and the lookups by character id give null.
    if (charData)
        maxChar = static_cast<int>(charData->player.size());
    else
        world().log().Warning("TitleC: the character database has no CharacterDataC");
    // Without a set position the preview model stands where the title object itself is.
    if (!modelPosition) modelPosition = &gameObject();
    CloseSlots();
    CloseSelection();
    ShowStoreNotice();
}

void TitleC::ShowStoreNotice() {
    auto* settings = world().Get<engine::Settings>();
    const bool damaged = settings && settings->opened().outcome == engine::StoreOpenOutcome::MovedAside;
    // The text is written in both cases, so that whatever the scene holds in the notice is cleared
    // when the store opened normally.
    if (engine::ui::Text* notice = TextUnder(kNotice)) notice->text = damaged ? kDamagedStoreNotice : "";
    if (damaged) world().log().Warning(std::string("TitleC: ") + kDamagedStoreNotice);
}

void TitleC::Update() {
    const auto* input = world().Get<engine::Input>();
    if (input && input->GetKey("escape"))
        if (auto* app = world().Get<engine::Application>()) app->Quit();
}

// Gives null both when no canvas is set and when the path leads nowhere, so callers handle the two
// cases alike.
engine::GameObject* TitleC::Element(std::string_view path) const {
    if (!gameCanvas) return nullptr;
    engine::Transform* found = gameCanvas->transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

// A missing panel costs a warning but does not stop the caller, which goes on to switch its
// remaining panels.
void TitleC::SetActive(std::string_view path, bool active) const {
    if (engine::GameObject* element = Element(path))
        element->SetActive(active);
    else
        world().log().Warning("TitleC: the title canvas has no \"" + std::string(path) + "\"");
}

// Unlike SetActive this stays silent when the element is missing; callers test for null and skip
// the text.
engine::ui::Text* TitleC::TextUnder(std::string_view path) const {
    engine::GameObject* element = Element(path);
    return element ? element->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
}

// A slot counts as used when its previous-save value is above zero. Without a store it counts as
// unused, which in continue mode makes ChooseSlot ignore it.
bool TitleC::SlotUsed(int slot) const {
    const engine::SettingsStore* store = StoreOf(world(), "TitleC");
    return store && store->GetInt(RecordKeys::Slot(slot).Scalar(keys::kPreviousSave)) > 0;
}

void TitleC::CloseSlots() {
    SetActive(kStartUpPanel, true);
    SetActive(kSlotsPanel, false);
}

void TitleC::CloseSelection() {
    SetActive(kSelectionYN, false);
}

// Opens the slot panel for a new game and labels the used slots from their records. The panels
// switch before the store is fetched, so the page appears even without a store, just unlabelled.
void TitleC::Startup() {
    LoadGame = false;
    SetActive(kStartUpPanel, false);
    SetActive(kSlotsPanel, true);
    const engine::SettingsStore* store = StoreOf(world(), "TitleC");
    if (!store) return;
    for (int k = 0; k < keys::kSlotCount; ++k) {
        // An unused slot keeps the label text that the canvas already has.
        if (!SlotUsed(k)) continue;
        const RecordKeys slot = RecordKeys::Slot(k);
        // Slots count from 0 in the records but from 1 on the canvas: k = 0 fills
        // "SlotsPanel/Slot1", for example with a name and "Level 5" on the next line.
        engine::ui::Text* label = TextUnder(std::string(kSlotsPanel) + "/Slot" + std::to_string(k + 1));
        if (label)
            label->text = store->GetString(slot.Scalar("Name")) + "\nLevel " +
                          std::to_string(store->GetInt(slot.Scalar("PlayerLevel")));
    }
}

void TitleC::ReLoadGame() {
    Startup();
    // This has to follow Startup, which resets the flag to false; the other way round, every slot
    // press would start a new game.
    LoadGame = true;
}

// Shared end of the three slot buttons. Continuing goes straight to LoadData, while a new game
// goes to character selection, by way of the yes/no panel if the slot is used.
void TitleC::ChooseSlot(int slot) {
    const bool used = SlotUsed(slot);
    if (LoadGame) {
        // An empty slot has nothing to continue, so the press is dropped before saveSlot changes.
        if (!used) return;
        saveSlot = slot;
        LoadData();
        return;
    }
    // Stored before the question is asked, because AcceptAction takes no slot and NewGame later
    // reads this field.
    saveSlot = slot;
    if (used) {
        SetActive(kStartUpPanel, false);
        SetActive(kSlotsPanel, true);
        SetActive(kSelectCharacter, false);
        SetActive(kSelectionYN, true);
        return;
    }
    SetActive(kStartUpPanel, false);
    SetActive(kSlotsPanel, false);
    SetActive(kSelectCharacter, true);
    SwitchModel();
    showCharDescription();
}

// Moves on from the yes/no panel to character selection. The old record is not erased here or in
// NewGame, so leaving the selection page keeps the save intact.
void TitleC::AcceptAction() {
    SetActive(kSelectionYN, false);
    SetActive(kSlotsPanel, false);
    SetActive(kSelectCharacter, true);
    SwitchModel();
    showCharDescription();
}

void TitleC::PreviousCharacter() {
    if (charSelect <= 0) return;
    --charSelect;
    SwitchModel();
    showCharDescription();
}

void TitleC::NextCharacter() {
    // The selection stops at both ends instead of wrapping: with maxChar = 3 the indices are 0 to
    // 2, and a press at 2 changes nothing.
    if (charSelect >= maxChar - 1) return;
    ++charSelect;
    SwitchModel();
    showCharDescription();
}

void TitleC::SwitchModel() {
    if (showingModel) world().Destroy(showingModel);
    // Cleared before the early return below, so a character without a model leaves no reference to
    // the destroyed one.
    showingModel = nullptr;
    const PlayerData* character = charData ? charData->Find(charSelect) : nullptr;
    if (!character || !character->characterSelectModel || !modelPosition) return;
    showingModel = world().Instantiate(character->characterSelectModel, modelPosition->transform().position(),
                                       modelPosition->transform().rotation());
}

void TitleC::showCharDescription() {
    const PlayerData* character = charData ? charData->Find(charSelect) : nullptr;
    if (character) {
        const TextDialogue& d = character->description;
        // The four line fields are gathered in an array so that index i can fill "Text1" to
        // "Text4" under the selection panel. If the character is not found, the texts stay as they
        // were.
        const std::string* lines[] = {&d.textLine1, &d.textLine2, &d.textLine3, &d.textLine4};
        for (int i = 0; i < 4; ++i)
            if (engine::ui::Text* text = TextUnder(std::string(kSelectCharacter) + "/Text" + std::to_string(i + 1)))
                text->text = *lines[i];
    }
    if (engine::GameObject* field = Element(std::string(kSelectCharacter) + "/PlayerName"))
        if (auto* input = field->GetComponent<engine::ui::InputField>()) input->text = charName;
}

void TitleC::DoneChar() {
    ShowInterstitialAndLoadNext(world());
    // The typed name has to be taken over before NewGame, which copies charName into the player's
    // status. Without an input field the current charName is used.
    if (engine::GameObject* field = Element(std::string(kSelectCharacter) + "/PlayerName"))
        if (auto* input = field->GetComponent<engine::ui::InputField>()) charName = input->text;
    NewGame();
}

engine::GameObject* TitleC::CreatePlayer(int characterId) {
    const PlayerData* character = charData ? charData->Find(characterId) : nullptr;
    if (!character || !character->playerPrefab) {
        world().log().Warning("TitleC: character " + std::to_string(characterId) + " has no player template");
        return nullptr;
    }
    engine::GameObject* player =
        world().Instantiate(character->playerPrefab, transform().position(), transform().rotation());
    if (!player) return nullptr;
    // The player is created in the title scene, and the LoadScene call that follows in NewGame or
    // LoadData would remove it without this.
    world().DontDestroyOnLoad(*player);
    if (auto* status = player->GetComponent<StatusC>()) status->spawnPointName = spawnPointName;
    return player;
}

void TitleC::NewGame() {
    engine::SettingsStore* store = StoreOf(world(), "TitleC");
    if (!store) return;
    // The slot and the load flag are stored before the player is created. If creation fails, the
    // title stays open with both already written, and the next choice overwrites them.
    store->SetInt(keys::kSaveSlot, saveSlot);
    // Zero makes the first map record the arriving player instead of restoring a saved one.
    store->SetInt(keys::kLoadgame, 0);
    engine::GameObject* player = CreatePlayer(charSelect);
    if (!player) return;
    if (auto* status = player->GetComponent<StatusC>()) {
        status->characterId = charSelect;
        status->characterName = charName;
    }
    GameState& state = GameState::Of(world());
    state.eventVar = {};  // a new game starts with no world events behind it
    state.playerId = charSelect;
    world().LoadScene(goToScene);
}

void TitleC::LoadData() {
    engine::SettingsStore* store = StoreOf(world(), "TitleC");
    if (!store) return;
    int characterId = store->GetInt(RecordKeys::Slot(saveSlot).Scalar("PlayerID"));
    // The id comes from storage and may not match the current database, so it is checked before
    // use; falling back to 0 lets the slot still be continued.
    if (!charData || !charData->Find(characterId)) {
        world().log().Warning("TitleC: slot " + std::to_string(saveSlot) + " holds character id " +
                              std::to_string(characterId) +
                              ", which the character database lacks; character 0 is used");
        characterId = 0;
    }
    store->SetInt(keys::kSaveSlot, saveSlot);
    // Continuing is signalled twice, by this flag in memory and by the stored marker below, and
    // both are set before the map loads.
    FlowState::Of(world()).onLoadGame = true;
    store->SetInt(keys::kLoadgame, keys::kMarker);
    GameState::Of(world()).playerId = characterId;
    engine::GameObject* player = CreatePlayer(characterId);
    if (!player) return;
    // The slot's restore leaves the character id alone; the player must still know who it is,
    // or the next save would record the template's id.
    if (auto* status = player->GetComponent<StatusC>()) status->characterId = characterId;
    world().LoadScene(goToScene);
}

}  // namespace game

namespace game {

void TitleC::OpenSettings() {
    OpenSettingsWindow(world());
}

}  // namespace game
