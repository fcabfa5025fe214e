#pragma once
// Physics: the subsystem that keeps the collision world of a World in step with its colliders
// and answers the game's queries. Add it with world.AddSubsystem<Physics>(world).
//
// Sync: colliders enter the world when they are enabled on an active object and leave it when
// disabled, deactivated or destroyed (a trigger pair they were in ends with OnTriggerExit on the
// spot). Transforms, layers and changed collider fields are picked up by SyncTransforms(), which
// runs at the start of every fixed step and before the first query of each phase of a frame (so
// a query or a controller's move sees what moved in earlier phases and earlier frames, not what
// moved a moment before in the same Update); a controller's Move always starts from its current
// transform.
//
// Triggers: each fixed step, after the components' FixedUpdate, the pairs that started or
// stopped touching call OnTriggerEnter / OnTriggerExit (exits first) on every component of both
// objects, enabled or not. Any collider counts, no rigid body needed: a trigger placed into the
// floor reports the floor once too.
//
// Queries follow the collision world's rules (PhysicsWorld.h): layer masks, layer 2 invisible to
// ray and line casts, triggers included unless asked otherwise, results of OverlapSphere in the
// order the colliders entered the world (VisitOverlapSphere: in no order, for callers that do not
// need one).

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;

    Transform& transform() const;
    /// The hit collider's rigid body, or null.
    Rigidbody* rigidbody() const;
};

class Physics : public Subsystem {
public:
    explicit Physics(World& world);
    ~Physics() override;

    /// Used by CharacterController::SimpleMove.
    vec3 gravity{0, -9.81f, 0};

    /// Nearest collider along the ray within maxDistance; `direction` need not be unit length.
    bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool Raycast(vec3 origin, vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Nearest collider on the segment from start to end.
    bool Linecast(vec3 start, vec3 end, RaycastHit& hit, LayerMask mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
    bool Linecast(vec3 start, vec3 end, LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider touching the sphere.
    std::vector<Collider*> OverlapSphere(vec3 position, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// The same into a kept vector, for callers that query every frame.
    void OverlapSphere(vec3 position, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Calls visit for every collider touching the sphere, in no particular order, without
    /// gathering them first; visit may destroy colliders (those it destroys are not visited after).
    void VisitOverlapSphere(vec3 position, float radius, FunctionRef<void(Collider&)> visit,
                            LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

    /// Makes the two colliders pass through each other (controllers) and never touch as
    /// triggers, or undoes it. Lasts while both are in the world: disabling, deactivating or
    /// destroying either forgets it. Colliders not in the world are left alone.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    /// Brings every collider's pose, layer and fields into the collision world.
    void SyncTransforms();

    /// The collider that owns a body of the collision world, or null.
    Collider* ColliderOf(BodyId body) const;

    void FixedStep(float fixedDeltaTime) override;

private:
    friend class Collider;
    friend class CharacterController;

    void Attach(Collider& collider);
    /// Leaves the world, delivering the exits of its trigger pairs.
    void Detach(Collider& collider);
    /// Leaves the world without callbacks (teardown).
    void Forget(Collider& collider);
    void Sync(Collider& collider);
    void SyncIfStale();
    /// Trigger events with their colliders, resolved before any handler runs (handlers may add
    /// and remove colliders).
    struct PendingTrigger {
        Collider* a;
        Collider* b;
        ObjectRef objectA;
        ObjectRef objectB;
        bool entered;
    };
    /// The queued events, in a buffer lent until DeliverTriggerEvents hands it back.
    std::vector<PendingTrigger> CollectTriggerEvents();
    void DeliverTriggerEvents(std::vector<PendingTrigger> pending);
    void Unlist(Collider& collider);
    /// Moves a controller in the collision world and writes the result to its transform.
    CollisionFlags MoveController(CharacterController& controller, vec3 motion, std::vector<ControllerHit>& hits);
    void DeliverContacts(CharacterController& controller, const std::vector<ControllerHit>& hits);
    int LayerOf(const GameObject& object);

    World& owner_;
    PhysicsWorld world_;
    std::vector<Collider*> colliders_;  // in the world, in no particular order
    std::vector<Collider*> byBody_;     // indexed by BodyId
    std::vector<BodyId> found_;         // query scratch
    std::vector<TriggerEvent> taken_;   // scratch of CollectTriggerEvents
    // Buffers of pending events not lent out: a handler may detach colliders, whose exits are
    // delivered from another buffer while the first is still being read.
    std::vector<std::vector<PendingTrigger>> spareTriggers_;
    long syncedFrame_ = -1;
    long syncedFixedStep_ = -1;
    bool syncedInFixedStep_ = false;
};

}  // namespace engine
