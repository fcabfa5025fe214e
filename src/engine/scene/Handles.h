#pragma once
// Weak references to objects and components, and handles to templates and assets.
//
// A reference to a destroyed object reads as null, as game code expects from the engines it was
// designed for; references never dangle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class GameObject;
class Component;

/// Identifies one object for the lifetime of its world: a slot and the slot's generation.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

/// The slot table of a world's objects; a slot's generation changes when its object is freed.
class ObjectTable {
public:
    ObjectId Insert(GameObject* object);
    void Erase(ObjectId id);
    GameObject* Resolve(ObjectId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation ? slots_[id.index].object
                                                                                        : nullptr;
    }
    std::size_t size() const { return slots_.size() - free_.size(); }
    /// Calls `fn(GameObject&)` for every object in the table, in slot order.
    template <class F>
    void ForEach(F&& fn) const {
        for (const Slot& s : slots_)
            if (s.object) fn(*s.object);
    }

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

/// A weak reference to an object; reads as null once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: converts like a pointer
    ObjectRef(std::nullptr_t) {}    // NOLINT

    GameObject* get() const { return table_ ? table_->Resolve(id_) : nullptr; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator GameObject*() const { return get(); }  // NOLINT
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }
    bool operator==(const GameObject* other) const { return get() == other; }
    // An exact match for a plain pointer, or C++20 finds the comparison through the conversion
    // to GameObject* equally good, and clang refuses `ref == &object` as ambiguous.
    bool operator==(GameObject* other) const { return get() == other; }

    static const TypeDesc& ReflectType();

private:
    const ObjectTable* table_ = nullptr;
    ObjectId id_;
};

/// A weak reference to a component; reads as null once it or its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) { Set(component); }  // NOLINT
    Ref(std::nullptr_t) {}                 // NOLINT

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(T* other) const { return get() == other; }  // exact match, as for ObjectRef

    static const TypeDesc& ReflectType();

private:
    void Set(T* component);
    ObjectRef object_;
    T* component_ = nullptr;
};

/// A template to spawn copies of: a template file, or an object of the same scene.
/// A prefab naming a template file keeps naming it in copies; one holding an object of the copied
/// tree follows the copy, as object references do.
class Prefab {
public:
    Prefab() = default;
    Prefab(GameObject* source, std::string name, bool namedTemplate = false)
        : source_(source),
          label_(name.empty() && !namedTemplate
                     ? nullptr
                     : std::make_shared<const Label>(Label{std::move(name), namedTemplate})) {}

    /// The object copied when spawning; null when the prefab is unset or its source is gone.
    GameObject* source() const { return source_.get(); }
    const std::string& name() const { return label_ ? label_->name : kNoName; }
    explicit operator bool() const { return source_.get() != nullptr; }
    bool operator==(const Prefab& other) const { return source() == other.source(); }
    /// Loaded from a template file by name (not an object of a scene).
    bool namedTemplate() const { return label_ && label_->namedTemplate; }

    static const TypeDesc& ReflectType();

private:
    // The name is shared by the copies that spawning makes of a template's prefab fields.
    struct Label {
        std::string name;
        bool namedTemplate = false;
    };
    static inline const std::string kNoName;
    ObjectRef source_;
    std::shared_ptr<const Label> label_;
};

namespace detail {
/// The reference description shared by every Ref<T>; `T` enters through the three functions.
TypeDesc MakeComponentRefDesc(const char* typeName, bool (*assign)(void*, GameObject*, std::string&),
                              Json (*toJson)(const void*), void (*remap)(void*, const RefRemap&));
/// Reads `{ "object": path }` or null into a reference field of `type`.
bool RefFromJson(void* field, const Json& json, LoadContext& ctx, const TypeDesc& type);
}  // namespace detail

}  // namespace engine
