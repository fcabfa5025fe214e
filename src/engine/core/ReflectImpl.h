#pragma once
// Template machinery behind Reflect.h; not meant to be read for the API.

#include <cmath>
#include <concepts>
#include <tuple>
#include <utility>

namespace engine {

class Routine;
class Component;

/// Context of one load: reports the first error with the file and the JSON path, and collects
/// references to resolve once every object of the file exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    /// Records an error at the current JSON path; the first error wins. Always returns false.
    bool Fail(std::string_view message);
    /// Records an error at a JSON path noted earlier (for references resolved after reading).
    bool FailAt(const std::string& jsonPath, std::string_view message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(std::size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    /// The JSON path of what is being read, as a JSON pointer ("/objects/0/components/1/health").
    std::string Path() const;

    /// Called for `{ "object": path }` references; `field` is filled now or after the file is read.
    virtual bool ResolveObject(void* field, const TypeDesc& type, const std::string& path) = 0;
    /// Called for `{ "template": name }` references.
    virtual bool ResolvePrefab(void* field, const std::string& name) = 0;
    /// The world assets are loaded into (nullptr: asset references are an error).
    virtual class World* world() = 0;

    std::string file;

private:
    std::vector<std::string> path_;
    std::string error_;
};

/// Maps references inside a copied template from the original objects to their copies.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* MapComponent(Component* original) const = 0;
};

/// Scoped JSON path segment.
class PathScope {
public:
    template <class K>
    PathScope(LoadContext& ctx, K key) : ctx_(ctx) {
        ctx_.Push(key);
    }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

/// The name of a JSON value's type, for messages ("a string", "an integer").
const char* JsonKindName(const Json& json);

template <>
const TypeDesc& TypeOf<bool>();
template <>
const TypeDesc& TypeOf<int>();
template <>
const TypeDesc& TypeOf<float>();
template <>
const TypeDesc& TypeOf<std::string>();
template <>
const TypeDesc& TypeOf<vec2>();
template <>
const TypeDesc& TypeOf<vec3>();
template <>
const TypeDesc& TypeOf<vec4>();
template <>
const TypeDesc& TypeOf<Color>();
template <>
const TypeDesc& TypeOf<Rect>();
template <>
const TypeDesc& TypeOf<quat>();

namespace detail {

bool EnumFromJson(int& out, const Json& json, std::span<const EnumEntry> entries, LoadContext& ctx);
Json EnumToJson(int value, std::span<const EnumEntry> entries);
bool ListElementsFromJson(const Json& json, LoadContext& ctx, std::size_t& count);

template <class E>
TypeDesc MakeEnumDesc() {
    TypeDesc d(TypeKind::Enum);
    if constexpr (NamedEnum<E>) d.enumEntries = DescribeEnum(E{});
    d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
        int v = 0;
        if (!EnumFromJson(v, j, TypeOf<E>().enumEntries, ctx)) return false;
        *static_cast<E*>(f) = static_cast<E>(v);
        return true;
    };
    d.toJson = [](const void* f) {
        return EnumToJson(static_cast<int>(*static_cast<const E*>(f)), TypeOf<E>().enumEntries);
    };
    return d;
}

template <class V>
TypeDesc MakeListDesc() {
    using E = typename V::value_type;
    TypeDesc d(TypeKind::List);
    d.element = &TypeOf<E>();
    d.hasRefs = d.element->hasRefs;
    d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
        std::size_t n = 0;
        if (!ListElementsFromJson(j, ctx, n)) return false;
        V& list = *static_cast<V*>(f);
        list.clear();
        list.resize(n);
        const TypeDesc& e = TypeOf<E>();
        for (std::size_t i = 0; i < n; ++i) {
            PathScope scope(ctx, i);
            if (!e.fromJson(&list[i], j[i], ctx)) return false;
        }
        return true;
    };
    d.toJson = [](const void* f) {
        Json out = Json::array();
        for (const E& e : *static_cast<const V*>(f)) out.push_back(TypeOf<E>().toJson(&e));
        return out;
    };
    if (d.hasRefs)
        d.remap = [](void* f, const RefRemap& r) {
            for (E& e : *static_cast<V*>(f)) TypeOf<E>().remap(&e, r);
        };
    d.size = [](const void* f) { return static_cast<const V*>(f)->size(); };
    d.at = [](void* f, std::size_t i) -> void* { return &(*static_cast<V*>(f))[i]; };
    return d;
}

template <class R>
TypeDesc MakeRecordDesc(const char* name) {
    static RecordDesc record;
    record.name = name;
    TypeBuilder<R> builder(record, [](void* owner) { return static_cast<R*>(owner); });
    R::Describe(builder);
    TypeDesc d(TypeKind::Record);
    d.name = name;
    d.record = &record;
    d.hasRefs = record.hasRefs;
    d.fromJson = [](void* f, const Json& j, LoadContext& ctx) {
        return RecordFromJson(*TypeOf<R>().record, f, j, ctx);
    };
    d.toJson = [](const void* f) { return RecordToJson(*TypeOf<R>().record, f); };
    if (d.hasRefs) d.remap = [](void* f, const RefRemap& r) { RecordRemap(*TypeOf<R>().record, f, r); };
    return d;
}

/// The unqualified class name of R, for schema titles.
std::string ShortNameFromSignature(std::string_view prettyFunction);

template <class R>
const char* ShortTypeName() {
    static const std::string name = ShortNameFromSignature(__PRETTY_FUNCTION__);  // "... [with R = ns::Name]"
    return name.c_str();
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Converting message arguments to parameters.
template <class P>
bool FromValue(const Value& v, P& out) {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int>) {
        if (auto* i = std::get_if<int>(&v)) return out = *i, true;
        // Whole floats only, and only those an int can hold: converting any other is undefined.
        if (auto* f = std::get_if<float>(&v); f && *f >= -2147483648.0f && *f < 2147483648.0f && *f == std::trunc(*f))
            return out = static_cast<int>(*f), true;
        if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
        return false;
    } else if constexpr (std::is_enum_v<D>) {
        int i = 0;
        if (!FromValue(v, i)) return false;
        out = static_cast<D>(i);
        return true;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&v)) return out = *f, true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<D, vec3>) {
        if (auto* p = std::get_if<vec3>(&v)) return out = *p, true;
        return false;
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        if (auto* o = std::get_if<GameObject*>(&v)) return out = *o, true;
        if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
        return false;
    } else {
        static_assert(sizeof(D) == 0, "unsupported message parameter type");
    }
}

