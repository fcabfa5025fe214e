#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/Geometry.h"
#include "engine/physics/SettledTree.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Meshes

struct CollisionMesh::Impl {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

CollisionMesh::CollisionMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices)
    : impl_(std::make_unique<Impl>()) {
    if (indices.empty() || indices.size() % 3 != 0)
        throw std::invalid_argument("collision mesh needs a non-empty multiple of 3 indices, got " +
                                    std::to_string(indices.size()));
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw std::invalid_argument("collision mesh index " + std::to_string(i) + " is " +
                                        std::to_string(indices[i]) + ", but there are only " +
                                        std::to_string(vertices.size()) + " vertices");
    impl_->vertices = std::move(vertices);
    impl_->indices = std::move(indices);
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    impl_->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(impl_->indices.size() / 3), reinterpret_cast<int*>(impl_->indices.data()),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(impl_->vertices.size()),
        reinterpret_cast<btScalar*>(impl_->vertices.data()), static_cast<int>(sizeof(glm::vec3)));
    impl_->shape = std::make_unique<btBvhTriangleMeshShape>(impl_->array.get(), true);
    impl_->shape->setMargin(0.0f);
}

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
CollisionShape CollisionShape::Capsule(glm::vec3 center, float radius, float height, int direction) {
    CollisionShape s;
    s.type = Type::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
CollisionShape CollisionShape::Mesh(std::shared_ptr<const CollisionMesh> mesh) {
    CollisionShape s;
    s.type = Type::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

namespace {

// Largest length of an "unlimited" ray: far beyond any level.
constexpr float kRayLimit = 1.0e6f;
// Gap the controller's sweeps stop short of a contact, and the slack accepted on it.
constexpr float kSeparation = 1.0e-3f;
constexpr float kGapTolerance = 1.0e-4f;
constexpr int kSlideIterations = 4;
// How far a controller's reach may hang below the plane of a walkable face whose edge it touches
// and still stand level with that face: a few separations, far below any step.
constexpr float kFlushEdgeSlack = 3.0f * kSeparation;
constexpr float kMinScale = 1.0e-6f;
// Bodies that have not moved for this many trigger updates (fixed steps) move to the settled
// tree, in batches of at least kSettleBatch or an eighth of what is there already.
constexpr std::uint32_t kSettleSteps = 50;
constexpr std::size_t kSettleBatch = 16;
// Slack of the query tree's boxes, so that small moves do not reinsert a leaf.
constexpr float kTreeMargin = 0.05f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// A body's shape placed in the world, in the form the queries work on.
struct Placed {
    CollisionShape::Type type = CollisionShape::Type::Box;
    glm::vec3 centre{0.0f};
    glm::mat3 rotation{1.0f};  // local to world
    glm::vec3 half{0.0f};      // box half extents
    float radius = 0.0f;       // sphere, capsule
    glm::vec3 a{0.0f};         // capsule axis segment
    glm::vec3 b{0.0f};
    glm::vec3 scale{1.0f};  // mesh
};

// Where an unscaled mesh's local space sits: world = position + rotation * (scale * local).
glm::vec3 MeshToWorld(const Placed& p, const btVector3& local) {
    return p.centre + p.rotation * (p.scale * ToGlm(local));
}

// What queries read of a body stays in a small record; the rest lives behind `cold`.
struct BodyDetails {
    CollisionShape shape;
    ControllerShape controllerShape;
    BodyPose pose;
    glm::vec3 builtScale{1.0f};
    std::vector<BodyId> ignoring;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
};

struct Body {
    bool alive = false;
    bool trigger = false;
    bool controller = false;
    int layer = 0;
    std::uint32_t serial = 0;  // creation order, for stable query results
    CollisionFlags lastFlags = kCollisionNone;
    Placed placed;
    // In the queries' trees: a leaf of the tree of moving bodies, or a slot of the settled tree.
    btDbvtNode* leaf = nullptr;
    std::int32_t settledSlot = -1;
    std::uint32_t stillSince = 0;  // step count when it was added or last moved
    std::unique_ptr<BodyDetails> cold;
};

// The query tree's leaves carry what settles most candidates without reading the body record:
// id (bits 0-23), layer (24-28), trigger flag (29) and creation order (32-63).
static_assert(sizeof(void*) == 8, "leaf tags need 64-bit pointers");
constexpr std::size_t kMaxBodies = std::size_t{1} << 24;
using LeafTag = std::uintptr_t;

void* TagOf(BodyId id, const Body& body) {
    return reinterpret_cast<void*>(LeafTag{id} | LeafTag(body.layer) << 24 | LeafTag(body.trigger) << 29 |
                                   LeafTag{body.serial} << 32);
}
LeafTag TagOf(const btDbvtNode& leaf) {
    return reinterpret_cast<LeafTag>(leaf.data);
}
BodyId TaggedId(LeafTag tag) {
    return static_cast<BodyId>(tag & (kMaxBodies - 1));
}
bool Passes(LeafTag tag, LayerMask mask, bool skipTriggers) {
    return (mask & (LayerMask{1} << ((tag >> 24) & 31))) && !(skipTriggers && (tag >> 29) & 1);
}

// One thing a controller's capsule can run into during a move.
struct SweepTarget {
    enum class Kind { Point, Segment, Box, Triangle };
    Kind kind;
    BodyId body;
    glm::vec3 p0, p1, p2;  // point; segment ends; box centre and half extents; triangle corners
    glm::mat3 rotation;    // box local to world
    float radius;
};

struct SweepHit {
    float t = INFINITY;
    std::size_t target = 0;
    glm::vec3 normal{0.0f};         // contact normal, towards the controller
    glm::vec3 point{0.0f};          // on the target's surface
    glm::vec3 surfaceNormal{0.0f};  // the touched face (the most upward one at an edge)
    bool faceContact = true;        // touched inside a face, not on an edge or corner
};

// How far from its axis a controller's sweeps stop: its radius plus the skin.
float Reach(const Body& controller) {
    return controller.placed.radius + controller.cold->controllerShape.skinWidth;
}

// Distance between the capsule's axis [a, b] and the target's core; fills the closest points.
float CoreDistance(const SweepTarget& target, glm::vec3 a, glm::vec3 b, glm::vec3& onAxis, glm::vec3& onTarget) {
    switch (target.kind) {
        case SweepTarget::Kind::Point:
            onTarget = target.p0;
            onAxis = geometry::ClosestPointOnSegment(target.p0, a, b);
            return glm::length(onAxis - onTarget);
        case SweepTarget::Kind::Segment:
            return std::sqrt(geometry::ClosestSegmentSegment(a, b, target.p0, target.p1, onAxis, onTarget));
        case SweepTarget::Kind::Box: {
            const glm::mat3 toLocal = glm::transpose(target.rotation);
            glm::vec3 localAxis;
            glm::vec3 localBox;
            const float d2 = geometry::ClosestSegmentBox(toLocal * (a - target.p0), toLocal * (b - target.p0),
                                                         target.p1, localAxis, localBox);
            onAxis = target.p0 + target.rotation * localAxis;
            onTarget = target.p0 + target.rotation * localBox;
            return std::sqrt(d2);
        }
        case SweepTarget::Kind::Triangle:
            return std::sqrt(geometry::ClosestSegmentTriangle(a, b, target.p0, target.p1, target.p2, onAxis, onTarget));
    }
    return 0.0f;
}

// Which face of the target the contact lies on, for the walkability tests.
void DescribeSurface(const SweepTarget& target, glm::vec3 onTarget, SweepHit& hit) {
    hit.surfaceNormal = hit.normal;
    hit.faceContact = true;
    if (target.kind == SweepTarget::Kind::Triangle) {
        glm::vec3 n = glm::normalize(glm::cross(target.p1 - target.p0, target.p2 - target.p0));
        if (glm::dot(n, hit.normal) < 0.0f) n = -n;
        hit.surfaceNormal = n;
        hit.faceContact = glm::dot(n, hit.normal) > 0.9999f;
    } else if (target.kind == SweepTarget::Kind::Box) {
        const glm::vec3 local = glm::transpose(target.rotation) * (onTarget - target.p0);
        int faces = 0;
        float bestUp = -INFINITY;
        for (int i = 0; i < 3; ++i) {
            const float slack = 1.0e-4f * std::max(1.0f, target.p1[i]);
            for (const float side : {-1.0f, 1.0f}) {
                if (std::abs(local[i] - side * target.p1[i]) > slack) continue;
                ++faces;
                const glm::vec3 n = target.rotation[i] * side;
                if (n.y > bestUp) {
                    bestUp = n.y;
                    hit.surfaceNormal = n;
                }
            }
        }
        hit.faceContact = faces <= 1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The world

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    // Bullet's collision world answers the exact tests of trigger pairs. Bodies are not added to
    // its broadphase: only pairs with a trigger matter, and those are found through the query
    // trees, so no move pays for pair bookkeeping of solids against solids.
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<BodyId> triggers;
    // The queries' own trees of body boxes, whose leaves carry tags (TagOf), so that walking
    // them rarely touches Bullet's per-object memory or the body records: bodies that stay put
    // in a flat settled tree, the others in a tree that follows every move.
    btDbvt tree;
    SettledTree settled;
    std::size_t deadSettled = 0;
    std::uint32_t stepCount = 0;
    std::uint32_t lastSettleStep = 0;
    mutable std::vector<const btDbvtNode*> nodeStack;

    std::vector<Body> bodies;
    std::vector<BodyId> freeIds;
    std::uint32_t nextSerial = 0;
    std::vector<std::pair<BodyId, BodyId>> touching;  // sorted, first < second
    std::vector<TriggerEvent> events;

    // Scratch space reused by every query so that they do not allocate once warm.
    mutable std::vector<BodyId> candidates;
    mutable std::vector<LeafTag> ordered;
    std::vector<SweepTarget> targets;
    std::vector<std::pair<BodyId, BodyId>> currentPairs;
    std::vector<TriggerEvent> entered;

    Body& Get(BodyId id) {
        if (id >= bodies.size() || !bodies[id].alive) throw std::out_of_range("no physics body " + std::to_string(id));
        return bodies[id];
    }
    const Body& Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }

    BodyId Allocate() {
        BodyId id;
        if (!freeIds.empty()) {
            id = freeIds.back();
            freeIds.pop_back();
        } else {
            if (bodies.size() == kMaxBodies) throw std::length_error("too many physics bodies");
            id = static_cast<BodyId>(bodies.size());
            bodies.emplace_back();
        }
        Body& body = bodies[id];
        body = Body{};
        body.alive = true;
        body.cold = std::make_unique<BodyDetails>();
        body.serial = nextSerial++;
        body.stillSince = stepCount;
        return id;
    }

    void Place(Body& body) {
        Placed& p = body.placed;
        const BodyPose& pose = body.cold->pose;
        const glm::vec3 s = pose.scale;
        p.rotation = glm::mat3_cast(pose.rotation);
        if (body.controller) {
            const ControllerShape& c = body.cold->controllerShape;
            p.type = CollisionShape::Type::Capsule;
            p.centre = pose.position + p.rotation * (s * c.center);
            p.radius = std::max(0.0f, c.radius * MaxAbs(s.x, s.z));
            const float halfAxis = std::max(0.0f, 0.5f * c.height * std::abs(s.y) - p.radius);
            p.a = p.centre - kUp * halfAxis;
            p.b = p.centre + kUp * halfAxis;
            p.rotation = glm::mat3(1.0f);
            return;
        }
        const CollisionShape& shape = body.cold->shape;
        p.type = shape.type;
        switch (shape.type) {
            case CollisionShape::Type::Box:
                p.centre = pose.position + p.rotation * (s * shape.center);
                p.half = glm::abs(s * shape.size) * 0.5f;
                break;
            case CollisionShape::Type::Sphere:
                p.centre = pose.position + p.rotation * (s * shape.center);
                p.radius = std::max(0.0f, shape.radius * std::max(MaxAbs(s.x, s.y), std::abs(s.z)));
                break;
            case CollisionShape::Type::Capsule: {
                const int axis = std::clamp(shape.direction, 0, 2);
                p.centre = pose.position + p.rotation * (s * shape.center);
                p.radius = std::max(0.0f, shape.radius * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]));
                const float halfAxis = std::max(0.0f, 0.5f * shape.height * std::abs(s[axis]) - p.radius);
                p.a = p.centre - p.rotation[axis] * halfAxis;
                p.b = p.centre + p.rotation[axis] * halfAxis;
                break;
            }
            case CollisionShape::Type::Mesh:
                p.centre = pose.position;
                // Mesh space is reached by dividing by the scale: keep it away from zero.
                for (int i = 0; i < 3; ++i)
                    p.scale[i] = std::abs(s[i]) < kMinScale ? std::copysign(kMinScale, s[i]) : s[i];
                break;
        }
    }

    btTransform ObjectTransform(const Body& body) const {
        const Placed& p = body.placed;
        btTransform t;
        t.setIdentity();
        t.setOrigin(ToBt(p.centre));
        if (!body.controller && body.cold->shape.type != CollisionShape::Type::Sphere)
            t.setRotation(ToBt(body.cold->pose.rotation));
        return t;
    }

    // (Re)creates the Bullet side of a body: needed when its shape, trigger flag or scale change.
    void Build(BodyId id) {
        Body& body = bodies[id];
        const Placed& p = body.placed;
        if (body.controller) {
            body.cold->btShape = std::make_unique<btCapsuleShape>(p.radius, glm::length(p.b - p.a));
        } else {
            switch (body.cold->shape.type) {
                case CollisionShape::Type::Box:
                    body.cold->btShape = std::make_unique<btBoxShape>(ToBt(p.half));
                    break;
                case CollisionShape::Type::Sphere:
                    body.cold->btShape = std::make_unique<btSphereShape>(p.radius);
                    break;
                case CollisionShape::Type::Capsule: {
                    const float h = glm::length(p.b - p.a);
                    switch (std::clamp(body.cold->shape.direction, 0, 2)) {
                        case 0:
                            body.cold->btShape = std::make_unique<btCapsuleShapeX>(p.radius, h);
                            break;
                        case 1:
                            body.cold->btShape = std::make_unique<btCapsuleShape>(p.radius, h);
                            break;
                        default:
                            body.cold->btShape = std::make_unique<btCapsuleShapeZ>(p.radius, h);
                    }
                    break;
                }
                case CollisionShape::Type::Mesh: {
                    if (!body.cold->shape.mesh) throw std::invalid_argument("mesh collider without a mesh");
                    auto* bvh = const_cast<btBvhTriangleMeshShape*>(body.cold->shape.mesh->impl().shape.get());
                    body.cold->btShape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh, ToBt(p.scale));
                    break;
                }
            }
        }
        if (!body.cold->object) body.cold->object = std::make_unique<btCollisionObject>();
        body.cold->object->setCollisionShape(body.cold->btShape.get());
        body.cold->object->setUserIndex(static_cast<int>(id));
        body.cold->object->setWorldTransform(ObjectTransform(body));
        body.cold->builtScale = body.cold->pose.scale;
        const auto listed = std::find(triggers.begin(), triggers.end(), id);
        if (body.trigger && listed == triggers.end()) triggers.push_back(id);
        if (!body.trigger && listed != triggers.end()) triggers.erase(listed);
        LeaveTrees(body);
        body.leaf = tree.insert(VolumeOf(body), TagOf(id, body));
        body.stillSince = stepCount;
    }

    static btDbvtVolume VolumeOf(const Body& body) {
        btVector3 lo;
        btVector3 hi;
        body.cold->btShape->getAabb(body.cold->object->getWorldTransform(), lo, hi);
        return btDbvtVolume::FromMM(lo, hi);
    }

    void Moved(Body& body) {
        Place(body);
        const BodyId id = static_cast<BodyId>(&body - bodies.data());
        body.stillSince = stepCount;
        if (body.cold->pose.scale != body.cold->builtScale) {
            Build(id);
            return;
        }
        body.cold->object->setWorldTransform(ObjectTransform(body));
        btDbvtVolume volume = VolumeOf(body);
        if (body.leaf) {
            tree.update(body.leaf, volume, kTreeMargin);
        } else {
            LeaveTrees(body);  // a settled body that moves goes back among the moving ones
            body.leaf = tree.insert(volume, TagOf(id, body));
        }
    }

    // Takes a body out of whichever query tree holds it.
    void LeaveTrees(Body& body) {
        if (body.leaf) tree.remove(body.leaf);
        body.leaf = nullptr;
        if (body.settledSlot >= 0) {
            settled.item(static_cast<std::size_t>(body.settledSlot)).tag = SettledTree::kDead;
            ++deadSettled;
            body.settledSlot = -1;
        }
    }

    void Retag(BodyId id, Body& body) {
        if (body.leaf) body.leaf->data = TagOf(id, body);
        if (body.settledSlot >= 0)
            settled.item(static_cast<std::size_t>(body.settledSlot)).tag = reinterpret_cast<LeafTag>(TagOf(id, body));
    }

    // Once in a while, moves the bodies that stayed put into a rebuilt settled tree (controllers
    // never: they move whenever their character does).
    void Settle() {
        lastSettleStep = stepCount;
        std::size_t still = 0;
        for (const Body& body : bodies)
            if (body.alive && body.leaf && !body.controller && stepCount - body.stillSince >= kSettleSteps) ++still;
        const std::size_t live = settled.size() - deadSettled;
        if (still < std::max(kSettleBatch, live / 8) && deadSettled <= live / 4) return;
        std::vector<SettledTree::Item> items;
        items.reserve(live + still);
        for (std::size_t id = 0; id < bodies.size(); ++id) {
            Body& body = bodies[id];
            const bool joins =
                body.alive && body.leaf && !body.controller && stepCount - body.stillSince >= kSettleSteps;
            if (!joins && body.settledSlot < 0) continue;
            if (joins) {
                tree.remove(body.leaf);
                body.leaf = nullptr;
            }
            const btDbvtVolume box = VolumeOf(body);
            items.push_back({ToGlm(box.Mins()), ToGlm(box.Maxs()),
                             reinterpret_cast<LeafTag>(TagOf(static_cast<BodyId>(id), body))});
        }
        settled.Build(std::move(items));
        deadSettled = 0;
        for (std::size_t slot = 0; slot < settled.size(); ++slot)
            bodies[TaggedId(settled.items()[slot].tag)].settledSlot = static_cast<std::int32_t>(slot);
    }

    // Calls visit(tag, box) for the bodies whose boxes in the query tree overlap [lo, hi].
    // Calls visit(tag, lo, hi) for the bodies whose boxes in the query trees overlap [lo, hi].
    template <typename Visit>
    void ForEachInBox(glm::vec3 lo, glm::vec3 hi, Visit&& visit) const {
        const auto overlaps = [&](glm::vec3 boxLo, glm::vec3 boxHi) {
            return boxLo.x <= hi.x && boxHi.x >= lo.x && boxLo.y <= hi.y && boxHi.y >= lo.y && boxLo.z <= hi.z &&
                   boxHi.z >= lo.z;
        };
        Walk(overlaps, visit);
    }

    // Walks both query trees into the boxes for which overlaps(lo, hi) holds, calling
    // visit(tag, lo, hi) at the bodies. The tree of moving bodies has its nodes scattered in
    // memory, so its walk prefetches the child it will come back to.
    template <typename Overlaps, typename Visit>
    void Walk(Overlaps&& overlaps, Visit&& visit) const {
        settled.Walk(overlaps, visit);
        if (!tree.m_root) return;
        nodeStack.clear();
        nodeStack.push_back(tree.m_root);
        while (!nodeStack.empty()) {
            const btDbvtNode* node = nodeStack.back();
            nodeStack.pop_back();
            const glm::vec3 lo = ToGlm(node->volume.Mins());
            const glm::vec3 hi = ToGlm(node->volume.Maxs());
            if (!overlaps(lo, hi)) continue;
            if (node->isleaf()) {
                visit(TagOf(*node), lo, hi);
                continue;
            }
            __builtin_prefetch(node->childs[0]);
            nodeStack.push_back(node->childs[0]);
            nodeStack.push_back(node->childs[1]);
        }
    }

    // Calls visit(a, b, c) with the world corners of every triangle of a mesh body that may touch
    // the world box [lo, hi].
    template <typename Visit>
    void ForEachTriangle(const Body& body, glm::vec3 lo, glm::vec3 hi, Visit&& visit) const {
        const Placed& p = body.placed;
        const glm::mat3 toLocal = glm::transpose(p.rotation);
        const glm::vec3 centre = toLocal * (0.5f * (lo + hi) - p.centre) / p.scale;
        const glm::mat3 absToLocal(glm::abs(toLocal[0]), glm::abs(toLocal[1]), glm::abs(toLocal[2]));
        const glm::vec3 half = absToLocal * (0.5f * (hi - lo)) / glm::abs(p.scale);
        struct Callback : btTriangleCallback {
            const Placed* placed;
            Visit* visit;
            void processTriangle(btVector3* corners, int, int) override {
                const glm::vec3 a = MeshToWorld(*placed, corners[0]);
                const glm::vec3 b = MeshToWorld(*placed, corners[1]);
                const glm::vec3 c = MeshToWorld(*placed, corners[2]);
                // Degenerate triangles have no face to touch and no normal to report.
                const glm::vec3 n = glm::cross(b - a, c - a);
                if (glm::dot(n, n) > 1.0e-12f) (*visit)(a, b, c);
            }
        } callback;
        callback.placed = &p;
        callback.visit = &visit;
        body.cold->shape.mesh->impl().shape->processAllTriangles(&callback, ToBt(centre - half), ToBt(centre + half));
    }

    bool Ignoring(const Body& body, BodyId other) const {
        return std::find(body.cold->ignoring.begin(), body.cold->ignoring.end(), other) != body.cold->ignoring.end();
    }

    bool Touches(const Body& body, glm::vec3 centre, float radius) const;
    std::optional<geometry::RayHit> RayAgainst(const Body& body, glm::vec3 origin, glm::vec3 dir,
                                               float maxDistance) const;

    void GatherTargets(BodyId self, glm::vec3 lo, glm::vec3 hi);
    // Moves the capsule from centre by motion until it touches something. Given the least
    // normal.y of walkable ground, edges of the ground that the motion glides along are passed over.
    std::optional<SweepHit> Sweep(const Body& self, glm::vec3 centre, glm::vec3 motion,
                                  std::optional<float> groundWalkableY = std::nullopt) const;

    struct MoveResult {
        glm::vec3 centre;
        CollisionFlags flags = kCollisionNone;
        bool stepRejected = false;  // the step led onto something too steep or too high
    };
    MoveResult RunPasses(BodyId id, glm::vec3 displacement, float stepUp, std::vector<ControllerHit>* hits) const;
};

