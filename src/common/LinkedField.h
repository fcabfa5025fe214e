#pragma once
// LinkedField: one field of a component reached by the component's and the field's names,
// through the field lists every component declares. For links whose target content chooses, or
// whose class sits in a folder above the reader; where the class is known, use it directly (or
// an interface the class implements). A missing component or field reads as false / null and
// writes nowhere.
//
// The look-up is resolved once by Bind and kept; reading a linked field is a pointer access.

#include <string_view>
#include <vector>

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

}  // namespace game
