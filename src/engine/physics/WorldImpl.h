#pragma once
// The collision world's inner records, shared by the files that implement it (bodies and their
// trees, queries, the controller's moves, trigger pairs). Internal to src/engine/physics.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Geometry.h"
#include "engine/physics/MovingGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SettledTree.h"

namespace engine {

struct CollisionMesh::Impl {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace collision {

// Largest length of an "unlimited" ray: far beyond any level.
inline constexpr float kRayLimit = 1.0e6f;
// Gap the controller's sweeps stop short of a contact, and the slack accepted on it.
inline constexpr float kSeparation = 1.0e-3f;
inline constexpr float kGapTolerance = 1.0e-4f;
inline constexpr int kSlideIterations = 4;
// How far a controller's reach may hang below the plane of a walkable face whose edge it touches
// and still stand level with that face: a few separations, far below any step.
inline constexpr float kFlushEdgeSlack = 3.0f * kSeparation;
inline constexpr float kMinScale = 1.0e-6f;
// Bodies that have not moved for this many trigger updates (fixed steps) move to the settled
// tree, in batches of at least kSettleBatch or an eighth of what is there already.
inline constexpr std::uint32_t kSettleSteps = 50;
inline constexpr std::size_t kSettleBatch = 16;
inline const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(glm::quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline float MaxAbs(float a, float b) {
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
inline glm::vec3 MeshToWorld(const Placed& p, const btVector3& local) {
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
    // In the queries' broadphase: the grid of moving bodies, or a slot of the settled tree.
    bool inGrid = false;
    std::int32_t settledSlot = -1;
    std::int32_t triggerSlot = -1;  // in the list of triggers
    std::uint32_t stillSince = 0;   // step count when it was added or last moved
    std::unique_ptr<BodyDetails> cold;
};

// The broadphase's entries carry what settles most candidates without reading the body record:
// id (bits 0-23), layer (24-28), trigger flag (29) and creation order (32-63).
inline constexpr std::size_t kMaxBodies = std::size_t{1} << 24;
using LeafTag = std::uint64_t;

inline LeafTag TagOf(BodyId id, const Body& body) {
    return LeafTag{id} | LeafTag(body.layer) << 24 | LeafTag(body.trigger) << 29 | LeafTag{body.serial} << 32;
}
inline BodyId TaggedId(LeafTag tag) {
    return static_cast<BodyId>(tag & (kMaxBodies - 1));
}
inline bool Passes(LeafTag tag, LayerMask mask, bool skipTriggers) {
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
inline float Reach(const Body& controller) {
    return controller.placed.radius + controller.cold->controllerShape.skinWidth;
}

inline bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const BodyPose& pose) {
    const glm::quat& q = pose.rotation;
    return Finite(pose.position) && Finite(pose.scale) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && std::isfinite(q.w);
}

inline void CheckLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}

}  // namespace collision

struct PhysicsWorld::Impl {
    using Body = collision::Body;
    using LeafTag = collision::LeafTag;
    using SweepHit = collision::SweepHit;
    using SweepTarget = collision::SweepTarget;
    using Placed = collision::Placed;
    using BodyDetails = collision::BodyDetails;

    // Pools for the few exact pair tests that a step makes, one at a time: Bullet's default of
    // 4096 manifolds and 4096 pair algorithms is over 4 MB per world, all touched at once. Past
    // a pool Bullet allocates as it goes.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    // Bullet's collision world answers the exact tests of the trigger pairs that involve a mesh.
    // Bodies are not added to its broadphase: only pairs with a trigger matter, and those are
    // found through the queries' broadphase, so no move pays for pair bookkeeping.
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<BodyId> triggers;
    // The queries' own broadphase of body boxes tagged with TagOf, so that walking it rarely
    // touches the body records: bodies that stay put in a flat settled tree, the others in a
    // grid that follows every move.
    MovingGrid grid;
    SettledTree settled;
    LayerMask settledLayers = 0;  // every layer that a settled body is or was on since the last build
    std::size_t deadSettled = 0;
    std::uint32_t stepCount = 0;
    std::uint32_t lastSettleStep = 0;

    std::vector<Body> bodies;
    std::vector<BodyId> freeIds;
    std::uint32_t nextSerial = 0;
    // The touching trigger pairs as of the last update, sorted, first < second, with those that a
    // removal has ended since marked; and an index of each body's pairs (those of body i are
    // pairsOf[pairsFrom[i] .. pairsFrom[i + 1])), so that removing a body costs its own pairs.
    std::vector<std::pair<BodyId, BodyId>> touching;
    std::vector<bool> pairEnded;
    std::vector<std::uint32_t> pairsFrom;
    std::vector<std::uint32_t> pairsOf;
    std::vector<TriggerEvent> events;