bool PhysicsWorld::Impl::Touches(const Body& body, glm::vec3 centre, float radius) const {
    const Placed& p = body.placed;
    switch (p.type) {
        case CollisionShape::Type::Sphere: {
            const float r = radius + p.radius;
            return glm::dot(centre - p.centre, centre - p.centre) <= r * r;
        }
        case CollisionShape::Type::Capsule: {
            const glm::vec3 d = centre - geometry::ClosestPointOnSegment(centre, p.a, p.b);
            const float r = radius + p.radius;
            return glm::dot(d, d) <= r * r;
        }
        case CollisionShape::Type::Box: {
            const glm::vec3 local = glm::transpose(p.rotation) * (centre - p.centre);
            const glm::vec3 d = local - glm::clamp(local, -p.half, p.half);
            return glm::dot(d, d) <= radius * radius;
        }
        case CollisionShape::Type::Mesh: {
            bool overlaps = false;
            ForEachTriangle(body, centre - glm::vec3(radius), centre + glm::vec3(radius),
                            [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
                                if (overlaps) return;
                                const glm::vec3 d = centre - geometry::ClosestPointOnTriangle(centre, a, b, c);
                                overlaps = glm::dot(d, d) <= radius * radius;
                            });
            return overlaps;
        }
    }
    return false;
}

