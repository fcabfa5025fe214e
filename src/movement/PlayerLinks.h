#pragma once
// Where movement reads and writes the state of the player's other components: the status
// (StatusC) and the attack controller (AttackTriggerC). Those components belong to other areas of the game, so movement reaches
// their fields by component name and field name, through the field lists every component
// declares. A missing component or field reads as false / null and writes nowhere, so a
// character without an attack controller (a test rig, a mount) moves all the same.
//
// Lookups are resolved once per object and kept; reading a linked field is a pointer access.

#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/scene/Handles.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

/// One field of a component found by names, e.g. ("StatusC", "hiddenStatus.doubleJump").
class LinkedField {
public:
    /// Finds the component and the field on `object`; unresolved when either is missing.
    void Bind(engine::GameObject* object, std::string_view component, std::string_view fieldPath);
    bool bound() const;

    /// The field as a flag / object reference when it is one, else the fallback.
    bool ReadBool(bool fallback = false) const;
    void WriteBool(bool value) const;
    engine::GameObject* ReadObject() const;
    void WriteObject(engine::GameObject* object) const;
    /// Enumerations and other values in their content form ("Normal", 2).
    engine::Json ReadJson() const;
    void WriteJson(const engine::Json& value) const;

private:
    void* Address() const;
    engine::Ref<engine::Component> component_;
    const engine::TypeDesc* type_ = nullptr;
    std::vector<const engine::FieldDesc*> path_;
};

/// The player's status fields that movement uses.
struct StatusLink {
    LinkedField freeze, dodge, mainModel, doubleJump;
    void Bind(engine::GameObject* player);
};

/// The attack controller fields that movement and the camera use.
struct AttackLink {
    LinkedField useMecanim, mainModel, isCasting, flinch, aimingType, cameraZoomPoint, mainCamera;
    void Bind(engine::GameObject* player);
};

}  // namespace game
