/*
 * Drives the input layer through raw device feeds, SDL events and scripted input, and checks what
 * a game then reads as axes, buttons, keys and touches. The fixture tests feed events, advance
 * with BeginFrame and then read the state of that frame, so the number of frames passed is part of
 * what they expect. Other tests put an Input into a World, where Step drives the frames and a
 * component or a script reads the result. The last ones cover control names and errors in bindings
 * files.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSteps.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Horizontal rises at 3 units a second and falls at 2, so mixing up the two would show. Vertical
// has neither snap nor dead zone.
constexpr const char* kBindings = R"({
  "axes": [
    { "name": "Horizontal", "negative": ["a"], "positive": ["d"],
      "sensitivity": 3, "gravity": 2, "snap": true,
      "analog": [{ "source": "gamepad left x", "dead": 0.2 }] },
    { "name": "Vertical", "negative": ["s"], "positive": ["w"], "sensitivity": 4, "gravity": 4,
      "analog": [{ "source": "gamepad left y" }] },
    { "name": "Jump", "positive": ["space", "gamepad a"] },
    { "name": "Mouse X", "analog": [{ "source": "mouse x", "sensitivity": 0.5 }] },
    { "name": "Mouse ScrollWheel", "analog": [{ "source": "mouse wheel", "sensitivity": 0.1 }] }
  ],
  "keys": { "e": ["gamepad right shoulder"] } })";

// EXPECT and not ASSERT, because ASSERT returns without a value and compiles only in a function
// returning void.
InputBindings TestBindings() {
    InputBindingsResult r = ParseInputBindings(kBindings, "test");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.bindings;
}

struct InputFixture : ::testing::Test {
    // Declared before the input, whose log function writes into it, so it is built first and
    // destroyed last.
    std::vector<std::string> log;
    Input input{TestBindings(), [this](const std::string& line) { log.push_back(line); }};

    // Events fed beforehand land in the first of the n frames. Pressed and released last one
    // frame, so a test for them reads after Frames(1).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) input.BeginFrame(kFrame);
    }
};

// --- Axis smoothing ---------------------------------------------------------------------------

using InputAxisSmoothing = InputFixture;

// Raw goes to its target at once, while the smoothed value moves by speed times time: 3 * 10/60 =
// 0.5 going up and 1 - 2 * 15/60 = 0.5 coming down.
TEST_F(InputAxisSmoothing, RisesAtSensitivityAndFallsAtGravity) {
    input.FeedKey(Key::D, true);
    Frames(10);  // 3 units/s for 1/6 s
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    Frames(20);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);  // clamped at the target

    input.FeedKey(Key::D, false);
    Frames(15);  // 2 units/s for 1/4 s
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    // Thirty frames could cover a whole unit with only 0.5 left, so an exact 0 shows that the fall
    // stops at the target.
    Frames(30);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputAxisSmoothing, SnapJumpsToZeroWhenTheOppositeDirectionIsPressed) {
    input.FeedKey(Key::D, true);
    Frames(30);
    input.FeedKey(Key::D, false);
    input.FeedKey(Key::A, true);
    Frames(1);
    // The value stood at 1. Snap drops it to 0 before the first step the other way, giving -3/60 =
    // -0.05; without snap it would still be positive.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -3.0f * kFrame, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputAxisSmoothing, WithoutSnapTheValueTravelsBackThroughZero) {
    input.FeedKey(Key::W, true);
    Frames(30);
    input.FeedKey(Key::W, false);
    input.FeedKey(Key::S, true);
    Frames(6);  // 4 units/s for 0.1 s from 1
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.6f, 1e-4f);
}

TEST_F(InputAxisSmoothing, BothDirectionsHeldCancelOut) {
    input.FeedKey(Key::A, true);
    input.FeedKey(Key::D, true);
    Frames(5);
    // +1 and -1 add up to 0, yet the button reads held, since it asks whether a control is down
    // and not where the axis points.
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.GetButton("Horizontal"));
}

TEST_F(InputAxisSmoothing, UsesTheUnscaledFrameTimeOfAWorldAtTimeScaleZero) {
    World world;
    Input& worldInput = world.AddSubsystem<Input>(world, TestBindings());
    // Scaled time stands still from here on, so the 0.5 after ten steps can only come from the
    // unscaled frame time.
    world.time().timeScale = 0;
    worldInput.FeedKey(Key::D, true);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_NEAR(worldInput.GetAxis("Horizontal"), 0.5f, 1e-4f);
}

// --- Analog sources ---------------------------------------------------------------------------

using InputAnalog = InputFixture;

TEST_F(InputAnalog, MouseAxesAreTheFrameDeltaTimesSensitivity) {
    // The second argument is the movement. Both movements fall into one frame and add up, (4 + 6)
    // * 0.5 = 5, with no smoothing, so raw and smoothed agree.
    input.FeedMouseMotion({10, 0}, {4, 0});
    input.FeedMouseMotion({16, 0}, {6, 0});
    input.FeedMouseWheel({0, 2});
    Frames(1);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(input.mouseDelta(), glm::vec2(10, 0));
    Frames(1);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

struct StickCase {
    float stick;
    float axis;
    bool held;
};

// InputFixture already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class InputStick : public InputFixture, public ::testing::WithParamInterface<StickCase> {};

TEST_P(InputStick, DeadZoneIsCutAndRescaledAndHalfwayCountsAsHeld) {
    input.FeedGamepadAxis(7, GamepadAxis::LeftX, GetParam().stick);
    Frames(1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), GetParam().axis, 1e-5f);
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), GetParam().axis, 1e-5f);
    EXPECT_EQ(input.GetButton("Horizontal"), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputStick,
                         ::testing::Values(StickCase{0.15f, 0.0f, false}, StickCase{-0.6f, -0.5f, true},
                                           StickCase{0.4f, 0.25f, false}, StickCase{1.0f, 1.0f, true}));

TEST_F(InputAnalog, TheStrongerOfKeyAndStickWins) {
    input.FeedGamepadAxis(1, GamepadAxis::LeftX, -0.6f);  // -0.5 after the dead zone
    input.FeedKey(Key::D, true);
    Frames(6);  // keys at +0.3
    // The smoothed reading takes the larger size, so -0.5 beats the key's 0.3. Raw skips the ramp:
    // there the key stands at 1 and beats the stick, so the two readings differ even in sign.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.5f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputAnalog, GamepadButtonsMergeAcrossPadsAndReleaseWhenAPadIsRemoved) {
    input.FeedGamepadButton(1, GamepadButton::A, true);
    input.FeedGamepadButton(2, GamepadButton::A, true);
    input.FeedGamepadButton(1, GamepadButton::A, false);
    Frames(1);
    EXPECT_TRUE(input.GetButton("Jump"));
    // No release was fed for pad 2. Its removal has to let go of what it held, or Jump would stay
    // down.
    input.FeedGamepadRemoved(2);
    Frames(1);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
}

// --- Held, pressed and released across frames -------------------------------------------------

using InputButtonFrames = InputFixture;

TEST_F(InputButtonFrames, PressedAndReleasedLastExactlyOneFrame) {
    input.FeedKey(Key::Space, true);
    Frames(1);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    Frames(1);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    input.FeedKey(Key::Space, false);
    Frames(1);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_TRUE(input.GetKeyUp("space"));
    Frames(1);
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

// Held tells the last state, while pressed and released gather the events since the previous
// frame. So both edges show for a key that is already up again.
TEST_F(InputButtonFrames, ATapBetweenTwoFramesReadsPressedAndReleasedButNotHeld) {
    input.FeedKey(Key::Space, true);
    input.FeedKey(Key::Space, false);
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(InputButtonFrames, RepeatedDownReportsFromTheDeviceDoNotPressAgain) {
    input.FeedKey(Key::W, true);
    Frames(1);
    input.FeedKey(Key::W, true);
    Frames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
}

TEST_F(InputButtonFrames, EachDirectionOfAnAxisPressesItsButton) {
    input.FeedKey(Key::A, true);
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown("Horizontal"));
    // A is still down, so the button was held already. The new control alone makes the press,
    // which comparing held states would miss.
    input.FeedKey(Key::D, true);
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown("Horizontal"));
}

TEST_F(InputButtonFrames, AKeyAliasStandsInForTheKey) {
    // The "keys" part of the bindings ties this button to e, so the key reads pressed though no
    // keyboard event came.
    input.FeedGamepadButton(0, GamepadButton::RightShoulder, true);
    Frames(1);
    EXPECT_TRUE(input.GetKeyDown("e"));
    EXPECT_TRUE(input.GetKey(Key::E));
}

// Fire9 is asked for twice, through GetAxis and GetButtonDown, yet logged once, so a read repeated
// frame after frame does not flood the log.
TEST_F(InputButtonFrames, UnknownNamesReadFalseAndAreLoggedOnce) {
    EXPECT_EQ(input.GetAxis("Fire9"), 0.0f);
    EXPECT_FALSE(input.GetButtonDown("Fire9"));
    EXPECT_FALSE(input.GetKey("hyper"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Input: unknown input axis \"Fire9\"");
    EXPECT_EQ(log[1], "Input: unknown key \"hyper\"");
}

// --- Touches ----------------------------------------------------------------------------------

using InputTouches = InputFixture;

TEST_F(InputTouches, TheMouseActsAsOneTouchWhileItsLeftButtonIsHeld) {
    input.FeedMouseMotion({100, 50}, {0, 0});
    input.FeedMouseButton(0, true);
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 50));
    Frames(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.FeedMouseMotion({110, 45}, {10, -5});
    Frames(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10, -5));
    input.FeedMouseButton(0, false);
    // The frame of the release still lists the touch, as Ended, so that a reader can react; it is
    // gone one frame later.
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTouches, FingersGetTheLowestFreeIdAndAQuickTapShowsBothPhases) {
    input.FeedFingerDown(900, {10, 10});
    input.FeedFingerDown(901, {20, 20});
    Frames(1);
    input.FeedFingerUp(900, {10, 10});
    // Two frames are needed: the first shows finger 900 as Ended, the second drops it and frees
    // its id 0 for the next finger.
    Frames(2);
    input.FeedFingerDown(902, {30, 30});
    // Down and up arrive before the same frame. The lift is held back by one, so Began shows first
    // and Ended next.
    input.FeedFingerUp(902, {30, 30});
    Frames(1);
    // Places in the list follow arrival and not id: the older touch with id 1 comes first, then
    // the new one, which took over id 0.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
}

// --- Platform events ----------------------------------------------------------------------------

struct InputPlatformEvents : InputFixture {
    // Turning y around needs the height and scaling fingers needs both sides, so the size is set
    // before an event is sent.
    InputPlatformEvents() { input.SetScreenSize({800, 600}); }
    void Send(const SDL_Event& e) { HandleInputEvent(input, e); }
    // Shares its name with the Key enum, yet Key::W still compiles in these tests, as the lookup
    // in front of :: passes over functions.
    void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        Send(e);
    }
};

TEST_F(InputPlatformEvents, KeysArriveByScanCodeAndRepeatsAreIgnored) {
    Key(SDL_SCANCODE_W, true);
    Frames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    Key(SDL_SCANCODE_W, false);
    // The up before it counts, the repeat does not. Were it taken as a press, W would read as held
    // again.
    Key(SDL_SCANCODE_W, true, /*repeat=*/true);
    Frames(1);
    EXPECT_FALSE(input.GetKey(Key::W));
}