std::optional<geometry::RayHit> PhysicsWorld::Impl::RayAgainst(const Body& body, glm::vec3 origin, glm::vec3 dir,
                                                               float maxDistance) const {
    const Placed& p = body.placed;
    switch (p.type) {
        case CollisionShape::Type::Sphere:
            return geometry::RaySphere(origin, dir, maxDistance, p.centre, p.radius);
        case CollisionShape::Type::Capsule:
            return geometry::RayCapsule(origin, dir, maxDistance, p.a, p.b, p.radius);
        case CollisionShape::Type::Box: {
            const glm::mat3 toLocal = glm::transpose(p.rotation);
            auto hit = geometry::RayBox(toLocal * (origin - p.centre), toLocal * dir, maxDistance, p.half);
            if (hit) hit->normal = p.rotation * hit->normal;
            return hit;
        }
        case CollisionShape::Type::Mesh: {
            // The fraction along a segment survives the affine map into mesh space.
            const glm::mat3 toLocal = glm::transpose(p.rotation);
            const glm::vec3 from = toLocal * (origin - p.centre) / p.scale;
            const glm::vec3 to = toLocal * (origin + dir * maxDistance - p.centre) / p.scale;
            struct Callback : btTriangleRaycastCallback {
                using btTriangleRaycastCallback::btTriangleRaycastCallback;
                btVector3 normal{0, 0, 0};
                bool hit = false;
                btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
                    normal = n;
                    hit = true;
                    return fraction;
                }
            } callback(ToBt(from), ToBt(to));
            body.cold->shape.mesh->impl().shape->performRaycast(&callback, ToBt(from), ToBt(to));
            if (!callback.hit) return std::nullopt;
            glm::vec3 n = glm::normalize(p.rotation * (ToGlm(callback.normal) / p.scale));
            if (glm::dot(n, dir) > 0.0f) n = -n;
            return geometry::RayHit{callback.m_hitFraction * maxDistance, n};
        }
    }
    return std::nullopt;
}

