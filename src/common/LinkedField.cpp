/*
 * Resolves a component and a dotted field path by name, then reads and writes the value through
 * untyped pointers. Bind stores the component, the chain of field descriptors and the last field's
 * type; Address walks that chain anew on each access, and the flag and object accessors compare
 * the stored type before they cast. Until a Bind has succeeded, reads give their fallback and
 * writes do nothing.
 */
#include "common/LinkedField.h"

#include "engine/scene/GameObject.h"

namespace game {
namespace {

/// Writes content values into a field outside any file load; references are not resolved.
class DirectContext final : public engine::LoadContext {
public:
    DirectContext() { file = "linked field"; }
    bool ResolveObject(void*, const engine::TypeDesc&, const std::string&) override {
        return Fail("references are written directly");
    }
    bool ResolvePrefab(void*, const std::string&) override { return Fail("templates are not linked"); }
    engine::World* world() override { return nullptr; }
};

}  // namespace

void LinkedField::Bind(engine::GameObject* object, std::string_view component, std::string_view fieldPath) {
    // Cleared first, so a Bind that fails leaves the link unbound and not on its earlier target.
    component_ = nullptr;
    type_ = nullptr;
    path_.clear();
    if (!object) return;
    engine::Component* found = nullptr;
    // The first live match wins; a destroyed component of the same name is passed over.
    for (const auto& c : object->components())
        if (!c->destroyed() && c->type().name() == component) {
            found = c.get();
            break;
        }
    if (!found) return;
    const engine::RecordDesc* record = &found->type().record();
    const engine::TypeDesc* type = nullptr;
    // For "hiddenStatus.doubleJump" the first pass finds the dot at 12 and looks up
    // `hiddenStatus`, the second starts at 13 in that field's record. With no dot left, the
    // oversized count makes substr run to the end.
    for (std::size_t start = 0; record;) {
        const std::size_t dot = fieldPath.find('.', start);
        const engine::FieldDesc* field = record->FindField(fieldPath.substr(start, dot - start));
        // `path_` may already hold the outer fields here, but component_ and type_ are set only at
        // the end, so the link still counts as unbound.
        if (!field) return;
        path_.push_back(field);
        type = field->type;
        if (dot == std::string_view::npos) break;
        record = type->record;
        start = dot + 1;
    }
    if (!type || path_.empty()) return;
    component_ = found;
    type_ = type;
}

bool LinkedField::bound() const {
    return component_ && type_;
}

void* LinkedField::Address() const {
    engine::Component* c = component_.get();
    if (!c || !type_) return nullptr;
    void* owner = c->type().Self(c);
    // Each field's address becomes the owner for the next, which is how a value inside nested
    // records is reached.
    for (const engine::FieldDesc* field : path_) owner = field->Of(owner);
    return owner;
}

bool LinkedField::ReadBool(bool fallback) const {
    // The type must be exactly bool; an int field gives the fallback, since the cast below would
    // misread it.
    void* p = type_ == &engine::TypeOf<bool>() ? Address() : nullptr;
    return p ? *static_cast<bool*>(p) : fallback;
}

void LinkedField::WriteBool(bool value) const {
    if (void* p = type_ == &engine::TypeOf<bool>() ? Address() : nullptr) *static_cast<bool*>(p) = value;
}

engine::GameObject* LinkedField::ReadObject() const {
    void* p = type_ == &engine::TypeOf<engine::ObjectRef>() ? Address() : nullptr;
    return p ? static_cast<engine::ObjectRef*>(p)->get() : nullptr;
}

void LinkedField::WriteObject(engine::GameObject* object) const {
    if (void* p = type_ == &engine::TypeOf<engine::ObjectRef>() ? Address() : nullptr)
        *static_cast<engine::ObjectRef*>(p) = object;
}

engine::Json LinkedField::ReadJson() const {
    void* p = Address();
    return p ? type_->toJson(p) : engine::Json();
}

void LinkedField::WriteJson(const engine::Json& value) const {
    void* p = Address();
    if (!p) return;
    DirectContext ctx;
    type_->fromJson(p, value, ctx);
}

}  // namespace game