    // Scratch space reused by every query so that they do not allocate once warm.
    mutable std::vector<LeafTag> ordered;
    std::vector<BodyId> candidates;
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
            if (bodies.size() == collision::kMaxBodies) throw std::length_error("too many physics bodies");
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

    void Place(Body& body);
    btTransform ObjectTransform(const Body& body) const;
    // (Re)creates the Bullet side of a body: needed when its shape, trigger flag or scale change.
    void Build(BodyId id);
    // Puts the body on the list of triggers or takes it off.
    void ListAsTrigger(BodyId id, bool listed);
    // The body's bounding box.
    static void BoxOf(const Body& body, glm::vec3& lo, glm::vec3& hi);
    void Moved(Body& body);
    // Takes a body out of whichever query tree holds it.
    void LeaveTrees(Body& body);
    void Retag(BodyId id, Body& body);
    // Once in a while, moves the bodies that stayed put into a rebuilt settled tree (controllers
    // never: they move whenever their character does).
    void Settle();

    // Calls visit(tag, lo, hi) for the bodies on the layers of mask whose boxes overlap [lo, hi].
    template <typename Visit>
    void ForEachInBox(LayerMask mask, glm::vec3 lo, glm::vec3 hi, Visit&& visit) const {
        const auto overlaps = [&](glm::vec3 boxLo, glm::vec3 boxHi) {
            return boxLo.x <= hi.x && boxHi.x >= lo.x && boxLo.y <= hi.y && boxHi.y >= lo.y && boxLo.z <= hi.z &&
                   boxHi.z >= lo.z;
        };
        const auto span = [&](float, float, float& x0, float& x1) {
            x0 = lo.x;
            x1 = hi.x;
            return true;
        };
        Walk(mask, lo.z, hi.z, span, overlaps, visit);
    }

    // Walks the settled tree and the grid into the boxes for which overlaps(lo, hi) holds,
    // calling visit(tag, lo, hi) at the bodies; the grid reads only the layers of mask, in the
    // rows between z0 and z1 and the range of x that span gives for each (see MovingGrid::Walk).
    // The settled tree's items are not sorted by layer: the visitor checks, and the tree is
    // skipped when none of its bodies is on the layers of mask.
    template <typename Span, typename Overlaps, typename Visit>
    void Walk(LayerMask mask, float z0, float z1, Span&& span, Overlaps&& overlaps, Visit&& visit) const {
        if (mask & settledLayers) settled.Walk(overlaps, visit);
        grid.Walk(mask, z0, z1, span, overlaps, visit);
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
                const glm::vec3 a = collision::MeshToWorld(*placed, corners[0]);
                const glm::vec3 b = collision::MeshToWorld(*placed, corners[1]);
                const glm::vec3 c = collision::MeshToWorld(*placed, corners[2]);
                // Degenerate triangles have no face to touch and no normal to report.
                const glm::vec3 n = glm::cross(b - a, c - a);
                if (glm::dot(n, n) > 1.0e-12f) (*visit)(a, b, c);
            }
        } callback;
        callback.placed = &p;
        callback.visit = &visit;
        body.cold->shape.mesh->impl().shape->processAllTriangles(&callback, collision::ToBt(centre - half),
                                                                 collision::ToBt(centre + half));
    }

    bool Ignoring(const Body& body, BodyId other) const {
        return std::find(body.cold->ignoring.begin(), body.cold->ignoring.end(), other) != body.cold->ignoring.end();
    }

    void EndPairsOf(BodyId id);
    // Builds the index of each body's pairs anew.
    void IndexPairs();
    std::optional<bool> ShapesTouch(const Body& first, const Body& second) const;

    bool Touches(const Body& body, glm::vec3 centre, float radius) const;
    // Calls visit(tag) for every body on the layers of mask touching the sphere, in no order.
    template <typename Visit>
    void OverlapSphere(glm::vec3 centre, float radius, LayerMask mask, QueryTriggers withTriggers, Visit&& visit) const;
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
    // The three passes of a move from the capsule centre start.
    MoveResult RunPasses(BodyId id, glm::vec3 start, glm::vec3 displacement, float stepUp,
                         std::vector<ControllerHit>* hits) const;
    // Where the controller's capsule stands once out of the skin of what it overlaps; adds the
    // flags and contacts of the way out.
    glm::vec3 StepOut(const Body& me, glm::vec3 moveDirection, CollisionFlags& flags,
                      std::vector<ControllerHit>* hits) const;
    // The least normal.y of ground the controller walks on.
    static float WalkableY(const Body& controller);
};

}  // namespace engine