TEST_F(InputPlatformEvents, MouseAndFingersAreTurnedToTheBottomLeftOrigin) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 100;
    motion.motion.xrel = 3;
    motion.motion.yrel = 4;
    Send(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Send(finger);
    Frames(1);
    // y is counted from the bottom, so 600 - 100 = 500 and a movement of 4 down becomes -4.
    // Fingers come as fractions of the window: 0.25 * 800 = 200 and (1 - 0.25) * 600 = 450.
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 500));
    EXPECT_EQ(input.mouseDelta(), glm::vec2(3, -4));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 450));
}

TEST_F(InputPlatformEvents, MouseEventsMadeFromTouchesAreIgnored) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks a mouse event it made from a touch with this id. The finger also arrives by its
    // own event, so taking both would count one touch twice.
    press.button.which = SDL_TOUCH_MOUSEID;
    press.button.button = SDL_BUTTON_LEFT;
    Send(press);
    Frames(1);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputPlatformEvents, StickUpIsPositiveAndTheWindowSizeFollowsResizes) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;  // SDL reports a stick pushed up as negative
    Send(axis);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1280;
    resize.window.data2 = 720;
    Send(resize);
    Frames(1);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input.screenSize(), glm::ivec2(1280, 720));
}

// --- Scripted input ---------------------------------------------------------------------------

