// The dialogue box: opening, typing in real time, pages, the done-message, leaving, the key "e".

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "support/GameplayWorld.h"
#include "support/GuiSupport.h"
#include "world/DialogueC.h"
#include "common/GameState.h"
#include "world/GlobalConditionC.h"

using namespace engine;
using game::DialogueC;
using game::GlobalConditionC;
using game::TextDialogue;
using testing_support::GameplayWorld;

namespace {

/// Counts the done-messages ("Heard") that reach its object.
class ListenerC : public Component {
public:
    void Heard() { ++heard; }
    int heard = 0;
    // The box reaches its listener through the string in sendMessageWhenDone, so the method must
    // be described under exactly that name to be counted.
    static void Describe(TypeBuilder<ListenerC>& t) { t.Method("Heard", &ListenerC::Heard); }
};

// Starts each test with the player well outside the villager's volume and no talk open. The
// helpers drive the box by position, key and frames; many tests call NextPage directly where the
// input does not matter.
class Dialogue : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& npc = world.MakeVolume("Villager", {0, 1, 5}, {3, 3, 3});
        dialogue = &npc.AddComponent<DialogueC>();
        listener = &npc.AddComponent<ListenerC>();
        dialogue->message = {{"Hello", "", "", ""}, {"Page two", "", "", ""}, {"Bye", "", "", ""}};
        dialogue->sendMessageWhenDone = "Heard";
        player = &world.MakePlayer({0, 1, -10});
        world.Run(2);
    }
    // Places the player in the volume in one jump; the enter flag follows in the frames run after
    // it, not at the move itself.
    void WalkIn() {
        player->transform().SetPosition({0, 1, 3.5f});
        world.Run(2);
    }
    // Leaving is noticed in a fixed step, so a test whose talk has stopped the game clock must
    // restore timeScale before calling this.
    void WalkOut() {
        player->transform().SetPosition({0, 1, -10});
        world.Run(2);
    }
    void PressE() {
        world.input->PressKey("e");
        world.Run(2);  // the key goes down, then up again
    }
    // Waits while a page is being typed. The limit of 600 frames, 10 s, ends the loop if typing
    // never finishes, and the caller's next check then fails instead of the test hanging.
    void TypeToTheEnd() {
        for (int frame = 0; dialogue->begin && frame < 600; ++frame) world.Run(1);
    }

    GameplayWorld world;
    DialogueC* dialogue = nullptr;
    ListenerC* listener = nullptr;
    GameObject* player = nullptr;
};

TEST_F(Dialogue, EnteringTheVolumeMakesTalkingAvailableAndLeavingWithdrawsIt) {
    EXPECT_FALSE(dialogue->enter);
    WalkIn();
    EXPECT_TRUE(dialogue->enter);
    EXPECT_EQ(dialogue->player.get(), player);
    WalkOut();
    EXPECT_FALSE(dialogue->enter);
}

TEST_F(Dialogue, TypesInRealTimeWhileTheGamePauses) {
    WalkIn();
    PressE();
    EXPECT_TRUE(dialogue->showGui);
    EXPECT_EQ(dialogue->s, 1);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    const double gameTime = world.time().time;
    // With the two frames of PressE this makes 8 frames, about 0.13 s: at 0.05 s a character, time
    // for two or three letters of the five.
    world.RunFor(0.1);
    EXPECT_FALSE(dialogue->str[0].empty());
    EXPECT_LT(dialogue->str[0].size(), 5u) << "one character per 0.05 s at most";
    world.RunFor(1.0);
    EXPECT_EQ(dialogue->str[0], "Hello");
    EXPECT_FALSE(dialogue->begin);
    // Exact equality is meant: with a time scale of 0, no frame may add anything to the game
    // clock.
    EXPECT_EQ(world.time().time, gameTime);
}

TEST_F(Dialogue, AnEmptyLineIsSkippedInOneStep) {
    dialogue->delay = 0;  // one typing step per frame
    dialogue->enter = true;
    dialogue->AnimateText("ab", "", "c", "");
    const std::vector<std::vector<std::string>> expected = {
        {"a", "", "", ""}, {"ab", "", "", ""}, {"ab", "", "", ""}, {"ab", "", "c", ""}, {"ab", "", "c", ""}};
    const std::vector<int> lines = {0, 1, 2, 3, 3};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        world.Run(1);
        EXPECT_EQ(dialogue->str, expected[frame]) << "frame " << frame;
        EXPECT_EQ(dialogue->line, lines[frame]) << "frame " << frame;
    }
    EXPECT_FALSE(dialogue->begin);
}

TEST_F(Dialogue, TypesWholeCharactersOfAccentedText) {
    dialogue->delay = 0;
    // Each accented letter is two bytes in UTF-8, so typing byte by byte would show half a
    // character after the first frame. The three characters take three frames, although the string
    // has five bytes.
    dialogue->AnimateText("\xC3\xA9t\xC3\xA9", "", "", "");  // "été"
    world.Run(1);
    EXPECT_EQ(dialogue->str[0], "\xC3\xA9");
    world.Run(2);
    EXPECT_EQ(dialogue->str[0], "\xC3\xA9t\xC3\xA9");
}

TEST_F(Dialogue, NextWhileTypingShowsTheWholePageAndTheNextCallTurnsThePage) {
    WalkIn();
    PressE();
    // Six frames since the key went down, 0.1 s, are too few for the five letters of "Hello", so
    // the page is still being typed.
    world.Run(4);
    ASSERT_TRUE(dialogue->begin);
    dialogue->NextPage();
    EXPECT_EQ(dialogue->str[0], "Hello");
    EXPECT_FALSE(dialogue->begin);
    EXPECT_EQ(dialogue->s, 1);
    dialogue->NextPage();
    EXPECT_EQ(dialogue->s, 2);
    EXPECT_TRUE(dialogue->begin);
    EXPECT_EQ(dialogue->wordComplete[0], "Page two");
}

