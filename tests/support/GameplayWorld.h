#pragma once
// A test world for characters and world events: physics, input and GUI subsystems, the game's input
// bindings. Each world has its own game-wide state (GameState), so tests start from a clean one.

#include <gtest/gtest.h>

#include <string>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace testing_support {

inline engine::InputBindings GameBindings() {
    const engine::InputBindingsResult r = engine::LoadInputBindings(std::string(ARPG_CONTENT_DIR) + "/input.json");
    EXPECT_TRUE(r.ok()) << r.error;
    return r.bindings;
}

class GameplayWorld : public TestWorld {
public:
    explicit GameplayWorld(engine::WorldOptions options = TestOptions()) : TestWorld(std::move(options)) {
        physics = &AddSubsystem<engine::Physics>(*this);
        input = &AddSubsystem<engine::Input>(*this, GameBindings());
        gui = &AddSubsystem<engine::Gui>(*this);
    }

    /// An object tagged "Player" with a character controller, standing at `position`.
    engine::GameObject& MakePlayer(engine::vec3 position, std::string tag = "Player") {
        engine::GameObject& p = CreateObject(tag == "Player" ? "Hero" : tag);
        p.SetTag(tag);
        p.transform().SetPosition(position);
        p.AddComponent<engine::CharacterController>();
        return p;
    }
    /// A trigger box of `size` at `position` (a volume for the component added next).
    engine::GameObject& MakeVolume(std::string name, engine::vec3 position, engine::vec3 size) {
        engine::GameObject& v = CreateObject(std::move(name));
        v.transform().SetPosition(position);
        auto& box = v.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return v;
    }

    engine::Physics* physics = nullptr;
    engine::Input* input = nullptr;
    engine::Gui* gui = nullptr;
};

}  // namespace testing_support
