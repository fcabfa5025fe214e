/*
 * Turns a scene or template file into a tree of objects in the world. Load parses the file and
 * checks its outer shape, then ObjectReader builds each root and, recursively, its components and
 * children. References to objects are queued in the Context while reading and assigned only after
 * every root is built, so they may point forwards in the file. New roots are recorded in roots_
 * before their content is read, so a failure in building or in resolving references frees
 * everything made so far.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/ContentFile.h"

namespace engine {
namespace {

/// A template reference of a file: a relative file path is taken from the file's own folder.
std::string TemplateBeside(const std::string& file, const std::string& nameOrPath) {
    // With the file "/content/scenes/town.json", the relative template path "../props/lamp.json"
    // becomes "/content/props/lamp.json". Absolute paths and names that IsTemplatePath rejects
    // pass through unchanged.
    const std::filesystem::path path(nameOrPath);
    if (!IsTemplatePath(nameOrPath) || path.is_absolute()) return nameOrPath;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(file), ec).parent_path();
    return (folder / path).lexically_normal().string();
}

}  // namespace

// The services that field readers call during a load. Prefabs naming a template are loaded on the
// spot, while object references are only noted, since their target may not have been built yet.
class SceneLoader::Context final : public LoadContext {
public:
    explicit Context(World& world) : world_(world) {}

    World* world() override { return &world_; }

    bool ResolveObject(void* field, const TypeDesc& type, const std::string& path) override {
        // Returning true means queued, not found. The field must keep its address until Load works
        // through the list. The JSON path is saved now because the scopes that form it will have
        // closed by the time a failure can be reported.
        pending.push_back({field, &type, path, Path()});
        return true;
    }

    bool ResolvePrefab(void* field, const std::string& name) override {
        Prefab prefab;
        if (LoadResult r = world_.LoadTemplate(TemplateBeside(file, name), prefab); !r.ok())
            return Fail("template \"" + name + "\" cannot be loaded: " + r.error);
        *static_cast<Prefab*>(field) = prefab;
        return true;
    }

    struct Pending {
        void* field;
        const TypeDesc* type;
        std::string path;
        std::string jsonPath;
    };
    std::vector<Pending> pending;

private:
    World& world_;
};

namespace {

constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",     "template", "position",
                                            "rotation", "scale", "persistent", "components", "children"};
// A component names its class under "type", or under "component" when one of its own fields is
// called "type" (a progress object's kind, for one).
constexpr std::string_view kComponentMetaKeys[] = {"type", "enabled"};
// With { "component": "Goal", "type": "main" }, the class is Goal and "type" is left to be read as
// one of its fields.
constexpr std::string_view kNamedComponentMetaKeys[] = {"component", "enabled"};

bool IsObjectKey(std::string_view key) {
    for (std::string_view k : kObjectKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

/// Reads one object: builds it (or a template copy) and applies the keys that override it.
class SceneLoader::ObjectReader {
public:
    ObjectReader(World& world, LoadContext& ctx) : world_(world), ctx_(ctx) {}

    // Returns null on failure, with the error in the context. By then the object already hangs
    // under its parent or has been passed to attachRoot, so the caller need not free it.
    // attachRoot is called only when parent is null and may be empty otherwise.
    GameObject* Build(const Json& json, Transform* parent, const std::function<void(GameObject&)>& attachRoot) {
        if (!json.is_object())
            return ctx_.Fail(std::string("expected an object, found ") + JsonKindName(json)), nullptr;
        GameObject* o = nullptr;
        if (auto it = json.find("template"); it != json.end()) {
            PathScope scope(ctx_, "template");
            if (!it->is_string()) return ctx_.Fail("expected a template name"), nullptr;
            Prefab prefab;
            if (LoadResult r = world_.LoadTemplate(TemplateBeside(ctx_.file, it->get<std::string>()), prefab); !r.ok())
                return ctx_.Fail("template \"" + it->get<std::string>() + "\" cannot be loaded: " + r.error), nullptr;
            // The copy starts with the template's values, and Apply then changes only what the
            // JSON names.
            o = &world_.CloneTree(*prefab.source());
        } else {
            o = &world_.NewObject("GameObject");
        }
        // Attached before Apply, so that a failure further down still leaves the object reachable
        // from a root that Load can free.
        if (parent)
            o->transform().SetParent(parent, false);
        else
            attachRoot(*o);
        return Apply(*o, json) ? o : nullptr;
    }

    // Serves both new objects and children that came with a template. Each value starts as the
    // object's current one, so an absent key keeps it. The keys take effect in the order of this
    // code, whatever their order in the file.
    bool Apply(GameObject& o, const Json& json) {
        // All keys are checked before the first change, so a misspelt one is reported instead of
        // being silently ignored.
        for (auto it = json.begin(); it != json.end(); ++it) {
            PathScope scope(ctx_, it.key());
            if (!IsObjectKey(it.key())) return ctx_.Fail("unknown key \"" + it.key() + "\" of an object");
        }
        std::string name = o.name();
        if (!Read(json, "name", name)) return false;
        o.SetName(name);
        std::string tag = o.tag();
        if (!Read(json, "tag", tag)) return false;
        o.SetTag(tag);
        int layer = o.layer();
        if (!Read(json, "layer", layer)) return false;
        // Both ends are allowed: 0 and 31 pass, while -1 and 32 fail.
        if (layer < 0 || layer > 31) return ctx_.Fail("layer must be from 0 to 31");
        o.SetLayer(layer);
        bool active = o.activeSelf();
        if (!Read(json, "active", active)) return false;
        o.SetActive(active);
        // Starts as false instead of the current value, so the key can only switch persistence on:
        // "persistent": false does not undo a mark already set.
        bool persistent = false;
        if (!Read(json, "persistent", persistent)) return false;
        if (persistent) world_.DontDestroyOnLoad(o);

        Transform& t = o.transform();
        vec3 position = t.localPosition(), scale = t.localScale();
        quat rotation = t.localRotation();
        // All three are read before any is stored, so a bad scale leaves the old position and
        // rotation in place.
        if (!Read(json, "position", position) || !Read(json, "rotation", rotation) || !Read(json, "scale", scale))
            return false;
        t.SetLocalPose(position, rotation);
        t.SetLocalScale(scale);

        if (auto it = json.find("components"); it != json.end() && !ReadComponents(o, *it)) return false;
        if (auto it = json.find("children"); it != json.end() && !ReadChildren(o, *it)) return false;
        return true;
    }

private:
    // An absent key counts as success and leaves `out` untouched, which is how the callers'
    // current values survive as defaults.
    template <class T>
    bool Read(const Json& json, const char* key, T& out) {
        auto it = json.find(key);
        if (it == json.end()) return true;
        PathScope scope(ctx_, key);
        return TypeOf<T>().fromJson(&out, *it, ctx_);
    }

    bool ReadComponents(GameObject& o, const Json& list) {
        PathScope scope(ctx_, "components");
        if (!list.is_array()) return ctx_.Fail(std::string("expected an array, found ") + JsonKindName(list));
        // Components already claimed by an entry of this list. Entries of one type pair up in
        // order with the object's components of that type: if a template has two and the list has
        // three, the first two are overridden and the third is added.
        std::vector<const Component*> overridden;
        for (std::size_t i = 0; i < list.size(); ++i) {
            PathScope item(ctx_, i);
            const Json& entry = list[i];
            if (!entry.is_object())
                return ctx_.Fail(std::string("expected a component object, found ") + JsonKindName(entry));
            const bool namedByComponent = entry.contains("component");
            auto typeIt = entry.find(namedByComponent ? "component" : "type");
            if (typeIt == entry.end() || !typeIt->is_string())
                return ctx_.Fail("a component needs a \"type\" name (or \"component\", when it has a field \"type\")");
            const std::string typeName = typeIt->get<std::string>();
            const ComponentType* type = world_.registry().Find(typeName);
            if (!type) {
                PathScope at(ctx_, namedByComponent ? "component" : "type");
                return ctx_.Fail("unknown component \"" + typeName + "\"");
            }
            Component* target = nullptr;
            // Compares type descriptions by address, so an entry does not match a component of a
            // derived type.
            for (const auto& c : o.components())
                if (&c->type() == type &&
                    std::find(overridden.begin(), overridden.end(), c.get()) == overridden.end()) {
                    target = c.get();
                    break;
                }
            if (!target) target = &o.AttachComponent(type->Create(), *type);
            // A newly attached component is claimed too, or the next entry of the same type would
            // overwrite it instead of adding another.
            overridden.push_back(target);
            if (auto e = entry.find("enabled"); e != entry.end()) {
                PathScope at(ctx_, "enabled");
                if (!e->is_boolean())
                    return ctx_.Fail(std::string("expected true or false, found ") + JsonKindName(*e));
                target->SetEnabled(e->get<bool>());
            }
            // The chosen key list must match the way the class was named, so that "type" is
            // treated as a field exactly when "component" is present.
            if (!RecordFromJson(type->record(), type->Self(target), entry, ctx_,
                                namedByComponent ? std::span<const std::string_view>(kNamedComponentMetaKeys)
                                                 : std::span<const std::string_view>(kComponentMetaKeys)))
                return false;
        }
        return true;
    }

    bool ReadChildren(GameObject& o, const Json& list) {
        PathScope scope(ctx_, "children");
        if (!list.is_array()) return ctx_.Fail(std::string("expected an array, found ") + JsonKindName(list));
        // Checked before going down, so the recursion through Build or Apply is bounded. A root's
        // own children are read at depth 0.
        if (depth_ == kMaxChildDepth)
            return ctx_.Fail("children nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
        const DepthScope deeper(depth_);
        for (std::size_t i = 0; i < list.size(); ++i) {
            PathScope item(ctx_, i);
            const Json& child = list[i];
            // A child named like one the template already has overrides it in place.
            if (child.is_object() && !child.contains("template") && child.contains("name") && child["name"].is_string())
                if (Transform* existing = o.transform().Find(child["name"].get<std::string>());
                    existing && existing->parent() == &o.transform()) {
                    if (!Apply(existing->gameObject(), child)) return false;
                    continue;
                }
            if (!Build(child, &o.transform(), {})) return false;
        }
        return true;
    }

    // Restores the depth on every way out of ReadChildren, including the early returns on errors.
    struct DepthScope {
        explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
        ~DepthScope() { --depth_; }
        int& depth_;
    };

    World& world_;
    LoadContext& ctx_;
    int depth_ = 0;  // levels of "children" around the object being read
};

namespace {

// Takes the marking step as a function because isTemplate_ is private: the lambda written inside
// SceneLoader::Load has friend access, and this free function does not.
void MarkTemplate(GameObject& o, const std::function<void(GameObject&)>& mark) {
    mark(o);
    for (Transform* child : o.transform().children()) MarkTemplate(child->gameObject(), mark);
}

}  // namespace

SceneLoader::SceneLoader(World& world, std::filesystem::path file, Mode mode)
    : world_(world), file_(std::move(file)), mode_(mode) {}

LoadResult SceneLoader::Load() {
    Context ctx(world_);
    ctx.file = file_.string();
    // Frees the roots, and their subtrees with them, then empties roots_ so that no pointer to a
    // freed object stays behind. The plain returns below need none of this, as no object exists
    // yet at those points.
    auto fail = [&]() -> LoadResult {
        for (GameObject* root : roots_) world_.FreeTree(*root);
        roots_.clear();
        return {ctx.error()};
    };

    std::string text, readError;
    if (!ReadContentFile(file_, text, readError)) return {readError};
    Json json;
    if (auto reason = ParseJson(text, json)) return {ctx.file + ": malformed JSON: " + *reason};

    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
        return {ctx.file + ": expected { \"objects\": [ ... ] }"};
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects" && it.key() != "$schema") {
            PathScope scope(ctx, it.key());
            ctx.Fail("unknown key \"" + it.key() + "\"");
            return fail();
        }
    const Json& objects = json["objects"];
    if (mode_ == Mode::Template && objects.size() != 1)
        return {ctx.file + ": /objects: a template holds exactly one root object"};

    ObjectReader reader(world_, ctx);
    auto attachRoot = [&](GameObject& root) {
        roots_.push_back(&root);
        // The hook runs for the first root only, and before its name, components and children have
        // been read from the file.
        if (roots_.size() == 1 && onRootCreated) onRootCreated(root);
    };
    {
        PathScope scope(ctx, "objects");
        for (std::size_t i = 0; i < objects.size(); ++i) {
            PathScope item(ctx, i);
            if (!reader.Build(objects[i], nullptr, attachRoot)) return fail();
        }
    }

    // The second pass, run once all objects exist. "Player/Arm/Hand" looks for a root named
    // "Player" and then for "Arm/Hand" below it, while "Player" alone means the root itself. If
    // several roots share the name, the first that contains the rest of the path wins.
    for (const Context::Pending& p : ctx.pending) {
        const std::size_t slash = p.path.find('/');
        const std::string rootName = p.path.substr(0, slash);
        GameObject* target = nullptr;
        for (GameObject* root : roots_)
            if (root->name() == rootName) {
                Transform* t =
                    slash == std::string::npos ? &root->transform() : root->transform().Find(p.path.substr(slash + 1));
                if (t) target = &t->gameObject();
                if (target) break;
            }
        if (!target) {
            ctx.FailAt(p.jsonPath, "no object \"" + p.path + "\" in this file");
            return fail();
        }
        std::string error;
        // Can fail even though the object was found, for example when a component reference points
        // to an object without that component.
        if (!p.type->assignObject(p.field, target, error)) {
            ctx.FailAt(p.jsonPath, error);
            return fail();
        }
    }

    // Done last, when nothing can fail any more, and over the whole tree, so that children carry
    // the mark as well as the root.
    if (mode_ == Mode::Template)
        for (GameObject* root : roots_) MarkTemplate(*root, [](GameObject& o) { o.isTemplate_ = true; });
    return {};
}

}  // namespace engine
