/*
 * Start resolves the model and the bone, then registers the bone as a mixing transform for the
 * listed clips on the model's Animation. If either is missing it logs a warning and changes
 * nothing.
 */
#include "movement/UpperBodyAnimationMixC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"

namespace game {

void UpperBodyAnimationMixC::Describe(engine::TypeBuilder<UpperBodyAnimationMixC>& t) {
    t.Field("mainModel", &UpperBodyAnimationMixC::mainModel)
        .Field("upperBody", &UpperBodyAnimationMixC::upperBody)
        .Field("animationFile", &UpperBodyAnimationMixC::animationFile);
}

void UpperBodyAnimationMixC::Start() {
    if (!mainModel)
        if (const StatusC* status = gameObject().GetComponent<StatusC>()) mainModel = status->mainModel;
    engine::Animation* animation = mainModel ? mainModel->GetComponent<engine::Animation>() : nullptr;
    engine::GameObject* bone = upperBody.get();
    if (!animation || !bone) {
        world().log().Warning(gameObject().name() +
                              ": UpperBodyAnimationMixC needs a model with clips and an upper body bone");
        return;
    }
    for (const Clip& clip : animationFile) {
        // An empty entry ends the list rather than being skipped: with A, empty, B only A is
        // handled. The default list, one empty clip, therefore does nothing.
        if (!clip) break;
        if (ClipState(*animation, clip)) animation->AddMixingTransform(clip.name(), bone->transform(), true);
    }
}

}  // namespace game