using InputScripted = InputFixture;

TEST_F(InputScripted, AHoldLastsWholeFramesForItsTimeAndIsSmoothedLikeAKey) {
    // 2 s at 60 frames a second is 120 frames, i = 0 to 119, so i = 120 is the first frame after
    // the hold and shows the release. i = 5 is the sixth frame: 6 * 4/60 = 0.4.
    ASSERT_TRUE(input.HoldAxis("Vertical", 1.0f, 2.0f));
    int heldFrames = 0;
    int pressedFrames = 0;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        heldFrames += input.GetButton("Vertical");
        pressedFrames += input.GetButtonDown("Vertical");
        if (i == 5) {
            EXPECT_NEAR(input.GetAxis("Vertical"), 0.4f, 1e-4f);
        }
        if (i == 120) {
            EXPECT_TRUE(input.GetButtonUp("Vertical"));
        }
    }
    EXPECT_EQ(heldFrames, 120);
    EXPECT_EQ(pressedFrames, 1);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputScripted, PressedButtonsAndKeysLastOneFrame) {
    // Nothing releases these by hand: the press ends by itself after one frame, and the next frame
    // reads released.
    input.PressButton("Jump");
    input.PressKey("e");
    Frames(1);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetKeyDown("e"));
    Frames(1);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_TRUE(input.GetKeyUp(Key::E));
}

