/*
 * Turns control points into a list of samples carrying position, tangent, normal, size and running
 * distance, and answers queries by interpolating in that list. Setters write the point and mark
 * the path dirty; the next query rebuilds the samples, and the late update tells the listeners.
 * Two flags keep these apart: a query in mid-frame clears `_dirty` but leaves `_meshesDirty`, so
 * the notification is still sent. Code that writes the public fields directly has to call
 * MarkDirty or RebuildImmediate itself.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The fallback is returned as it is, so callers pass one that is already unit length.
Vector3 Normalized(const Vector3& v, const Vector3& fallback) {
    float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slope, which is (p2 - p0) / 2 at
// p1 and (p3 - p1) / 2 at p2.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Starts at a and ends at d. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the curve is
// pulled towards b and c without generally touching them.
Vector3 CubicBezier(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    float u = 1.0f - t;
    return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

}  // namespace

bool SplinePath::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < PointCount()) return true;
    Log::Error("SplinePath on '" + gameObject().Path() + "': " + what + " of point " + std::to_string(index) +
               ", but it has " + std::to_string(PointCount()) + " points");
    return false;
}

Vector3 SplinePath::GetPointPosition(int index, SplineSpace space) const {
    if (!CheckIndex(index, "position")) return Vector3(0.0f);
    const Vector3& p = points[index].position;
    return space == SplineSpace::World ? transform().TransformPoint(p) : p;
}

void SplinePath::SetPointPosition(int index, const Vector3& position, SplineSpace space) {
    if (!CheckIndex(index, "setting the position")) return;
    // Stored in local space, so a point set in world space moves with the object afterwards.
    points[index].position =
        space == SplineSpace::World ? transform().InverseTransformPoint(position) : position;
    MarkDirty();
}

Vector3 SplinePath::GetPointNormal(int index, SplineSpace space) const {
    if (!CheckIndex(index, "normal")) return Vector3(0.0f, 0.0f, -1.0f);
    // Stored normals may have any length, since SetPointNormal keeps what it is given; a zero one
    // reads as (0, 0, -1). The world result is normalised again after the transform.
    Vector3 n = Normalized(points[index].normal, Vector3(0.0f, 0.0f, -1.0f));
    return space == SplineSpace::World ? Normalized(transform().TransformDirection(n), n) : n;
}

void SplinePath::SetPointNormal(int index, const Vector3& normal, SplineSpace space) {
    if (!CheckIndex(index, "setting the normal")) return;
    points[index].normal =
        space == SplineSpace::World ? transform().InverseTransformDirection(normal) : normal;
    MarkDirty();
}

float SplinePath::GetPointSize(int index) const {
    if (!CheckIndex(index, "size")) return 0.0f;
    return points[index].size;
}

void SplinePath::SetPointSize(int index, float size) {
    if (!CheckIndex(index, "setting the size")) return;
    points[index].size = size;
    MarkDirty();
}

void SplinePath::SetPoints(std::vector<SplinePoint> newPoints) {
    points = std::move(newPoints);
    MarkDirty();
}

// Gives the local position at t (0..1) between point `segment` and the one after it. Needs at
// least one point; BuildSamples returns earlier for an empty path.
Vector3 SplinePath::CurvePoint(int segment, float t) const {
    const int n = PointCount();
    auto at = [&](int i) -> const SplinePoint& {
        // C++ keeps the sign of the dividend in %, hence the second modulo: with 4 points, index
        // -1 becomes 3 and index 5 becomes 1.
        if (closed) return points[((i % n) + n) % n];
        return points[std::clamp(i, 0, n - 1)];
    };
    const SplinePoint& a = at(segment);
    const SplinePoint& b = at(segment + 1);
    switch (splineType) {
        case SplineType::Linear:
            return Lerp(a.position, b.position, t);
        case SplineType::Bezier:
            return CubicBezier(a.position, a.position + a.tangentOut, b.position + b.tangentIn, b.position,
                               t);
        case SplineType::CatmullRom:
        default: {
            // Open ends mirror the neighbour so the curve leaves the end point heading for the next.
            Vector3 p0 =
                (!closed && segment == 0) ? 2.0f * a.position - b.position : at(segment - 1).position;
            // With the last two points at 2 and 3 the mirrored p3 is 4. An open path of two points
            // gets both mirrors and comes out as an evenly paced straight line.
            Vector3 p3 =
                (!closed && segment + 1 == n - 1) ? 2.0f * b.position - a.position : at(segment + 2).position;
            return CatmullRom(p0, a.position, b.position, p3, t);
        }
    }
}

// Rebuilds the list in two passes, since a tangent needs the positions on both sides of its
// sample. It neither raises OnRebuilt nor touches `_meshesDirty`.
void SplinePath::BuildSamples() {
    _dirty = false;
    _samples.clear();
    const int n = PointCount();
    if (n == 0) return;
    // One point has no direction, so the sample keeps the default tangent and distance 0.
    if (n == 1) {
        SplineSample s;
        s.position = points[0].position;
        s.normal = Normalized(points[0].normal, s.normal);
        s.size = points[0].size;
        _samples.push_back(s);
        return;
    }
    // A closed path has one more segment, from the last point back to the first. With 4 points and
    // 16 samples per segment it gives 65 samples, against 49 when open; its last sample lies on
    // the first point again.
    const int segments = closed ? n : n - 1;
    const int per = std::max(1, samplesPerSegment);
    for (int seg = 0; seg < segments; ++seg) {
        const SplinePoint& a = points[seg];
        const SplinePoint& b = points[(seg + 1) % n];
        // Later segments skip k = 0, because the previous segment's k = per already lies on that
        // shared point.
        for (int k = (seg == 0 ? 0 : 1); k <= per; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(per);
            SplineSample s;
            s.position = CurvePoint(seg, t);
            s.size = Lerp(a.size, b.size, t);
            s.normal =
                Lerp(Normalized(a.normal, Vector3(0, 0, -1)), Normalized(b.normal, Vector3(0, 0, -1)), t);
            // Distance adds up straight chords between samples, so on a curve it falls slightly
            // short of the true arc; more samples per segment narrow the gap.
            if (!_samples.empty())
                s.distance = _samples.back().distance + glm::length(s.position - _samples.back().position);
            _samples.push_back(s);
        }
    }
    // Tangents from neighbouring samples; normals made square to them.
    const size_t count = _samples.size();
    // Runs in ascending order because a sample whose neighbours coincide takes over the tangent
    // already worked out for the one before. The first and last samples use their single
    // neighbour.
    for (size_t i = 0; i < count; ++i) {
        Vector3 prev = _samples[i == 0 ? 0 : i - 1].position;
        Vector3 next = _samples[i + 1 < count ? i + 1 : i].position;
        SplineSample& s = _samples[i];
        s.tangent = Normalized(next - prev, i > 0 ? _samples[i - 1].tangent : Vector3(0, 1, 0));
        // Removes the part of the normal that runs along the path. With tangent (0, 1, 0), a
        // normal of (0, 0.6, -0.8) becomes (0, 0, -0.8), then (0, 0, -1) once normalised.
        Vector3 n2 = s.normal - glm::dot(s.normal, s.tangent) * s.tangent;
        // If the normal ran along the tangent nothing is left of it, so an axis not close to the
        // tangent takes its place.
        s.normal = Normalized(n2, glm::abs(s.tangent.z) < 0.9f ? Vector3(0, 0, -1) : Vector3(0, 1, 0));
    }
}

// The reference is to the path's own list, whose contents are replaced by the next rebuild; copy
// what must outlast it.
const std::vector<SplineSample>& SplinePath::Samples() {
    if (_dirty) BuildSamples();
    return _samples;
}

// Interpolates by distance rather than by index, so equal steps of `percent` cover equal local
// lengths however the points are spaced. An empty path gives a default sample at the local origin.
const SplineSample SplinePath::Sample(double percent) {
    const auto& s = Samples();
    if (s.empty()) return SplineSample{};
    if (s.size() == 1) return s[0];
    double target = std::clamp(percent, 0.0, 1.0) * s.back().distance;
    // The search relies on distances never decreasing along the list. With distances 0, 1 and 3,
    // percent 0.5 seeks 1.5, lands on the sample at 3 and blends from the one at 1 with t = 0.25.
    auto it = std::lower_bound(s.begin(), s.end(), target,
                               [](const SplineSample& x, double d) { return x.distance < d; });
    if (it == s.begin()) return s.front();
    if (it == s.end()) return s.back();
    const SplineSample& b = *it;
    const SplineSample& a = *(it - 1);
    float span = b.distance - a.distance;
    float t = span > 0.0f ? static_cast<float>((target - a.distance) / span) : 0.0f;
    SplineSample out;
    out.position = Lerp(a.position, b.position, t);
    out.tangent = Normalized(Lerp(a.tangent, b.tangent, t), a.tangent);
    out.normal = Normalized(Lerp(a.normal, b.normal, t), a.normal);
    out.size = Lerp(a.size, b.size, t);
    out.distance = static_cast<float>(target);
    return out;
}

// `percent` is a fraction of the local length even when the result is asked for in world space.
Vector3 SplinePath::EvaluatePosition(double percent, SplineSpace space) {
    Vector3 p = Sample(percent).position;
    return space == SplineSpace::World ? transform().TransformPoint(p) : p;
}

Vector3 SplinePath::EvaluateDirection(double percent, SplineSpace space) {
    Vector3 d = Sample(percent).tangent;
    return space == SplineSpace::World ? Normalized(transform().TransformDirection(d), d) : d;
}

Vector3 SplinePath::EvaluateNormal(double percent, SplineSpace space) {
    Vector3 n = Sample(percent).normal;
    return space == SplineSpace::World ? Normalized(transform().TransformDirection(n), n) : n;
}

float SplinePath::EvaluateSize(double percent) {
    return Sample(percent).size;
}

// The local length is the last sample's distance. The world length is measured again on each call,
// as the transform can change without marking the path dirty.
float SplinePath::Length(SplineSpace space) {
    const auto& s = Samples();
    if (space == SplineSpace::Local || s.size() < 2) return s.empty() ? 0.0f : s.back().distance;
    float total = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        total += glm::length(transform().TransformPoint(s[i].position) -
                             transform().TransformPoint(s[i - 1].position));
    return total;
}

// Rebuilds even when nothing is marked dirty. Samples come first so that listeners read new ones,
// and the flag is cleared before the event so that a MarkDirty from a listener holds until the
// next late update.
void SplinePath::RebuildImmediate() {
    BuildSamples();
    _meshesDirty = false;
    OnRebuilt.Invoke();
}

// Several edits in one frame lead to a single notification here. The flag starts out true, so a
// new path also notifies on its first late update.
void SplinePath::OnLateUpdate() {
    if (_meshesDirty) RebuildImmediate();
}

// The unnamed parameter only selects the overload; the table is static, so the returned reference
// stays valid.
const EnumTable<SplineType>& NameTable(SplineType) {
    using E = SplineType;
    static constexpr EnumEntry<E> names[] = {
        {E::Linear, "Linear"}, {E::CatmullRom, "CatmullRom"}, {E::Bezier, "Bezier"}};
    static constexpr EnumTable<E> table("SplineType", names);
    return table;
}

void SplinePoint::Register(TypeRegistry& r) {
    r.RegisterRecord<SplinePoint>("SplinePoint", "A control point of a spline path.")
        .BS_FIELD(position, "Where the path passes, in the object's space.", "units")
        .BS_FIELD(normal, "The side the path faces at this point (a gate's normal faces the camera).")
        .BS_FIELD(size, "Thickness factor of meshes built along the path here.", "x")
        .BS_FIELD(tangentIn,
                  "Bézier handle towards the previous point, relative to the position (Bezier paths only).",
                  "units")
        .BS_FIELD(tangentOut,
                  "Bézier handle towards the next point, relative to the position (Bezier paths only).",
                  "units");
}

// BuildSamples applies its own minimum of 1 to samplesPerSegment, so a value set from code below
// this range still builds.
void SplinePath::Register(TypeRegistry& r) {
    r.RegisterComponent<SplinePath>(
         "SplinePath",
         "A smooth path through control points in its object's space, sampled by meshes and movers.")
        .BS_FIELD(splineType,
                  "How the path curves between points: through them (CatmullRom), along handles (Bezier) or "
                  "straight (Linear).")
        .BS_FIELD(closed, "Join the last point back to the first.")
        .BS_FIELD(samplesPerSegment, "Samples between two points; more follow curves more closely.",
                  "samples")
        .Range(1, 256)
        .BS_FIELD(points, "The control points, in order along the path.")
        .BS_METHOD(RebuildImmediate);
}

}  // namespace engine
