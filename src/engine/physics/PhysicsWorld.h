#pragma once
// The collision world behind the engine's colliders, character controllers and physics queries.
//
// Bodies are static shapes placed by a pose (there are no dynamics: whatever moves a body sets
// its pose), plus character controllers, upright capsules that move only through Move(). A body
// is named by a BodyId, a small integer that is reused after Remove(). Poses and displacements
// that are not finite are ignored (a body keeps its last pose), so a NaN from game code cannot
// corrupt the world.
//
// Semantics, chosen to match what players of such engines expect:
// - Layers 0..31 on every body; queries take a mask of layers, and a query for a few layers does
//   not read the moving bodies of the others. Ray and line casts never see bodies on layer 2
//   (kIgnoreRaycastLayer), whatever the mask says.
// - Queries see trigger bodies unless asked not to, and controllers like any other body. A ray
//   that starts inside a solid (box, sphere, capsule) does not report it; triangle meshes are
//   two-sided.
// - Triggers: a pair of bodies of which at least one is a trigger "touches" while their shapes
//   overlap; any kind of body counts (static level geometry too). UpdateTriggers() compares the
//   touching pairs with those of the previous call and queues one enter or exit event per change;
//   removing a body queues the exit of every pair it was in at once. A triangle mesh touches what
//   crosses its triangles, not what lies wholly inside a closed mesh; two meshes never touch.
// - IgnoreCollision(a, b): controllers pass through each other's ignored bodies and the pair
//   never touches as a trigger. Removing either body forgets the setting.
// - Character controller: an upright capsule (height and radius scaled by the pose's scale,
//   centred at position + rotation * (scale * center)) that keeps skinWidth away from solids.
//   A move that starts inside the skin of a solid (a body moved into the controller) first steps
//   out of it, deepest overlap first, and reports the touch (Below, Above or Sides by the way
//   out). Move() then runs three collide-and-slide passes: up (the upward part of the
//   displacement, plus the step offset when the last move stood on ground and this one goes
//   sideways without rising), sideways, and down (the downward part plus undoing the step).
//   Sliding never lifts it along an edge or along a surface steeper than slopeLimit, so it climbs
//   steps only by the step offset and does not walk up steep slopes; walkable ground met while
//   moving sideways (a ramp) is climbed at the full speed over the ground. The down pass stops on
//   what it lands on: the controller does not slide down steep ground by itself (whatever moves
//   it does that). A step that would leave it higher, on a steep surface or on something higher
//   than the step offset, is undone and the move replayed without stepping.
//   Flags: a hit while rising is Above, while moving sideways Sides (Below when the touched
//   surface is walkable ground), while descending Below. Every contact of every pass is reported,
//   so one body can appear more than once.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class World;

using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = std::numeric_limits<BodyId>::max();

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
/// Layers are 0..31; adding or moving a body to another layer throws std::out_of_range.
inline constexpr int kLayerCount = 32;
/// The layer that ray and line casts never see (a knocked-down character is moved there).
inline constexpr int kIgnoreRaycastLayer = 2;

/// A callable handed down a call without copying it or allocating; it must outlive that call.
template <typename Signature>
class FunctionRef;
template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f)  // NOLINT: converts like a function pointer
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

/// Whether a query reports trigger bodies.
enum class QueryTriggers { Collide, Ignore };

/// What a controller's move touched; values combine as bits.
enum CollisionFlags : std::uint8_t {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

/// An immutable triangle mesh for static mesh colliders; share one between many bodies.
class CollisionMesh {
public:
    /// Throws std::invalid_argument with a readable message when the index count is not a
    /// multiple of three or an index is out of range.
    CollisionMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<glm::vec3>& vertices() const;
    const std::vector<std::uint32_t>& indices() const;

    // As a content asset, a collision mesh reads the mesh files that renderers draw
    // (content/meshes/<name>.json: "positions" and "triangles"; other keys are ignored).
    static constexpr const char* kAssetFolder = "meshes";
    static constexpr const char* kAssetExtension = ".json";
    static std::shared_ptr<CollisionMesh> LoadAsset(const std::filesystem::path& file, World& world,
                                                    std::string& error);

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// Shape of a collider in its object's local space (before the pose's scale).
struct CollisionShape {
    enum class Type { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< box edge lengths
    float radius = 0.5f;   ///< sphere and capsule
    float height = 2.0f;   ///< capsule, end to end
    int direction = 1;     ///< capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;