TEST_F(InputScripted, HeldButtonsAndKeysStayUntilReleased) {
    input.HoldButton("Jump");
    input.SetKeyHeld("left shift", true);
    Frames(30);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    input.ReleaseButton("Jump");
    input.SetKeyHeld("left shift", false);
    Frames(1);
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_TRUE(input.GetKeyUp(Key::LeftShift));
}

TEST_F(InputScripted, PointerMovesCountAsMouseMotionAndTouchesLift) {
    // The pointer starts at (0, 0), so this counts as a motion of 200 in x, and 200 * 0.5 gives
    // the 100 read below.
    input.MovePointer({200, 100});
    // 0.05 s is three frames: Began, then Stationary twice. The fourth shows Ended.
    input.TouchAt({50, 60}, 0.05f);
    Frames(1);
    EXPECT_EQ(input.mousePosition(), glm::vec2(200, 100));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 100.0f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(50, 60));
    Frames(2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    Frames(1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputScripted, ASlidingTouchMovesEvenlyAndReadsItsEndPointBeforeLifting) {
    // Four frames have three gaps, so each step is a third of the way, (10, 20), and the fourth
    // frame is already at the end point. The fifth reads Ended at that same place.
    input.TouchAt({0, 0}, 4 * kFrame, glm::vec2(30, 60));
    std::vector<glm::vec2> seen;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        seen.push_back(input.GetTouch(0).position);
    }
    const std::vector<glm::vec2> expected{{0, 0}, {10, 20}, {20, 40}, {30, 60}, {30, 60}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(seen[i].y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputScripted, UnknownNamesAreRefused) {
    EXPECT_FALSE(input.HoldAxis("Sideways", 1, 1));
    EXPECT_FALSE(input.PressKey("hyper"));
    EXPECT_EQ(log.size(), 2u);
}

// A component that walks forward with the "Vertical" axis, as the player's input does, and
// counts the other inputs it sees.
struct WalkerC : Component {
    float speed = 2.0f;
    float travelled = 0.0f;
    int jumps = 0;
    int sprintFrames = 0;
    int talks = 0;
    int touchesBegan = 0;

    void Update() override {
        Input* input = world().Get<Input>();
        travelled += input->GetAxis("Vertical") * speed * world().time().deltaTime;
        // A bool adds 0 or 1: the Down readings count presses, while GetKey counts the frames the
        // key is held.
        jumps += input->GetButtonDown("Jump");
        sprintFrames += input->GetKey(Key::LeftShift);
        talks += input->GetKeyDown("e");
        for (const Touch& t : input->touches()) touchesBegan += t.phase == TouchPhase::Began;
    }
    // Gives the fields the names by which scripts reach them, in paths such as
    // "Walker.WalkerC.jumps".
    static void Describe(TypeBuilder<WalkerC>& t) {
        t.Field("speed", &WalkerC::speed)
            .Field("travelled", &WalkerC::travelled)
            .Field("jumps", &WalkerC::jumps)
            .Field("sprintFrames", &WalkerC::sprintFrames)
            .Field("talks", &WalkerC::talks)
            .Field("touchesBegan", &WalkerC::touchesBegan);
    }
};

TEST(InputScriptedRun, ScriptedHoldDrivesAComponentThroughTheWorldFrames) {
    World world;
    Input& input = world.AddSubsystem<Input>(world, TestBindings());
    auto& walker = world.CreateObject("Walker").AddComponent<WalkerC>();

    input.HoldAxis("Vertical", 1.0f, 1.0f);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    // Pressed once the hold is over. The 60 frames that follow also let the axis fall back to 0,
    // which the distance below includes.
    input.PressButton("Jump");
    for (int i = 0; i < 60; ++i) world.Step(kFrame);

    // 0.25 s ramping up at 4 units/s, 0.75 s at full, then 0.25 s falling back at 4 units/s:
    // 2 * (0.125 + 0.75 + 0.125) = 2 units.
    EXPECT_NEAR(walker.travelled, 2.0f, 0.02f);
    EXPECT_EQ(walker.jumps, 1);
}

struct InputScriptSteps : ::testing::Test {
    World world;
    ScriptRunner runner;
    // All of this has to be in place before Play: the Input that the steps feed, the type and
    // object their paths name, and the input steps themselves.
    InputScriptSteps() {
        world.AddSubsystem<Input>(world, TestBindings());
        world.registry().Register<WalkerC>();
        world.CreateObject("Walker").AddComponent<WalkerC>();
        AddInputSteps(runner);
    }
    ScriptOutcome Play(const char* steps) { return runner.RunSteps(world, Json::parse(steps), "."); }
};

// The 31 sprint frames are one for "hold" and 30 for the wait after it. The longer "key" step
// keeps e down for 30 frames yet counts as one press, so talks is 2.
TEST_F(InputScriptSteps, HoldPressKeyAndTouchStepsReachComponents) {
    ScriptOutcome r = Play(R"([
        { "hold": "Vertical", "value": 1, "for": 1.0 },
        { "press": "Jump" },
        { "wait": 1.0 },
        { "expect": "Walker.WalkerC.travelled", "op": "~", "value": 2.0 },
        { "expect": "Walker.WalkerC.jumps", "value": 1 },
        { "hold": "left shift" }, { "wait": 0.5 }, { "release": "left shift" }, { "wait": 0.1 },
        { "expect": "Walker.WalkerC.sprintFrames", "value": 31 },
        { "key": "e" }, { "key": "e", "for": 0.5 },
        { "expect": "Walker.WalkerC.talks", "value": 2 },
        { "pointer": [300, 200] }, { "touch": [40, 40] }, { "touch": [80, 40], "for": 0.2 },
        { "expect": "Walker.WalkerC.touchesBegan", "value": 2 } ])");
    EXPECT_TRUE(r.passed) << r.message;
    // One term for each stretch of frames, in script order, 202 in all. The checks and the release
    // take none, and the pointer and the first touch share one.
    EXPECT_EQ(r.frames, 60 + 1 + 60 + 1 + 30 + 6 + 1 + 30 + 1 + 12);
    EXPECT_EQ(world.Get<Input>()->mousePosition(), glm::vec2(300, 200));
}

struct BadStep {
    const char* step;
    const char* failure;
};

class InputScriptStepErrors : public InputScriptSteps, public ::testing::WithParamInterface<BadStep> {};

TEST_P(InputScriptStepErrors, SayWhatIsWrong) {
    ScriptOutcome r = Play(GetParam().step);
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.message.find(GetParam().failure), std::string::npos) << r.message;
}

