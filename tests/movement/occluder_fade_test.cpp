/*
 * Checks which bodies turn see-through when they stand between the orbit camera and the hero, and
 * that they get their own look back. The rig places the objects, each drawn by a renderer on a
 * child object; the tests let time run and read alpha and the transparent flag from the materials.
 * A faded body settles at alpha 0.3, and values between 0.3 and 1 show a fade in progress.
 */
#include <gtest/gtest.h>

#include "MovementRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"
#include "movement/OccluderFadeC.h"

namespace movement_test {
namespace {

using engine::vec3;

/// The hero at the origin facing +z, the orbit camera 4 units behind him (at z = −4) with its
/// fade, and a goblin on the line of sight between them.
struct FadeRig {
    // The order counts: Look and Solid create objects in world, so it must be built before the
    // members that call them, and each owner must come before its look.
    MovementWorld world;
    engine::GameObject& floor = world.Floor();
    Character hero{world, {0, 0, 0}};
    engine::MeshRenderer& heroLook = Look(hero.object, 1.0f);
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    game::ARPGcameraC& camera = cameraObject.AddComponent<game::ARPGcameraC>();
    game::OccluderFadeC& fade = cameraObject.AddComponent<game::OccluderFadeC>();
    engine::GameObject& goblin = Solid("Goblin", {0, 1, -2});
    engine::MeshRenderer& goblinLook = Look(goblin, 1.0f);

    // Runs one frame, so the components have started before a test moves or adds anything.
    FadeRig() { world.Step(testing_support::kFrame); }

