#pragma once
// A curve of keys evaluated as a cubic Hermite spline: between two keys the value follows the
// cubic through both values with the out-tangent of the first and the in-tangent of the second
// (tangents are slopes, value per unit of time). Before the first key and after the last the curve
// holds the end values; an empty curve reads 0.

#include <vector>

#include "engine/core/Reflect.h"

namespace game {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    static void Describe(engine::TypeBuilder<Keyframe>& t) {
        t.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

struct AnimationCurve {
    /// In increasing time; content with keys out of order is evaluated as sorted.
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;

    static void Describe(engine::TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }
};

}  // namespace game
