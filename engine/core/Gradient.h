#pragma once
// A colour gradient: colour keys and alpha keys, each at a time in 0..1, evaluated at t.
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0.0f;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

struct Gradient {
    enum class Mode { Blend, Fixed };

    /// Keys in any order; Evaluate sorts nothing, so keep them by rising time (SetKeys sorts).
    std::vector<GradientColorKey> colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
    std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
    /// Blend interpolates between keys; Fixed holds each key's value until the next key's time.
    Mode mode = Mode::Blend;

    /// Replaces the keys, sorted by time.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// The colour at t (clamped to 0..1). Before the first key its value holds, after the last too.
    Color Evaluate(float t) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace engine
