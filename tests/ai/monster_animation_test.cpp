// Monster animation in both modes: clips cross-faded on the model, or the animator's parameters.

#include <gtest/gtest.h>

#include "ai/MonsterRig.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

using namespace engine;
using ai_test::MonsterWorld;
using game::AIsetC;

namespace {

// Gives a monster a bare model with bones and real content clips, then follows what is played as
// it idles, chases, attacks and flinches. The two modes differ in what is checked: the Animation
// component is asked which clip is playing, the Animator for its run and hurt parameters. In both,
// the model and its assets are attached before the first frame, because that frame's setup picks
// them up.
template <class T>
Asset<T> ContentAsset(World& world, const std::string& folder, const std::string& name) {
    std::string error;
    auto asset = T::LoadAsset(std::string(ARPG_CONTENT_DIR) + "/" + folder + "/" + name + ".json", world, error);
    EXPECT_TRUE(asset) << error;
    return Asset<T>(std::move(asset), name);
}

/// A model child with the bones the demo clips move.
GameObject& AddModel(MonsterWorld& world, AIsetC& ai) {
    GameObject& model = world.CreateObject("Model");
    model.transform().SetParent(&ai.transform(), false);
    for (const char* bone : {"Body", "Head", "ArmR", "ArmL", "LegR", "LegL"})
        world.CreateObject(bone).transform().SetParent(&model.transform(), false);
    ai.mainModel = &model;
    return model;
}

TEST(MonsterAnimation, ClipBasedModelsWalkWhileChasingAndPlayTheAttackInRange) {
    MonsterWorld world;
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    auto& animation = AddModel(world, ai).AddComponent<Animation>();
    // With automatic play off, a clip found playing was started by the monster.
    animation.playAutomatically = false;
    ai.idleAnimation = ContentAsset<AnimationClip>(world, "clips", "Idle");
    ai.movingAnimation = ContentAsset<AnimationClip>(world, "clips", "Run");
    ai.attackAnimation = ContentAsset<AnimationClip>(world, "clips", "Attack1");
    ai.hurtAnimation = ContentAsset<AnimationClip>(world, "clips", "Hurt");
    world.Run(1);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    EXPECT_EQ(animation.state("Hurt")->layer, 10) << "the flinch clip plays over everything";
    world.MakePlayer({0, 1, 6});
    world.Run(3);
    EXPECT_TRUE(animation.IsPlaying("Run"));
    // At 4 units a second the gap of 6 shrinks to 1.5, which is in attack range, in about 1.13 s.
    world.RunFor(1.2);
    ASSERT_TRUE(ai.attacking);
    EXPECT_TRUE(animation.IsPlaying("Attack1"));
    ai.Flinch({0, 0, 1});
    // No frame runs after the flinch, so the clip must start within that call.
    EXPECT_TRUE(animation.IsPlaying("Hurt"));
}

TEST(MonsterAnimation, StateMachineModelsFollowRunAndHurt) {
    MonsterWorld world(testing_support::TestOptions(ARPG_CONTENT_DIR));  // the animator's clips
    AIsetC& ai = world.MakeMonster({0, 1, 0});
    // Chosen before the first frame, whose setup also passes the mode on to the status component.
    ai.useMecanim = true;
    auto& animator = AddModel(world, ai).AddComponent<Animator>();
    animator.controller = ContentAsset<AnimatorController>(world, "animators", "Monster");
    world.Run(1);
    EXPECT_EQ(ai.animator.get(), &animator) << "taken from the main model";
    EXPECT_TRUE(MonsterWorld::StatusOf(ai).useMecanim);
    world.MakePlayer({0, 1, 6});
    world.Run(3);
    EXPECT_TRUE(animator.GetBool("run"));
    ai.Flinch({0, 0, 1});
    world.Run(1);
    EXPECT_TRUE(animator.GetBool("hurt"));
    // Outlasts the 0.2 s slide, after which the parameter must drop again.
    world.RunFor(0.3);
    EXPECT_FALSE(animator.GetBool("hurt"));
}

}  // namespace
