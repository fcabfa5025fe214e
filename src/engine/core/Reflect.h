#pragma once
// Field and operation lists. Every component and nested record declares its fields once, in a
// static Describe function next to the class:
//
//     static void Describe(engine::TypeBuilder<StatusC>& t) {
//         t.Field("maxHealth", &StatusC::maxHealth)
//          .Field("elem", &StatusC::elem)              // a nested record with its own Describe
//          .Method("OnDamage", &StatusC::OnDamage);    // reachable by message name
//     }
//
// That one list drives loading from JSON (fields left out keep their construction defaults),
// the JSON Schema of the content, field paths in scripts, reference remapping when templates are
// copied, and messages by name.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

using Json = nlohmann::json;

class LoadContext;
class RefRemap;
struct RecordDesc;

enum class TypeKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Rect,
    Rotation,
    Enum,
    Record,
    List,
    ObjectRef,
    ComponentRef,
    Prefab,
    Asset
};

struct EnumEntry {
    const char* name;
    int value;
};

/// How to read, write, describe and remap one C++ type held in a field.
struct TypeDesc {
    explicit TypeDesc(TypeKind k) : kind(k) {}
    TypeKind kind;
    std::string name;                        // records, enums, assets, component refs
    const TypeDesc* element = nullptr;       // lists
    const RecordDesc* record = nullptr;      // records
    std::span<const EnumEntry> enumEntries;  // enums
    bool hasRefs = false;                    // holds object or component references somewhere

    bool (*fromJson)(void* field, const Json& json, LoadContext& ctx) = nullptr;
    Json (*toJson)(const void* field) = nullptr;
    void (*remap)(void* field, const RefRemap& remap) = nullptr;  // only when hasRefs
    /// References only: points the field at `target`; false (with `error`) when it cannot.
    bool (*assignObject)(void* field, GameObject* target, std::string& error) = nullptr;

    // Lists only.
    std::size_t (*size)(const void* list) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
};

struct FieldDesc {
    std::string name;
    const TypeDesc* type;
    std::function<void*(void*)> access;  // owner pointer -> field pointer
    void* Of(void* owner) const { return access(owner); }
    const void* Of(const void* owner) const { return access(const_cast<void*>(owner)); }
};

struct MethodDesc {
    std::string name;
    std::size_t arity = 0;  ///< parameters the operation takes
    /// Calls the operation on `self` with `args`; on a mismatch of arguments returns false and
    /// says why in `error`.
    std::function<bool(void* self, std::span<const Value> args, Value& result, std::string& error)> call;
};

struct RecordDesc {
    std::string name;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    bool hasRefs = false;

    const FieldDesc* FindField(std::string_view field) const;
    const MethodDesc* FindMethod(std::string_view method) const;
};

/// The description of a C++ type; built once, on first use.
template <class T>
const TypeDesc& TypeOf();

// Enumerations get names through an overload found by argument-dependent lookup:
//     inline std::span<const engine::EnumEntry> DescribeEnum(Elementala) { ... }
// Without one, an enumeration reads and writes as its number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {DescribeEnum(e)};
};

template <class T>
class TypeBuilder;

/// A struct or component with a static Describe(TypeBuilder<T>&).
template <class T>
concept DescribedRecord = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

/// Engine types with a hand-written description (references, templates, assets).
template <class T>
concept CustomReflected = requires {
    { T::ReflectType() } -> std::same_as<const TypeDesc&>;
};

/// Builds the field and method lists of `T` inside its static Describe.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(RecordDesc& desc, std::function<T*(void*)> self) : desc_(desc), self_(std::move(self)) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        desc_.fields.push_back(
            {name, &TypeOf<F>(), [self = self_, member](void* owner) -> void* { return &(self(owner)->*member); }});
        if (TypeOf<F>().hasRefs) desc_.hasRefs = true;
        return *this;
    }

    /// Declares an operation reachable by message name. A routine (a method returning
    /// engine::Routine) is started on the component when the message arrives.
    template <class R, class C, class... A>
    TypeBuilder& Method(const char* name, R (C::*fn)(A...)) {
        return AddMethod<R, C, A...>(name, fn);
    }
    template <class R, class C, class... A>
    TypeBuilder& Method(const char* name, R (C::*fn)(A...) const) {
        return AddMethod<R, C, A...>(name, fn);
    }

    /// Imports the fields and methods that a base class declares.
    template <class B>
    TypeBuilder& Inherit() {
        TypeBuilder<B> base(desc_, [self = self_](void* owner) -> B* { return static_cast<B*>(self(owner)); });
        B::Describe(base);
        return *this;
    }

private:
    template <class R, class C, class... A, class M>
    TypeBuilder& AddMethod(const char* name, M fn);

    RecordDesc& desc_;
    std::function<T*(void*)> self_;
};

/// Reads a whole JSON object into a described record; fields left out keep their values.
bool RecordFromJson(const RecordDesc& record, void* owner, const Json& json, LoadContext& ctx,
                    std::span<const std::string_view> ignoredKeys = {});
Json RecordToJson(const RecordDesc& record, const void* owner);
void RecordRemap(const RecordDesc& record, void* owner, const RefRemap& remap);

}  // namespace engine

#include "engine/core/ReflectImpl.h"
