#pragma once
// UpperBodyAnimationMixC: restricts some clips of a clip-based model to the upper body (the bone
// `upperBody` and the bones below it), so that they play over the legs' clip. Applied once at
// setup, in list order up to the first empty entry.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "common/ClipPlayback.h"

namespace game {

class UpperBodyAnimationMixC : public engine::Component {
public:
    /// Carries the Animation component; defaults to the status's main model.
    engine::ObjectRef mainModel;
    /// The bone where the upper body starts.
    engine::ObjectRef upperBody;
    std::vector<Clip> animationFile{Clip()};

    void Start() override;

    static void Describe(engine::TypeBuilder<UpperBodyAnimationMixC>& t);
};

}  // namespace game
