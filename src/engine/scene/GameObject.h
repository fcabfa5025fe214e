#pragma once
// GameObject: a named thing in a scene, with a transform and components.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

/// What a message by name found: how many handlers ran and the last handler's result.
struct MessageResult {
    int receivers = 0;
    Value result;
};

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    ObjectId id() const { return id_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors, and alive in the world (not a template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /// True for objects of a loaded template, which are only copied, never run.
    bool isTemplate() const { return isTemplate_; }
    /// Marked (through its root) to survive scene loads.
    bool persistent() const;
    /// Set when destruction has been requested for the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Components.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(ComponentType::Of<T>()));
    }
    Component& AddComponent(const ComponentType& type);
    /// Attaches a ready-made component (used when copying and loading).
    Component& AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    /// Every component, including those destroyed this frame.
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    /// Calls the operation `method` on every component that declared it, enabled or not; nothing
    /// happens on an inactive object. No receiver is required. Argument mismatches are logged.
    MessageResult SendMessage(std::string_view method, std::span<const Value> args = {});
    template <class... A>
    MessageResult SendMessage(std::string_view method,
                              A&&... args) requires(sizeof...(A) > 0 && (std::is_constructible_v<Value, A> && ...)) {
        const Value values[] = {Value(std::forward<A>(args))...};
        return SendMessage(method, std::span<const Value>(values));
    }

    /// Called by Transform after re-parenting.
    void OnParentChanged();

private:
    friend class World;
    friend class SceneLoader;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }
    /// Re-evaluates activeInHierarchy for this subtree and delivers the hooks that follow.
    void RefreshActive();

    World& world_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;  // part of the running world (not a template, not under construction)
    bool isTemplate_ = false;
    bool persistent_ = false;
    bool destroyPending_ = false;
    std::size_t nameSlot_ = SIZE_MAX;  // position in the world's name index
    std::size_t tagSlot_ = SIZE_MAX;   // position in the world's tag index (active objects only)
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
const TypeDesc& Ref<T>::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d = detail::MakeComponentRefDesc(
            detail::ShortTypeName<T>(),
            [](void* field, GameObject* target, std::string& error) {
                T* c = target ? target->GetComponent<T>() : nullptr;
                if (target && !c) {
                    error = "object \"" + target->name() + "\" has no " + detail::ShortTypeName<T>();
                    return false;
                }
                *static_cast<Ref<T>*>(field) = c;
                return true;
            },
            [](const void* field) {
                const T* c = static_cast<const Ref<T>*>(field)->get();
                return c ? Json{{"object", c->gameObject().name()}} : Json(nullptr);
            },
            [](void* field, const RefRemap& remap) {
                auto& ref = *static_cast<Ref<T>*>(field);
                if (Component* mapped = remap.MapComponent(ref.component_)) ref = static_cast<T*>(mapped);
            });
        d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
            return detail::RefFromJson(f, j, ctx, Ref<T>::ReflectType());
        };
        return d;
    }();
    return desc;
}

}  // namespace engine
