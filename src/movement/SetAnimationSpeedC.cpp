/*
 * Applies one speed to each listed clip of the model when the component starts; with no model set
 * it does nothing.
 */
#include "movement/SetAnimationSpeedC.h"

namespace game {

void SetAnimationSpeedC::Describe(engine::TypeBuilder<SetAnimationSpeedC>& t) {
    t.Field("model", &SetAnimationSpeedC::model)
        .Field("animations", &SetAnimationSpeedC::animations)
        .Field("speed", &SetAnimationSpeedC::speed);
}

void SetAnimationSpeedC::Start() {
    if (!model) return;
    for (const Clip& clip : animations) SetClipSpeed(model.get(), clip, speed);
}

}  // namespace game
