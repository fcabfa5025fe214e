#pragma once
// A monster and its targets for the AI tests, in a world with physics and input.

#include <string>
#include <vector>

#include "ai/AIsetC.h"
#include "engine/scene/GameObject.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"

namespace ai_test {

/// Stands in for a damage carrier: notes every Setting call and when it came.
class BoltProbeC : public engine::Component {
public:
    struct Call {
        int str, mag;
        std::string tag;
        engine::GameObject* owner;
        double time;
    };
    void Setting(int str, int mag, std::string tag, engine::GameObject* owner) {
        calls().push_back({str, mag, std::move(tag), owner, world().time().time});
    }
    static std::vector<Call>& calls() {
        static std::vector<Call> all;
        return all;
    }
    static void Describe(engine::TypeBuilder<BoltProbeC>& t) { t.Method("Setting", &BoltProbeC::Setting); }
};

class MonsterWorld : public testing_support::GameplayWorld {
public:
    explicit MonsterWorld(engine::WorldOptions options = testing_support::TestOptions())
        : GameplayWorld(std::move(options)) {
        registry().Register<BoltProbeC>();
        BoltProbeC::calls().clear();
        bolt = GetTemplate((testing_support::TestData() / "templates" / "AiBolt.json").string());
        MakeGround();
    }

    /// A wide floor whose top is at height 0, where the characters of these tests stand (a
    /// character at height 1 with the default controller touches it).
    engine::GameObject& MakeGround(engine::vec3 top = {0, 0, 0}, engine::vec3 size = {400, 1, 400}) {
        engine::GameObject& g = CreateObject("Ground");
        g.transform().SetPosition(top - engine::vec3(0, size.y / 2, 0));
        g.AddComponent<engine::BoxCollider>().size = size;
        return g;
    }

    /// A monster at `position` facing +z: controller, status and AI with the bolt as its attack.
    game::AIsetC& MakeMonster(engine::vec3 position, std::string name = "Goblin") {
        engine::GameObject& m = CreateObject(std::move(name));
        m.transform().SetPosition(position);
        m.AddComponent<engine::CharacterController>();
        auto& status = m.AddComponent<game::StatusC>();
        status.atk = 12;
        status.matk = 7;
        auto& ai = m.AddComponent<game::AIsetC>();
        ai.bulletPrefab = bolt;
        return ai;
    }
    static game::StatusC& StatusOf(game::AIsetC& ai) { return *ai.gameObject().GetComponent<game::StatusC>(); }
    std::size_t Bolts() const { return BoltProbeC::calls().size(); }

    engine::Prefab bolt;
};

}  // namespace ai_test
