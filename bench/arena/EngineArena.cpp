// The arena on the engine's components alone: one director runs targets, projectiles and
// monsters in the workload's order each fixed step.

#include <cmath>

#include "bench/arena/ArenaStage.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using namespace engine;

namespace arena::stage {
namespace {

constexpr float kMonsterSpeed = 4;
constexpr float kSenseRadius = 15;
constexpr float kAttackRange = 2;
constexpr double kFirePeriod = 0.8;
constexpr float kProjectileSpeed = 20;
constexpr double kProjectileLife = 1;
// Slack for rounding in times built from kDt, so that a shot due after 48 steps (0.8 s) or an end
// due after 60 (1 s) does not slip by a step.
constexpr double kEpsilon = 1e-6;

struct Counters {
    int spawned = 0;
    int hits = 0;
};

class ArenaTargetC : public Component {
public:
    vec3 center{0};
    int damage = 0;
    static void Describe(TypeBuilder<ArenaTargetC>&) {}
};

class ArenaProjectileC : public Component {
public:
    vec3 direction{0};
    double age = 0;
    bool dead = false;
    // Null in the template. The director sets it on each copy right after creating it, and this
    // must happen before the first hit, because OnTriggerEnter uses it unchecked.
    Counters* counters = nullptr;

    void OnTriggerEnter(Collider& other) override {
        // Several colliders can be touched before the object is gone; only the first wall or
        // target counts. Colliders with other tags, such as the monsters' "Enemy", let the
        // projectile fly on.
        if (dead) return;
        GameObject& o = other.gameObject();
        if (o.CompareTag("Wall")) {
            Die();
        } else if (o.CompareTag("Player") || o.CompareTag("Ally")) {
            if (auto* target = o.GetComponent<ArenaTargetC>()) ++target->damage;
            ++counters->hits;
            Die();
        }
    }
    void Die() {
        // The flag makes later triggers and the director's loop ignore this projectile even while
        // a reference to it still resolves.
        dead = true;
        world().Destroy(&gameObject());
    }
    static void Describe(TypeBuilder<ArenaProjectileC>&) {}
};

// Holds a monster's state only; the director's Think does the acting.
class ArenaMonsterC : public Component {
public:
    CharacterController* controller = nullptr;
    // Kept when a search finds nobody, so a monster goes on chasing a target that has left its
    // sensing radius.
    ObjectRef target;
    // Far enough in the past that the first shot never waits for the fire period.
    double lastShot = -1e9;
    static void Describe(TypeBuilder<ArenaMonsterC>&) {}
};

/// Runs the whole arena in one fixed order each step: targets, then projectiles, then monsters.
class ArenaDirectorC : public Component {
public:
    std::vector<ArenaTargetC*> targets;
    // References instead of plain pointers, since projectiles are destroyed during the run and a
    // stale entry must read as null.
    std::vector<Ref<ArenaProjectileC>> projectiles;
    std::vector<ArenaMonsterC*> monsters;
    Prefab projectile;
    Counters counters;
    // One angle shared by the targets. It grows by 3 / 20 / 60 = 0.0025 radians a step, which is
    // 0.05 units along a circle of radius 20.
    double phase = 0;
    long step = 0;

    void FixedUpdate() override {
        phase += kTargetStepAngle;
        for (ArenaTargetC* t : targets) t->transform().SetPosition(CirclePoint(t->center, phase));

        // Packs the list in place: live entries move down over dropped ones, and kept never passes
        // the entry being read. With A, a dead B and C, A stays at 0, C is copied to 1 and the
        // list shrinks to 2.
        std::size_t kept = 0;
        for (Ref<ArenaProjectileC>& ref : projectiles) {
            ArenaProjectileC* p = ref.get();
            if (!p || p->dead) continue;
            // A third of a unit per step, so about 20 units in a projectile's whole life.
            p->transform().SetPosition(p->transform().position() + p->direction * (kProjectileSpeed * kDt));
            p->age += kDt;
            if (p->age >= kProjectileLife - kEpsilon)
                p->Die();
            else
                projectiles[kept++] = ref;
        }
        projectiles.resize(kept);

        Physics& physics = *world().Get<Physics>();
        // Computed from the step count, not summed up, so rounding errors do not build up over a
        // long run.
        const double now = static_cast<double>(step) * kDt;
        // Monsters come last, so they see the targets where they now stand, and a projectile fired
        // here first moves in the next step.
        for (ArenaMonsterC* m : monsters) Think(*m, physics, now);
        ++step;
    }

