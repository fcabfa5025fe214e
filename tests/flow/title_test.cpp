// The title screen: slot labels, new game with a chosen character and name, overwrite
// confirmation, continuing a slot, and a damaged store.

#include <gtest/gtest.h>

#include <fstream>

#include "common/GameState.h"
#include "engine/gui/Canvas.h"
#include "flow/CharacterDataC.h"
#include "flow/DontDestroyOnloadC.h"
#include "flow/FlowRig.h"
#include "flow/FlowState.h"
#include "flow/TitleC.h"

namespace {

using testing_support::FlowWorld;
using testing_support::ScratchDir;

/// The title scene built in code: the canvas, the character database and the title.
struct TitleScene {
    // Every other member is made through this reference, so it comes first: members are set up in
    // the order they are declared, and the canvas below already calls w.CreateObject. The world
    // must outlive the scene.
    FlowWorld& w;
    engine::GameObject& canvas = w.CreateObject("GameCanvas");
    game::TitleC* title = nullptr;

    // The new object hangs under the parent by its name, so nesting these calls builds the paths
    // that Active and TextOf look up, such as "SlotsPanel/Slot2".
    engine::GameObject& Add(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& o = w.CreateObject(name);
        o.transform().SetParent(&parent.transform(), false);
        return o;
    }
    engine::ui::Text& AddText(const std::string& name, engine::GameObject& parent, const std::string& text = {}) {
        auto& t = Add(name, parent).AddComponent<engine::ui::Text>();
        t.text = text;
        return t;
    }
    // Builds the whole tree under the canvas, then the database, and the title last, because the
    // title points at both. The tests write their slots to the store before they construct this,
    // since the frame run at the end is the title's first.
    explicit TitleScene(FlowWorld& world) : w(world) {
        canvas.AddComponent<engine::ui::Canvas>();
        AddText("Notice", Add("StartUpPanel", canvas));
        engine::GameObject& slots = Add("SlotsPanel", canvas);
        // The object names count from 1 while the saved slots count from 0, so "Slot3" stands for
        // save slot 2.
        for (int k = 1; k <= 3; ++k) AddText("Label", Add("Slot" + std::to_string(k), slots), "Empty");
        Add("Selection_YN", canvas);
        engine::GameObject& select = Add("Select_character", canvas);
        for (int k = 1; k <= 4; ++k) AddText("Text" + std::to_string(k), select);
        Add("PlayerName", select).AddComponent<engine::ui::InputField>();
        // Hidden only after its children are in place, so that a test sees it active only once the
        // title has shown it.
        select.SetActive(false);

        engine::GameObject& database = w.CreateObject("Characters");
        auto& data = database.AddComponent<game::CharacterDataC>();
        // The index in data.player is the character id that the tests expect back: entry 1 has the
        // prefab "Hero1", the model "Model1" and the first text line "Hero 1".
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& hero = w.CreateTemplateObject("Hero" + std::to_string(i));
            hero.SetTag("Player");
            hero.AddComponent<game::StatusC>();
            data.player[i].playerPrefab = engine::Prefab(&hero, hero.name());
            engine::GameObject& model = w.CreateTemplateObject("Model" + std::to_string(i));
            data.player[i].characterSelectModel = engine::Prefab(&model, model.name());
            data.player[i].description.textLine1 = "Hero " + std::to_string(i);
        }
        engine::GameObject& titleObject = w.CreateObject("Title");
        titleObject.transform().SetPosition({0, 0, -3});
        title = &titleObject.AddComponent<game::TitleC>();
        title->characterDatabase = &database;
        title->gameCanvas = &canvas;
        title->goToScene = "FlowMapA";
        title->spawnPointName = "ArrivalA";
        // One frame with every field of the title already set, so the tests start from a title
        // that has run.
        w.Run(1);
    }
    // The path is relative to the canvas and must name an existing object. Only the object's own
    // flag is read, so a hidden parent does not change the answer.
    bool Active(const std::string& path) const { return canvas.transform().Find(path)->gameObject().activeSelf(); }
    std::string TextOf(const std::string& path) const {
        // The search starts at the object itself and goes on to its children, so it works for
        // "Notice", which holds the text, and for "Slot1", whose text sits in the child "Label".
        // The true lets it read text in a hidden panel, as the damaged store test does after
        // Startup.
        return canvas.transform().Find(path)->gameObject().GetComponentInChildren<engine::ui::Text>(true)->text;
    }
    engine::ui::InputField& NameField() const {
        return *canvas.transform()
                    .Find("Select_character/PlayerName")
                    ->gameObject()
                    .GetComponent<engine::ui::InputField>();
    }
    // Counts the live copies of the three models together, so a model left behind by a change of
    // character makes the sum 2. The templates have the same names but are not part of the count.
    int models() const {
        return static_cast<int>(w.ObjectsNamed("Model0").size() + w.ObjectsNamed("Model1").size() +
                                w.ObjectsNamed("Model2").size());
    }
};

