/*
 * Implements weak object references and the descriptions that let reference, prefab and asset
 * fields be read, written and remapped. An ObjectRef holds a slot id that the world's ObjectTable
 * resolves on each access, so erasing the object is enough to make its references read as null.
 * The JSON readers check the shape of a value here and leave finding the target to the
 * LoadContext.
 */
#include "engine/scene/Handles.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Reuses the most recently freed slot and keeps its raised generation. If slot 3 was freed at
// generation 1, the next object gets {3, 2}, while an old id {3, 1} still resolves to null.
ObjectId ObjectTable::Insert(GameObject* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

// The id must belong to an object still in the table, and be erased once: the index is not checked
// and goes straight onto the free list.
void ObjectTable::Erase(ObjectId id) {
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

// A null pointer leaves table_ null, which get() reads as no object. Otherwise the id is copied
// now, so the object must already have been given its own.
ObjectRef::ObjectRef(GameObject* object) {
    if (object) {
        table_ = &object->world().objects();
        id_ = object->id();
    }
}

namespace detail {

bool RefFromJson(void* field, const Json& json, LoadContext& ctx, const TypeDesc& type) {
    std::string error;
    // Null needs no lookup and is assigned at once; a path goes to the context, which may settle
    // it later.
    if (json.is_null()) return type.assignObject(field, nullptr, error);
    if (!json.is_object() || json.size() != 1 || !json.contains("object") || !json["object"].is_string())
        return ctx.Fail(std::string("expected { \"object\": \"<path>\" } or null, found ") + JsonKindName(json));
    return ctx.ResolveObject(field, type, json["object"].get<std::string>());
}

}  // namespace detail

const TypeDesc& ObjectRef::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d(TypeKind::ObjectRef);
        d.name = "GameObject";
        d.hasRefs = true;
        d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
            // Runs only when a field is read, after the static description is complete, so calling
            // ReflectType here does not re-enter its initialisation.
            return detail::RefFromJson(f, j, ctx, ReflectType());
        };
        d.toJson = [](const void* f) {
            const GameObject* o = static_cast<const ObjectRef*>(f)->get();
            return o ? Json{{"object", o->name()}} : Json(nullptr);
        };
        d.remap = [](void* f, const RefRemap& r) {
            auto& ref = *static_cast<ObjectRef*>(f);
            // When the map has no counterpart, the reference keeps its present target.
            if (GameObject* mapped = r.Map(ref.get())) ref = mapped;
        };
        d.assignObject = [](void* f, GameObject* target, std::string&) {
            *static_cast<ObjectRef*>(f) = target;
            return true;
        };
        return d;
    }();
    return desc;
}

const TypeDesc& Prefab::ReflectType() {
    static const TypeDesc desc = [] {
        TypeDesc d(TypeKind::Prefab);
        d.name = "Prefab";
        d.hasRefs = true;
        d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
            if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string())
                return ctx.ResolvePrefab(f, j["template"].get<std::string>());
            // The comma expression clears the field and then yields true as the result.
            if (j.is_null()) return *static_cast<Prefab*>(f) = Prefab(), true;
            if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string())
                return ctx.ResolveObject(f, ReflectType(), j["object"].get<std::string>());
            return ctx.Fail(
                std::string("expected { \"template\": \"<name>\" }, { \"object\": \"<path>\" } or null, found ") +
                JsonKindName(j));
        };
        d.toJson = [](const void* f) {
            const auto& p = *static_cast<const Prefab*>(f);
            // A prefab whose source is gone is written as null, even though it still remembers its
            // name.
            if (!p) return Json(nullptr);
            return Json{{p.namedTemplate() ? "template" : "object", p.name()}};
        };
        d.remap = [](void* f, const RefRemap& r) {
            auto& p = *static_cast<Prefab*>(f);
            if (p.namedTemplate()) return;
            if (GameObject* mapped = r.Map(p.source())) p = Prefab(mapped, p.name());
        };
        d.assignObject = [](void* f, GameObject* target, std::string&) {
            *static_cast<Prefab*>(f) = target ? Prefab(target, target->name()) : Prefab();
            return true;
        };
        return d;
    }();
    return desc;
}

namespace detail {

TypeDesc MakeComponentRefDesc(const char* typeName, bool (*assign)(void*, GameObject*, std::string&),
                              Json (*toJson)(const void*), void (*remap)(void*, const RefRemap&)) {
    // fromJson is left for Ref<T>::ReflectType to set, because that function needs the finished
    // description of its own type.
    TypeDesc d(TypeKind::ComponentRef);
    d.name = typeName;
    d.hasRefs = true;
    d.assignObject = assign;
    d.toJson = toJson;
    d.remap = remap;
    return d;
}

bool AssetFromJson(void* field, const Json& json, LoadContext& ctx,
                   bool (*load)(void* field, const std::string& name, World& world, std::string& error)) {
    // Unlike references, an asset field does not accept null.
    if (!json.is_object() || json.size() != 1 || !json.contains("asset") || !json["asset"].is_string())
        return ctx.Fail(std::string("expected { \"asset\": \"<name>\" }, found ") + JsonKindName(json));
    World* world = ctx.world();
    if (!world) return ctx.Fail("assets cannot be loaded here");
    std::string error;
    if (!load(field, json["asset"].get<std::string>(), *world, error)) return ctx.Fail(error);
    return true;
}

Assets& AssetsOf(World& world) {
    return world.assets();
}

}  // namespace detail

std::filesystem::path Assets::PathOf(std::string_view folder, std::string_view name, std::string_view extension) const {
    // The extension is appended as given, so it must bring its own dot: "hit" with ".wav" gives
    // "hit.wav".
    return contentDir_ / folder / (std::string(name) + std::string(extension));
}

}  // namespace engine
