/*
 * Connects a controller asset to a scene object: it builds the state machine on demand, forwards
 * script calls to it and writes its pose to the object's bones. The public calls go through
 * machine(), which starts the machine on the first of them, so parameters can be set before the
 * first LateUpdate. Without a machine, setters do nothing and queries give neutral values. Setters
 * and play calls pass the machine's answer to Refused, which logs names it does not accept.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationLoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::Describe(TypeBuilder<Animator>& t) {
    // Play is overloaded, so the cast selects the form to register. Only the one that takes just a
    // state name is bound here.
    t.Field("controller", &Animator::controller)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("SetInteger", &Animator::SetInteger)
        .Method("SetBool", &Animator::SetBool)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("GetFloat", &Animator::GetFloat)
        .Method("GetInteger", &Animator::GetInteger)
        .Method("GetBool", &Animator::GetBool)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
        .Method("CrossFade", &Animator::CrossFade);
}

AnimatorStateMachine* Animator::machine() {
    AnimationRuntime<AnimatorStateMachine>& r = runtime_;
    // LateUpdate asks for the machine every frame, so a failed start is remembered; later calls
    // return null without loading or logging again.
    if (r.animation || failed_) return r.animation.get();
    if (!controller) {
        failed_ = true;
        world().log().Warning("\"" + gameObject().name() + "\": Animator has no controller");
        return nullptr;
    }
    Assets& assets = world().assets();
    std::string firstError;
    // Looks up a clip by name for the machine under construction and keeps the first load error,
    // so the log can give the cause next to the exception's message. It refers to locals of this
    // call and must not be kept beyond it.
    auto clips = [&](std::string_view name) {
        std::string error;
        auto clip = assets.Load<AnimationClip>(name, error);
        if (!clip && firstError.empty()) firstError = error;
        return clip;
    };
    try {
        // The pointer is assigned only if construction succeeds, so after a throw it is still
        // null. Reading the bones happens inside the try as well, and its load errors are handled
        // the same way.
        r.animation = std::make_unique<AnimatorStateMachine>(controller.shared(), r.ReadBones(gameObject()), clips);
    } catch (const AnimationLoadError& e) {
        failed_ = true;
        world().log().Error("\"" + gameObject().name() + "\": " + e.what() +
                            (firstError.empty() ? "" : " (" + firstError + ")"));
        return nullptr;
    }
    // Bones the model lacks do not prevent the start; they are only reported. This part is reached
    // once, since later calls return at the top.
    for (const ClipBinding* binding : r.animation->bindings())
        WarnMissingBones(r.warn, world().log(), gameObject(), *binding);
    for (const std::string& bone : r.animation->missingMaskBones())
        r.warn(world().log(), "\"" + gameObject().name() + "\": animator \"" + controller.name() + "\" masks \"" +
                                  bone + "\", which the model does not have");
    return r.animation.get();
}

// The callers make the machine call in the argument for ok, so the change has already been made or
// turned down here. They get this far only with a machine, which means a controller was set and
// has a name to print.
void Animator::Refused(const char* what, const std::string& name, bool ok) {
    if (ok) return;
    runtime_.warn(world().log(), "\"" + gameObject().name() + "\": animator \"" + controller.name() + "\" has no " +
                                     what + " \"" + name + "\"");
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* m = machine()) Refused("Float parameter", name, m->SetFloat(name, value));
}

void Animator::SetInteger(const std::string& name, int value) {
    if (auto* m = machine()) Refused("Int parameter", name, m->SetInteger(name, value));
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* m = machine()) Refused("Bool parameter", name, m->SetBool(name, value));
}

void Animator::SetTrigger(const std::string& name) {
    if (auto* m = machine()) Refused("Trigger parameter", name, m->SetTrigger(name));
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto* m = machine()) Refused("Trigger parameter", name, m->ResetTrigger(name));
}

// Reads do not go through Refused, so an unknown name is not logged from here.
float Animator::GetFloat(const std::string& name) {
    auto* m = machine();
    return m ? m->GetFloat(name) : 0.0f;
}

int Animator::GetInteger(const std::string& name) {
    auto* m = machine();
    return m ? m->GetInteger(name) : 0;
}

bool Animator::GetBool(const std::string& name) {
    auto* m = machine();
    return m && m->GetBool(name);
}

// A pointer to a member function carries no default arguments, so the one-argument form has to be
// a function of its own for Describe to bind it.
void Animator::Play(const std::string& state) {
    Play(state, -1);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    // The layer is handed on without a range check, unlike in the queries below. Whatever makes
    // the machine return false, the log says that the state is missing.
    if (auto* m = machine()) Refused("state", state, m->Play(state, layer, normalizedTime));
}

void Animator::CrossFade(const std::string& state, float seconds) {
    if (auto* m = machine()) Refused("state", state, m->CrossFade(state, seconds));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    auto* m = machine();
    // The layer is checked before the machine sees it; a negative or too large one gives the same
    // empty info as having no machine.
    return m && layer >= 0 && layer < m->layerCount() ? m->GetCurrentAnimatorStateInfo(layer) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) {
    auto* m = machine();
    return m && layer >= 0 && layer < m->layerCount() && m->IsInTransition(layer);
}

int Animator::GetCurrentClipCount(int layer) {
    auto* m = machine();
    return m && layer >= 0 && layer < m->layerCount() ? m->GetCurrentClipCount(layer) : 0;
}

int Animator::layerCount() {
    auto* m = machine();
    return m ? m->layerCount() : 0;
}

// Advancing comes before sampling, so the bones get this frame's pose and not the previous one.
// Without a machine the bones are left untouched.
void Animator::LateUpdate() {
    AnimatorStateMachine* m = machine();
    if (!m) return;
    m->Advance(world().time().deltaTime);
    runtime_.bones.Apply(m->Sample());
}

}  // namespace engine