void PhysicsWorld::Impl::GatherTargets(BodyId self, glm::vec3 lo, glm::vec3 hi) {
    targets.clear();
    candidates.clear();
    ForEachInBox(lo, hi, [&](LeafTag tag, glm::vec3, glm::vec3) { candidates.push_back(TaggedId(tag)); });
    const Body& me = bodies[self];
    for (const BodyId id : candidates) {
        const Body& body = bodies[id];
        if (id == self || body.trigger || Ignoring(me, id)) continue;
        const Placed& p = body.placed;
        SweepTarget target{SweepTarget::Kind::Point, id, p.centre, p.half, {}, p.rotation, 0.0f};
        switch (p.type) {
            case CollisionShape::Type::Sphere:
                target.radius = p.radius;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Capsule:
                target.kind = SweepTarget::Kind::Segment;
                target.p0 = p.a;
                target.p1 = p.b;
                target.radius = p.radius;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Box:
                target.kind = SweepTarget::Kind::Box;
                targets.push_back(target);
                break;
            case CollisionShape::Type::Mesh:
                target.kind = SweepTarget::Kind::Triangle;
                ForEachTriangle(body, lo, hi, [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
                    target.p0 = a;
                    target.p1 = b;
                    target.p2 = c;
                    targets.push_back(target);
                });
                break;
        }
    }
}

