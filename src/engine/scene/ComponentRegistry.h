#pragma once
// Component classes by name, for loading content and for the schema.

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    void Register() {
        Add(ComponentType::Of<T>());
    }
    void Add(const ComponentType& type) { types_[type.name()] = &type; }
    const ComponentType* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second;
    }
    /// Sorted by name.
    const std::map<std::string, const ComponentType*, std::less<>>& types() const { return types_; }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace engine
