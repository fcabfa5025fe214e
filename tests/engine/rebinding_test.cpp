/*
 * Exercises how a control is assigned to a slot of a binding table, how controls turn into text
 * and back, and how a running Input takes over an edited table. The rebinding tests start from a
 * fresh Table() and point at one place in it with a BindingSlot: entry name, part and device.
 * Rebind edits the table it is given and reports the outcome, while an Input notices such an edit
 * only once the table is handed to it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Rebinding.h"

namespace engine {
namespace {

// The name must be one that ControlFromName knows, because the result is dereferenced without a
// check.
Control C(const char* name) {
    return *ControlFromName(name);
}

// Jump has to stay the first axis, as a test below reads axes[0].
InputBindings Table() {
    InputBindings b;
    const auto button = [](std::string name, std::vector<Control> controls) {
        AxisBinding axis;
        axis.name = std::move(name);
        axis.positive = std::move(controls);
        return axis;
    };
    b.axes.push_back(button("Jump", {C("space"), C("gamepad a")}));
    b.axes.push_back(button("Fire1", {C("left ctrl"), C("mouse 0")}));
    b.axes.push_back(button("Talk", {C("t")}));
    b.keys.push_back({Key::E, {C("gamepad right shoulder")}});
    return b;
}

const BindingSlot kJumpPad{"Jump", BindingPart::Positive, ControlDevice::Gamepad};
const BindingSlot kFireMouse{"Fire1", BindingPart::Positive, ControlDevice::Mouse};
const BindingSlot kKeyEPad{"e", BindingPart::Key, ControlDevice::Gamepad};

TEST(ControlNames, EveryPhysicalControlReadsBackByItsName) {
    for (int i = 0; i < kPhysicalControlCount; ++i) {
        const Control c{static_cast<std::uint16_t>(i)};
        EXPECT_EQ(ControlFromName(ControlName(c)), c) << ControlName(c);
    }
    // The count itself is one past the last valid index and gives an empty name.
    EXPECT_EQ(ControlName(Control{kPhysicalControlCount}), "");
}

TEST(Rebinding, AControlOfAnotherDeviceOrTheKeyItselfIsRefused) {
    InputBindings b = Table();
    // j is a keyboard control, so a gamepad slot refuses it.
    EXPECT_FALSE(Rebind(b, kJumpPad, C("j")).ok);
    EXPECT_FALSE(Rebind(b, {"e", BindingPart::Key, ControlDevice::Keyboard}, C("j")).ok);
    EXPECT_FALSE(Rebind(b, {"Nothing", BindingPart::Positive, ControlDevice::Keyboard}, C("j")).ok);
    EXPECT_EQ(ControlOf(b, kJumpPad), C("gamepad a"));
}

TEST(Rebinding, AClashWithASlotOfNoControlTakesItAwayFromTheOther) {
    InputBindings b = Table();
    // Jump has no mouse button: taking Fire1's leaves Fire1 without one.
    const RebindOutcome out = Rebind(b, {"Jump", BindingPart::Positive, ControlDevice::Mouse}, C("mouse 0"));
    ASSERT_TRUE(out.ok);
    ASSERT_TRUE(out.clash);
    EXPECT_EQ(*out.clash, kFireMouse);
    EXPECT_FALSE(out.swapped);
    EXPECT_FALSE(ControlOf(b, kFireMouse));
    // The new control goes behind the existing ones, whose order is kept.
    EXPECT_EQ(b.axes[0].positive, (std::vector<Control>{C("space"), C("gamepad a"), C("mouse 0")}));
}

TEST(Rebinding, AKeysGamepadAliasSwapsWithAnEntrysButton) {
    InputBindings b = Table();
    const RebindOutcome out = Rebind(b, kKeyEPad, C("gamepad a"));
    ASSERT_TRUE(out.clash);
    EXPECT_EQ(*out.clash, kJumpPad);
    // E gave up its right shoulder button for Jump's button, so neither slot ends up empty.
    EXPECT_EQ(ControlOf(b, kJumpPad), C("gamepad right shoulder"));
    EXPECT_EQ(ControlOf(b, kKeyEPad), C("gamepad a"));
}

TEST(Rebinding, StoredListsReadBackAndSkipUnknownNames) {
    std::vector<std::string> unknown;
    EXPECT_EQ(ParseControlList(" space,gamepad a , warp", &unknown),
              (std::vector<Control>{C("space"), C("gamepad a")}));
    EXPECT_EQ(unknown, (std::vector<std::string>{"warp"}));
    EXPECT_EQ(ControlListText({C("space"), C("gamepad a")}), "space, gamepad a");
}

TEST(Rebinding, TheInputTakesNewControlsWithoutDroppingWhatIsHeld) {
    Input input(Table());
    input.FeedKey(Key::LeftShift, true);
    input.BeginFrame(1.0f / 60);
    InputBindings b = input.bindings();
    Rebind(b, {"Jump", BindingPart::Positive, ControlDevice::Keyboard}, C("j"));
    input.Rebind(b);
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    input.FeedKey(Key::J, true);
    input.BeginFrame(1.0f / 60);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    // Space was Jump's key before the change; pressing it now registers as a control but no longer
    // as Jump.
    input.FeedKey(Key::J, false);
    input.FeedKey(Key::Space, true);
    input.BeginFrame(1.0f / 60);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_EQ(input.PressedControl(), C("space"));
}

}  // namespace
}  // namespace engine