    engine::GameObject& Solid(const std::string& name, vec3 centre, const std::string& tag = "Enemy") {
        // The box is 2 high, so a centre at y = 1 makes it span 0 to 2.
        return world.Box(name, centre, {0.8f, 2, 0.8f}, {}, tag);
    }
    /// A model child drawn with an opaque (or, below 1, see-through) colour.
    engine::MeshRenderer& Look(engine::GameObject& owner, float alpha) {
        // The renderer sits on a child, not on the object with the collider, so the fade has to
        // get from the body it hits to the renderers below it.
        engine::GameObject& model = world.CreateObject(owner.name() + "Model");
        model.transform().SetParent(&owner.transform(), false);
        auto& renderer = model.AddComponent<engine::MeshRenderer>();
        renderer.material.color = {0.8f, 0.3f, 0.2f, alpha};
        renderer.material.transparent = alpha < 1.0f;
        return renderer;
    }
};

bool Opaque(const engine::MeshRenderer& r) {
    // Both parts are needed: a material back at alpha 1 but still flagged transparent does not
    // count as restored.
    return !r.material.transparent && r.material.color.a == 1.0f;
}

TEST(OccluderFade, AMonsterOnTheLineOfSightFadesWhileTheHeroAndBystandersStayOpaque) {
    FadeRig rig;
    // Stands level with the goblin but 3 units to the side, off the line from the camera to the
    // hero.
    engine::MeshRenderer& bystander = rig.Look(rig.Solid("Bystander", {3, 1, -2}), 1.0f);
    rig.world.RunFor(0.1);
    EXPECT_TRUE(rig.goblinLook.material.transparent);
    EXPECT_GT(rig.goblinLook.material.color.a, 0.3f) << "fading, not switched";
    EXPECT_LT(rig.goblinLook.material.color.a, 1.0f);
    rig.world.RunFor(0.3);
    EXPECT_FLOAT_EQ(rig.goblinLook.material.color.a, 0.3f);
    EXPECT_TRUE(Opaque(rig.heroLook));
    EXPECT_TRUE(Opaque(bystander));
}

TEST(OccluderFade, AMonsterThatStepsAsideFadesBackToItsOwnOpaqueLook) {
    FadeRig rig;
    rig.world.RunFor(0.5);
    // Moved only after 0.5 s, when the fade is complete, so the check 0.1 s later catches the way
    // back and the one at 0.3 s its end.
    rig.goblin.transform().SetPosition({4, 1, -2});
    rig.world.RunFor(0.1);
    EXPECT_GT(rig.goblinLook.material.color.a, 0.3f);
    EXPECT_LT(rig.goblinLook.material.color.a, 1.0f);
    rig.world.RunFor(0.2);
    EXPECT_TRUE(Opaque(rig.goblinLook));
}

TEST(OccluderFade, AMonsterDefeatedWhileFadedIsForgottenAndDisablingRestoresTheRest) {
    FadeRig rig;
    // Centred at x = 0.3 with a half width of 0.4, it covers x from -0.1 to 0.7 and so still
    // blocks the line of sight at x = 0.
    engine::MeshRenderer& second = rig.Look(rig.Solid("Goblin2", {0.3f, 1, -1}), 1.0f);
    rig.world.RunFor(0.5);
    ASSERT_TRUE(second.material.transparent);
    rig.world.Destroy(&rig.goblin);
    // Gives the fade some frames with the goblin gone while it was faded. Its look must not be
    // touched from here on.
    rig.world.RunFor(0.1);
    // The second goblin still stands in the way, so only the disabling can bring its look back.
    rig.fade.SetEnabled(false);
    rig.world.Step(testing_support::kFrame);
    EXPECT_TRUE(Opaque(second));
}

struct LeftAloneCase {
    const char* what;
    const char* tag;
    bool trigger;
    float alpha;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of raw bytes.
void PrintTo(const LeftAloneCase& c, std::ostream* os) {
    *os << c.what;
}

class OccluderFadeLeavesAlone : public testing::TestWithParam<LeftAloneCase> {};

TEST_P(OccluderFadeLeavesAlone, WhatIsNoBodyInTheWay) {
    const LeftAloneCase& c = GetParam();
    FadeRig rig;
    // Clears the goblin out of the way, so the thing under test is the only body left on the line
    // of sight.
    rig.goblin.transform().SetPosition({4, 1, -2});
    engine::GameObject& thing = rig.Solid("Thing", {0, 1, -3}, c.tag);
    thing.GetComponent<engine::BoxCollider>()->isTrigger = c.trigger;
    engine::MeshRenderer& look = rig.Look(thing, c.alpha);
    rig.world.RunFor(0.5);
    // Compared exactly, since the material must not have been touched at all; a cloud treated as
    // an occluder would leave its 0.5.
    EXPECT_EQ(look.material.color.a, c.alpha);
    EXPECT_EQ(look.material.transparent, c.alpha < 1.0f);
}

// Each row has a single reason to be spared: the first is only a trigger, the second is already
// see-through, the third carries the Wall tag.
INSTANTIATE_TEST_SUITE_P(Occluders, OccluderFadeLeavesAlone,
                         testing::Values(LeftAloneCase{"a trigger", "Untagged", true, 1.0f},
                                         LeftAloneCase{"a see-through cloud", "Untagged", false, 0.5f},
                                         LeftAloneCase{"a wall the camera pulls in front of", "Wall", false, 1.0f}));

TEST(OccluderFade, TheHeroFadesWhileAWallAtHisBackPressesTheCameraAgainstHim) {
    FadeRig rig;
    rig.goblin.transform().SetPosition({4, 1, -2});
    // The wall is 0.5 thick and spans z from -1.25 to -0.75, so a camera pulled in front of it
    // ends up less than 0.75 behind the hero, and he is the one who has to fade.
    engine::GameObject& wall = rig.world.Box("Wall", {0, 2, -1}, {10, 4, 0.5f}, {}, "Wall");
    rig.world.RunFor(0.5);
    EXPECT_FLOAT_EQ(rig.heroLook.material.color.a, 0.3f);
    rig.world.Destroy(&wall);
    rig.world.RunFor(0.5);
    EXPECT_TRUE(Opaque(rig.heroLook));
}

}  // namespace
}  // namespace movement_test
