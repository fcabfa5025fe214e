#pragma once
// Component: a behaviour attached to an object, called by the world at fixed moments.
//
// Lifecycle (see World.h for the full frame order):
//   Awake      when the component's object first becomes active (at creation for active objects,
//              so a spawner can configure the copy right after spawning it);
//   OnEnable   after Awake, and whenever the component or its object becomes enabled/active;
//   Start      once, before the component's first Update;
//   FixedUpdate, Update, LateUpdate, OnGUI   while enabled and active;
//   OnDisable  when it or its object is disabled/deactivated, and before OnDestroy;
//   OnDestroy  when the component or its object is destroyed.
// Physics calls OnTriggerEnter/Exit and OnControllerColliderHit on every component of the objects
// involved, enabled or not.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Handles.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;
struct ControllerColliderHit;
class ComponentType;

/// The per-frame hooks that the world calls from dense lists.
enum class Hook { FixedUpdate, Update, LateUpdate, OnGUI, Count };

class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    /// Takes over a routine that has run to its first wait; `name` lets StopRoutine find it.
    void StartRoutine(Routine routine, std::string name = {});
    /// Starts the routine declared under `name` in Describe (a method returning Routine).
    bool StartRoutine(std::string_view name, std::span<const Value> args = {});
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    static void Describe(TypeBuilder<Component>&) {}

protected:
    Component() = default;
    // Copies made when spawning a template keep the fields and the enabled flag, never the
    // attachment to the original object.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentType;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    RoutineOwner routines_;
    int hookSlot_[static_cast<int>(Hook::Count)] = {-1, -1, -1, -1};
};

/// What the engine knows about one component class: its name, fields, operations, how to make
/// and copy it, and which per-frame hooks it overrides.
class ComponentType {
public:
    template <class T>
    static const ComponentType& Of();

    const std::string& name() const { return name_; }
    const RecordDesc& record() const { return record_; }
    bool Uses(Hook hook) const { return hooks_ & (1u << static_cast<unsigned>(hook)); }

    std::unique_ptr<Component> Create() const { return create_(); }
    std::unique_ptr<Component> Clone(const Component& original) const { return clone_(original); }
    /// The pointer that the field and method accessors of `record()` take.
    void* Self(Component* c) const { return self_(c); }
    const void* Self(const Component* c) const { return self_(const_cast<Component*>(c)); }

private:
    ComponentType() = default;
    std::string name_;
    RecordDesc record_;
    unsigned hooks_ = 0;
    std::unique_ptr<Component> (*create_)() = nullptr;
    std::unique_ptr<Component> (*clone_)(const Component&) = nullptr;
    void* (*self_)(Component*) = nullptr;
};

template <class T>
const ComponentType& ComponentType::Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentType type = [] {
        ComponentType t;
        t.name_ = detail::ShortTypeName<T>();
        t.record_.name = t.name_;
        TypeBuilder<T> builder(t.record_, [](void* self) { return static_cast<T*>(self); });
        T::Describe(builder);
        t.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        t.clone_ = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
        t.self_ = [](Component* c) -> void* { return static_cast<T*>(c); };
        auto uses = [&](Hook h, bool overridden) {
            if (overridden) t.hooks_ |= 1u << static_cast<unsigned>(h);
        };
        uses(Hook::FixedUpdate, !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>);
        uses(Hook::Update, !std::is_same_v<decltype(&T::Update), void (Component::*)()>);
        uses(Hook::LateUpdate, !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>);
        uses(Hook::OnGUI, !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>);
        return t;
    }();
    return type;
}

template <class T>
T* Ref<T>::get() const {
    return object_.get() && !component_->destroyed() ? component_ : nullptr;
}

template <class T>
void Ref<T>::Set(T* component) {
    component_ = component;
    object_ = component ? &component->gameObject() : nullptr;
}

// Ref<T>::ReflectType is defined in GameObject.h, which knows how to find components.

}  // namespace engine
