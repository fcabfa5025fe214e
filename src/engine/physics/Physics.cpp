/*
 * Ties colliders to bodies of the collision world and turns that world's results back into
 * colliders and callbacks. Attach creates a body and lists its collider; Detach and Forget undo
 * this, with and without exit callbacks. Sync pushes changed transforms, layers and fields into
 * the world, and queries and controller moves first call SyncIfStale, which does this once per
 * phase of a frame. Trigger events are collected with their colliders resolved before handlers
 * run, since handlers may change the very lists in use here.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

BodyPose PoseOf(const Transform& transform) {
    return BodyPose{transform.position(), transform.rotation(), transform.lossyScale()};
}

}  // namespace

// Needs a hit filled in by a successful query; a default one has a null collider.
Transform& RaycastHit::transform() const {
    return collider->transform();
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider->attachedRigidbody();
}

Physics::Physics(World& world) : owner_(world) {}

Physics::~Physics() {
    // The world deletes its objects before its subsystems, without callbacks; nothing is left
    // to detach here, but colliders of a world that outlives this subsystem must not call back.
    for (Collider* c : colliders_) c->physics_ = nullptr;
}

int Physics::LayerOf(const GameObject& object) {
    const int layer = object.layer();
    if (layer >= 0 && layer < kLayerCount) return layer;
    owner_.log().Warning("Object \"" + object.name() + "\" has layer " + std::to_string(layer) +
                         ", outside 0..31; its colliders use layer 0");
    return 0;
}

void Physics::Attach(Collider& c) {
    if (c.physics_) return;
    GameObject& object = c.gameObject();
    // Stores the object's raw layer, not the corrected one. An object on layer 40 gets its body on
    // layer 0, and Sync, comparing 40 with 40, neither sets it nor warns again.
    c.syncedLayer_ = object.layer();
    const BodyId body = c.CreateBody(world_, PoseOf(object.transform()), LayerOf(object));
    // Without a body the collider stays unlisted and physics_ stays null, so a later Detach or
    // Forget returns at once.
    if (body == kNoBody) return;
    c.physics_ = this;
    c.body_ = body;
    c.syncedVersion_ = object.transform().version();
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    if (byBody_.size() <= body) byBody_.resize(body + 1, nullptr);
    byBody_[body] = &c;
    // A controller never runs into the other colliders of its own object.
    for (Collider* sibling : object.GetComponents<Collider>())
        if (sibling != &c && sibling->physics_ == this) world_.IgnoreCollision(body, sibling->body_);
}

void Physics::Detach(Collider& c) {
    if (c.physics_ != this) return;
    world_.Remove(c.body_);
    // The exits name this collider, so they are resolved before it leaves; handlers then see it
    // gone already.
    std::vector<PendingTrigger> exits = CollectTriggerEvents();
    Unlist(c);
    DeliverTriggerEvents(std::move(exits));
}

void Physics::Forget(Collider& c) {
    if (c.physics_ != this) return;
    world_.Remove(c.body_);
    world_.TakeTriggerEvents(taken_);  // nobody is left to tell
    Unlist(c);
}

// Fills the gap with the last collider, so removal takes constant time but changes the order:
// removing slot 0 of three puts the collider from slot 2 there. body_ must still be valid on
// entry, as it indexes byBody_. When c is itself the last, the swap changes nothing.
void Physics::Unlist(Collider& c) {
    byBody_[c.body_] = nullptr;
    Collider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.physics_ = nullptr;
    c.body_ = kNoBody;
}

// Null also for a body whose collider has been unlisted, which is how callers notice that a
// handler removed it.
Collider* Physics::ColliderOf(BodyId body) const {
    return body < byBody_.size() ? byBody_[body] : nullptr;
}

void Physics::Sync(Collider& c) {
    const Transform& transform = c.transform();
    // The version shows whether the transform changed since the last push, so an unmoved collider
    // costs no SetPose.
    if (transform.version() != c.syncedVersion_) {
        world_.SetPose(c.body_, PoseOf(transform));
        c.syncedVersion_ = transform.version();
    }
    const int layer = c.gameObject().layer();
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        world_.SetLayer(c.body_, LayerOf(c.gameObject()));
    }
    c.ApplyFields(world_);
}

void Physics::SyncTransforms() {
    for (Collider* c : colliders_) Sync(*c);
    const Time& time = owner_.time();
    syncedFrame_ = time.frameCount;
    syncedFixedStep_ = time.fixedStepCount;
    syncedInFixedStep_ = time.inFixedStep;
}

// Any of the three values differing means a new phase. The step count separates several fixed
// steps within one frame, and the flag separates a fixed step from the Update that follows it.
void Physics::SyncIfStale() {
    const Time& time = owner_.time();
    if (time.frameCount != syncedFrame_ || time.fixedStepCount != syncedFixedStep_ ||
        time.inFixedStep != syncedInFixedStep_)
        SyncTransforms();
}

void Physics::FixedStep(float) {
    // Always a full sync: an earlier query in the same step would make SyncIfStale skip, and moves
    // made since then would be missed.
    SyncTransforms();
    world_.UpdateTriggers();
    DeliverTriggerEvents(CollectTriggerEvents());
}

std::vector<Physics::PendingTrigger> Physics::CollectTriggerEvents() {
    std::vector<PendingTrigger> pending;
    // Reuses the capacity of a returned buffer. With none spare, as when a handler causes another
    // delivery, a new one starts empty and joins the spares later.
    if (!spareTriggers_.empty()) {
        pending.swap(spareTriggers_.back());
        spareTriggers_.pop_back();
    }
    world_.TakeTriggerEvents(taken_);
    for (const TriggerEvent& e : taken_) {
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        // An event is dropped if either body no longer has a collider.
        if (a && b) pending.push_back({a, b, &a->gameObject(), &b->gameObject(), e.entered});
    }
    return pending;
}

void Physics::DeliverTriggerEvents(std::vector<PendingTrigger> pending) {
    // Handlers may add components, and destroy objects on the spot: look everything up again
    // before each call.
    const auto deliver = [](const ObjectRef& to, const ObjectRef& otherObject, Collider& other, bool entered) {
        // Both objects are checked before each call, so the other collider is read only while its
        // object exists. The size is read anew each time, so a component that a handler appends is
        // called as well.
        for (std::size_t i = 0; to.get() && otherObject.get() && i < to->components().size(); ++i) {
            Component& c = *to->components()[i];
            if (c.destroyed() || other.destroyed()) continue;
            if (entered)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerExit(other);
        }
    };
    for (const PendingTrigger& p : pending) {
        // Each side hears of the other's collider: first the components of a's object get b, then
        // those of b's object get a.
        deliver(p.objectA, p.objectB, *p.b, p.entered);
        deliver(p.objectB, p.objectA, *p.a, p.entered);
    }
    // Clearing keeps the capacity for the next collection.
    pending.clear();
    spareTriggers_.push_back(std::move(pending));
}

CollisionFlags Physics::MoveController(CharacterController& c, vec3 motion, std::vector<ControllerHit>& hits) {
    // Like a query, a move meets the colliders where earlier phases left them: a controller that
    // starts inside one steps out of it, which it must not do out of a pose not yet synced.
    SyncIfStale();
    // SyncIfStale does nothing if this phase has already synced, so the controller's own transform
    // is pushed separately; otherwise a position set just before the move would be lost. The
    // controller must be attached, as its body is used unchecked.
    Sync(c);
    const CollisionFlags flags = world_.Move(c.body_, motion, &hits);
    Transform& transform = c.transform();
    transform.SetPosition(world_.Pose(c.body_).position);
    // Taken after the write, so the next Sync doesn't mistake the controller's own move for an
    // outside change and push the pose again.
    c.syncedVersion_ = transform.version();
    return flags;
}

// Hits are reported in the order given, each to every component of the controller's object that
// isn't destroyed.
void Physics::DeliverContacts(CharacterController& controller, const std::vector<ControllerHit>& hits) {
    ObjectRef self = &controller.gameObject();
    for (const ControllerHit& h : hits) {
        ControllerColliderHit hit;
        hit.controller = &controller;
        hit.collider = ColliderOf(h.body);
        // A handler for an earlier hit may have removed this collider, so its hit is skipped.
        if (!hit.collider) continue;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.moveDirection;
        hit.moveLength = h.moveLength;
        GameObject* object = self.get();
        for (std::size_t i = 0; object && i < object->components().size(); ++i) {
            Component& c = *object->components()[i];
            if (!c.destroyed()) c.OnControllerColliderHit(hit);
            // Looked up again after each call, since the handler may have destroyed the object;
            // null ends this loop and keeps later hits from calling anything.
            object = self.get();
        }
    }
}

bool Physics::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    SyncIfStale();
    const auto found = world_.Raycast(origin, direction, maxDistance, mask, triggers);
    // On a miss, hit keeps what the caller had in it.
    if (!found) return false;
    hit = RaycastHit{ColliderOf(found->body), found->point, found->normal, found->distance};
    return true;
}

bool Physics::Raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Linecast(vec3 start, vec3 end, RaycastHit& hit, LayerMask mask, QueryTriggers triggers) {
    SyncIfStale();
    const auto found = world_.Linecast(start, end, mask, triggers);
    if (!found) return false;
    hit = RaycastHit{ColliderOf(found->body), found->point, found->normal, found->distance};
    return true;
}

bool Physics::Linecast(vec3 start, vec3 end, LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(vec3 position, float radius, LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(position, radius, out, mask, triggers);
    return out;
}

void Physics::OverlapSphere(vec3 position, float radius, std::vector<Collider*>& out, LayerMask mask,
                            QueryTriggers triggers) {
    SyncIfStale();
    world_.OverlapSphere(position, radius, found_, mask, triggers);
    // Results replace what out held, while its capacity is kept.
    out.clear();
    // No handler runs between the query and this loop, so the bodies are looked up without
    // ColliderOf's range check.
    for (const BodyId body : found_) out.push_back(byBody_[body]);
}

void Physics::VisitOverlapSphere(vec3 position, float radius, FunctionRef<void(Collider&)> visit, LayerMask mask,
                                 QueryTriggers triggers) {
    SyncIfStale();
    world_.VisitOverlapSphere(
        position, radius,
        [&](BodyId body) {
            // visit may remove colliders while the walk goes on, so a body that has lost its
            // collider is passed over.
            if (Collider* c = ColliderOf(body)) visit(*c);
        },
        mask, triggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Does nothing unless both colliders are in this world, because the pair is stored by body and
    // they have none otherwise.
    if (a.physics_ == this && b.physics_ == this) world_.IgnoreCollision(a.body_, b.body_, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return a.physics_ == this && b.physics_ == this && world_.IsIgnoring(a.body_, b.body_);
}

}  // namespace engine
