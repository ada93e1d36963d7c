#pragma once
// A path for path tweens: a start point followed by authored points, joined by straight segments, a
// Catmull-Rom curve through every point, or cubic Bezier segments. The curve is sampled `resolution`
// times per segment and walked at constant speed by length, so a path tween moves evenly along it.
//
// For CubicBezier the authored points come in threes after the start: the first control point, the
// second control point, then the segment's end (which starts the next segment).
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom, CubicBezier };

/// The names content and messages use for the values.
const EnumTable<PathType>& NameTable(PathType);

class TweenPath {
public:
    TweenPath() = default;
    /// `resolution` is the number of samples per curved segment (at least 1).
    TweenPath(PathType type, std::vector<Vector3> points, int resolution = 10);

    PathType Type() const { return _type; }
    const std::vector<Vector3>& Points() const { return _points; }
    int Resolution() const { return _resolution; }
    /// Colour a debug overlay draws the path in.
    Color drawColor = Color::Green();

    /// Samples the curve from `start` through the points. False, with the reason in `error`, when the
    /// points do not fit the type (none at all, or a Bezier count that is not a multiple of 3).
    bool Build(const Vector3& start, std::string* error = nullptr);
    /// True once Build has succeeded.
    bool IsBuilt() const { return !_samples.empty(); }
    /// The point `fraction` (0..1, clamped) of the way along the built path by length.
    Vector3 PointAt(float fraction) const;
    /// Length of the built path in world units.
    float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    /// The sampled polyline of the built path (start first).
    const std::vector<Vector3>& Samples() const { return _samples; }

private:
    PathType _type = PathType::Linear;
    std::vector<Vector3> _points;
    int _resolution = 10;
    std::vector<Vector3> _samples;
    std::vector<float> _lengths;  // cumulative length at each sample
};

}  // namespace engine
