// The arena on the game's own components: monsters are AIsetC with a StatusC, their attack is a
// straight-flying damage carrier (BulletStatusC and BulletShotC) with the floating hit text, and
// the targets are characters with a StatusC that no run can wear down. Only the targets' walk
// and two tallies belong to the arena.

#include <limits>

#include "ai/AIsetC.h"
#include "bench/arena/ArenaStage.h"
#include "combat/BulletShotC.h"
#include "combat/BulletStatusC.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "hud/DamagePopupC.h"
#include "status/StatusC.h"

using namespace engine;

namespace arena::stage {
namespace {

constexpr std::uint64_t kSeed = 1;
// A defence far above any hit leaves every landed hit the least damage, 1, so the health a
// target lost is the number of hits it took; and no run holds enough hits to use up this health.
constexpr int kTargetDefence = 1'000'000;
constexpr int kTargetHealth = std::numeric_limits<int>::max() / 2;

/// A target of the arena walking its circle, one step of it per fixed step.
class ArenaWalkC : public Component {
public:
    vec3 centre{0};
    double angle = 0;

    void FixedUpdate() override {
        angle += kTargetStepAngle;
        transform().SetPosition(CirclePoint(centre, angle));
    }
    static void Describe(TypeBuilder<ArenaWalkC>&) {}
};

/// Counts the copies of the carrier template as they wake; the template itself never does.
class ArenaCarrierTallyC : public Component {
public:
    int* spawned = nullptr;

    void Awake() override { ++*spawned; }
    static void Describe(TypeBuilder<ArenaCarrierTallyC>&) {}
};

/// The floating hit text that every carrier shows where it hits.
Prefab PopupTemplate(World& world) {
    GameObject& o = world.CreateTemplateObject("ArenaPopup");
    o.AddComponent<game::DamagePopupC>();
    return Prefab(&o, "ArenaPopup");
}

/// The monsters' attack: a bolt flying straight ahead at 20 units/s for 1 s.
Prefab CarrierTemplate(World& world, int& spawned) {
    GameObject& o = world.CreateTemplateObject("ArenaBolt");
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = kProjectileRadius;
    sphere.isTrigger = true;
    o.AddComponent<game::BulletStatusC>().Popup = PopupTemplate(world);
    o.AddComponent<game::BulletShotC>();
    o.AddComponent<ArenaCarrierTallyC>().spawned = &spawned;
    return Prefab(&o, "ArenaBolt");
}

game::StatusC& MakeTarget(World& world, int i) {
    GameObject& o = world.CreateObject(i == 0 ? "Player" : "Ally");
    o.SetTag(i == 0 ? "Player" : "Ally");
    o.SetLayer(kTargetLayer);
    auto& walk = o.AddComponent<ArenaWalkC>();
    walk.centre = TargetCentre(i);
    o.transform().SetPosition(CirclePoint(walk.centre, 0));
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = kCapsuleRadius;
    capsule.height = kCapsuleHeight;
    auto& status = o.AddComponent<game::StatusC>();
    status.def = kTargetDefence;
    status.maxHealth = kTargetHealth;
    status.health = kTargetHealth;
    return status;
}

/// A monster with the AI's defaults; it shoots from a point 1 unit ahead of its centre.
GameObject& MakeMonster(World& world, int i, const Prefab& carrier) {
    GameObject& o = world.CreateObject("Monster");
    o.transform().SetPosition(MonsterStart(i));
    auto& controller = o.AddComponent<CharacterController>();
    controller.radius = kCapsuleRadius;
    controller.height = kCapsuleHeight;
    controller.slopeLimit = kSlopeLimit;
    controller.stepOffset = kStepOffset;
    o.AddComponent<game::StatusC>();
    GameObject& point = world.CreateObject("AttackPoint");
    point.transform().SetParent(&o.transform(), false);
    point.transform().SetLocalPosition({0, 0, 1});
    auto& ai = o.AddComponent<game::AIsetC>();
    ai.bulletPrefab = carrier;
    ai.SearchLayers(kTargetLayers);
    ai.attackPoint = &point;
    return o;
}

}  // namespace

ArenaResult RunGameArena(const ArenaConfig& config) {
    WorldOptions options;
    options.seed = kSeed;
    World world(options);
    world.AddSubsystem<Physics>(world);
    BuildGround(world);

    ArenaResult result;
    const Prefab carrier = CarrierTemplate(world, result.spawned);
    std::vector<game::StatusC*> targets;
    for (int i = 0; i < kTargets; ++i) targets.push_back(&MakeTarget(world, i));
    std::vector<GameObject*> monsters;
    for (int i = 0; i < config.monsters; ++i) monsters.push_back(&MakeMonster(world, i, carrier));

    RunFrames(world, config, result);
    for (const game::StatusC* t : targets) result.hits += t->maxHealth - t->health;
    for (GameObject* m : monsters) result.monsterPositions.push_back(m->transform().position());
    return result;
}

}  // namespace arena::stage
