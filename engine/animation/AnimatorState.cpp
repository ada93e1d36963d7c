#include "engine/animation/AnimatorState.h"

namespace engine {

Vector3 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vector3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Lerp(a.value, b.value, k);
        }
    }
    return keys.back().value;
}

float AnimationTrack::SampleNumber(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().number;
    if (t >= keys.back().time) return keys.back().number;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Lerp(a.number, b.number, k);
        }
    }
    return keys.back().number;
}

}  // namespace engine