template <class R>
Value ToValue(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_enum_v<D>)
        return static_cast<int>(r);
    else if constexpr (std::is_same_v<D, const char*>)
        return std::string(r);
    else
        return Value(std::forward<R>(r));
}

std::string ArgumentError(std::size_t index, const char* expected, const Value& got);

template <class P>
const char* ParamKindName() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>)
        return "an integer";
    else if constexpr (std::is_same_v<D, float>)
        return "a number";
    else if constexpr (std::is_same_v<D, bool>)
        return "a flag";
    else if constexpr (std::is_same_v<D, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<D, vec3>)
        return "a 3-vector";
    else
        return "an object";
}

}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc desc = [] {
        if constexpr (std::is_enum_v<T>)
            return detail::MakeEnumDesc<T>();
        else if constexpr (detail::IsVector<T>::value)
            return detail::MakeListDesc<T>();
        else if constexpr (CustomReflected<T>)
            return T::ReflectType();
        else if constexpr (DescribedRecord<T>)
            return detail::MakeRecordDesc<T>(detail::ShortTypeName<T>());
        else
            static_assert(sizeof(T) == 0, "field type has no description: add a static Describe");
    }();
    return desc;
}

template <class T>
template <class R, class C, class... A, class M>
TypeBuilder<T>& TypeBuilder<T>::AddMethod(const char* name, M fn) {
    static_assert(std::is_base_of_v<C, T>, "method of another class");
    desc_.methods.push_back(
        {name, sizeof...(A), [self = self_, fn, routineName = std::string(name)](void* owner, std::span<const Value> args,
                                                                   Value& result, std::string& error) {
             constexpr std::size_t arity = sizeof...(A);
             // As with the engines this game was designed for, extra arguments are ignored, so a
             // handler may take fewer parameters than the sender passes.
             if (args.size() < arity) {
                 error = "expects " + std::to_string(arity) + " argument(s), got " + std::to_string(args.size());
                 return false;
             }
             std::tuple<std::remove_cvref_t<A>...> params;
             bool ok = true;
             [&]<std::size_t... I>(std::index_sequence<I...>) {
                 ((ok = ok && (detail::FromValue(args[I], std::get<I>(params)) ||
                               (error = detail::ArgumentError(I, detail::ParamKindName<A>(), args[I]), false))),
                  ...);
             }
             (std::index_sequence_for<A...>{});
             if (!ok) return false;
             C* target = static_cast<C*>(self(owner));
             if constexpr (std::is_void_v<R>) {
                 std::apply([&](auto&... p) { (target->*fn)(p...); }, params);
                 result = std::monostate{};
             } else if constexpr (std::is_same_v<R, Routine>) {
                 target->StartRoutine(std::apply([&](auto&... p) { return (target->*fn)(p...); }, params), routineName);
                 result = std::monostate{};
             } else {
                 result = detail::ToValue(std::apply([&](auto&... p) { return (target->*fn)(p...); }, params));
             }
             return true;
         }});
    return *this;
}

}  // namespace engine
