/*
 * Plays named clips on a model's bones through an AnimationPlayer built on first need. Play,
 * CrossFade and PlayQueued first pass through state(), which adds a missing state from the content
 * clips, and reach the player only if that succeeds; Stop and IsPlaying ask the player alone and
 * look up no content. LateUpdate then advances the player and writes the sampled pose to the
 * bones.
 */
#include "engine/anim/Animation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void Animation::Describe(TypeBuilder<Animation>& t) {
    // The casts pick one overload each: Play by name, CrossFade with an explicit fade length, and
    // the Stop that takes no name.
    t.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Method("CrossFade", static_cast<bool (Animation::*)(const std::string&, float)>(&Animation::CrossFade))
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Method("IsPlaying", &Animation::IsPlaying);
}

AnimationPlayer& Animation::player() {
    if (!runtime_.animation) {
        // The player must be stored before the clips are added: AddClip calls player() again, and
        // that inner call returns at once only because `runtime_.animation` is already set.
        runtime_.animation = std::make_unique<AnimationPlayer>(runtime_.ReadBones(gameObject()));
        if (clip) AddClip(clip.shared(), clip.name());
        for (const Asset<AnimationClip>& c : clips)
            if (c) AddClip(c.shared(), c.name());
    }
    return *runtime_.animation;
}

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> c, const std::string& name) {
    AnimationState& s = player().AddClip(std::move(c), name);
    WarnMissingBones(runtime_.warn, world().log(), gameObject(), s.binding());
    return s;
}

AnimationState* Animation::state(const std::string& name) {
    AnimationPlayer& p = player();
    if (AnimationState* s = p.state(name)) return s;
    // A name that failed once is answered from this list, so a clip requested every frame costs
    // one load attempt and one warning. The player is asked before it, so a state added later
    // under that name is still found.
    if (std::find(missingClips_.begin(), missingClips_.end(), name) != missingClips_.end()) return nullptr;
    std::string error;
    auto loaded = world().assets().Load<AnimationClip>(name, error);
    if (!loaded) {
        missingClips_.push_back(name);
        runtime_.warn(world().log(), "\"" + gameObject().name() + "\" cannot play \"" + name + "\": " + error);
        return nullptr;
    }
    return &AddClip(std::move(loaded), name);
}

bool Animation::Play() {
    return clip && Play(clip.name());
}

bool Animation::Play(const std::string& name) {
    return Play(name, PlayMode::StopSameLayer);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    return state(name) && player().Play(name, mode);
}

bool Animation::CrossFade(const std::string& name) {
    return CrossFade(name, kDefaultFadeLength);
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    return CrossFade(name, fadeLength, PlayMode::StopSameLayer);
}

bool Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    return state(name) && player().CrossFade(name, fadeLength, mode);
}

AnimationState* Animation::PlayQueued(const std::string& name, QueueMode queue, PlayMode mode) {
    return state(name) ? player().PlayQueued(name, queue, mode) : nullptr;
}

void Animation::Stop() {
    player().Stop();
}

void Animation::Stop(const std::string& name) {
    player().Stop(name);
}

bool Animation::IsPlaying(const std::string& name) {
    return player().IsPlaying(name);
}

bool Animation::isPlaying() {
    return player().isPlaying();
}

bool Animation::AddMixingTransform(const std::string& name, Transform& bone, bool recursive) {
    AnimationState* s = state(name);
    // The order matters: state() creates the player, which reads the bones, and IndexOf needs
    // them. A negative index means `bone` is not among them.
    int index = runtime_.bones.IndexOf(bone.gameObject());
    if (!s || index < 0) return false;
    s->AddMixingBone(index, recursive);
    return true;
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::LateUpdate() {
    // Read directly and not through player(), so a model that has not used its animation yet does
    // not get its bones read here.
    AnimationPlayer* p = runtime_.animation.get();
    if (!p) return;
    p->Advance(world().time().deltaTime);
    bool playing = p->isPlaying();
    // Once the bones are back at rest, nothing changes until a clip plays again.
    if (!playing && !posed_) return;
    // In the frame the last clip ends, `playing` is false while `posed_` is still true, so one
    // more pose is written. `posed_` then turns false, and the following frames return above until
    // something plays.
    runtime_.bones.Apply(p->Sample());
    posed_ = playing;
}

}  // namespace engine
