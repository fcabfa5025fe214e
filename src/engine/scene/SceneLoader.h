#pragma once
// Reads a scene or template file into objects that are complete but not yet live.
//
// File layout: { "objects": [ <object>, ... ] } where an object is
//   { "name", "tag", "layer", "active", "template", "position", "rotation", "scale",
//     "persistent", "components": [ { "type": "<Class>", "enabled": bool, <fields>... } ],
//     "children": [ <object>, ... ] }
// "template" copies a template and applies the rest as overrides: components of a type the copy
// already has are updated in place, children with a name the copy already has are updated in
// place, anything else is added. Fields left out keep their construction (or template) values.
// References: { "object": "<path from a root of this file>" }, { "template": "<name or path>" },
// { "asset": "<name>" }. The first error fails the whole load; nothing is left behind.
// Only regular files up to kMaxContentFileBytes are read.

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class SceneLoader {
public:
    enum class Mode { Scene, Template };
    /// Levels of "children" a file may nest. Real hierarchies are a few levels deep; the limit
    /// keeps every recursive walk of a tree (loading, copying, freeing) far from the end of the stack.
    static constexpr int kMaxChildDepth = 256;

    SceneLoader(World& world, std::filesystem::path file, Mode mode);

    LoadResult Load();
    /// The root objects read, in file order (templates: exactly one).
    const std::vector<GameObject*>& roots() const { return roots_; }

    /// Called for the first root as soon as it exists (templates register themselves here).
    std::function<void(GameObject&)> onRootCreated;

private:
    class Context;
    class ObjectReader;

    World& world_;
    std::filesystem::path file_;
    Mode mode_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
