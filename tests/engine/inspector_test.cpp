// The live inspector: shown and hidden with F1, drawing nothing while hidden, holding game time
// while paused and letting exactly one frame through on "Step".

#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/tools/Inspector.h"
#include "support/GuiSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Members are built in the order they are declared, so the world must stay first: the three
// references below are bound to subsystems added to it.
struct InspectorRig {
    TestWorld world;
    Input& input = world.AddSubsystem<Input>(world, InputBindings{});
    Gui& gui = world.AddSubsystem<Gui>(world);
    Inspector& inspector = world.AddSubsystem<Inspector>(world);

    // Queues the key and runs one frame so that the press is handled before the caller looks at
    // the result.
    void PressF1() {
        input.PressKey("f1");
        world.Run(1);
    }
};

TEST(Inspector, F1TogglesItAndHiddenItDrawsNothing) {
    InspectorRig rig;
    rig.world.Run(2);
    EXPECT_TRUE(rig.gui.record().entries().empty());
    rig.PressF1();
    // This further frame begins with the toggle already applied, so what is looked up next belongs
    // to the new state.
    rig.world.Run(1);
    EXPECT_TRUE(rig.inspector.visible());
    EXPECT_TRUE(testing_support::Shows(rig.world, "Inspector"));
    rig.PressF1();
    rig.world.Run(1);
    EXPECT_FALSE(rig.inspector.visible());
    EXPECT_FALSE(testing_support::Shows(rig.world, "Inspector"));
}

TEST(Inspector, PauseHoldsGameTimeAndStepLetsOneFrameThrough) {
    InspectorRig rig;
    // A scale other than 1 shows that Step and Resume use the game's own scale and not a default.
    rig.world.time().timeScale = 0.5f;
    rig.inspector.SetVisible(true);
    rig.world.Run(1);
    ASSERT_TRUE(testing_support::ClickText(rig.world, "Pause"));
    EXPECT_TRUE(rig.inspector.paused());
    const double held = rig.world.time().time;
    rig.world.Run(10);
    EXPECT_EQ(rig.world.time().time, held);
    ASSERT_TRUE(testing_support::ClickText(rig.world, "Step"));
    rig.world.Run(5);
    // Five frames ran but one counted: 1/60 s at scale 0.5 is about 0.0083 s, where five would
    // give about 0.0417 s.
    EXPECT_NEAR(rig.world.time().time - held, 0.5 / 60, 1e-6) << "one frame at the game's own scale";
    ASSERT_TRUE(testing_support::ClickText(rig.world, "Resume"));
    EXPECT_EQ(rig.world.time().timeScale, 0.5f);
}

}  // namespace
