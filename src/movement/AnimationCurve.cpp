/*
 * Finds the two keys around a time and blends their values and slopes into one number.
 */
#include "movement/AnimationCurve.h"

#include <algorithm>

namespace game {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Keys come from content and are normally sorted; a sorted copy only when they are not.
    std::vector<Keyframe> sorted;
    const std::vector<Keyframe>* k = &keys;
    auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), byTime)) {
        sorted = keys;
        std::sort(sorted.begin(), sorted.end(), byTime);
        k = &sorted;
    }
    if (time <= k->front().time) return k->front().value;
    if (time >= k->back().time) return k->back().value;
    // Past the end checks, `time` lies between the first and last key, so `next` has a key before
    // it and is not the end.
    const auto next =
        std::upper_bound(k->begin(), k->end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while `s` runs from 0 to 1, hence the factor `span`. With flat
    // tangents, value 0 at time 0 and 10 at time 2, time 1 gives s = 0.5, h01 = 0.5 and the result
    // 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace game