std::optional<SweepHit> PhysicsWorld::Impl::Sweep(const Body& self, glm::vec3 centre, glm::vec3 motion,
                                                  std::optional<float> groundWalkableY) const {
    // Conservative advancement: the plane through the closest points separates the two convex
    // shapes, so the capsule can travel at least the gap divided by its speed towards that plane.
    const Placed& p = self.placed;
    const glm::vec3 down = p.a - p.centre;
    const glm::vec3 upEnd = p.b - p.centre;
    const float reach = Reach(self);
    const float minClosing = 1.0e-5f * glm::length(motion);
    SweepHit best;
    bool found = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const SweepTarget& target = targets[i];
        float t = 0.0f;
        for (int iteration = 0; iteration < 24; ++iteration) {
            const glm::vec3 c = centre + motion * t;
            glm::vec3 onAxis;
            glm::vec3 onTarget;
            const float distance = CoreDistance(target, c + down, c + upEnd, onAxis, onTarget);
            if (distance < 1.0e-6f) break;  // deep inside: no direction to resolve, let it go
            const glm::vec3 normal = (onAxis - onTarget) / distance;
            const float gap = distance - reach - target.radius;
            const float closing = -glm::dot(motion, normal);
            if (gap <= kSeparation + kGapTolerance) {
                if (closing <= minClosing) break;
                const bool earlier = t < best.t - 1.0e-6f;
                SweepHit hit;
                hit.t = t;
                hit.target = i;
                hit.normal = normal;
                hit.point = onTarget + normal * target.radius;
                DescribeSurface(target, onTarget, hit);
                // An edge of walkable ground the capsule glides level with (the seam between flush
                // boxes, an inner edge of a mesh) is passed over: the target is convex, so all of
                // it lies behind the plane of that face, which the motion does not close on.
                const bool overGroundEdge =
                    groundWalkableY && !hit.faceContact && hit.surfaceNormal.y >= *groundWalkableY &&
                    glm::dot(onAxis - onTarget, hit.surfaceNormal) - reach - target.radius >= -kFlushEdgeSlack &&
                    glm::dot(motion, hit.surfaceNormal) >= -minClosing;
                if (overGroundEdge) break;
                // Among simultaneous contacts prefer the most walkable one (a step's top face
                // over its riser).
                if (earlier || (t <= best.t + 1.0e-6f && hit.surfaceNormal.y > best.surfaceNormal.y)) {
                    best = hit;
                    found = true;
                }
                break;
            }
            if (closing <= 0.0f) break;
            t += (gap - kSeparation) / closing;
            if (t > 1.0f || t > best.t + 1.0e-6f) break;
        }
    }
    if (!found) return std::nullopt;
    return best;
}