struct Title : ::testing::Test {
    // Declared before the world, so the folder is ready when the world opens its store there and
    // goes away only after the world is destroyed.
    ScratchDir dir{"title"};
    FlowWorld w{dir.path};
    // Writes the keys that make a slot count as used. Here k counts from 0: UseSlot(1, "Ann", 7)
    // writes "Name1" and "PlayerLevel1", which the title shows on the object "Slot2".
    void UseSlot(int k, const std::string& name, int level, int characterId = 0) {
        const std::string s = std::to_string(k);
        w.store().SetInt("PreviousSave" + s, 10);
        w.store().SetString("Name" + s, name);
        w.store().SetInt("PlayerLevel" + s, level);
        w.store().SetInt("PlayerID" + s, characterId);
    }
};

TEST_F(Title, OnAFreshStoreEverySlotIsEmptyAndNewGameGoesStraightToSelection) {
    TitleScene t(w);
    EXPECT_TRUE(t.Active("StartUpPanel"));
    EXPECT_FALSE(t.Active("SlotsPanel"));
    EXPECT_FALSE(t.Active("Selection_YN"));
    EXPECT_EQ(t.TextOf("StartUpPanel/Notice"), "");
    t.title->Startup();
    EXPECT_FALSE(t.Active("StartUpPanel"));
    EXPECT_TRUE(t.Active("SlotsPanel"));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.TextOf("SlotsPanel/Slot" + std::to_string(k)), "Empty");
    // ReLoadGame puts the slot buttons in the mode for continuing, and the second Startup below
    // puts them back to a new game. Without that call Slot3 would be asked to continue an empty
    // slot.
    t.title->ReLoadGame();
    t.title->Slot1();
    EXPECT_TRUE(t.Active("SlotsPanel")) << "continuing an empty slot does nothing";
    t.title->Startup();
    t.title->Slot3();
    EXPECT_EQ(t.title->saveSlot, 2);
    EXPECT_FALSE(t.Active("SlotsPanel"));
    EXPECT_TRUE(t.Active("Select_character"));
    EXPECT_EQ(t.TextOf("Select_character/Text1"), "Hero 0");
    EXPECT_EQ(t.NameField().text, "Loyce");
}

TEST_F(Title, AUsedSlotShowsItsNameAndLevel) {
    UseSlot(1, "Ann", 7);
    TitleScene t(w);
    t.title->Startup();
    // UseSlot(1, ...) filled the second slot, so the text appears on "Slot2" and its neighbour
    // keeps "Empty".
    EXPECT_EQ(t.TextOf("SlotsPanel/Slot2"), "Ann\nLevel 7");
    EXPECT_EQ(t.TextOf("SlotsPanel/Slot1"), "Empty");
}

TEST_F(Title, TheCharacterChoiceStopsAtBothEnds) {
    TitleScene t(w);
    t.title->Startup();
    t.title->Slot1();
    // The frame lets the chosen model appear before it is counted.
    w.Run(1);
    EXPECT_EQ(t.models(), 1);
    t.title->PreviousCharacter();
    EXPECT_EQ(t.title->charSelect, 0);
    // Four calls on three characters: the choice goes 0, 1, 2 and then stays at 2 instead of
    // wrapping round to 0.
    for (int i = 0; i < 4; ++i) t.title->NextCharacter();
    w.Run(1);
    EXPECT_EQ(t.title->charSelect, 2);
    EXPECT_EQ(t.models(), 1) << "one model shown at a time";
    EXPECT_EQ(w.ObjectsNamed("Model2").size(), 1u);
    EXPECT_EQ(t.TextOf("Select_character/Text1"), "Hero 2");
}

TEST_F(Title, OverwritingAUsedSlotAsksFirst) {
    UseSlot(0, "Old", 3);
    TitleScene t(w);
    t.title->Startup();
    // The slot is used, so the question opens while the slots stay visible behind it, and
    // character selection has to wait for AcceptAction.
    t.title->Slot1();
    EXPECT_TRUE(t.Active("Selection_YN"));
    EXPECT_TRUE(t.Active("SlotsPanel"));
    t.title->CloseSelection();
    EXPECT_FALSE(t.Active("Selection_YN"));
    EXPECT_TRUE(t.Active("SlotsPanel"));
    EXPECT_EQ(w.store().GetString("Name0"), "Old");
    // Closing the question dropped the request, so the slot has to be pressed again before there
    // is anything to accept.
    t.title->Slot1();
    t.title->AcceptAction();
    EXPECT_FALSE(t.Active("Selection_YN"));
    EXPECT_TRUE(t.Active("Select_character"));
}

