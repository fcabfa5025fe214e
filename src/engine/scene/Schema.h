#pragma once
// The JSON Schema of the content files, generated from the registered components' field lists,
// so content editors can validate scenes and templates.

#include "engine/core/Reflect.h"

namespace engine {

class ComponentRegistry;

/// A JSON Schema (draft 2020-12) of a scene or template file: one definition per registered
/// component, titled with its class name, whose properties are its declared fields.
Json ContentSchema(const ComponentRegistry& registry);

}  // namespace engine