// The first three name a control that does not exist. The other three give a known step a value of
// the wrong sign, type or length.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptStepErrors,
    ::testing::Values(BadStep{R"([{ "hold": "Sideways", "for": 1 }])", "no input axis, button or key \"Sideways\""},
                      BadStep{R"([{ "press": "Fire9" }])", "no input axis, button or key \"Fire9\""},
                      BadStep{R"([{ "key": "hyper" }])", "no key \"hyper\""},
                      BadStep{R"([{ "hold": "Vertical", "for": -1 }])", "\"for\" takes seconds"},
                      BadStep{R"([{ "hold": "Vertical", "value": "up" }])", "\"value\" takes a number"},
                      BadStep{R"([{ "touch": [1] }])", "\"touch\" takes [x, y]"}));

TEST(InputScriptStepsWithoutInput, FailInsteadOfCrashing) {
    World world;
    ScriptRunner runner;
    AddInputSteps(runner);
    // The runner knows "press", but the world was given no Input, so the step has to end in a
    // message.
    ScriptOutcome r = runner.RunSteps(world, Json::parse(R"([{ "press": "Jump" }])"), ".");
    EXPECT_FALSE(r.passed);
    EXPECT_NE(r.message.find("this world has no input"), std::string::npos) << r.message;
}

