#pragma once
// World: the engine context. Owns time, the log, random numbers, assets, the objects of the
// loaded scenes and the subsystems (physics, rendering, input, GUI, audio, settings store).
// Nothing in the engine is a hidden global, so a test can run several worlds side by side.
//
// One frame, World::Step(realDeltaTime), runs in this order:
//   1. time advances (the real delta is clamped to Time::maximumDeltaTime, then scaled);
//   2. Subsystem::FrameBegin (input);
//   3. Start of components that have not started yet;
//   4. fixed steps, as many as the accumulated game time holds (at most maxFixedStepsPerFrame):
//      components' FixedUpdate, then Subsystem::FixedStep (physics and trigger callbacks), then
//      routines waiting for a fixed step; no fixed step runs while the time scale is 0;
//   5. Start of components created during the fixed steps;
//   6. Update;
//   7. routines whose waits are over (game time, real time, next frame);
//   8. LateUpdate;
//   9. Subsystem::Draw;
//  10. the GUI pass: Subsystem::GuiBegin, components' OnGUI, Subsystem::GuiEnd;
//  11. deferred destruction: delayed destructions that are due, then those requested this frame;
//  12. a scene load requested this frame;
//  13. Subsystem::FrameEnd (the settings store commits).
// Awake and OnEnable run when an object becomes active: at creation, so a spawner can set up the
// copy on the next line, before its Start.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct WorldOptions {
    std::filesystem::path contentDir = "content";
    std::uint64_t seed = 1;
    /// Echo log lines to standard error as they are written.
    bool echoLog = false;
    int maxFixedStepsPerFrame = 8;
};

/// The outcome of loading a scene or template: empty `error` on success.
/// True when a template or scene reference is a file path (holds a '/' or ends in ".json")
/// rather than a name looked up in the content folder.
bool IsTemplatePath(std::string_view nameOrPath);

struct LoadResult {
    std::string error;
    bool ok() const { return error.empty(); }
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    std::filesystem::path file;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    ComponentRegistry& registry() { return registry_; }
    RoutineScheduler& routines() { return routines_; }
    ObjectTable& objects() { return objects_; }
    const ObjectTable& objects() const { return objects_; }

    // Subsystems -------------------------------------------------------------------------------

