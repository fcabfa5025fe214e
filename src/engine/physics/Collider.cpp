/*
 * Connects collider components to the physics world, loads collision meshes from JSON and
 * registers the physics components. Enabling attaches a collider to the world's Physics, and
 * disabling detaches it. CreateBody records the shape and trigger flag it hands over, and
 * ApplyFields later sends only what differs from that record.
 */
#include "engine/physics/Collider.h"

#include <limits>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Collider::~Collider() {
    if (physics_) physics_->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Looked up on each call and not cached, so the answer follows changes to the hierarchy.
    return gameObject().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    if (Physics* physics = world().Get<Physics>()) physics->Attach(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Detach(*this);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
}

BodyId Collider::CreateBody(PhysicsWorld& world, const BodyPose& pose, int layer) {
    // Recorded even when no body results, so the record tells what the fields held at creation.
    appliedShape_ = Shape();
    appliedTrigger_ = isTrigger;
    if (!appliedShape_) return kNoBody;
    return world.AddCollider(*appliedShape_, pose, isTrigger, layer);
}

void Collider::ApplyFields(PhysicsWorld& world) {
    std::optional<CollisionShape> shape = Shape();
    // A collider whose shape went missing (a mesh taken away) keeps its last one.
    if (shape && shape != appliedShape_) {
        world.SetShape(body_, *shape);
        appliedShape_ = std::move(shape);
    }
    // Checked apart from the shape, so switching the trigger flag does not send the shape again.
    if (isTrigger != appliedTrigger_) {
        world.SetTrigger(body_, isTrigger);
        appliedTrigger_ = isTrigger;
    }
}

// Returns nullptr with `error` set on failure, naming the file and, for a bad element, its
// position in the array. Nothing is built until both arrays have been checked.
std::shared_ptr<CollisionMesh> CollisionMesh::LoadAsset(const std::filesystem::path& file, World&, std::string& error) {
    std::string text;
    if (!ReadContentFile(file, text, error)) return nullptr;
    Json document;
    const std::string where = file.string();
    // ParseJson returns a true value on failure, hence the test without a negation.
    if (ParseJson(text, document) || !document.is_object()) {
        error = where + ": not a JSON object";
        return nullptr;
    }
    const Json& positions = document["positions"];
    const Json& triangles = document["triangles"];
    // A missing key fails this test just like a value of the wrong type.
    if (!positions.is_array() || !triangles.is_array()) {
        error = where + ": a mesh needs arrays \"positions\" and \"triangles\"";
        return nullptr;
    }
    std::vector<glm::vec3> vertices;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Json& p = positions[i];
        if (!p.is_array() || p.size() != 3 || !FloatOf(p[0]) || !FloatOf(p[1]) || !FloatOf(p[2])) {
            error = where + ": /positions/" + std::to_string(i) + " is not [x, y, z] in the float range";
            return nullptr;
        }
        vertices.emplace_back(*FloatOf(p[0]), *FloatOf(p[1]), *FloatOf(p[2]));
    }
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // Negative numbers and fractions are refused, and so is 3.0, which JSON stores as a float.
        // The 64-bit comparison comes before narrowing: 4294967296 would otherwise wrap to 0.
        if (!triangles[i].is_number_unsigned() ||
            triangles[i].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            error = where + ": /triangles/" + std::to_string(i) + " is not an index";
            return nullptr;
        }
        indices.push_back(triangles[i].get<std::uint32_t>());
    }
    // The loops above check single values only, not an index against the number of vertices. A
    // std::invalid_argument from the constructor becomes an ordinary load error here; other
    // exceptions pass through.
    try {
        return std::make_shared<CollisionMesh>(std::move(vertices), std::move(indices));
    } catch (const std::invalid_argument& e) {
        error = where + ": " + e.what();
        return nullptr;
    }
}

// Collider itself is left out, as a base class; concrete types such as BoxCollider bring in its
// fields through Inherit. A new physics component has to be added here to be registered with the
// others.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    registry.Register<Rigidbody>();
    registry.Register<CharacterController>();
}

}  // namespace engine
