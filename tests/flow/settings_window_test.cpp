/*
 * Runs the options window inside a small game world and checks that a changed setting reaches the
 * audio, input, interface and store. A test changes the window's options and commits them, or
 * clicks and presses keys as a player would, then reads the subsystems back. Tests of persistence
 * close one world and open a second on the same directory, so the values can only have come
 * through the store. The last tests cover the pause and the pointer lock, which the window shares
 * with other windows.
 */
#include <gtest/gtest.h>

#include "common/WindowPause.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/Rebinding.h"
#include "engine/store/Settings.h"
#include "flow/FlowRig.h"
#include "flow/SettingsWindowC.h"
#include "support/GuiSupport.h"

namespace game {
namespace {

using engine::Control;
using testing_support::ScratchDir;

// A world with the game's real bindings, silent audio and its own store, as the host makes it.
struct OptionsWorld : testing_support::GameplayWorld {
    // The window is added after the audio and the store that its options act on. The frame run at
    // the end means stored options are already in effect when a test gets the world.
    explicit OptionsWorld(const std::filesystem::path& dir)
        : GameplayWorld(testing_support::TestOptions(ARPG_CONTENT_DIR)) {
        audio = &AddSubsystem<engine::AudioDevice>(*this, engine::AudioDevice::Output::Silent);
        store = &AddSubsystem<engine::Settings>(*this, dir).store();
        window = &AddSettingsWindow(*this);
        Run(1);
    }
    engine::AudioDevice* audio = nullptr;
    engine::SettingsStore* store = nullptr;
    SettingsWindowC* window = nullptr;
};

// Gives the position of a binding slot in the list from SlotsOf, the number that the window's Bind
// and listening use. A slot that is not in the list gives the list's length, which is no valid
// position.
int SlotIndex(const engine::InputBindings& b, const engine::BindingSlot& slot) {
    const auto slots = engine::SlotsOf(b);
    return static_cast<int>(std::find(slots.begin(), slots.end(), slot) - slots.begin());
}

// Names only the keyboard part of the action. The gamepad control on the same action is a separate
// slot and must survive a keyboard rebinding.
const engine::BindingSlot kJumpKey{"Jump", engine::BindingPart::Positive, engine::ControlDevice::Keyboard};
const engine::BindingSlot kFireKey{"Fire1", engine::BindingPart::Positive, engine::ControlDevice::Keyboard};

TEST(SettingsWindow, EverySettingIsAppliedAtOnceStoredAndKeptAcrossRuns) {
    ScratchDir dir("options");
    {
        // The inner scope destroys this world before the second one opens the same directory, so
        // the two never hold the store at once.
        OptionsWorld w(dir.path);
        PlayerOptions& o = w.window->options;
        o.masterVolume = 0.5f;
        o.musicVolume = 0.5f;
        o.effectsVolume = 0.25f;
        o.mouseSensitivity = 2.0f;
        o.stickSensitivity = 0.5f;
        o.invertMouse = true;
        o.uiScale = 1.25f;
        o.touchControls = true;
        w.window->Commit();
        // No frame runs between Commit and these checks, so the new values must be applied within
        // the call itself.
        EXPECT_FLOAT_EQ(w.audio->masterVolume(), 0.5f);  // the mixer side: audio_test
        EXPECT_FLOAT_EQ(w.audio->effectsVolume(), 0.25f);
        EXPECT_EQ(w.gui->uiScale, 1.25f);

        // The camera's turn: the look axes are scaled (and the vertical one inverted).
        w.input->FeedMouseMotion({10, 10}, {10, 5});
        w.Run(1);
        // The horizontal motion of 10 gives 10 x 0.1 x 2 = 2, and the vertical motion of 5 gives
        // -1 with inversion on.
        EXPECT_FLOAT_EQ(w.input->GetAxis("Mouse X"), 10 * 0.1f * 2);
        EXPECT_FLOAT_EQ(w.input->GetAxis("Mouse Y"), -5 * 0.1f * 2);
        w.input->FeedGamepadAxis(1, engine::GamepadAxis::RightX, 1.0f);
        w.Run(1);
        // A full stick gives 0.6 x 0.5 = 0.3. The mouse factor of 2 must not touch it, and the
        // mouse motion fed for the earlier frame must no longer count.
        EXPECT_FLOAT_EQ(w.input->GetAxis("Mouse X"), 0.6f * 0.5f);
        w.Run(1);
    }
    OptionsWorld again(dir.path);
    EXPECT_FLOAT_EQ(again.store->GetFloat(option_keys::kMasterVolume), 0.5f);
    EXPECT_EQ(again.store->GetInt(option_keys::kTouchControls), 1);
    EXPECT_FLOAT_EQ(again.audio->effectsVolume(), 0.25f);
    EXPECT_FLOAT_EQ(again.input->lookTuning().mouseSensitivity, 2.0f);
    EXPECT_TRUE(again.input->lookTuning().invertMouse);
    EXPECT_EQ(again.gui->uiScale, 1.25f);
}

TEST(SettingsWindow, TheTouchControlsSettingAppliesAtOnceBothWaysButNeverHidesWhatTheLaunchAsked) {
    ScratchDir dir("touch");
    OptionsWorld w(dir.path);
    auto& app = w.AddSubsystem<engine::Application>();
    // Two flags are kept apart: whether the touch controls are on now, and whether the launch
    // demands them. Only with the second one false may the option turn them off.
    app.touchControls = app.touchControlsRequired = false;  // a desktop
    PlayerOptions& o = w.window->options;
    o.touchControls = true;
    w.window->Commit();
    EXPECT_TRUE(app.touchControls);
    o.touchControls = false;
    w.window->Commit();
    EXPECT_FALSE(app.touchControls) << "off at once, not at the next start";
    app.touchControls = app.touchControlsRequired = true;  // --touch-controls
    // The option is still false from the step above, so this commit would switch the controls off
    // if the launch had not required them.
    w.window->Commit();
    EXPECT_TRUE(app.touchControls);
}

TEST(SettingsWindow, TheWindowsButtonsChangeAndStoreAValue) {
    ScratchDir dir("buttons");
    OptionsWorld w(dir.path);
    w.window->Open();
    w.Run(1);
    ASSERT_TRUE(testing_support::ClickText(w, "-"));  // the first row: master volume
    // A click has to change three places together: the option, the mixer and, as checked further
    // down, the store. The label is looked up only after another frame has drawn the new value.
    EXPECT_FLOAT_EQ(w.window->options.masterVolume, 0.9f);
    EXPECT_FLOAT_EQ(w.audio->masterVolume(), 0.9f);
    w.Run(1);
    EXPECT_TRUE(testing_support::Shows(w, "90%"));
    EXPECT_FLOAT_EQ(w.store->GetFloat(option_keys::kMasterVolume), 0.9f);
}

TEST(SettingsWindow, StoredValuesOutOfRangeAreClampedAndSaySo) {
    ScratchDir dir("range");
    {
        OptionsWorld w(dir.path);
        // The value goes straight into the store, past the window, the way a file edited by hand
        // would bring it in. It is checked when the next world loads it.
        w.store->SetFloat(option_keys::kUiScale, 9.0f);
        w.Run(1);
    }
    OptionsWorld w(dir.path);
    // Too large a value is cut to the nearest limit, so 9 becomes the maximum scale and not the
    // default.
    EXPECT_EQ(w.gui->uiScale, kMaxUiScale);
    EXPECT_TRUE(w.log().Contains("Option.UiScale out of range"));
}

TEST(SettingsWindow, RebindingAControlInUseSwapsItAndIsKept) {
    ScratchDir dir("rebind");
    {
        OptionsWorld w(dir.path);
        // Left ctrl belongs to Fire1 at this point and space to Jump. Binding exchanges the two,
        // so neither action is left without a key and no key triggers both.
        w.window->Bind(SlotIndex(w.input->bindings(), kJumpKey), *engine::ControlFromName("left ctrl"));
        EXPECT_EQ(engine::ControlOf(w.input->bindings(), kJumpKey), engine::ControlFromName("left ctrl"));
        EXPECT_EQ(engine::ControlOf(w.input->bindings(), kFireKey), engine::ControlFromName("space"));
        EXPECT_NE(w.window->message.find("was on Fire1 +, which now has space"), std::string::npos);
        w.input->PressKey("left ctrl");
        w.Run(1);
        EXPECT_TRUE(w.input->GetButtonDown("Jump"));
        EXPECT_FALSE(w.input->GetButtonDown("Fire1"));
        w.Run(1);
    }
    OptionsWorld w(dir.path);
    // The stored text lists all controls of the action, so the gamepad button is kept beside the
    // new key.
    EXPECT_EQ(w.store->GetString("Option.Bind.Jump.positive"), "left ctrl, gamepad a");
    EXPECT_EQ(engine::ControlOf(w.input->bindings(), kJumpKey), engine::ControlFromName("left ctrl"));

    w.window->ResetBindings();
    w.Run(1);
    EXPECT_EQ(engine::ControlOf(w.input->bindings(), kJumpKey), engine::ControlFromName("space"));
    // A reset removes the stored entries instead of saving the defaults. Both keys must go,
    // because the swap had changed both actions.
    EXPECT_FALSE(w.store->HasKey("Option.Bind.Jump.positive"));
    EXPECT_FALSE(w.store->HasKey("Option.Bind.Fire1.positive"));
}

TEST(SettingsWindow, PressingTheNewKeyInTheWindowBindsIt) {
    ScratchDir dir("listen");
    OptionsWorld w(dir.path);
    w.window->Open();
    w.Run(1);
    ASSERT_TRUE(testing_support::ClickText(w, "Controls"));
    w.Run(1);
    ASSERT_TRUE(testing_support::ClickText(w, "space"));  // Jump's keyboard slot
    w.Run(1);
    EXPECT_TRUE(testing_support::Shows(w, "press..."));
    // Jump's keyboard slot takes keyboard controls only, so a mouse button gives a message and no
    // binding.
    w.input->PressKey("mouse 1");  // another device: refused, still listening
    w.Run(1);
    EXPECT_NE(w.window->message.find("no keyboard control"), std::string::npos);
    w.window->listening = SlotIndex(w.input->bindings(), kJumpKey);
    w.input->PressKey("j");
    // The first frame takes in the key press, and the second gives the window a chance to draw the
    // new name.
    w.Run(2);
    EXPECT_EQ(engine::ControlOf(w.input->bindings(), kJumpKey), engine::ControlFromName("j"));
    EXPECT_TRUE(testing_support::Shows(w, "j"));
}

TEST(SettingsWindow, OpeningDuringPlayPausesAndFreesThePointerUntilClosed) {
    ScratchDir dir("pause");
    OptionsWorld w(dir.path);
    // The pointer is locked first, as during play, so that both its release on opening and its
    // return on closing can be seen.
    CaptureCursor(w);
    w.input->PressKey("f10");
    w.Run(1);
    EXPECT_TRUE(w.window->show);
    EXPECT_EQ(w.time().timeScale, 0);
    EXPECT_EQ(w.input->cursorLockState(), engine::CursorLockMode::None);
    w.Run(1);
    ASSERT_TRUE(testing_support::ClickText(w, "Close"));
    EXPECT_FALSE(w.window->show);
    // Closing brings back what was there before opening: time runs again and the pointer is
    // locked.
    EXPECT_EQ(w.time().timeScale, 1);
    EXPECT_EQ(w.input->cursorLockState(), engine::CursorLockMode::Locked);
}

TEST(SettingsWindow, OpenedOverAnotherPausingWindowItLeavesThePauseToIt) {
    ScratchDir dir("over");
    OptionsWorld w(dir.path);
    // Time is already stopped when the window opens, so closing must leave it at 0. Setting it to
    // 1 here would resume play behind the window that paused first.
    PauseForWindow(w);
    w.window->Open();
    w.window->Close();
    EXPECT_EQ(w.time().timeScale, 0);
    w.time().timeScale = 1;
}

}  // namespace
}  // namespace game
