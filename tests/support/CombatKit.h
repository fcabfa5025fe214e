#pragma once
// Helpers for the status and combat tests: characters, carriers and their templates.

#include <string>

#include "combat/BulletStatusC.h"
#include "status/StatusC.h"
#include "support/TestWorld.h"

namespace testing_support {

/// An active character with a status, tagged as the given side, whose Start has run.
inline game::StatusC& MakeCharacter(TestWorld& world, const std::string& name, const std::string& tag,
                                    engine::vec3 position = engine::vec3(0)) {
    engine::GameObject& o = world.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    auto& status = o.AddComponent<game::StatusC>();
    world.Step(kFrame);
    return status;
}

/// A carrier object (not from a template) with the test popup, already set up by `shooter`.
inline game::BulletStatusC& MakeCarrier(TestWorld& world, engine::GameObject* shooter, const std::string& side,
                                        int attack, engine::vec3 position = engine::vec3(0)) {
    engine::GameObject& o = world.CreateObject("Carrier");
    o.transform().SetPosition(position);
    auto& carrier = o.AddComponent<game::BulletStatusC>();
    carrier.Popup = world.GetTemplate("CombatTestPopup");
    carrier.Setting(attack, attack, side, shooter);
    return carrier;
}

/// The launch clips of a character that can be knocked down, with a get-up clip of `getUpLength`.
inline void GiveLaunchClips(game::StatusC& status, float getUpLength = 1.0f) {
    status.launchAnimationSet.launchedAnimation = game::MakeClip("Launched", 0.5f);
    status.launchAnimationSet.knockdownAnimation = game::MakeClip("Knockdown", 0.5f);
    status.launchAnimationSet.getUpAnimation = game::MakeClip("GetUp", getUpLength);
}

}  // namespace testing_support
