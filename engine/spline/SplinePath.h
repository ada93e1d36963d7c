#pragma once
// A path through control points, each with a position, a normal and a size, kept in the object's local
// space. Evaluation is by fraction of the path's length (0 = first point, 1 = last). Changing points
// marks the path dirty; it rebuilds its samples when next evaluated, and at the end of the frame (or at
// once with RebuildImmediate) it tells the meshes generated along it (OnRebuilt).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"

namespace engine {

class TypeRegistry;

enum class SplineType {
    Linear = 0,      // straight segments
    CatmullRom = 1,  // a smooth curve through every point
    Bezier = 2,      // cubic segments shaped by each point's tangent handles
};

/// The names content and messages use for the values.
const EnumTable<SplineType>& NameTable(SplineType);

enum class SplineSpace { World = 0, Local = 1 };

struct SplinePoint {
    Vector3 position{0.0f};
    /// The side the path faces at this point (a gate's normal faces the camera).
    Vector3 normal{0.0f, 0.0f, -1.0f};
    /// Thickness factor of meshes generated along the path.
    float size = 1.0f;
    /// Bézier handles relative to the position (Bezier paths only).
    Vector3 tangentIn{0.0f};
    Vector3 tangentOut{0.0f};

    static void Register(TypeRegistry& registry);
};

/// One sample of the built path, in local space.
struct SplineSample {
    Vector3 position{0.0f};
    Vector3 tangent{0.0f, 1.0f, 0.0f};  // unit direction of travel
    Vector3 normal{0.0f, 0.0f, -1.0f};  // unit, at right angles to the tangent
    float size = 1.0f;
    float distance = 0.0f;  // local length from the start
};

class SplinePath : public Component {
public:
    // Authored fields.
    SplineType splineType = SplineType::CatmullRom;
    /// The last point joins the first.
    bool closed = false;
    /// Samples per segment (at least 1); more follow curves more closely.
    int samplesPerSegment = 16;
    std::vector<SplinePoint> points;

    int PointCount() const { return static_cast<int>(points.size()); }
    /// Control point position; out-of-range indices are logged and give zero.
    Vector3 GetPointPosition(int index, SplineSpace space = SplineSpace::World) const;
    void SetPointPosition(int index, const Vector3& position, SplineSpace space = SplineSpace::World);
    /// Control point normal (unit).
    Vector3 GetPointNormal(int index, SplineSpace space = SplineSpace::World) const;
    void SetPointNormal(int index, const Vector3& normal, SplineSpace space = SplineSpace::World);
    float GetPointSize(int index) const;
    void SetPointSize(int index, float size);
    /// Replaces all points.
    void SetPoints(std::vector<SplinePoint> newPoints);

    /// Position at `percent` (0..1, clamped) of the path's length.
    Vector3 EvaluatePosition(double percent, SplineSpace space = SplineSpace::World);
    /// Unit direction of travel at `percent`.
    Vector3 EvaluateDirection(double percent, SplineSpace space = SplineSpace::World);
    /// Unit normal at `percent`.
    Vector3 EvaluateNormal(double percent, SplineSpace space = SplineSpace::World);
    float EvaluateSize(double percent);
    /// Length of the path in world units (or local ones).
    float Length(SplineSpace space = SplineSpace::World);

    /// Rebuilds the samples now and tells every generated mesh (OnRebuilt).
    void RebuildImmediate();
    /// Marks the path changed; it rebuilds when next needed.
    void MarkDirty() { _dirty = _meshesDirty = true; }
    /// True until the generated meshes have heard of the last change.
    bool IsDirty() const { return _meshesDirty; }
    /// The built samples, first to last (rebuilt first when dirty).
    const std::vector<SplineSample>& Samples();

    /// Raised after every rebuild.
    Event<> OnRebuilt;

    static void Register(TypeRegistry& registry);

protected:
    void OnLateUpdate() override;

private:
    bool CheckIndex(int index, const char* what) const;
    void BuildSamples();
    const SplineSample Sample(double percent);
    Vector3 CurvePoint(int segment, float t) const;

    std::vector<SplineSample> _samples;
    bool _dirty = true;        // samples out of date
    bool _meshesDirty = true;  // OnRebuilt not yet raised since the last change
};

}  // namespace engine