TEST(InputControlNames, EveryKeyNameReadsBackAsItsKey) {
    // Goes through the whole enum, so two keys that share a name, or one whose name cannot be read
    // back, fail here.
    for (int k = 0; k < kKeyCount; ++k) {
        EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k)) << KeyName(Key(k));
    }
    EXPECT_EQ(KeyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(ControlFromName("mouse 1"), Control::OfMouse(1));
    EXPECT_EQ(ControlFromName("gamepad dpad right"), Control::Of(GamepadButton::DpadRight));
    // A mouse button is a control but not a key, so this narrower lookup finds nothing.
    EXPECT_FALSE(KeyFromName("mouse 0"));
}

// --- Bindings files ---------------------------------------------------------------------------

struct BadBindings {
    const char* json;
    const char* error;
};

class InputBindingsErrors : public ::testing::TestWithParam<BadBindings> {};

TEST_P(InputBindingsErrors, NameTheFileAndThePath) {
    InputBindingsResult r = ParseInputBindings(GetParam().json, "input.json");
    EXPECT_EQ(r.error, GetParam().error);
}

// A dead zone of 1 would leave a range of 1 - 1 = 0 to stretch, hence the bound. Unknown fields
// are errors too, so a slip such as "snapp" does not pass unseen.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBindingsErrors,
    ::testing::Values(
        BadBindings{R"({"axes": [{"name": "Jump", "positive": ["lft shift"]}]})",
                    "input.json: axes[0].positive[0]: unknown control \"lft shift\""},
        BadBindings{R"({"axes": [{"name": "Jump"}, {"name": "Jump"}]})",
                    "input.json: axes[1].name: \"Jump\" is defined twice"},
        BadBindings{R"({"axes": [{"name": "X", "gravity": -1}]})", "input.json: axes[0].gravity: must not be negative"},
        BadBindings{R"({"axes": [{"name": "X", "analog": [{"source": "mouse z"}]}]})",
                    "input.json: axes[0].analog[0].source: unknown analog source \"mouse z\""},
        BadBindings{R"({"axes": [{"name": "X", "analog": [{"source": "mouse x", "dead": 1}]}]})",
                    "input.json: axes[0].analog[0].dead: must be below 1"},
        BadBindings{R"({"axes": [{"name": "X", "snapp": true}]})", "input.json: axes[0]: unknown field \"snapp\""},
        BadBindings{R"({"axes": [], "keys": {"hyper": []}})", "input.json: keys: unknown key \"hyper\""},
        BadBindings{R"({"axes": [], "keys": {"e": ["gamepad z"]}})",
                    "input.json: keys.e[0]: unknown control \"gamepad z\""}));

TEST(InputBindingsFile, BrokenJsonIsReportedNotThrown) {
    // The text ends inside an open array. The parser's failure has to come back in the error
    // field, with the file name in front.
    InputBindingsResult r = ParseInputBindings("{ \"axes\": [", "input.json");
    EXPECT_NE(r.error.find("input.json: not valid JSON"), std::string::npos) << r.error;
}

TEST(InputBindingsFile, TheGameBindingsHoldEveryNameTheGameReads) {
    InputBindingsResult r = LoadInputBindings(ARPG_CONTENT_DIR "/input.json");
    ASSERT_TRUE(r.ok()) << r.error;
    Input input(r.bindings);
    // A list kept by hand: a further name the game reads has to be added here to be covered.
    for (const char* axis : {"Horizontal", "Vertical", "Jump", "Fire1", "Fire2", "Submit", "Cancel", "Mouse X",
                             "Mouse Y", "Mouse ScrollWheel"}) {
        EXPECT_TRUE(input.HasAxis(axis)) << axis;
    }
}

TEST(InputBindingsFile, InstallingIntoAWorldWithoutTheFileLogsAndKeepsRunning) {
    World world(WorldOptions{.contentDir = "/nonexistent"});
    Input& input = InstallInput(world);
    // With no file to read, the Input has no axes, and a frame must still run.
    world.Step(kFrame);
    EXPECT_FALSE(input.HasAxis("Horizontal"));
    EXPECT_TRUE(world.log().Contains("/nonexistent/input.json: cannot be read"));
}

}  // namespace
}  // namespace engine