    static CollisionShape Box(glm::vec3 center, glm::vec3 size);
    static CollisionShape Sphere(glm::vec3 center, float radius);
    static CollisionShape Capsule(glm::vec3 center, float radius, float height, int direction = 1);
    static CollisionShape Mesh(std::shared_ptr<const CollisionMesh> mesh);
    bool operator==(const CollisionShape&) const = default;
};

/// World placement of a body's object.
struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

/// A character controller's capsule and walking limits.
struct ControllerShape {
    float height = 2.0f;
    float radius = 0.5f;
    glm::vec3 center{0.0f};    ///< offset of the capsule's centre from the object, object space
    float slopeLimit = 45.0f;  ///< steepest walkable ground, degrees
    float stepOffset = 0.3f;   ///< highest step climbed without a jump
    float skinWidth = 0.08f;   ///< gap kept to solids
    bool operator==(const ControllerShape&) const = default;
};

/// One contact of a controller during Move().
struct ControllerHit {
    BodyId body;
    glm::vec3 point;          ///< on the touched surface
    glm::vec3 normal;         ///< from the surface towards the controller
    glm::vec3 moveDirection;  ///< unit direction of the whole requested displacement
    float moveLength;         ///< distance travelled in this move before the contact
};

struct BodyRayHit {
    BodyId body;
    glm::vec3 point;
    glm::vec3 normal;
    float distance;
};

struct TriggerEvent {
    BodyId a;
    BodyId b;
    bool entered;  ///< false: the pair stopped touching
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId AddCollider(const CollisionShape& shape, const BodyPose& pose, bool isTrigger, int layer);
    BodyId AddController(const ControllerShape& shape, const BodyPose& pose, int layer);
    /// Queues exit events for every trigger pair the body was in.
    void Remove(BodyId body);
    bool Contains(BodyId body) const;

    void SetPose(BodyId body, const BodyPose& pose);
    const BodyPose& Pose(BodyId body) const;
    void SetShape(BodyId body, const CollisionShape& shape);
    void SetControllerShape(BodyId body, const ControllerShape& shape);
    void SetTrigger(BodyId body, bool isTrigger);
    void SetLayer(BodyId body, int layer);

    void IgnoreCollision(BodyId a, BodyId b, bool ignore = true);
    bool IsIgnoring(BodyId a, BodyId b) const;

    /// Moves a controller by displacement with collide-and-slide (see the header comment),
    /// updates its pose and appends its contacts to hits (when given).
    CollisionFlags Move(BodyId controller, glm::vec3 displacement, std::vector<ControllerHit>* hits = nullptr);
    /// Flags of the controller's last Move().
    CollisionFlags LastFlags(BodyId controller) const;

    /// Nearest hit along the ray within maxDistance; direction need not be unit length.
    std::optional<BodyRayHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<BodyRayHit> Linecast(glm::vec3 start, glm::vec3 end, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    /// Replaces out with every body touching the sphere, in the order the bodies were added.
    void OverlapSphere(glm::vec3 centre, float radius, std::vector<BodyId>& out, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Calls visit for every body touching the sphere, in no particular order and without
    /// gathering them first: for callers that do not need the order. visit may add, move and
    /// remove bodies; a body it removes is not reported afterwards, one it adds may or may not be.
    void VisitOverlapSphere(glm::vec3 centre, float radius, FunctionRef<void(BodyId)> visit,
                            LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Finds trigger pairs that started or stopped touching since the last call.
    void UpdateTriggers();
    /// Hands over the queued trigger events, oldest first.
    std::vector<TriggerEvent> TakeTriggerEvents();
    /// The same into `out` (emptied first); the queue keeps the capacity `out` had, so a caller
    /// reusing one buffer does not allocate once warm.
    void TakeTriggerEvents(std::vector<TriggerEvent>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
