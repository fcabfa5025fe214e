/*
 * Measures what one animated character costs per frame. A seven-bone rig gets three looping clips
 * that share their key times and differ in amplitude. Two of them take turns through cross-fades
 * while the third plays on a higher layer, and each timed frame requests a fade, advances the
 * player and samples the pose.
 */
#include "engine/anim/AnimationPlayer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using engine::AnimationClip;
using engine::AnimationPlayer;
using engine::Rig;

// AddBone returns the index that children name as their parent, so a parent has to be added before
// its children. Body and the two legs have parent -1.
Rig PrimitiveCharacter() {
    Rig rig;
    int body = rig.AddBone("Body", -1, {{0, 1, 0}});
    rig.AddBone("Head", body, {{0, 0.6f, 0}});
    int arm = rig.AddBone("ArmR", body, {{0.4f, 0.3f, 0}});
    rig.AddBone("Weapon", arm, {{0, -0.5f, 0.2f}});
    rig.AddBone("ArmL", body, {{-0.4f, 0.3f, 0}});
    rig.AddBone("LegR", -1, {{0.15f, 0.5f, 0}});
    rig.AddBone("LegL", -1, {{-0.15f, 0.5f, 0}});
    return rig;
}

// A looping clip that swings every bone through a few keys.
std::shared_ptr<const AnimationClip> Swing(const char* name, float amplitude) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const char* bone : {"Body", "Head", "ArmR", "Weapon", "ArmL", "LegR", "LegL"}) {
        // The keys at 0 and 1 are equal, so the loop closes without a jump.
        tracks.push_back({{"bone", bone},
                          {"rotation",
                           {{0, {amplitude, 0, 0}},
                            {0.25, {0, amplitude, 0}},
                            {0.5, {-amplitude, 0, 0}},
                            {0.75, {0, -amplitude, 0}},
                            {1, {amplitude, 0, 0}}}},
                          {"position", {{0, {0, 0, 0}}, {0.5, {0, 0.1, 0}}, {1, {0, 0, 0}}}}});
    }
    nlohmann::json clip = {{"wrapMode", "Loop"}, {"tracks", tracks}};
    return std::make_shared<AnimationClip>(AnimationClip::FromJson(clip, name, name));
}

// One character's animation frame while it cross-fades its legs and swings on an overlay layer:
// the per-object cost the arena workload pays for every animated monster.
void BM_AnimationFrameWithCrossFadeAndOverlay(benchmark::State& state) {
    AnimationPlayer player(PrimitiveCharacter());
    player.AddClip(Swing("Idle", 5));
    player.AddClip(Swing("Run", 30));
    player.AddClip(Swing("Attack", 80)).layer = 15;
    // In the rig the head, both arms and the weapon hang below Body, while the legs do not.
    player.state("Attack")->AddMixingTransform("Body");
    player.Play("Idle");
    player.Play("Attack");
    int frame = 0;
    for (auto _ : state) {
        // Frames 1 to 29 ask for Run, 30 to 59 for Idle, and 60 starts Run again. A fade of 0.2 s
        // is 12 frames, shorter than either half.
        player.CrossFade(++frame % 60 < 30 ? "Run" : "Idle", 0.2f);
        player.Advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(player.Sample().pose(0));
    }
}
BENCHMARK(BM_AnimationFrameWithCrossFadeAndOverlay);

}  // namespace
