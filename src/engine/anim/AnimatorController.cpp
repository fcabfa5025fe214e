/*
 * Turns a parsed JSON document into an AnimatorController, checking it on the way and replacing
 * names by indices. FromJson builds a one-shot ControllerReader, whose Read works from the top
 * down: parameters first, then each layer with its states, default state and transitions. That
 * order matters, because conditions look up parameters and transitions look up states among what
 * has already been read. Problems go to Fail with a JSON path, and the code after such a call
 * relies on it not returning. As a result, indices in a finished controller point at existing
 * entries, and the state machine uses them without checking.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/JsonReader.h"

#include <utility>

namespace engine {

using nlohmann::json;

namespace {

// Reserved name: ReadTransition accepts it as a source and ReadState refuses it as a state name,
// so a "from" can never be ambiguous.
constexpr std::string_view kAnyStateName = "Any State";

// Leaves the verdict to ParseName; ReadParameter takes false as an unknown type name and reports
// the accepted spellings, so a new type must be added both here and in that message.
bool ParseType(std::string_view text, AnimatorParameterType& type) {
    static constexpr std::pair<std::string_view, AnimatorParameterType> kNames[] = {
        {"Float", AnimatorParameterType::Float},
        {"Int", AnimatorParameterType::Int},
        {"Bool", AnimatorParameterType::Bool},
        {"Trigger", AnimatorParameterType::Trigger}};
    return anim_json::ParseName(kNames, text, type);
}

bool ParseMode(std::string_view text, AnimatorConditionMode& mode) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kNames[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    return anim_json::ParseName(kNames, text, mode);
}

// Decides whether a comparison makes sense for a parameter's stored value. Float gets no equality
// test, so Equals on a Float parameter is rejected at load time, while the same mode on an Int
// passes.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == M::If;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            // Excluding the two boolean modes leaves Greater, Less, Equals and NotEqual; a mode
            // added to the enum would be accepted for Int unless it is excluded here too.
            return mode != M::If && mode != M::IfNot;
    }
    // Reached only by a value outside the enumerators; no case falls through to here.
    return false;
}

bool NeedsThreshold(AnimatorConditionMode mode) {
    return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
}

// Holds the controller while it is being built, so that later parts of the document can be
// resolved against earlier ones. An instance serves for one Read, which moves the result out and
// leaves the reader spent.
class ControllerReader {
public:
    // Copies the view into a string, so the caller's source text need not outlive the reader.
    ControllerReader(std::string_view source) : r_(std::string(source)) {}

    AnimatorController Read(const json& j, std::string name) {
        r_.Object(j, "");
        r_.OnlyFields(j, "", {"parameters", "layers"});
        c_.name = std::move(name);
        // Parameters are optional, but they must be read before the layers: ReadCondition resolves
        // parameter names through c_ and would find none otherwise.
        if (const json* params = r_.Member(j, "parameters")) {
            r_.Array(*params, "/parameters");
            for (size_t i = 0; i < params->size(); ++i) ReadParameter((*params)[i], "/parameters/" + std::to_string(i));
        }
        const json* layers = r_.Member(j, "layers");
        if (!layers) r_.Fail("", "missing \"layers\"");
        r_.Array(*layers, "/layers");
        if (layers->empty()) r_.Fail("/layers", "an animator needs at least one layer");
        for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], "/layers/" + std::to_string(i));
        // The explicit move is needed because c_ is a member; a plain return would copy the whole
        // controller.
        return std::move(c_);
    }

private:
    void ReadParameter(const json& j, const std::string& path) {
        r_.Object(j, path);
        r_.OnlyFields(j, path, {"name", "type", "default"});
        AnimatorParameter p;
        p.name = RequiredString(j, "name", path);
        // The new parameter is appended only at the end of this method, so the search sees just
        // the earlier ones and cannot match the entry itself.
        if (c_.FindParameter(p.name) >= 0) r_.Fail(path + "/name", "second parameter named \"" + p.name + "\"");
        if (!ParseType(RequiredString(j, "type", path), p.type))
            r_.Fail(path + "/type", "expected Float, Int, Bool or Trigger");
        if (const json* d = r_.Member(j, "default")) {
            // All types share one float, so the type decides how the JSON value is read: an Int 3
            // becomes 3.0, a Bool true becomes 1.0. Without a "default" the value stays 0, which
            // for a Trigger is the only possible start.
            switch (p.type) {
                case AnimatorParameterType::Float:
                    p.defaultValue = r_.Number(*d, path + "/default");
                    break;
                case AnimatorParameterType::Int:
                    p.defaultValue = static_cast<float>(r_.Integer(*d, path + "/default"));
                    break;
                case AnimatorParameterType::Bool:
                    p.defaultValue = r_.Bool(*d, path + "/default") ? 1.0f : 0.0f;
                    break;
                case AnimatorParameterType::Trigger:
                    r_.Fail(path + "/default", "a trigger starts unset and takes no default");
            }
        }
        c_.parameters.push_back(std::move(p));
    }

    // Fills a local layer and appends it last. States have to be read before "defaultState" and
    // "transitions", since both are stored as indices found by name in layer.states.
    void ReadLayer(const json& j, const std::string& path) {
        r_.Object(j, path);
        r_.OnlyFields(j, path, {"name", "weight", "mask", "defaultState", "states", "transitions"});
        AnimatorLayerDef layer;
        layer.name = RequiredString(j, "name", path);
        if (const json* w = r_.Member(j, "weight")) {
            layer.weight = r_.Number(*w, path + "/weight");
            if (layer.weight < 0.0f || layer.weight > 1.0f)
                r_.Fail(path + "/weight", "weight must lie between 0 and 1");
        }
        // The first layer has nothing below it to mix with, so its weight is forced to 1. This
        // comes after the range check: a base weight of 0.5 is silently replaced, but one of 1.5
        // still fails.
        if (c_.layers.empty()) layer.weight = 1.0f;
        if (const json* mask = r_.Member(j, "mask")) {
            r_.Array(*mask, path + "/mask");
            for (size_t i = 0; i < mask->size(); ++i)
                layer.mask.push_back(r_.String((*mask)[i], path + "/mask/" + std::to_string(i)));
        }
        const json* states = r_.Member(j, "states");
        if (!states) r_.Fail(path, "missing \"states\"");
        r_.Array(*states, path + "/states");
        if (states->empty()) r_.Fail(path + "/states", "a layer needs at least one state");
        for (size_t i = 0; i < states->size(); ++i)
            ReadState(layer, (*states)[i], path + "/states/" + std::to_string(i));
        // When the key is absent the index stays 0, which is valid because an empty state list was
        // rejected above.
        if (const json* d = r_.Member(j, "defaultState")) {
            layer.defaultState = layer.FindState(r_.String(*d, path + "/defaultState"));
            if (layer.defaultState < 0) r_.Fail(path + "/defaultState", "no such state");
        }
        if (const json* ts = r_.Member(j, "transitions")) {
            r_.Array(*ts, path + "/transitions");
            for (size_t i = 0; i < ts->size(); ++i)
                ReadTransition(layer, (*ts)[i], path + "/transitions/" + std::to_string(i));
        }
        c_.layers.push_back(std::move(layer));
    }

    void ReadState(AnimatorLayerDef& layer, const json& j, const std::string& path) {
        r_.Object(j, path);
        r_.OnlyFields(j, path, {"name", "clip", "speed"});
        AnimatorStateDef s;
        s.name = RequiredString(j, "name", path);
        if (s.name == kAnyStateName) r_.Fail(path + "/name", "\"Any State\" names every state and cannot be a state");
        // State names need to be unique within their layer only; two layers may both have a state
        // called "Idle", which is why Play and CrossFade take a layer.
        if (layer.FindState(s.name) >= 0) r_.Fail(path + "/name", "second state named \"" + s.name + "\"");
        // There are three cases: no "clip" key keeps the state's own name, null clears it so that
        // the state poses nothing, and a string names another clip. For example, "Sit" with clip
        // "HeroSit" plays HeroSit.
        s.clip = s.name;
        if (const json* clip = r_.Member(j, "clip"))
            s.clip = clip->is_null() ? std::string() : r_.String(*clip, path + "/clip");
        if (const json* speed = r_.Member(j, "speed")) s.speed = r_.Number(*speed, path + "/speed");
        layer.states.push_back(std::move(s));
    }

    void ReadTransition(AnimatorLayerDef& layer, const json& j, const std::string& path) {
        r_.Object(j, path);
        r_.OnlyFields(j, path, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        AnimatorTransition t;
        std::string from = RequiredString(j, "from", path);
        // For Any State, t.from keeps its initial kAnyState (-1), a value that FindState uses for
        // "not found"; the failure test therefore has to stay inside this branch.
        if (from != kAnyStateName) {
            t.from = layer.FindState(from);
            if (t.from < 0) r_.Fail(path + "/from", "no state \"" + from + "\" in this layer");
        }
        std::string to = RequiredString(j, "to", path);
        // There is no special case for Any State here: no state can bear that name, so using it as
        // a target fails the lookup.
        t.to = layer.FindState(to);
        if (t.to < 0) r_.Fail(path + "/to", "no state \"" + to + "\" in this layer");
        if (const json* conds = r_.Member(j, "conditions")) {
            r_.Array(*conds, path + "/conditions");
            for (size_t i = 0; i < conds->size(); ++i)
                t.conditions.push_back(ReadCondition((*conds)[i], path + "/conditions/" + std::to_string(i)));
        }
        // The presence of the key is what turns waiting on, so "exitTime": 0 still sets
        // hasExitTime, which satisfies the rule below that a transition needs conditions or an
        // exit time.
        if (const json* exit = r_.Member(j, "exitTime")) {
            t.hasExitTime = true;
            t.exitTime = r_.Number(*exit, path + "/exitTime");
            if (t.exitTime < 0.0f) r_.Fail(path + "/exitTime", "exit time must not be negative");
        }
        if (const json* d = r_.Member(j, "duration")) {
            t.duration = r_.Number(*d, path + "/duration");
            if (t.duration < 0.0f) r_.Fail(path + "/duration", "duration must not be negative");
        }
        if (const json* o = r_.Member(j, "offset")) t.offset = r_.Number(*o, path + "/offset");
        if (const json* self = r_.Member(j, "canTransitionToSelf"))
            t.canTransitionToSelf = r_.Bool(*self, path + "/canTransitionToSelf");
        // Without this check a transition with nothing to wait for would fire on the first
        // evaluation. From Any State an exit time alone is not enough, as it would apply to
        // whichever state is current; there at least one condition is required.
        if (t.conditions.empty() && (!t.hasExitTime || t.from == AnimatorTransition::kAnyState))
            r_.Fail(path, t.from == AnimatorTransition::kAnyState ? "a transition from Any State needs conditions"
                                                                  : "a transition needs conditions or an exit time");
        layer.transitions.push_back(std::move(t));
    }

    // Resolves the parameter before the mode, because the mode is checked against that parameter's
    // type and the index must be valid for that.
    AnimatorCondition ReadCondition(const json& j, const std::string& path) {
        r_.Object(j, path);
        r_.OnlyFields(j, path, {"parameter", "mode", "threshold"});
        AnimatorCondition c;
        std::string param = RequiredString(j, "parameter", path);
        c.parameter = c_.FindParameter(param);
        if (c.parameter < 0) r_.Fail(path + "/parameter", "no parameter \"" + param + "\"");
        if (!ParseMode(RequiredString(j, "mode", path), c.mode))
            r_.Fail(path + "/mode", "expected If, IfNot, Greater, Less, Equals or NotEqual");
        if (!ModeFitsType(c.mode, c_.parameters[c.parameter].type))
            r_.Fail(path + "/mode", "mode does not fit the type of \"" + param + "\"");
        const json* threshold = r_.Member(j, "threshold");
        // The threshold is strict both ways: a numeric mode must have one, and If or IfNot must
        // not, so a threshold that would have no effect is reported rather than ignored.
        if (NeedsThreshold(c.mode)) {
            if (!threshold) r_.Fail(path, "missing \"threshold\"");
            c.threshold = r_.Number(*threshold, path + "/threshold");
        } else if (threshold) {
            r_.Fail(path + "/threshold", "If and IfNot take no threshold");
        }
        return c;
    }

    // Fetches a string that must be present and not empty. A missing key is reported at the
    // object's path, an empty value at the key's own, such as "/layers/0/states/1/name".
    std::string RequiredString(const json& j, const char* key, const std::string& path) {
        const json* v = r_.Member(j, key);
        if (!v) r_.Fail(path, std::string("missing \"") + key + "\"");
        std::string s = r_.String(*v, path + "/" + key);
        if (s.empty()) r_.Fail(path + "/" + key, "must not be empty");
        return s;
    }

    anim_json::Reader r_;
    AnimatorController c_;
};

}  // namespace

// Linear scan with exact, case-sensitive comparison. The position returned is the identity of the
// state everywhere else, so reordering states would invalidate defaultState and the transitions'
// from and to.
int AnimatorLayerDef::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Same scan over the parameters. Conditions store the result, and the state machine uses it to
// index its own value array, which runs parallel to this one.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Passes FromJson to the shared JSON asset loader as the parsing step. The World plays no part,
// because clip names are kept as plain text here and resolved when a state machine is constructed.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::filesystem::path& file, World&,
                                                                  std::string& error) {
    return anim_json::LoadJsonAsset<AnimatorController>(file, error, &AnimatorController::FromJson);
}

AnimatorController AnimatorController::FromJson(const json& j, std::string name, std::string_view source) {
    return ControllerReader(source).Read(j, std::move(name));
}

}  // namespace engine
