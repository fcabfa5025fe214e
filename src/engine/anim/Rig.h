#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A local transform of one bone: position and scale in the parent's space, rotation relative to
/// the parent.
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 scale{1.0f};
};

/// The bones an animation drives: the child transforms of a model, flattened with parent links.
///
/// A bone's path is the chain of child names from the model down to it ("Body/ArmR"); the model
/// itself is not a bone, so animation never moves the object that carries it. Each bone keeps its
/// rest pose (its local transform when the rig was built): clips move bones relative to it.
class Rig {
public:
    struct Bone {
        std::string name;
        std::string path;
        int parent = -1;  ///< index of the parent bone, -1 for a direct child of the model
        BonePose rest;
    };

    /// Adds a bone under `parent` (-1: under the model) and returns its index. Parents must be
    /// added before their children.
    int AddBone(std::string name, int parent, const BonePose& rest);

    /// Finds a bone by its full path; a plain name without '/' that is not a direct child also
    /// matches the first bone of that name anywhere below the model (so clips can say "ArmR"
    /// whatever the arm hangs from). Returns -1 when nothing matches.
    int Find(std::string_view pathOrName) const;

    /// True when `bone` is `ancestor` or lies below it.
    bool IsSelfOrBelow(int bone, int ancestor) const;

    const std::vector<Bone>& bones() const { return bones_; }
    int size() const { return static_cast<int>(bones_.size()); }

private:
    std::vector<Bone> bones_;
};

}  // namespace engine
