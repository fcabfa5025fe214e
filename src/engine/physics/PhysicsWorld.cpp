/*
 * Turns each body's shape and pose into a world-space placement, then derives from it the Bullet
 * object, the bounding box and the entry in a query tree. Place() writes body.placed, and Build()
 * or Moved() carries it on, so Place() has to come first. A new or changed body goes into the
 * grid. Settle() gathers colliders that have stayed still into the settled tree, and a later move
 * or rebuild takes them out again. The public methods check their arguments, update the body's
 * record and then run these steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/WorldImpl.h"

// The collision world's bodies: their records, their Bullet side and the query trees that hold
// them. Queries, the controller's moves and trigger pairs live in files of their own.

namespace engine {

// ---------------------------------------------------------------------------------------------
// Meshes

CollisionMesh::CollisionMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices)
    : impl_(std::make_unique<Impl>()) {
    if (indices.empty() || indices.size() % 3 != 0)
        throw std::invalid_argument("collision mesh needs a non-empty multiple of 3 indices, got " +
                                    std::to_string(indices.size()));
    // Indices are checked before Bullet gets raw pointers to them, since a bad one would be read
    // as a vertex outside the array.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw std::invalid_argument("collision mesh index " + std::to_string(i) + " is " +
                                        std::to_string(indices[i]) + ", but there are only " +
                                        std::to_string(vertices.size()) + " vertices");
    // The vectors move into Impl before their data() is taken below. Bullet's array keeps those
    // pointers without copying, so neither vector may be resized or replaced while the shape
    // exists.
    impl_->vertices = std::move(vertices);
    impl_->indices = std::move(indices);
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    // Each triangle is three consecutive indices, so six indices are passed as 2 triangles with a
    // stride of 12 bytes.
    impl_->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(impl_->indices.size() / 3), reinterpret_cast<int*>(impl_->indices.data()),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(impl_->vertices.size()),
        reinterpret_cast<btScalar*>(impl_->vertices.data()), static_cast<int>(sizeof(glm::vec3)));
    impl_->shape = std::make_unique<btBvhTriangleMeshShape>(impl_->array.get(), true);
    impl_->shape->setMargin(0.0f);
}

// Defaulted here because destroying the unique_ptr needs the complete Impl, which the public
// header only declares.
CollisionMesh::~CollisionMesh() = default;
const std::vector<glm::vec3>& CollisionMesh::vertices() const {
    return impl_->vertices;
}
const std::vector<std::uint32_t>& CollisionMesh::indices() const {
    return impl_->indices;
}

CollisionShape CollisionShape::Box(glm::vec3 center, glm::vec3 size) {
    CollisionShape s;
    s.type = Type::Box;
    s.center = center;
    s.size = size;
    return s;
}
CollisionShape CollisionShape::Sphere(glm::vec3 center, float radius) {
    CollisionShape s;
    s.type = Type::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}
// The direction is stored unchecked; Place() clamps it to 0..2 before using it as an index.
CollisionShape CollisionShape::Capsule(glm::vec3 center, float radius, float height, int direction) {
    CollisionShape s;
    s.type = Type::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
// A null mesh is accepted here and rejected by AddCollider() and SetShape().
CollisionShape CollisionShape::Mesh(std::shared_ptr<const CollisionMesh> mesh) {
    CollisionShape s;
    s.type = Type::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

using namespace collision;

// Works out the world-space placement from the pose and shape alone. It touches neither Bullet nor
// the trees, so the caller must follow it with Build() or the rest of Moved().
void PhysicsWorld::Impl::Place(Body& body) {
    Placed& p = body.placed;
    const BodyPose& pose = body.cold->pose;
    const glm::vec3 s = pose.scale;
    p.rotation = glm::mat3_cast(pose.rotation);
    if (body.controller) {
        const ControllerShape& c = body.cold->controllerShape;
        p.type = CollisionShape::Type::Capsule;
        p.centre = pose.position + p.rotation * (s * c.center);
        p.radius = std::max(0.0f, c.radius * MaxAbs(s.x, s.z));
        // The height includes both round ends, so the radius comes off each half: height 2, radius
        // 0.5 and a y scale of 2 with x and z at 1 give 0.5 * 2 * 2 - 0.5 = 1.5. A capsule too
        // short for its radius clamps to 0 and becomes a sphere.
        const float halfAxis = std::max(0.0f, 0.5f * c.height * std::abs(s.y) - p.radius);
        p.a = p.centre - kUp * halfAxis;
        p.b = p.centre + kUp * halfAxis;
        // The rotation has already turned the centre's offset; the capsule itself stays upright,
        // so it is reset only now.
        p.rotation = glm::mat3(1.0f);
        return;
    }
    const CollisionShape& shape = body.cold->shape;
    p.type = shape.type;
    switch (shape.type) {
        case CollisionShape::Type::Box:
            p.centre = pose.position + p.rotation * (s * shape.center);
            // The absolute value keeps a mirrored scale from giving negative half extents: size 2
            // at scale -3 gives 3.
            p.half = glm::abs(s * shape.size) * 0.5f;
            break;
        case CollisionShape::Type::Sphere:
            p.centre = pose.position + p.rotation * (s * shape.center);
            // A sphere can't be stretched, so its largest scale component sets the radius: 0.5 at
            // scale (1, 2, -3) becomes 1.5.
            p.radius = std::max(0.0f, shape.radius * std::max(MaxAbs(s.x, s.y), std::abs(s.z)));
            break;
        case CollisionShape::Type::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            p.centre = pose.position + p.rotation * (s * shape.center);
            // The radius follows the two axes across the capsule: for axis 1 these are 2 and 0, so
            // z and x. The length below follows the capsule's own axis.
            p.radius = std::max(0.0f, shape.radius * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]));
            const float halfAxis = std::max(0.0f, 0.5f * shape.height * std::abs(s[axis]) - p.radius);
            p.a = p.centre - p.rotation[axis] * halfAxis;
            p.b = p.centre + p.rotation[axis] * halfAxis;
            break;
        }
        case CollisionShape::Type::Mesh:
            p.centre = pose.position;
            // Mesh space is reached by dividing by the scale: keep it away from zero.
            for (int i = 0; i < 3; ++i) p.scale[i] = std::abs(s[i]) < kMinScale ? std::copysign(kMinScale, s[i]) : s[i];
            break;
    }
}

// The centre already contains the rotated and scaled offset, so only the orientation is added.
// Spheres look the same from every side and controllers stay upright, so both keep the identity
// rotation.
btTransform PhysicsWorld::Impl::ObjectTransform(const Body& body) const {
    const Placed& p = body.placed;
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(p.centre));
    if (!body.controller && body.cold->shape.type != CollisionShape::Type::Sphere)
        t.setRotation(ToBt(body.cold->pose.rotation));
    return t;
}

// Rebuilds everything derived from body.placed: the Bullet side, the trigger listing and the tree
// entry. The body ends up in the grid with its stillness count restarted, even if it was settled
// before.
void PhysicsWorld::Impl::Build(BodyId id) {
    Body& body = bodies[id];
    const Placed& p = body.placed;
    // Only boxes and meshes need Bullet's side: the box-against-mesh trigger test is Bullet's;
    // every other test is worked out directly.
    body.cold->btShape.reset();
    body.cold->object.reset();
    if (!body.controller && body.cold->shape.type == CollisionShape::Type::Box) {
        body.cold->btShape = std::make_unique<btBoxShape>(ToBt(p.half));
    } else if (!body.controller && body.cold->shape.type == CollisionShape::Type::Mesh) {
        if (!body.cold->shape.mesh) throw std::invalid_argument("mesh collider without a mesh");
        // The wrapper applies this body's scale on top of the shared triangle tree, so many bodies
        // can use one CollisionMesh at different scales. The const_cast is there because Bullet
        // takes a non-const pointer.
        auto* bvh = const_cast<btBvhTriangleMeshShape*>(body.cold->shape.mesh->impl().shape.get());
        body.cold->btShape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh, ToBt(p.scale));
    }
    if (body.cold->btShape) {
        body.cold->object = std::make_unique<btCollisionObject>();
        body.cold->object->setCollisionShape(body.cold->btShape.get());
        body.cold->object->setUserIndex(static_cast<int>(id));
        body.cold->object->setWorldTransform(ObjectTransform(body));
    }
    // Remembered so that Moved() can tell whether the Bullet shape still fits the pose.
    body.cold->builtScale = body.cold->pose.scale;
    ListAsTrigger(id, body.trigger);
    // Any old entry has to go before the insert, or the body would be found twice. BoxOf() comes
    // after the Bullet transform is set, because a mesh's box is read from it.
    LeaveTrees(body);
    glm::vec3 lo;
    glm::vec3 hi;
    BoxOf(body, lo, hi);
    grid.Insert(id, lo, hi, TagOf(id, body));
    body.inGrid = true;
    body.stillSince = stepCount;
}

// Keeps triggers dense by filling a removed slot with the last entry: removing body 4 from {4, 7,
// 9} leaves {9, 7}, with body 9 now in slot 0. Asking for the state the body already has does
// nothing.
void PhysicsWorld::Impl::ListAsTrigger(BodyId id, bool listed) {
    Body& body = bodies[id];
    if (listed == (body.triggerSlot >= 0)) return;
    if (listed) {
        body.triggerSlot = static_cast<std::int32_t>(triggers.size());
        triggers.push_back(id);
        return;
    }
    const BodyId last = triggers.back();
    triggers[static_cast<std::size_t>(body.triggerSlot)] = last;
    bodies[last].triggerSlot = body.triggerSlot;
    triggers.pop_back();
    // Cleared last, because when the body is itself the last entry the line above the pop writes
    // its old slot back.
    body.triggerSlot = -1;
}

void PhysicsWorld::Impl::BoxOf(const Body& body, glm::vec3& lo, glm::vec3& hi) {
    const Placed& p = body.placed;
    switch (p.type) {
        case CollisionShape::Type::Sphere:
            lo = p.centre - glm::vec3(p.radius);
            hi = p.centre + glm::vec3(p.radius);
            return;
        case CollisionShape::Type::Capsule:
            lo = glm::min(p.a, p.b) - glm::vec3(p.radius);
            hi = glm::max(p.a, p.b) + glm::vec3(p.radius);
            return;
        case CollisionShape::Type::Box: {
            const glm::mat3 r = p.rotation;
            // Projects the rotated half extents onto the world axes. Half extents of 1 turned 45
            // degrees about y reach 0.707 + 0.707, about 1.414, along x and z, and 1 along y.
            const glm::vec3 extent = glm::abs(r[0]) * p.half.x + glm::abs(r[1]) * p.half.y + glm::abs(r[2]) * p.half.z;
            lo = p.centre - extent;
            hi = p.centre + extent;
            return;
        }
        case CollisionShape::Type::Mesh: {
            btVector3 bulletLo;
            btVector3 bulletHi;
            // Needs the shape and object made by Build(), with the object's transform already up
            // to date.
            body.cold->btShape->getAabb(body.cold->object->getWorldTransform(), bulletLo, bulletHi);
            lo = ToGlm(bulletLo);
            hi = ToGlm(bulletHi);
            return;
        }
    }
}

void PhysicsWorld::Impl::Moved(Body& body) {
    Place(body);
    // The id is the body's index in bodies, so the reference must point into that vector and not
    // to a copy.
    const BodyId id = static_cast<BodyId>(&body - bodies.data());
    body.stillSince = stepCount;
    // A scale read back from a rotated transform carries rounding noise: only a real change of
    // scale rebuilds the Bullet side.
    const glm::vec3 built = body.cold->builtScale;
    // The tolerance is relative, but not below 0.00001: a built scale of 100 allows a change of
    // 0.001. Comparing with the built scale, not the previous pose, means that slow drift still
    // adds up to a rebuild.
    if (glm::any(glm::greaterThan(glm::abs(body.cold->pose.scale - built),
                                  1.0e-5f * glm::max(glm::abs(built), glm::vec3(1.0f))))) {
        Build(id);
        return;
    }
    if (body.cold->object) body.cold->object->setWorldTransform(ObjectTransform(body));
    glm::vec3 lo;
    glm::vec3 hi;
    BoxOf(body, lo, hi);
    if (body.inGrid) {
        grid.Update(id, lo, hi);
    } else {
        LeaveTrees(body);  // a settled body that moves goes back among the moving ones
        grid.Insert(id, lo, hi, TagOf(id, body));
        body.inGrid = true;
    }
}

// Takes the body out of whichever tree holds it. A settled item is only marked dead, since
// removing it would shift the slots of others; Settle() drops it at the next rebuild.
void PhysicsWorld::Impl::LeaveTrees(Body& body) {
    if (body.inGrid) grid.Remove(static_cast<BodyId>(&body - bodies.data()));
    body.inGrid = false;
    if (body.settledSlot >= 0) {
        settled.item(static_cast<std::size_t>(body.settledSlot)).tag = SettledTree::kDead;
        ++deadSettled;
        body.settledSlot = -1;
    }
}

void PhysicsWorld::Impl::Retag(BodyId id, Body& body) {
    if (body.inGrid) grid.Retag(id, TagOf(id, body));
    if (body.settledSlot < 0) return;
    settled.item(static_cast<std::size_t>(body.settledSlot)).tag = TagOf(id, body);
    // The old layer's bit stays set, as other settled bodies may share it. The mask can therefore
    // name a layer with no settled body left until Settle() recomputes it.
    settledLayers |= LayerMask{1} << body.layer;
}

// Rebuilds the settled tree from the bodies already in it plus the grid colliders that have been
// still for kSettleSteps. Controllers stay in the grid.
void PhysicsWorld::Impl::Settle() {
    lastSettleStep = stepCount;
    std::size_t still = 0;
    for (const Body& body : bodies)
        if (body.alive && body.inGrid && !body.controller && stepCount - body.stillSince >= kSettleSteps) ++still;
    const std::size_t live = settled.size() - deadSettled;
    // A rebuild waits for enough newcomers or too many dead slots. With 800 live items that means
    // at least 100 still bodies, or kSettleBatch if larger, or more than 200 dead slots.
    if (still < std::max(kSettleBatch, live / 8) && deadSettled <= live / 4) return;
    std::vector<SettledTree::Item> items;
    items.reserve(live + still);
    LayerMask layers = 0;
    for (std::size_t id = 0; id < bodies.size(); ++id) {
        Body& body = bodies[id];
        const bool joins = body.alive && body.inGrid && !body.controller && stepCount - body.stillSince >= kSettleSteps;
        // Bodies that are neither joining nor already settled stay where they are.
        if (!joins && body.settledSlot < 0) continue;
        if (joins) {
            grid.Remove(static_cast<BodyId>(id));
            body.inGrid = false;
        }
        SettledTree::Item item{{}, {}, TagOf(static_cast<BodyId>(id), body)};
        layers |= LayerMask{1} << body.layer;
        BoxOf(body, item.lo, item.hi);
        items.push_back(item);
    }
    settled.Build(std::move(items));
    settledLayers = layers;
    deadSettled = 0;
    // Build() reorders the items, so each body learns its new slot from the id in the tag. No item
    // is dead at this point, so each tag names a body.
    for (std::size_t slot = 0; slot < settled.size(); ++slot)
        bodies[TaggedId(settled.items()[slot].tag)].settledSlot = static_cast<std::int32_t>(slot);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::AddCollider(const CollisionShape& shape, const BodyPose& pose, bool isTrigger, int layer) {
    // The arguments are checked before an id is allocated, so a rejected call leaves no half-made
    // body behind.
    CheckLayer(layer);
    if (shape.type == CollisionShape::Type::Mesh && !shape.mesh)
        throw std::invalid_argument("mesh collider without a mesh");
    const BodyId id = impl_->Allocate();
    Body& body = impl_->bodies[id];
    body.cold->shape = shape;
    // A pose that isn't finite is replaced by the default one at the origin, as there is no
    // earlier pose to keep.
    body.cold->pose = Finite(pose) ? pose : BodyPose{};
    body.trigger = isTrigger;
    body.layer = layer;
    impl_->Place(body);
    impl_->Build(id);
    return id;
}

BodyId PhysicsWorld::AddController(const ControllerShape& shape, const BodyPose& pose, int layer) {
    CheckLayer(layer);
    const BodyId id = impl_->Allocate();
    Body& body = impl_->bodies[id];
    // Set before Place() and Build(), which both choose their path by this flag.
    body.controller = true;
    body.cold->controllerShape = shape;
    body.cold->pose = Finite(pose) ? pose : BodyPose{};
    body.layer = layer;
    impl_->Place(body);
    impl_->Build(id);
    return id;
}

void PhysicsWorld::Remove(BodyId id) {
    Body& body = impl_->Get(id);
    // Pairs end while the body's record is still intact, and its trigger and tree slots are
    // released before the record is cleared.
    impl_->EndPairsOf(id);
    // Both sides list each other, so the id is taken out of each partner's list. Otherwise a new
    // body given the same id would inherit the setting.
    for (const BodyId other : body.cold->ignoring) {
        auto& list = impl_->bodies[other].cold->ignoring;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    impl_->ListAsTrigger(id, false);
    impl_->LeaveTrees(body);
    body = Body{};
    impl_->freeIds.push_back(id);
}

bool PhysicsWorld::Contains(BodyId id) const {
    // The bounds check comes first, so kNoBody and ids not yet handed out give false.
    return id < impl_->bodies.size() && impl_->bodies[id].alive;
}

void PhysicsWorld::SetPose(BodyId id, const BodyPose& pose) {
    Body& body = impl_->Get(id);
    if (!Finite(pose)) return;
    body.cold->pose = pose;
    impl_->Moved(body);
}

const BodyPose& PhysicsWorld::Pose(BodyId id) const {
    return impl_->Get(id).cold->pose;
}

void PhysicsWorld::SetShape(BodyId id, const CollisionShape& shape) {
    Body& body = impl_->Get(id);
    if (body.controller) throw std::invalid_argument("a controller's shape is a ControllerShape");
    if (shape.type == CollisionShape::Type::Mesh && !shape.mesh)
        throw std::invalid_argument("mesh collider without a mesh");
    // Assigned only after the checks, so a rejected shape leaves the body as it was. Build() is
    // called directly because Moved() rebuilds only on a change of scale.
    body.cold->shape = shape;
    impl_->Place(body);
    impl_->Build(id);
}

void PhysicsWorld::SetControllerShape(BodyId id, const ControllerShape& shape) {
    Body& body = impl_->Get(id);
    if (!body.controller) throw std::invalid_argument("body is not a controller");
    body.cold->controllerShape = shape;
    impl_->Place(body);
    impl_->Build(id);
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
    Body& body = impl_->Get(id);
    if (body.trigger == isTrigger || body.controller) return;
    body.trigger = isTrigger;
    // Updates the trigger list and gives the body a fresh tag; a settled body returns to the grid.
    impl_->Build(id);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    CheckLayer(layer);
    Body& body = impl_->Get(id);
    body.layer = layer;
    // A layer change moves nothing, so the tag is rewritten in place and the body stays in its
    // tree.
    impl_->Retag(id, body);
}

void PhysicsWorld::IgnoreCollision(BodyId a, BodyId b, bool ignore) {
    Body& first = impl_->Get(a);
    Body& second = impl_->Get(b);
    // Leaving when nothing would change keeps duplicates out of the lists. It also ensures that
    // the finds below succeed, since erasing at end() is undefined.
    if (a == b || impl_->Ignoring(first, b) == ignore) return;
    if (ignore) {
        first.cold->ignoring.push_back(b);
        second.cold->ignoring.push_back(a);
    } else {
        first.cold->ignoring.erase(std::find(first.cold->ignoring.begin(), first.cold->ignoring.end(), b));
        second.cold->ignoring.erase(std::find(second.cold->ignoring.begin(), second.cold->ignoring.end(), a));
    }
}

bool PhysicsWorld::IsIgnoring(BodyId a, BodyId b) const {
    // Asking one side is enough, because IgnoreCollision() and Remove() keep the two lists
    // matched.
    return impl_->Ignoring(impl_->Get(a), b);
}

}  // namespace engine