PhysicsWorld::Impl::MoveResult PhysicsWorld::Impl::RunPasses(BodyId id, glm::vec3 displacement, float stepUp,
                                                             std::vector<ControllerHit>* hits) const {
    const Body& me = bodies[id];
    const float walkableY = std::cos(glm::radians(me.cold->controllerShape.slopeLimit)) - 1.0e-4f;
    const float length = glm::length(displacement);
    const glm::vec3 moveDirection = length > 0.0f ? displacement / length : glm::vec3(0.0f);
    MoveResult result{me.placed.centre};
    float travelled = 0.0f;

    const auto record = [&](const SweepHit& hit, float along) {
        if (!hits) return;
        hits->push_back(
            ControllerHit{targets[hit.target].body, hit.point, hit.normal, moveDirection, travelled + along});
    };

    // Up: the requested rise plus the step, stopped (not slid) by a ceiling.
    const float rise = std::max(displacement.y, 0.0f);
    float stepped = 0.0f;
    if (rise + stepUp > 0.0f) {
        const glm::vec3 motion = kUp * (rise + stepUp);
        float achieved = rise + stepUp;
        if (auto hit = Sweep(me, result.centre, motion)) {
            achieved = hit->t * (rise + stepUp);
            if (achieved < rise) {
                result.flags = CollisionFlags(result.flags | kCollisionAbove);
                record(*hit, achieved);
            }
        }
        result.centre += kUp * achieved;
        travelled += achieved;
        stepped = std::max(0.0f, achieved - rise);
    }

    // Sideways: slide along what blocks, never lifted by edges or steep faces; the edges of the
    // ground walked on are passed over like its faces.
    const glm::vec3 side(displacement.x, 0.0f, displacement.z);
    glm::vec3 remaining = side;
    for (int i = 0; i < kSlideIterations && glm::dot(remaining, remaining) > 1.0e-12f; ++i) {
        auto hit = Sweep(me, result.centre, remaining, walkableY);
        const float full = glm::length(remaining);
        if (!hit) {
            result.centre += remaining;
            travelled += full;
            break;
        }
        result.centre += remaining * hit->t;
        record(*hit, full * hit->t);
        travelled += full * hit->t;
        remaining *= 1.0f - hit->t;
        const bool ground = hit->faceContact && hit->surfaceNormal.y >= walkableY;
        result.flags = CollisionFlags(result.flags | (ground ? kCollisionBelow : kCollisionSides));
        glm::vec3 slide = hit->normal;
        if (!ground) {
            slide.y = 0.0f;
            if (glm::dot(slide, slide) < 1.0e-12f) break;
            slide = glm::normalize(slide);
        }
        remaining -= slide * glm::dot(remaining, slide);
        if (glm::dot(remaining, side) <= 0.0f) break;
    }

    // Down: the requested fall plus undoing the step; lands on walkable ground, slides off
    // steep ground.
    // What the step may land on: nothing higher above the feet than the step offset.
    const float highestStep = me.placed.a.y - Reach(me) + me.cold->controllerShape.stepOffset + 3.0f * kSeparation;
    const float fall = std::max(-displacement.y, 0.0f) + stepped;
    remaining = -kUp * fall;
    for (int i = 0; i < kSlideIterations && fall > 0.0f && glm::dot(remaining, remaining) > 1.0e-12f; ++i) {
        auto hit = Sweep(me, result.centre, remaining);
        const float full = glm::length(remaining);
        if (!hit) {
            result.centre += remaining;
            travelled += full;
            break;
        }
        result.centre += remaining * hit->t;
        record(*hit, full * hit->t);
        travelled += full * hit->t;
        result.flags = CollisionFlags(result.flags | kCollisionBelow);
        if (stepped > 0.0f && hit->point.y > highestStep) result.stepRejected = true;
        if (hit->surfaceNormal.y >= walkableY) break;
        if (i == 0 && stepped > 0.0f) result.stepRejected = true;
        remaining *= 1.0f - hit->t;
        remaining -= hit->normal * glm::dot(remaining, hit->normal);
        if (remaining.y >= 0.0f) break;
    }
    return result;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

namespace {
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const BodyPose& pose) {
    const glm::quat& q = pose.rotation;
    return Finite(pose.position) && Finite(pose.scale) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && std::isfinite(q.w);
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}
}  // namespace

