#pragma once
// A world for movement tests: physics, input with the game's bindings, and helpers to build
// level geometry and a player from components, stepped in exact frames.

#include <string>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "movement/CharacterMotorC.h"
#include "movement/PlayerInputControllerC.h"
#include "support/TestWorld.h"

namespace movement_test {

using game::CharacterMotorC;
using game::PlayerInputControllerC;

inline engine::InputBindings GameBindings() {
    engine::InputBindingsResult loaded = engine::LoadInputBindings(std::string(ARPG_CONTENT_DIR) + "/input.json");
    return loaded.bindings;
}

class MovementWorld : public testing_support::TestWorld {
public:
    MovementWorld() : TestWorld(testing_support::TestOptions(ARPG_CONTENT_DIR)) {}

    engine::Physics& physics = AddSubsystem<engine::Physics>(*this);
    engine::Input& input = AddSubsystem<engine::Input>(*this, GameBindings());

    /// A static box of `size` centred at `centre`, turned by Euler degrees.
    engine::GameObject& Box(const std::string& name, engine::vec3 centre, engine::vec3 size,
                            engine::vec3 euler = engine::vec3(0), const std::string& tag = "Untagged") {
        engine::GameObject& o = CreateObject(name);
        o.transform().SetPositionAndRotation(centre, engine::EulerDegrees(euler));
        o.AddComponent<engine::BoxCollider>().size = size;
        o.SetTag(tag);
        return o;
    }
    /// A floor whose top is at y = 0.
    engine::GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}); }

    /// Steps until `seconds` of 1/60 s frames have passed.
    void Seconds(double seconds) { RunFor(seconds); }
};

/// A character: capsule controller (feet at the object's position) and motor.
struct Character {
    engine::GameObject& object;
    engine::CharacterController& controller;
    CharacterMotorC& motor;

    Character(MovementWorld& world, engine::vec3 feet, const std::string& name = "Player")
        : object(world.CreateObject(name)),
          controller(object.AddComponent<engine::CharacterController>()),
          motor(object.AddComponent<game::CharacterMotorC>()) {
        controller.center = {0, 1, 0};
        object.transform().SetPosition(feet + engine::vec3(0, controller.skinWidth, 0));
        object.SetTag("Player");
    }
    engine::vec3 position() const { return object.transform().position(); }
    engine::vec3 velocity() const { return motor.movement.velocity; }
};

}  // namespace movement_test