    static void Describe(TypeBuilder<ArenaDirectorC>&) {}

private:
    void Think(ArenaMonsterC& m, Physics& physics, double now) {
        const vec3 pos = m.transform().position();
        physics.OverlapSphere(pos, kSenseRadius, found_, kTargetLayers);
        GameObject* best = nullptr;
        float bestDistance = INFINITY;
        for (Collider* c : found_) {
            GameObject& o = c->gameObject();
            if (!o.CompareTag("Player") && !o.CompareTag("Ally")) continue;
            const vec3 d = o.transform().position() - pos;
            const float d2 = glm::dot(d, d);
            // Squared distances give the same order without a square root. On a tie the collider
            // found first stays the choice.
            if (d2 < bestDistance) {
                bestDistance = d2;
                best = &o;
            }
        }
        if (best) m.target = best;
        GameObject* target = m.target.get();
        if (!target) return;
        const vec3 to = target->transform().position() - pos;
        if (glm::length(to) > kAttackRange) {
            const vec3 flat(to.x, 0, to.z);
            // A target straight above or below leaves no horizontal direction, and normalizing a
            // zero vector would give NaN.
            if (glm::dot(flat, flat) <= 1e-12f) return;
            const vec3 forward = glm::normalize(flat);
            m.transform().SetRotation(LookRotation(forward));
            m.controller->Move(forward * (kMonsterSpeed * kDt));
        } else if (now - m.lastShot >= kFirePeriod - kEpsilon) {
            m.lastShot = now;
            // The shot follows the way the monster faces. It turns only while chasing, so within
            // range it keeps the heading of its last move, even as the target walks on.
            vec3 forward = m.transform().forward();
            forward.y = 0;
            forward = glm::normalize(forward);
            GameObject* shot =
                world().Instantiate(projectile, vec3(pos.x + forward.x, 1, pos.z + forward.z), LookRotation(forward));
            auto* p = shot->GetComponent<ArenaProjectileC>();
            p->direction = forward;
            p->counters = &counters;
            projectiles.emplace_back(p);
            ++counters.spawned;
        }
    }

    // A member so that its storage can be reused from one monster's search to the next.
    std::vector<Collider*> found_;
};

/// The projectile template: a sphere trigger with its behaviour.
Prefab ProjectileTemplate(World& world) {
    GameObject& o = world.CreateTemplateObject("Projectile");
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = kProjectileRadius;
    sphere.isTrigger = true;
    o.AddComponent<ArenaProjectileC>();
    return Prefab(&o, "Projectile");
}

}  // namespace

ArenaResult RunEngineArena(const ArenaConfig& config) {
    World world;
    world.AddSubsystem<Physics>(world);
    BuildGround(world);

    auto& director = world.CreateObject("Arena").AddComponent<ArenaDirectorC>();
    // Must be set before the frames run, since Think instantiates it.
    director.projectile = ProjectileTemplate(world);
    for (int i = 0; i < kTargets; ++i) {
        GameObject& o = world.CreateObject(i == 0 ? "Player" : "Ally");
        o.SetTag(i == 0 ? "Player" : "Ally");
        o.SetLayer(kTargetLayer);
        auto& target = o.AddComponent<ArenaTargetC>();
        target.center = TargetCentre(i);
        // Angle 0 matches the director's starting phase, so the first step moves the target by one
        // ordinary step and not by a jump.
        o.transform().SetPosition(CirclePoint(target.center, 0));
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = kCapsuleRadius;
        capsule.height = kCapsuleHeight;
        director.targets.push_back(&target);
    }
    for (int i = 0; i < config.monsters; ++i) {
        GameObject& o = world.CreateObject("Monster");
        o.SetTag("Enemy");
        o.transform().SetPosition(MonsterStart(i));
        auto& controller = o.AddComponent<CharacterController>();
        controller.radius = kCapsuleRadius;
        controller.height = kCapsuleHeight;
        controller.slopeLimit = kSlopeLimit;
        controller.stepOffset = kStepOffset;
        auto& monster = o.AddComponent<ArenaMonsterC>();
        // The director and the monsters hold component addresses for the whole run, so these
        // components must neither move nor be destroyed before the results are read.
        monster.controller = &controller;
        director.monsters.push_back(&monster);
    }

    ArenaResult result;
    RunFrames(world, config, result);
    result.spawned = director.counters.spawned;
    result.hits = director.counters.hits;
    for (ArenaMonsterC* m : director.monsters) result.monsterPositions.push_back(m->transform().position());
    return result;
}

}  // namespace arena::stage
