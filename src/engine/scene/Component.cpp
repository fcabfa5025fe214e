/*
 * Connects a component to its owning object and, through it, to the world. A change of the enabled
 * flag reaches the world only while the owner is active in the hierarchy, and a routine handed
 * over is kept only then. The address of routines_ tells the scheduler which routines belong to
 * this component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    // Set before the world is told, so code run from there sees the new value; on an inactive
    // object only this flag changes.
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled)
        owner_->world().Enable(*this);
    else
        owner_->world().Disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::StartRoutine(Routine routine, std::string name) {
    // Routines belong to running objects only; one started on an inactive object ends at once.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    world().routines().Add(std::move(routine), &routines_, std::move(name));
}

bool Component::StartRoutine(std::string_view name, std::span<const Value> args) {
    const MethodDesc* m = type_->record().FindMethod(name);
    if (!m) {
        world().log().Error("no routine " + std::string(name) + " on " + type_->name());
        return false;
    }
    Value result;
    std::string error;
    if (!m->call(type_->Self(this), args, result, error)) {
        world().log().Error("routine " + std::string(name) + " on " + type_->name() + ": " + error);
        return false;
    }
    // True means the call itself worked; whatever the method put in `result` is dropped.
    return true;
}

void Component::StopRoutine(std::string_view name) {
    // StopAllRoutines passes an empty name to mean every routine, so an empty name here must not
    // reach the scheduler.
    if (!name.empty()) world().routines().Stop(&routines_, name);
}

void Component::StopAllRoutines() {
    world().routines().Stop(&routines_, {});
}

}  // namespace engine
