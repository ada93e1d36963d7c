/*
 * Turns a start point and authored points into a polyline with a running length at each sample,
 * then finds points on it by distance. Build fills the samples and the lengths together, so one
 * index serves both arrays, and it has to succeed before PointAt can return anything but zero.
 * Measuring by length is what keeps the speed even where a curve's samples lie unevenly spaced.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine {

namespace {

// Gives p1 at t = 0 and p2 at t = 1. p0 and p3 only shape the tangents: (p2 - p0) / 2 at p1 and
// (p3 - p1) / 2 at p2, so neighbouring segments join smoothly.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 Bezier(const Vector3& a, const Vector3& c1, const Vector3& c2, const Vector3& b, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * b;
}

}  // namespace

TweenPath::TweenPath(PathType type, std::vector<Vector3> points, int resolution)
    : _type(type), _points(std::move(points)), _resolution(resolution < 1 ? 1 : resolution) {}

bool TweenPath::Build(const Vector3& start, std::string* error) {
    // Cleared before the checks, so a failed rebuild leaves the path unbuilt rather than keeping
    // the old curve.
    _samples.clear();
    _lengths.clear();
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (_points.empty()) return fail("the path has no points");
    if (_type == PathType::CubicBezier && _points.size() % 3 != 0)
        return fail("a cubic Bezier path needs its points in threes (control, control, end)");

    // The start is sample 0. The curve loops begin at s = 1 because a segment's first point is
    // already the last sample of the one before. Three authored Catmull-Rom points at resolution
    // 10 give 1 + 3 * 10 = 31 samples.
    _samples.push_back(start);
    switch (_type) {
        case PathType::Linear:
            for (const Vector3& p : _points) _samples.push_back(p);
            break;
        case PathType::CatmullRom: {
            std::vector<Vector3> all;
            all.reserve(_points.size() + 1);
            all.push_back(start);
            all.insert(all.end(), _points.begin(), _points.end());
            const size_t n = all.size();
            for (size_t i = 0; i + 1 < n; ++i) {
                // The ends repeat themselves so the curve starts and stops at the first and last points.
                const Vector3& p0 = all[i == 0 ? 0 : i - 1];
                const Vector3& p3 = all[i + 2 < n ? i + 2 : n - 1];
                for (int s = 1; s <= _resolution; ++s)
                    _samples.push_back(CatmullRom(p0, all[i], all[i + 1], p3, float(s) / float(_resolution)));
            }
            break;
        }
        case PathType::CubicBezier: {
            Vector3 from = start;
            for (size_t i = 0; i + 2 < _points.size(); i += 3) {
                for (int s = 1; s <= _resolution; ++s)
                    _samples.push_back(Bezier(from, _points[i], _points[i + 1], _points[i + 2],
                                              float(s) / float(_resolution)));
                from = _points[i + 2];
            }
            break;
        }
    }
    _lengths.reserve(_samples.size());
    float total = 0.0f;
    _lengths.push_back(0.0f);
    for (size_t i = 1; i < _samples.size(); ++i) {
        total += glm::length(_samples[i] - _samples[i - 1]);
        _lengths.push_back(total);
    }
    return true;
}

Vector3 TweenPath::PointAt(float fraction) const {
    if (_samples.empty()) return Vec3::Zero;
    float total = Length();
    // With all samples on one spot there is no length to divide by, so the result is the first
    // sample until the fraction reaches 1.
    if (total <= 0.0f) return fraction >= 1.0f ? _samples.back() : _samples.front();
    float d = Clamp01(fraction) * total;
    // Finds the first sample strictly past d, which also skips zero-length segments. With lengths
    // 0, 2, 5 and d = 3 it stops at index 2, and t = (3 - 2) / 3. At d = total nothing is past d,
    // hence the end check.
    auto it = std::upper_bound(_lengths.begin(), _lengths.end(), d);
    if (it == _lengths.end()) return _samples.back();
    size_t i = static_cast<size_t>(it - _lengths.begin());  // first sample past d; i >= 1
    float segment = _lengths[i] - _lengths[i - 1];
    float t = segment > 0.0f ? (d - _lengths[i - 1]) / segment : 0.0f;
    return Lerp(_samples[i - 1], _samples[i], t);
}

const EnumTable<PathType>& NameTable(PathType) {
    using E = PathType;
    static constexpr EnumEntry<E> names[] = {
        {E::Linear, "Linear"}, {E::CatmullRom, "CatmullRom"}, {E::CubicBezier, "CubicBezier"}};
    static constexpr EnumTable<E> table("PathType", names);
    return table;
}

}  // namespace engine