    /// Adds a subsystem; allowed at any time, also from inside a frame (it joins the phases at once).
    template <class S, class... A>
    S& AddSubsystem(A&&... args) {
        auto owned = std::make_unique<S>(std::forward<A>(args)...);
        S& s = *owned;
        subsystems_.push_back({std::type_index(typeid(S)), std::move(owned)});
        return s;
    }
    /// The subsystem of that class, or null when this world has none.
    template <class S>
    S* Get() const {
        for (const auto& [type, s] : subsystems_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }

    // Frames -----------------------------------------------------------------------------------

    /// Runs one frame that took `realDeltaTime` seconds of real time.
    void Step(float realDeltaTime);

    // Objects ----------------------------------------------------------------------------------

    /// A new, active, empty object in the current scene.
    GameObject& CreateObject(std::string name = "GameObject");
    /// A new empty template object, built in code: it never runs and is only copied (spawn it
    /// with Instantiate(Prefab(&object, name))). Parent template children to it with SetParent.
    GameObject& CreateTemplateObject(std::string name);
    /// A copy of a template (or of a scene object) at a world position and rotation, awake and
    /// enabled on return; its Start runs before its first Update. Null (and a log line) when the
    /// template is not set.
    GameObject* Instantiate(const Prefab& prefab, vec3 position, quat rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab);
    /// Destroys at the end of this frame, or `delaySeconds` of game time later.
    void Destroy(GameObject* object, float delaySeconds = 0);
    /// Destroys a component at the end of this frame.
    void Destroy(Component* component);
    /// Destroys now; callers must not touch the object afterwards.
    void DestroyImmediate(GameObject* object);
    /// Keeps the object's root alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    /// An active object with this tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object with this tag (a copy, safe to use while objects change).
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// The live list of active objects with this tag; do not activate, deactivate or destroy
    /// objects while iterating it.
    std::span<GameObject* const> ObjectsWithTag(std::string_view tag) const;
    /// An active object by name, or by path of names from a root ("Player/Model").
    GameObject* Find(std::string_view nameOrPath) const;
    /// Every live object with this name, active or not.
    std::span<GameObject* const> ObjectsNamed(std::string_view name) const;
    /// Calls `fn` for every live object (root or not); for tools and tests.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // Templates and scenes ---------------------------------------------------------------------

    /// The template of that name (content/templates/<name>.json) or file path (a relative one
    /// from the content folder, as content names it, never from the working folder), loaded on
    /// first use.
    LoadResult LoadTemplate(std::string_view nameOrPath, Prefab& out);
    /// As LoadTemplate, logging the error and returning an empty prefab on failure.
    Prefab GetTemplate(std::string_view nameOrPath);

    /// Loads a scene by name from the build list, or by file path, at the end of this frame.
    /// The objects of the current scene that are not persistent are destroyed. A scene that
    /// fails to load is logged and the current scene stays.
    void LoadScene(std::string_view nameOrPath);
    void LoadScene(int buildIndex);
    /// Loads now (between frames: at start-up, in tests and in the script runner).
    LoadResult LoadSceneNow(std::string_view nameOrPath);
    const SceneInfo& activeScene() const { return activeScene_; }
    /// Scene names by build index, from content/build.json.
    const std::vector<std::string>& buildScenes();

    /// Turns a scene name from the build list, or a path, into a file.
    std::filesystem::path SceneFile(std::string_view nameOrPath) const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;

    struct Subsys {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    /// Runs one phase hook of every subsystem, in the order they were added.
    template <class F>
    void ForEachSubsystem(F&& phase);
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

    // Object lifetime (called by GameObject, Component and the loader).
    GameObject& NewObject(std::string name);  // not yet live
    GameObject& CloneTree(GameObject& source, std::vector<GameObject*>* created = nullptr);
    void MakeLive(GameObject& root);
    void DestroyNow(GameObject& object);
    void FreeTree(GameObject& object);  // objects that never went live
    /// The object and all its descendants, parents before children.
    static std::vector<GameObject*> CollectTree(GameObject& root);
    void Enable(Component& c);
    void Disable(Component& c);
    void AddToHooks(Component& c);
    void RemoveFromHooks(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunHook(Hook hook);
    void CompactHook(Hook hook);
    void DestroyComponentNow(Component& c);
    void ProcessDestruction();
    void IndexAdd(Index& index, const std::string& key, GameObject* o, std::size_t& slot);
    void IndexRemove(Index& index, const std::string& key, GameObject* o, std::size_t& slot);
    void Renamed(GameObject& o, const std::string& oldName);
    void Retagged(GameObject& o, const std::string& oldTag);
    void ActiveChanged(GameObject& o, bool active);
    LoadResult DoLoadScene(const std::filesystem::path& file, std::string name, int buildIndex);

    WorldOptions options_;
    Time time_;
    Log log_;
    Random random_;
    ComponentRegistry registry_;
    Assets assets_;
    ObjectTable objects_;
    RoutineScheduler routines_;
    std::vector<Subsys> subsystems_;

    std::vector<Component*> hooks_[static_cast<int>(Hook::Count)];
    bool hookDirty_[static_cast<int>(Hook::Count)] = {};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<ObjectRef> pendingDestroys_;
    struct Delayed {
        ObjectRef object;
        double dueTime;
    };
    std::vector<Delayed> delayedDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    double fixedAccumulator_ = 0;

    Index tagIndex_;
    Index nameIndex_;

    std::unordered_map<std::string, ObjectRef, StringHash, std::equal_to<>> templates_;
    SceneInfo activeScene_;
    std::optional<std::string> pendingScene_;
    std::optional<std::vector<std::string>> buildScenes_;
};

}  // namespace engine
