/*
 * Evaluates colour and alpha as two independent key tracks that share one sampling routine and one
 * mode. SetKeys puts both tracks in the time order that sampling relies on, and Evaluate joins the
 * two results.
 */
#include "engine/core/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// Value of a key track at t: keys must be sorted by time. `value(i)` reads key i.
template <class Keys, class Get, class T>
T Sample(const Keys& keys, float t, Gradient::Mode mode, Get value, T fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return value(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        // At exactly a key's time, Blend stops at the first key with that time, while Fixed moves
        // on and takes the last one.
        if (t < keys[i].time || (t == keys[i].time && mode == Gradient::Mode::Blend)) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            if (mode == Gradient::Mode::Fixed) return t == b.time ? value(b) : value(a);
            float span = b.time - a.time;
            // With alpha 1 at 0.2 and 0 at 0.6, t = 0.3 gives f = 0.25 and an alpha of 0.75.
            float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return value(a) + (value(b) - value(a)) * f;
        }
    }
    return value(keys.back());
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    // Stable sorting keeps keys of equal time in the order given, which decides the colours on
    // either side of a hard step.
    std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Carries just the three channels and the operators Sample needs, so a colour key's own alpha
    // stays out of the result.
    struct Rgb {
        float r, g, b;
        Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
        Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
        Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    };
    Rgb rgb = Sample(
        colorKeys, t, mode,
        [](const GradientColorKey& k) {
            return Rgb{k.color.r, k.color.g, k.color.b};
        },
        Rgb{1, 1, 1});
    float a = Sample(
        alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; }, 1.0f);
    return {rgb.r, rgb.g, rgb.b, a};
}

}  // namespace engine