TEST_F(Title, ConfirmingACharacterMakesTheKeptPlayerAndLoadsTheFirstMap) {
    TitleScene t(w);
    t.title->Startup();
    t.title->Slot3();
    t.title->NextCharacter();
    // The field comes prefilled, so it is cleared to show that an empty name is taken as it is and
    // not replaced by the default.
    t.NameField().text = "";
    game::GameState::Of(w).eventVar[3] = 4;  // left from an earlier game
    t.title->DoneChar();
    // The map is loaded and the player made by the end of this frame, so nothing about them is
    // checked before it.
    w.Run(1);
    EXPECT_EQ(w.activeScene().name, "FlowMapA");
    engine::GameObject* player = w.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The player has to be persistent to live through the change from the title to the map.
    EXPECT_TRUE(player->persistent());
    const auto& status = *player->GetComponent<game::StatusC>();
    EXPECT_EQ(status.characterName, "") << "an empty name field gives an empty name";
    EXPECT_EQ(status.characterId, 1);
    EXPECT_EQ(status.spawnPointName, "ArrivalA");
    EXPECT_EQ(game::GameState::Of(w).playerId, 1);
    EXPECT_EQ(game::GameState::Of(w).eventVar[3], 0);
    EXPECT_EQ(w.store().GetInt("SaveSlot"), 2);
    // A new game leaves 0 here, where continuing a slot leaves 10, so the map can tell whether
    // there is a save to restore.
    EXPECT_EQ(w.store().GetInt("Loadgame"), 0);
}

TEST_F(Title, ContinuingASlotMakesItsCharacterAndMarksTheRestore) {
    UseSlot(1, "Ann", 7, 2);
    TitleScene t(w);
    t.title->ReLoadGame();
    // Continuing goes straight from the slot to the map. The character comes from the stored id,
    // here 2, and not from the selection screen.
    t.title->Slot2();
    w.Run(1);
    EXPECT_EQ(w.activeScene().name, "FlowMapA");
    EXPECT_EQ(w.store().GetInt("SaveSlot"), 1);
    EXPECT_EQ(w.store().GetInt("Loadgame"), 10);
    EXPECT_TRUE(game::FlowState::Of(w).onLoadGame);
    EXPECT_EQ(game::GameState::Of(w).playerId, 2);
    // An assertion, because the next two lines index the first match.
    ASSERT_EQ(w.ObjectsNamed("Hero2").size(), 1u);
    EXPECT_EQ(w.ObjectsNamed("Hero2")[0]->GetComponent<game::StatusC>()->characterId, 2);
    EXPECT_EQ(w.ObjectsNamed("Hero2")[0]->GetComponent<game::StatusC>()->spawnPointName, "ArrivalA");
}

TEST_F(Title, AStoredCharacterIdOutsideTheDatabaseFallsBackToTheFirst) {
    // Only ids 0 to 2 exist in the scene's database, so 40 must give "Hero0" and a line in the log
    // that names the bad id.
    UseSlot(0, "Ann", 7, 40);
    TitleScene t(w);
    t.title->ReLoadGame();
    t.title->Slot1();
    w.Run(1);
    EXPECT_EQ(w.ObjectsNamed("Hero0").size(), 1u);
    EXPECT_TRUE(w.log().Contains("holds character id 40"));
}

// Uses no fixture, because the fixture would open the store before the test could damage it.
TEST(TitleStore, ADamagedStoreShowsEmptySlotsAndSaysWhy) {
    ScratchDir dir("damaged");
    std::filesystem::create_directories(dir.path);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the world opens the store.
    std::ofstream(engine::SettingsFileIn(dir.path), std::ios::binary) << "this is not a database";
    FlowWorld w(dir.path);
    TitleScene t(w);
    t.title->Startup();
    EXPECT_EQ(t.TextOf("SlotsPanel/Slot1"), "Empty");
    EXPECT_NE(t.TextOf("StartUpPanel/Notice").find("could not be read"), std::string::npos);
    // Only the last part of each path is searched, so the folder's own name, which may also hold
    // "damaged", cannot make this pass.
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        movedAside |= entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_TRUE(movedAside);
}

}  // namespace
