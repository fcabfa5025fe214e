/*
 * Keeps an object's name, tag and activity in step with the world, and drives the life cycle of
 * its components. SetActive and OnParentChanged both lead to RefreshActive, which works out the
 * effective state, tells the world, runs the component hooks and then descends to the children.
 * AttachComponent follows the same Awake-then-enable order for a component joining an active
 * object.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace engine {

std::string ToStringObject(const GameObject* o) {
    return o ? o->name() : "null";
}

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    if (live_) world_.Renamed(*this, old);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    // The tag index holds active objects only, so an inactive one just keeps its new tag.
    if (activeInHierarchy_) world_.Retagged(*this, old);
}

bool GameObject::persistent() const {
    // Only the root's flag counts, so a child follows whichever root it is under.
    return const_cast<GameObject*>(this)->transform_.root().gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() {
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_.parent();
    // Reads the parent's stored state, so parents must be refreshed before children. A child with
    // its own flag set under an inactive parent gives false here, and turns active when the
    // parent's walk reaches it.
    const bool active = live_ && activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // nothing changes below either
    {
        // Set before the hooks, so a SetActive call inside one sees the new state and can reverse
        // it in a nested pass.
        activeInHierarchy_ = active;
        world_.ActiveChanged(*this, active);
        // Components may add components or change the object from their callbacks: walk by index
        // and stop as soon as the object's state no longer matches.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == active; ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (active) {
                if (!c.awoken_) {
                    // Marked before the call, so reactivation from inside Awake cannot run it
                    // twice.
                    c.awoken_ = true;
                    c.Awake();
                }
                if (c.enabled_ && activeInHierarchy_) world_.Enable(c);
            } else {
                world_.Disable(c);
                world_.routines().Stop(&c.routines_, {});  // routines end with their object's activity
            }
        }
        // A hook reversed the state, and its nested pass has already walked the children.
        if (activeInHierarchy_ != active) return;
    }
    for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().RefreshActive();
}

Component& GameObject::AddComponent(const ComponentType& type) {
    return AttachComponent(type.Create(), type);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    // On an inactive object, Awake waits for the RefreshActive that first activates it.
    if (activeInHierarchy_) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_ && activeInHierarchy_ && !c.destroyed_) world_.Enable(c);
    }
    return c;
}

MessageResult GameObject::SendMessage(std::string_view method, std::span<const Value> args) {
    MessageResult out;
    if (!activeInHierarchy_) return out;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        const MethodDesc* m = c->type().record().FindMethod(method);
        if (!m) continue;
        std::string error;
        Value result;
        if (!m->call(c->type().Self(c), args, result, error)) {
            world_.log().Error("message " + std::string(method) + " to " + name_ + "." + c->type().name() + ": " +
                               error);
            // A failed call does not count: one mismatch and one success give receivers = 1.
            continue;
        }
        ++out.receivers;
        out.result = std::move(result);
        if (!activeInHierarchy_) break;  // the handler deactivated or destroyed the object
    }
    return out;
}

}  // namespace engine
