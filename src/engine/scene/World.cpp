/*
 * Owns the game objects and drives them through frames, from creation to destruction. A new object
 * is only in the object table; MakeLive enters its tree in the name index and activates it, after
 * which enabled components wait for Start and then join the per-hook lists that Step runs.
 * Destruction and scene changes asked for during a frame are queued and carried out near its end,
 * when no hook list is being run. Templates are ordinary objects that are never made live, and
 * Instantiate copies them. Queues hold references that are checked for null before use, because
 * their targets may be gone by then.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ContentFile.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// The parameter is moved from first, so the other members must read options_, which has to be
// declared before them.
World::World(WorldOptions options)
    : options_(std::move(options)),
      log_(options_.echoLog),
      random_(options_.seed),
      assets_(*this, options_.contentDir),
      routines_(time_, log_) {}

World::~World() {
    // Tear down without lifecycle callbacks: routines first (their frames may point at
    // components), then the objects, then the subsystems the components may still talk to.
    routines_.Clear();
    // The table lists each object on its own, children and templates included, so no tree is
    // walked here. Gathering first avoids deleting while the table is being iterated.
    std::vector<GameObject*> all;
    objects_.ForEach([&](GameObject& o) { all.push_back(&o); });
    for (GameObject* o : all) delete o;
    // Subsystems go in the reverse order of their adding, so each may rely on those added
    // before it (the GUI frees its GL objects while the graphics' context still exists).
    while (!subsystems_.empty()) subsystems_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Frames

template <class F>
void World::ForEachSubsystem(F&& phase) {
    // By index: a component may add a subsystem from inside a phase (a lazily made game service);
    // the entries move, the subsystems do not, and a new one joins at once.
    for (std::size_t i = 0; i < subsystems_.size(); ++i) phase(*subsystems_[i].subsystem);
}

void World::Step(float realDeltaTime) {
    // A long stall is cut to the maximum: with a limit of 0.1 s, a frame of 0.5 s counts as 0.1 s.
    // Negative input becomes 0.
    const float dt = std::clamp(realDeltaTime, 0.0f, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    // A time scale of 0 stops the scaled clock, and with it the supply of fixed steps, while
    // unscaled time goes on.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    ForEachSubsystem([&](Subsystem& s) { s.FrameBegin(); });
    // Lets components enabled late in the previous frame, such as those of a freshly loaded scene,
    // run Start before their first FixedUpdate.
    RunStarts();

    // Unused time carries over. With fixed steps of 0.02 s, a frame of 0.05 s runs two steps and
    // leaves 0.01 s; the next such frame has 0.06 s and runs three.
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // A small tolerance keeps frames of exactly 0.02 s from skipping a step on rounding.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
        // Reached only when one more step is due after the limit: with a limit of 5 and 7 steps
        // due, 5 run and the rest is dropped.
        if (steps == options_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        // During a fixed step deltaTime reads as the fixed step, so code shared with Update works
        // in both; the frame's own value is put back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        RunHook(Hook::FixedUpdate);
        ForEachSubsystem([&](Subsystem& s) { s.FixedStep(time_.fixedDeltaTime); });
        routines_.ResumeFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    // Objects spawned during the fixed steps get their Start here, ahead of their first Update.
    RunStarts();
    RunHook(Hook::Update);
    routines_.ResumeFrame();
    RunHook(Hook::LateUpdate);
    ForEachSubsystem([&](Subsystem& s) { s.Draw(); });
    ForEachSubsystem([&](Subsystem& s) { s.GuiBegin(); });
    RunHook(Hook::OnGUI);
    ForEachSubsystem([&](Subsystem& s) { s.GuiEnd(); });
    // Comes after drawing, so an object passed to Destroy still takes part in the rest of its last
    // frame.
    ProcessDestruction();
    if (pendingScene_) {
        // The request is taken out before loading, so a LoadScene call made while the new scene
        // wakes up is kept for the next frame instead of being wiped.
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        if (LoadResult r = LoadSceneNow(name); !r.ok()) log_.Error(r.error);
    }
    ForEachSubsystem([&](Subsystem& s) { s.FrameEnd(); });
}

// Goes by index because callbacks may append to the list and move its storage. A component
// disabled during the pass leaves a null entry, which keeps the positions of the others valid.
void World::RunHook(Hook hook) {
    auto& list = hooks_[static_cast<int>(hook)];
    // Components enabled during the pass are appended and first run in the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        switch (hook) {
            case Hook::FixedUpdate:
                c->FixedUpdate();
                break;
            case Hook::Update:
                c->Update();
                break;
            case Hook::LateUpdate:
                c->LateUpdate();
                break;
            case Hook::OnGUI:
                ForEachSubsystem([&](Subsystem& s) { s.ComponentGuiBegin(); });
                c->OnGUI();
                break;
            case Hook::Count:
                break;
        }
    }
    // Gaps are closed only after the pass; shifting entries during it would make the loop skip
    // components.
    if (hookDirty_[static_cast<int>(hook)]) CompactHook(hook);
}

// Keeps the running order and updates the stored slots: [A, null, B] becomes [A, B], and B's slot
// goes from 2 to 1.
void World::CompactHook(Hook hook) {
    const int h = static_cast<int>(hook);
    auto& list = hooks_[h];
    std::size_t kept = 0;
    for (Component* c : list)
        if (c) {
            c->hookSlot_[h] = static_cast<int>(kept);
            list[kept++] = c;
        }
    list.resize(kept);
    hookDirty_[h] = false;
}

void World::AddToHooks(Component& c) {
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
        // A slot of 0 or more means the component is already listed, so adding it again cannot
        // make it run twice.
        if (!c.type().Uses(static_cast<Hook>(h)) || c.hookSlot_[h] >= 0) continue;
        c.hookSlot_[h] = static_cast<int>(hooks_[h].size());
        hooks_[h].push_back(&c);
    }
}

void World::RemoveFromHooks(Component& c) {
    for (int h = 0; h < static_cast<int>(Hook::Count); ++h) {
        if (c.hookSlot_[h] < 0) continue;
        // Uses the stored slot, so no search is needed, and only clears the entry, since a pass
        // over this list may be under way.
        hooks_[h][static_cast<std::size_t>(c.hookSlot_[h])] = nullptr;
        c.hookSlot_[h] = -1;
        hookDirty_[h] = true;
    }
}

void World::Enable(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    // Set before the callback so that a nested call does not repeat OnEnable. The flag also pairs
    // the callbacks: Disable does nothing unless OnEnable was called.
    c.enabledCalled_ = true;
    c.OnEnable();
    // OnEnable may have switched the component or its object off again, so the state is checked
    // anew before it is scheduled.
    if (!c.isActiveAndEnabled()) return;
    if (c.started_)
        AddToHooks(c);
    else
        QueueStart(c);
}

void World::Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    // Leaves the hooks before OnDisable runs, so no further update reaches the component.
    RemoveFromHooks(c);
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
}

void World::RunStarts() {
    // Starts may spawn objects whose own Start then runs in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when enabled
        // Set before Start, so a component that is disabled and enabled again inside it goes
        // straight to the hooks rather than back into the queue.
        c->started_ = true;
        c->Start();
        if (c->isActiveAndEnabled() && c->enabledCalled_) AddToHooks(*c);
    }
    pendingStarts_.clear();
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::NewObject(std::string name) {
    // Gives the object its id but leaves it out of the name and tag indexes. Until MakeLive runs,
    // look-ups do not find it.
    auto* o = new GameObject(*this, std::move(name));
    o->id_ = objects_.Insert(o);
    return *o;
}

GameObject& World::CreateObject(std::string name) {
    GameObject& o = NewObject(std::move(name));
    MakeLive(o);
    return o;
}

GameObject& World::CreateTemplateObject(std::string name) {
    GameObject& o = NewObject(std::move(name));
    o.isTemplate_ = true;
    return o;
}

void World::MakeLive(GameObject& root) {
    // Every object of the tree joins the indexes first, so Awake can find its siblings.
    for (GameObject* o : CollectTree(root)) {
        o->live_ = true;
        IndexAdd(nameIndex_, o->name_, o, o->nameSlot_);
    }
    // Activation starts at the root once the whole tree is indexed. The tree must not be live
    // already, or its objects would be entered twice.
    root.RefreshActive();
}

namespace {

/// Maps the objects and components of a copied tree to their copies.
class TreeRemap final : public RefRemap {
public:
    // Filled by CopyTree, a parent before its children, as original and copy.
    std::vector<std::pair<GameObject*, GameObject*>> pairs;

    GameObject* Map(GameObject* original) const override {
        if (!original) return nullptr;
        for (const auto& [from, to] : pairs)
            if (from == original) return to;
        // Null tells the caller that the original lies outside the copied tree.
        return nullptr;
    }
    Component* MapComponent(Component* original) const override {
        if (!original) return nullptr;
        // Copies hold the original's live components in the same order.
        for (const auto& [from, to] : pairs) {
            // Counts only components that were copied. If the original holds A, a destroyed B and
            // C, then C is the copy's component 1, not 2.
            std::size_t k = 0;
            for (const auto& c : from->components()) {
                if (c->destroyed()) continue;
                if (c.get() == original) return to->components()[k].get();
                ++k;
            }
        }
        return nullptr;
    }
};

void CopyTree(World& world, GameObject& source, GameObject& copy, TreeRemap& remap,
              const std::function<GameObject&(std::string)>& make, std::vector<GameObject*>* created) {
    remap.pairs.emplace_back(&source, &copy);
    if (created) created->push_back(&copy);
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    if (!source.activeSelf()) copy.SetActive(false);
    Transform& t = copy.transform();
    t.SetLocalPose(source.transform().localPosition(), source.transform().localRotation());
    t.SetLocalScale(source.transform().localScale());
    for (const auto& c : source.components())
        if (!c->destroyed()) copy.AttachComponent(c->type().Clone(*c), c->type());
    for (Transform* child : source.transform().children()) {
        GameObject& childCopy = make(child->gameObject().name());
        // Attached before its own values are copied, so the local pose set by the nested call is
        // final and needs no conversion.
        childCopy.transform().SetParent(&t, false);
        CopyTree(world, child->gameObject(), childCopy, remap, make, created);
    }
    (void)world;
}

}  // namespace

GameObject& World::CloneTree(GameObject& source, std::vector<GameObject*>* created) {
    TreeRemap remap;
    GameObject& root = NewObject(source.name());
    CopyTree(
        *this, source, root, remap, [this](std::string n) -> GameObject& { return NewObject(std::move(n)); }, created);
    // Runs after the whole tree is copied, because a reference may point to an object that comes
    // later in it. Types without references are skipped.
    for (const auto& [from, to] : remap.pairs)
        for (const auto& c : to->components())
            if (c->type().record().hasRefs) RecordRemap(c->type().record(), c->type().Self(c.get()), remap);
    return root;
}

GameObject* World::Instantiate(const Prefab& prefab, vec3 position, quat rotation, Transform* parent) {
    GameObject* source = prefab.source();
    if (!source) {
        log_.Error("Instantiate: the template " +
                   (prefab.name().empty() ? std::string("is not set") : "\"" + prefab.name() + "\" is gone"));
        return nullptr;
    }
    GameObject& copy = CloneTree(*source);
    // The parent comes first because the given position and rotation are in world space and must
    // be converted against it. Passing false keeps the template's local scale.
    if (parent) copy.transform().SetParent(parent, false);
    copy.transform().SetPositionAndRotation(position, rotation);
    // Comes last, so callbacks see the copy in its final place.
    MakeLive(copy);
    return &copy;
}

GameObject* World::Instantiate(const Prefab& prefab) {
    GameObject* source = prefab.source();
    // Hands a missing template to the full overload, which logs the error and returns null.
    if (!source) return Instantiate(prefab, {}, {});
    return Instantiate(prefab, source->transform().position(), source->transform().rotation());
}

void World::Destroy(GameObject* object, float delaySeconds) {
    // Templates and objects not yet live are ignored, as is a second request for the same object.
    if (!object || object->destroyPending_ || !object->live_) return;
    if (delaySeconds > 0) {
        // Due times use scaled time, so a paused game holds them back. The object is not marked as
        // pending, so a direct Destroy can still take it earlier.
        delayedDestroys_.push_back({object, time_.time + delaySeconds});
        return;
    }
    object->destroyPending_ = true;
    pendingDestroys_.emplace_back(object);
}

void World::Destroy(Component* component) {
    // The same component may be queued twice; DestroyComponentNow returns at once for one already
    // destroyed.
    if (component && !component->destroyed_) pendingComponentDestroys_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    // Does not wait for the end of the frame: when this returns, pointers into the tree are
    // invalid.
    if (object) DestroyNow(*object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // Marks the root, because a scene change unloads whole trees and looks at the flag of their
    // roots only.
    object.transform().root().gameObject().persistent_ = true;
}

// Order matters: OnDisable first, then the component's routines stop, then OnDestroy, which is
// left out if it never woke. The component is only flagged here, not freed.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    Disable(c);
    routines_.Stop(&c.routines_, {});
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
}

// The list is both result and work queue, which gives parents before children: a root with A and
// B, where A holds C, yields root, A, B, C.
std::vector<GameObject*> World::CollectTree(GameObject& root) {
    std::vector<GameObject*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* child : tree[i]->transform_.children()) tree.push_back(&child->gameObject());
    return tree;
}

void World::DestroyNow(GameObject& object) {
    // Collect the tree first: callbacks below must not change which objects go.
    const std::vector<GameObject*> tree = CollectTree(object);
    const bool wasLive = object.live_;
    // Cleared for the whole tree before any callback, so a Destroy call from one of them on these
    // objects has no effect.
    for (GameObject* o : tree) o->live_ = false;
    if (wasLive) object.RefreshActive();  // OnDisable everywhere, removal from the tag index
    for (GameObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(*o->components_[i]);
    // Without this a surviving parent would keep a pointer to the deleted child.
    object.transform_.DetachFromParent();
    // The whole tree leaves the indexes and the table before the first delete, so no look-up can
    // return an object that is half gone.
    for (GameObject* o : tree) {
        if (wasLive) IndexRemove(nameIndex_, o->name_, o, o->nameSlot_);
        objects_.Erase(o->id_);
    }
    for (GameObject* o : tree) delete o;
}

// Runs no callbacks and leaves the name index and parent link alone, so it suits only a tree that
// was never live and has no parent.
void World::FreeTree(GameObject& object) {
    const std::vector<GameObject*> tree = CollectTree(object);
    for (GameObject* o : tree) objects_.Erase(o->id_);
    for (GameObject* o : tree) delete o;
}

void World::ProcessDestruction() {
    if (!delayedDestroys_.empty()) {
        std::size_t kept = 0;
        // Keeps the entries not yet due by moving them forward in place. Destroy is called without
        // a delay here, so it adds to the other queue and not to the list being walked.
        for (Delayed& d : delayedDestroys_) {
            GameObject* o = d.object.get();
            if (!o) continue;
            if (d.dueTime <= time_.time + 1e-6)
                Destroy(o);
            else
                delayedDestroys_[kept++] = d;
        }
        delayedDestroys_.resize(kept);
    }
    // The size is read on each turn, so components queued by an OnDestroy are handled in this pass
    // too.
    for (std::size_t i = 0; i < pendingComponentDestroys_.size(); ++i)
        if (Component* c = pendingComponentDestroys_[i].get()) DestroyComponentNow(*c);
    pendingComponentDestroys_.clear();
    // OnDestroy handlers may request more destruction; it happens in this same pass.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i)
        if (GameObject* o = pendingDestroys_[i].get()) DestroyNow(*o);
    pendingDestroys_.clear();
}

// ---------------------------------------------------------------------------------------------
// Indexes and look-ups

void World::IndexAdd(Index& index, const std::string& key, GameObject* o, std::size_t& slot) {
    // The slot is remembered in the object, which lets IndexRemove find it without searching the
    // bucket.
    auto& bucket = index[key];
    slot = bucket.size();
    bucket.push_back(o);
}

void World::IndexRemove(Index& index, const std::string& key, GameObject* o, std::size_t& slot) {
    auto it = index.find(key);
    // An object that is not in this index is left alone, so removing it a second time does
    // nothing.
    if (it == index.end() || slot >= it->second.size() || it->second[slot] != o) return;
    auto& bucket = it->second;
    GameObject* last = bucket.back();
    // Fills the gap with the last entry: removing A from [A, B, C] gives [C, B]. Removal takes
    // constant time, but a bucket does not stay in order of creation.
    bucket[slot] = last;
    // The moved object takes over the slot in whichever index this is.
    (&index == &tagIndex_ ? last->tagSlot_ : last->nameSlot_) = slot;
    bucket.pop_back();
    slot = SIZE_MAX;
}

// Called after the name has changed, so the old one must be passed in to find the right bucket.
// The object is added in any case, so it must be live.
void World::Renamed(GameObject& o, const std::string& oldName) {
    IndexRemove(nameIndex_, oldName, &o, o.nameSlot_);
    IndexAdd(nameIndex_, o.name_, &o, o.nameSlot_);
}

void World::Retagged(GameObject& o, const std::string& oldTag) {
    IndexRemove(tagIndex_, oldTag, &o, o.tagSlot_);
    IndexAdd(tagIndex_, o.tag_, &o, o.tagSlot_);
}

// The tag index holds active objects only, whereas the name index holds live ones whether active
// or not.
void World::ActiveChanged(GameObject& o, bool active) {
    if (active)
        IndexAdd(tagIndex_, o.tag_, &o, o.tagSlot_);
    else
        IndexRemove(tagIndex_, o.tag_, &o, o.tagSlot_);
}

// The result points into the index and is valid only until that changes; use
// FindGameObjectsWithTag for a copy to keep while activating or retagging objects.
std::span<GameObject* const> World::ObjectsWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return {};
    return it->second;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto objects = ObjectsWithTag(tag);
    return objects.empty() ? nullptr : objects.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    auto objects = ObjectsWithTag(tag);
    return {objects.begin(), objects.end()};
}

std::span<GameObject* const> World::ObjectsNamed(std::string_view name) const {
    auto it = nameIndex_.find(name);
    if (it == nameIndex_.end()) return {};
    return it->second;
}

// A plain name matches an active object at any depth. For "Level/Door", each root called "Level"
// is tried in turn until one has an active "Door" below it.
GameObject* World::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* o : ObjectsNamed(first)) {
        if (slash == std::string_view::npos) {
            if (o->activeInHierarchy()) return o;
            continue;
        }
        if (o->transform().parent()) continue;  // a path starts at a root
        if (Transform* t = o->transform().Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
            return &t->gameObject();
    }
    return nullptr;
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Collected first, so the callback may create objects without disturbing the walk; it is not
    // called for those. It must not free objects still on the list.
    std::vector<GameObject*> live;
    objects_.ForEach([&](GameObject& o) {
        if (o.live_) live.push_back(&o);
    });
    for (GameObject* o : live) fn(*o);
}

// ---------------------------------------------------------------------------------------------
// Templates and scenes

bool IsTemplatePath(std::string_view s) {
    // "boss" is a name, while "boss.json" and "bosses/boss" are paths. Scenes use the same test.
    return s.find('/') != std::string_view::npos || (s.size() > 5 && s.substr(s.size() - 5) == ".json");
}

LoadResult World::LoadTemplate(std::string_view nameOrPath, Prefab& out) {
    // The key is the text as given, so a name and a path to the same file are loaded as separate
    // templates.
    if (auto it = templates_.find(nameOrPath); it != templates_.end()) {
        out = Prefab(it->second.get(), std::string(nameOrPath), true);
        return {};
    }
    // operator/ keeps an absolute path as it is.
    const std::filesystem::path file = IsTemplatePath(nameOrPath)
                                           ? assets_.contentDir() / std::filesystem::path(nameOrPath)
                                           : assets_.contentDir() / "templates" / (std::string(nameOrPath) + ".json");
    SceneLoader loader(*this, file, SceneLoader::Mode::Template);
    // The root is known before its components are read, so a template may refer to itself.
    loader.onRootCreated = [&](GameObject& root) { templates_[std::string(nameOrPath)] = &root; };
    LoadResult result = loader.Load();
    if (!result.ok()) {
        // The root was registered while loading and is gone after a failure, so its entry must go
        // too; a later call then tries the file again.
        templates_.erase(std::string(nameOrPath));
        return result;
    }
    out = Prefab(loader.roots().front(), std::string(nameOrPath), true);
    return {};
}

Prefab World::GetTemplate(std::string_view nameOrPath) {
    Prefab p;
    // A failure is logged and yields an unset Prefab, which Instantiate reports in turn.
    if (LoadResult r = LoadTemplate(nameOrPath, p); !r.ok()) log_.Error(r.error);
    return p;
}

const std::vector<std::string>& World::buildScenes() {
    if (!buildScenes_) {
        // Made before reading, so after a failure the list stays empty and the file is not read,
        // nor its error logged, again.
        buildScenes_.emplace();
        const std::filesystem::path file = assets_.contentDir() / "build.json";
        std::string text, error;
        Json j;
        if (!ReadContentFile(file, text, error)) {
            // No build list is a game of loose scenes; anything else in its place is a mistake.
            if (std::error_code ec; std::filesystem::exists(file, ec) || ec) log_.Error(error);
        } else if (auto reason = ParseJson(text, j)) {
            log_.Error(file.string() + ": malformed JSON: " + *reason);
        } else if (j.is_object() && j.contains("scenes") && j["scenes"].is_array()) {
            // Entries that are not strings are left out and do not count: in ["a", 3, "b"], "b"
            // has index 1.
            for (const Json& s : j["scenes"])
                if (s.is_string()) buildScenes_->push_back(s.get<std::string>());
        } else {
            log_.Error(file.string() + ": expected { \"scenes\": [names] }");
        }
    }
    return *buildScenes_;
}

// A path is used as given, not placed under the content folder; the name "town" becomes
// "scenes/town.json" inside it.
std::filesystem::path World::SceneFile(std::string_view nameOrPath) const {
    if (IsTemplatePath(nameOrPath)) return std::filesystem::path(nameOrPath);
    return assets_.contentDir() / "scenes" / (std::string(nameOrPath) + ".json");
}

void World::LoadScene(std::string_view nameOrPath) {
    // Only notes the request, which Step carries out at the end of the frame. A later call in the
    // same frame replaces it.
    pendingScene_ = std::string(nameOrPath);
}

void World::LoadScene(int buildIndex) {
    const auto& scenes = buildScenes();
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes.size()) {
        log_.Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(scenes[static_cast<std::size_t>(buildIndex)]);
}

LoadResult World::LoadSceneNow(std::string_view nameOrPath) {
    const auto& scenes = buildScenes();
    const auto it = std::find(scenes.begin(), scenes.end(), nameOrPath);
    // A scene missing from the build list still loads, with index -1.
    const int buildIndex = it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
    std::string name =
        IsTemplatePath(nameOrPath) ? std::filesystem::path(nameOrPath).stem().string() : std::string(nameOrPath);
    return DoLoadScene(SceneFile(nameOrPath), std::move(name), buildIndex);
}

LoadResult World::DoLoadScene(const std::filesystem::path& file, std::string name, int buildIndex) {
    SceneLoader loader(*this, file, SceneLoader::Mode::Scene);
    // Loading comes before unloading, so on an error the running scene stays untouched.
    if (LoadResult r = loader.Load(); !r.ok()) return r;
    // The new scene is complete: unload the old one, then wake the new objects.
    std::vector<GameObject*> unload;
    objects_.ForEach([&](GameObject& o) {
        // The new objects are not live yet, which keeps them, like the templates, off this list.
        // Children go with their roots.
        if (o.live_ && !o.transform_.parent() && !o.persistent_) unload.push_back(&o);
    });
    // Callbacks of one root may destroy another, so each is looked up again through a reference
    // before its turn.
    std::vector<ObjectRef> refs(unload.begin(), unload.end());
    for (ObjectRef& r : refs)
        if (GameObject* o = r.get()) DestroyNow(*o);
    // Set before the new objects wake, so their callbacks already see the new scene as the active
    // one.
    activeScene_ = {std::move(name), buildIndex, file};
    for (GameObject* root : loader.roots()) MakeLive(*root);
    ForEachSubsystem([&](Subsystem& s) { s.SceneLoaded(); });
    return {};
}

}  // namespace engine