BodyId PhysicsWorld::AddCollider(const CollisionShape& shape, const BodyPose& pose, bool isTrigger, int layer) {
    CheckLayer(layer);
    if (shape.type == CollisionShape::Type::Mesh && !shape.mesh)
        throw std::invalid_argument("mesh collider without a mesh");
    const BodyId id = impl_->Allocate();
    Body& body = impl_->bodies[id];
    body.cold->shape = shape;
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
    auto& touching = impl_->touching;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->first == id || it->second == id) {
            impl_->events.push_back({it->first, it->second, false});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    for (const BodyId other : body.cold->ignoring) {
        auto& list = impl_->bodies[other].cold->ignoring;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    if (body.trigger) std::erase(impl_->triggers, id);
    impl_->LeaveTrees(body);
    body = Body{};
    impl_->freeIds.push_back(id);
}

bool PhysicsWorld::Contains(BodyId id) const {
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
    impl_->Build(id);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    CheckLayer(layer);
    Body& body = impl_->Get(id);
    body.layer = layer;
    impl_->Retag(id, body);
}

void PhysicsWorld::IgnoreCollision(BodyId a, BodyId b, bool ignore) {
    Body& first = impl_->Get(a);
    Body& second = impl_->Get(b);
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
    return impl_->Ignoring(impl_->Get(a), b);
}

CollisionFlags PhysicsWorld::Move(BodyId id, glm::vec3 displacement, std::vector<ControllerHit>* hits) {
    Body& me = impl_->Get(id);
    if (!me.controller) throw std::invalid_argument("Move on a body that is not a controller");
    if (!Finite(displacement)) return me.lastFlags = kCollisionNone;
    const ControllerShape& shape = me.cold->controllerShape;
    const glm::vec3 side(displacement.x, 0.0f, displacement.z);
    const bool sideways = glm::dot(side, side) > 1.0e-12f;
    const float stepUp = (me.lastFlags & kCollisionBelow) && sideways && displacement.y <= 1.0e-6f
                             ? std::max(0.0f, shape.stepOffset) + 2.0f * kSeparation
                             : 0.0f;

    // Everything the three passes can reach, gathered once.
    const Placed& p = me.placed;
    const float reach = Reach(me) + 2.0f * kSeparation;
    const glm::vec3 lo = glm::min(p.a, p.b) - glm::vec3(reach) + glm::min(side, glm::vec3(0.0f)) -
                         kUp * (std::max(-displacement.y, 0.0f) + stepUp);
    const glm::vec3 hi = glm::max(p.a, p.b) + glm::vec3(reach) + glm::max(side, glm::vec3(0.0f)) +
                         kUp * (std::max(displacement.y, 0.0f) + stepUp);
    impl_->GatherTargets(id, lo, hi);

    const std::size_t firstHit = hits ? hits->size() : 0;
    auto result = impl_->RunPasses(id, displacement, stepUp, hits);
    if (result.stepRejected && result.centre.y > p.centre.y + 1.0e-4f) {
        // The step only served to climb something too steep or too high: replay without it.
        if (hits) hits->resize(firstHit);
        result = impl_->RunPasses(id, displacement, 0.0f, hits);
    }
    me.cold->pose.position += result.centre - p.centre;
    me.lastFlags = result.flags;
    impl_->Moved(me);
    return result.flags;
}

CollisionFlags PhysicsWorld::LastFlags(BodyId id) const {
    return impl_->Get(id).lastFlags;
}

std::optional<BodyRayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) const {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / dirLength;
    const float length = std::min(maxDistance, kRayLimit);
    mask &= ~(LayerMask{1} << kIgnoreRaycastLayer);

    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    float nearest = length;
    const auto onRay = [&](glm::vec3 lo, glm::vec3 hi) {
        float enter = 0.0f;
        float exit = nearest;
        for (int i = 0; i < 3; ++i) {
            if (dir[i] == 0.0f) {
                if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
                continue;
            }
            const float t0 = (lo[i] - origin[i]) / dir[i];
            const float t1 = (hi[i] - origin[i]) / dir[i];
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        return enter <= exit;
    };
    std::optional<BodyRayHit> best;
    impl_->Walk(onRay, [&](LeafTag tag, glm::vec3, glm::vec3) {
        if (!Passes(tag, mask, skipTriggers)) return;
        const BodyId id = TaggedId(tag);
        const Body& body = impl_->bodies[id];
        auto hit = impl_->RayAgainst(body, origin, dir, nearest);
        if (!hit) return;
        // Equal distances go to the older body, so results do not depend on the trees.
        if (best && hit->distance == best->distance && body.serial > impl_->bodies[best->body].serial) return;
        nearest = hit->distance;
        best = BodyRayHit{id, origin + dir * hit->distance, hit->normal, hit->distance};
    });
    return best;
}

std::optional<BodyRayHit> PhysicsWorld::Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask,
                                                 QueryTriggers triggers) const {
    return Raycast(start, end - start, glm::length(end - start), mask, triggers);
}

void PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask,
                                 QueryTriggers triggers) const {
    out.clear();
    if (!(radius >= 0.0f)) return;
    auto& ordered = impl_->ordered;
    ordered.clear();
    const bool skipTriggers = triggers == QueryTriggers::Ignore;
    const float radius2 = radius * radius;
    // Nodes and leaves whose boxes miss the sphere are skipped; a leaf box inside the sphere
    // holds a shape that must touch it; only the rest need the exact test.
    const auto nearSphere = [&](glm::vec3 lo, glm::vec3 hi) {
        const glm::vec3 d = centre - glm::clamp(centre, lo, hi);
        return glm::dot(d, d) <= radius2;
    };
    impl_->Walk(nearSphere, [&](LeafTag tag, glm::vec3 lo, glm::vec3 hi) {
        if (!Passes(tag, mask, skipTriggers)) return;
        const glm::vec3 far = glm::max(glm::abs(centre - lo), glm::abs(centre - hi));
        if (glm::dot(far, far) <= radius2 || impl_->Touches(impl_->bodies[TaggedId(tag)], centre, radius))
            ordered.push_back(tag);
    });
    // The creation order sits in the tags' high bits.
    std::sort(ordered.begin(), ordered.end());
    for (const LeafTag tag : ordered) out.push_back(TaggedId(tag));
}

void PhysicsWorld::UpdateTriggers() {
    Impl& impl = *impl_;
    if (++impl.stepCount - impl.lastSettleStep >= kSettleSteps) impl.Settle();
    impl.tree.optimizeIncremental(1 + impl.tree.m_leaves / 100);
    auto& current = impl.currentPairs;
    current.clear();
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touching = touching || point.getDistance() <= 0.0f;
            return 0;
        }
    };
    for (const BodyId id : impl.triggers) {
        Body& trigger = impl.bodies[id];
        const btDbvtVolume box = Impl::VolumeOf(trigger);
        impl.ForEachInBox(ToGlm(box.Mins()), ToGlm(box.Maxs()), [&](LeafTag tag, glm::vec3, glm::vec3) {
            const BodyId otherId = TaggedId(tag);
            Body& other = impl.bodies[otherId];
            // A pair of triggers is tested once, from its lower id.
            if (otherId == id || (other.trigger && otherId < id) || impl.Ignoring(trigger, otherId)) return;
            Touch touch;
            impl.world.contactPairTest(trigger.cold->object.get(), other.cold->object.get(), touch);
            if (touch.touching) current.emplace_back(std::min(id, otherId), std::max(id, otherId));
        });
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    std::size_t i = 0;
    std::size_t j = 0;
    const auto& previous = impl.touching;
    auto& entered = impl.entered;
    entered.clear();
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            impl.events.push_back({previous[i].first, previous[i].second, false});
            ++i;
        } else if (i == previous.size() || current[j] < previous[i]) {
            entered.push_back({current[j].first, current[j].second, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    impl.events.insert(impl.events.end(), entered.begin(), entered.end());
    impl.touching.swap(current);
}

std::vector<TriggerEvent> PhysicsWorld::TakeTriggerEvents() {
    std::vector<TriggerEvent> events;
    events.swap(impl_->events);
    return events;
}

}  // namespace engine