TEST_F(Dialogue, SendsTheDoneMessageOnTheCallPastTheLastPage) {
    WalkIn();
    for (int call = 1; call <= 3; ++call) {
        dialogue->NextPage();
        // Without this wait the next call would only complete the current page, and the page
        // number would fall behind the call count.
        TypeToTheEnd();
        EXPECT_EQ(dialogue->s, call);
        EXPECT_EQ(listener->heard, 0);
    }
    dialogue->NextPage();
    EXPECT_EQ(listener->heard, 1);
    EXPECT_TRUE(dialogue->talkFinish);
    EXPECT_FALSE(dialogue->showGui);
    EXPECT_EQ(dialogue->s, 0);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.input->cursorLockState(), CursorLockMode::Locked);
}

TEST_F(Dialogue, WithoutFreezingTimeRaisesFreezeAllUntilTheBoxCloses) {
    dialogue->freezeTime = false;
    dialogue->message.resize(1);
    WalkIn();
    dialogue->NextPage();
    EXPECT_TRUE(game::GameState::Of(world).freezeAll);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.input->cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(world.input->cursorVisible());
    world.RunFor(1.0);
    EXPECT_TRUE(game::GameState::Of(world).freezeAll);
    dialogue->NextPage();
    EXPECT_FALSE(game::GameState::Of(world).freezeAll);
    EXPECT_EQ(listener->heard, 1);
}

TEST_F(Dialogue, LeavingTheVolumeMidTalkResumesTheGameAndSendsNothing) {
    WalkIn();
    PressE();
    // The first call completes page one, which is still being typed; the second turns to page two.
    dialogue->NextPage();
    dialogue->NextPage();
    ASSERT_EQ(dialogue->s, 2);
    // The game is paused, so the player is carried out of the volume between fixed steps.
    world.time().timeScale = 1;
    WalkOut();
    EXPECT_FALSE(dialogue->showGui);
    EXPECT_EQ(dialogue->s, 0);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(listener->heard, 0);
    EXPECT_FALSE(dialogue->talkFinish);
}

TEST_F(Dialogue, KeyEDoesNotOpenWhileAShopHoldsInteractingButAdvancesAnOpenTalk) {
    WalkIn();
    game::GameState::Of(world).interacting = true;
    PressE();
    EXPECT_EQ(dialogue->s, 0);
    game::GameState::Of(world).interacting = false;
    PressE();
    ASSERT_EQ(dialogue->s, 1);
    // The page must be complete, or the next key press would finish it instead of turning to page
    // two.
    TypeToTheEnd();
    game::GameState::Of(world).interacting = true;
    PressE();
    EXPECT_EQ(dialogue->s, 2);
}

TEST_F(Dialogue, KeyEDoesNothingWithoutActivateSelf) {
    dialogue->activateSelf = false;
    WalkIn();
    PressE();
    EXPECT_EQ(dialogue->s, 0);
}

TEST_F(Dialogue, PlayerAndCharacterTurnToFaceEachOther) {
    dialogue->freezeTime = false;
    dialogue->lookAtNpc = true;
    dialogue->npcLookPlayer = true;
    // Turned sideways first, so that the player has a turn to make: the villager stands straight
    // ahead along +z.
    player->transform().SetEulerAngles({0, 90, 0});
    WalkIn();
    dialogue->NextPage();
    EXPECT_TRUE(dialogue->rot);
    world.RunFor(1.1);
    EXPECT_FALSE(dialogue->rot);
    // A dot product within 1e-4 of 1 means the direction is right to within about 0.8 degrees.
    EXPECT_NEAR(glm::dot(player->transform().forward(), vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(dialogue->transform().forward(), vec3(0, 0, -1)), 1.0f, 1e-4f);
}

TEST_F(Dialogue, DrawsTheTalkButtonThenTheTypedLinesAndNext) {
    world.Run(1);
    EXPECT_EQ(world.gui->record().entries().size(), 0u) << "nothing before the player came";
    WalkIn();
    const GuiRecordEntry* talk = nullptr;
    for (const GuiRecordEntry& e : world.gui->record().entries())
        if (e.kind == GuiKind::Button) talk = &e;
    ASSERT_NE(talk, nullptr);
    // The talk button sits at (centre - 130, bottom - 180, 260 x 80) of the 640 x 480 layout.
    const float sx = world.gui->screenWidth() / 640, sy = world.gui->screenHeight() / 480;
    // The centre of the layout is 320, less 130 gives 190; its bottom is 480, less 180 gives 300.
    // Both are then scaled to the real screen.
    EXPECT_NEAR(talk->rect.x, 190 * sx, 0.5f);
    EXPECT_NEAR(talk->rect.y, 300 * sy, 0.5f);
    EXPECT_NEAR(talk->rect.width, 260 * sx, 0.5f);
    world.gui->InjectClick(talk->rect.Center());
    world.Run(2);
    EXPECT_EQ(dialogue->s, 1);
    world.RunFor(1.0);
    EXPECT_TRUE(testing_support::Shows(world, "Hello"));
    EXPECT_TRUE(testing_support::Shows(world, "Next"));
    ASSERT_TRUE(testing_support::ClickText(world, "Next"));
    EXPECT_EQ(dialogue->s, 2);
    world.RunFor(1.0);
    EXPECT_TRUE(testing_support::Shows(world, "Page two"));
    EXPECT_FALSE(testing_support::Shows(world, "Hello"));
}

}  // namespace
