/*
 * Plays an AnimatorController over a rig. The constructor binds each state's clip to the rig and
 * copies the parameters' defaults into values_, which the setters change and the conditions read.
 * Advance moves each layer's clock, completes a finished transition and then looks for a new one;
 * Sample turns the layers' current and incoming states into weighted clip samples for the blender.
 * The two are separate steps: Sample moves no time, so it shows the state left by the last
 * Advance, Play or CrossFade.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include "engine/anim/AnimationLoadError.h"

#include <cmath>

namespace engine {

namespace {

// Tells the wrap modes that repeat from those that end; AddSample makes the latter hold their last
// frame.
bool Loops(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

}  // namespace

// The blender is sized from the member rig_, since the parameter has been moved from by then; this
// relies on rig_ being declared before blender_. The controller must not be null. Layers and
// states keep raw pointers into it, which stay valid because controller_ shares its ownership.
AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller, Rig rig,
                                           const ClipSource& clips)
    : controller_(std::move(controller)), rig_(std::move(rig)), blender_(rig_.size()) {
    // Keeps values_ parallel to the controller's parameters, so that an index stored in a
    // condition fits both.
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
    for (const AnimatorLayerDef& def : controller_->layers) {
        Layer layer;
        layer.def = &def;
        for (const AnimatorStateDef& s : def.states) {
            // A state is added even when it has no clip, so indices in layer.states match those in
            // the definition.
            State state{&s, nullptr};
            if (!s.clip.empty()) {
                auto clip = clips(s.clip);
                if (!clip)
                    throw AnimationLoadError("animator " + controller_->name + ": layer \"" + def.name +
                                             "\", state \"" + s.name + "\": no clip \"" + s.clip + "\"");
                state.binding = std::make_shared<const ClipBinding>(std::move(clip), rig_);
                blender_.Drive(*state.binding);
            }
            layer.states.push_back(std::move(state));
        }
        for (const std::string& bone : def.mask) {
            int b = rig_.Find(bone);
            // A bone the rig lacks does not stop construction; it is collected for the caller to
            // report, whereas a missing clip throws.
            if (b < 0)
                missingMaskBones_.push_back(bone);
            else
                layer.mask.Add(rig_, b, true);
        }
        layer.current = def.defaultState;
        layers_.push_back(std::move(layer));
    }
}

std::vector<const ClipBinding*> AnimatorStateMachine::bindings() const {
    std::vector<const ClipBinding*> result;
    for (const Layer& layer : layers_)
        for (const State& s : layer.states)
            if (s.binding) result.push_back(s.binding.get());
    return result;
}

// Treats a parameter of the wrong type like one that does not exist. SetFloat on an Int parameter
// therefore returns false and changes nothing.
int AnimatorStateMachine::Param(std::string_view name, AnimatorParameterType type) const {
    int i = controller_->FindParameter(name);
    return i >= 0 && controller_->parameters[i].type == type ? i : -1;
}

bool AnimatorStateMachine::SetFloat(std::string_view name, float value) {
    int i = Param(name, AnimatorParameterType::Float);
    if (i < 0) return false;
    values_[i] = value;
    return true;
}

bool AnimatorStateMachine::SetInteger(std::string_view name, int value) {
    int i = Param(name, AnimatorParameterType::Int);
    if (i < 0) return false;
    values_[i] = static_cast<float>(value);
    return true;
}

bool AnimatorStateMachine::SetBool(std::string_view name, bool value) {
    int i = Param(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    values_[i] = value ? 1.0f : 0.0f;
    return true;
}

// The value stays 1 across frames until a transition that tests it fires or ResetTrigger clears
// it; setting it twice before then has the effect of one.
bool AnimatorStateMachine::SetTrigger(std::string_view name) {
    int i = Param(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    values_[i] = 1.0f;
    return true;
}

bool AnimatorStateMachine::ResetTrigger(std::string_view name) {
    int i = Param(name, AnimatorParameterType::Trigger);
    if (i < 0) return false;
    values_[i] = 0.0f;
    return true;
}

float AnimatorStateMachine::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[i];
}

int AnimatorStateMachine::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i < 0 ? 0 : static_cast<int>(values_[i]);
}

bool AnimatorStateMachine::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0.0f;
}

float AnimatorStateMachine::Length(const Layer& layer, int state) const {
    const State& s = layer.states[state];
    return s.binding ? s.binding->clip().length : 0.0f;
}

// Converts clip seconds to clip lengths without wrapping: 3 s into a 2 s clip gives 1.5. With no
// length the result is 1, which avoids dividing by zero and meets an exit time of up to 1 at once.
float AnimatorStateMachine::Normalized(const Layer& layer, int state, float time) const {
    float length = Length(layer, state);
    return length > 0.0f ? time / length : 1.0f;
}

// Any negative layer means search all, lowest first. A layer number beyond the last matches
// nothing and gives -1, unlike the query methods, whose at() throws. The index is meaningful only
// when a layer was found.
int AnimatorStateMachine::FindLayer(std::string_view state, int layer, int& index) const {
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        index = layers_[l].def->FindState(state);
        if (index >= 0) return l;
    }
    return -1;
}

bool AnimatorStateMachine::Play(std::string_view state, int layer, float normalizedTime) {
    int index = -1;
    int l = FindLayer(state, layer, index);
    if (l < 0) return false;
    Layer& target = layers_[l];
    target.current = index;
    target.time = normalizedTime * Length(target, index);
    // Dropping the target is what cancels a running transition; otherwise the next Advance would
    // go on blending away from the new state.
    target.next = -1;
    return true;
}

bool AnimatorStateMachine::CrossFade(std::string_view state, float seconds, int layer) {
    int index = -1;
    int l = FindLayer(state, layer, index);
    if (l < 0) return false;
    Begin(layers_[l], index, 0.0f, seconds);
    return true;
}

// Starts a change of state for transitions and CrossFade alike. An offset of 0.25 into a 2 s clip
// starts it at 0.5 s. A change without duration happens at once, so next >= 0 implies a duration
// above 0, and Sample can divide by it. Otherwise the current state is left alone and keeps
// playing while it fades out; a transition already running is replaced.
void AnimatorStateMachine::Begin(Layer& layer, int to, float normalizedOffset, float seconds) {
    float start = normalizedOffset * Length(layer, to);
    if (seconds <= 0.0f) {
        layer.current = to;
        layer.time = start;
        layer.next = -1;
        return;
    }
    layer.next = to;
    layer.nextTime = start;
    layer.elapsed = 0.0f;
    layer.duration = seconds;
}

// During a transition this describes the state being left, not the target. The name is a view into
// the controller's data and must not outlive it.
AnimatorStateInfo AnimatorStateMachine::GetCurrentAnimatorStateInfo(int layer) const {
    const Layer& l = layers_.at(layer);
    const State& s = l.states[l.current];
    AnimatorStateInfo info;
    info.name = s.def->name;
    info.normalizedTime = Normalized(l, l.current, l.time);
    info.speed = s.def->speed;
    float length = Length(l, l.current);
    // A 3 s clip at speed 2 or -2 takes 1.5 s; at speed 0 a pass would never end, so the plain
    // clip length is given.
    info.length = s.def->speed != 0.0f ? length / std::abs(s.def->speed) : length;
    info.loop = s.binding && Loops(s.binding->clip().wrapMode);
    return info;
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
    return layers_.at(layer).next >= 0;
}

int AnimatorStateMachine::GetCurrentClipCount(int layer) const {
    const Layer& l = layers_.at(layer);
    return l.states[l.current].binding ? 1 : 0;
}

// All conditions must hold, so an empty list counts as true; that is how a transition with only an
// exit time gets through. Greater and Less are strict: a value equal to the threshold satisfies
// neither.
bool AnimatorStateMachine::Holds(const AnimatorTransition& t) const {
    using M = AnimatorConditionMode;
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case M::If:
                holds = v != 0.0f;
                break;
            case M::IfNot:
                holds = v == 0.0f;
                break;
            case M::Greater:
                holds = v > c.threshold;
                break;
            case M::Less:
                holds = v < c.threshold;
                break;
            case M::Equals:
                holds = v == c.threshold;
                break;
            case M::NotEqual:
                holds = v != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Starts at most one transition, the first that can fire. Called only when the layer is not in a
// transition.
void AnimatorStateMachine::EvaluateTransitions(Layer& layer) {
    const float normalized = Normalized(layer, layer.current, layer.time);
    auto tryFire = [&](const AnimatorTransition& t) {
        // Without this test an Any State transition whose condition stays true would restart its
        // own target over and over.
        if (t.from == AnimatorTransition::kAnyState && t.to == layer.current && !t.canTransitionToSelf) return false;
        if (t.hasExitTime && normalized < t.exitTime) return false;
        if (!Holds(t)) return false;
        // Triggers are used up only once everything else has passed, so a failed attempt leaves
        // them set. Layers share values_ and are evaluated in order, so a trigger taken by layer 0
        // is already clear when layer 1 looks in the same Advance.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                values_[c.parameter] = 0.0f;
        Begin(layer, t.to, t.offset, t.duration);
        return true;
    };
    for (const AnimatorTransition& t : layer.def->transitions)
        if (t.from == AnimatorTransition::kAnyState && tryFire(t)) return;
    for (const AnimatorTransition& t : layer.def->transitions)
        if (t.from == layer.current && tryFire(t)) return;
}

// The two clocks run at their own states' speeds, while the blend itself counts plain dt. When a
// blend ends, the target's clock is carried over so its motion continues without a jump, and the
// layer may start another transition in the same call.
void AnimatorStateMachine::Advance(float dt) {
    for (Layer& layer : layers_) {
        layer.time += dt * layer.states[layer.current].def->speed;
        if (layer.next >= 0) {
            layer.nextTime += dt * layer.states[layer.next].def->speed;
            layer.elapsed += dt;
            if (layer.elapsed >= layer.duration) {
                layer.current = layer.next;
                layer.time = layer.nextTime;
                layer.next = -1;
            }
        }
        if (layer.next < 0) EvaluateTransitions(layer);
    }
}

void AnimatorStateMachine::AddSample(const Layer& layer, int state, float time, float weight, int order) {
    const State& s = layer.states[state];
    if (!s.binding || weight <= 0.0f) return;
    const AnimationClip& clip = s.binding->clip();
    // Only the repeating modes are passed through; any other becomes ClampForever, so a finished
    // clip holds its end pose while its state stays current.
    WrapMode mode = Loops(clip.wrapMode) ? clip.wrapMode : WrapMode::ClampForever;
    samples_.push_back({s.binding.get(), clip.LocalTime(time, mode), weight, order, &layer.mask});
}

const PoseBlender& AnimatorStateMachine::Sample() {
    samples_.clear();
    for (int l = 0; l < layerCount(); ++l) {
        const Layer& layer = layers_[l];
        // Cross-fades linearly. With 0.05 s of a 0.2 s blend elapsed and a layer weight of 1, the
        // old state gets 0.75 and the new one 0.25. Both samples carry the same layer number as
        // their order.
        float blend = layer.next >= 0 ? layer.elapsed / layer.duration : 0.0f;
        float weight = layer.def->weight;
        AddSample(layer, layer.current, layer.time, weight * (1.0f - blend), l);
        if (layer.next >= 0) AddSample(layer, layer.next, layer.nextTime, weight * blend, l);
    }
    // The samples point at the layers' masks and bindings, so they are rebuilt on each call. The
    // result refers to the member blender_, and the next Sample evaluates into that same object.
    blender_.Evaluate(rig_, samples_);
    return blender_;
}

}  // namespace engine
