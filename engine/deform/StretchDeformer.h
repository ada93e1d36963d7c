#pragma once
// Squashes and stretches a private copy of a mesh along one local axis (a spawner tube pumping out a
// ball). The shared mesh it was copied from is never changed. Each frame it is told the mesh changed
// (NotifyMeshChanged), it re-applies the current stretch at the end of the frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/geometry/IMeshSource.h"

namespace engine {

class Mesh;
class TypeRegistry;

class StretchDeformer : public Component, public IMeshSource {
public:
    StretchDeformer();
    ~StretchDeformer() override;

    // Authored fields (animated by the tube's animation).
    /// 0 leaves the mesh as it is; 0.5 makes it half again as long, -0.5 half as long.
    float factor = 0.0f;
    /// The local axis to stretch along (need not be normalised).
    Vector3 axis{0.0f, 1.0f, 0.0f};
    /// The coordinate along the axis that stays in place (local units).
    float anchor = 0.0f;
    /// Thin the mesh across the axis as it stretches (and widen it as it squashes), keeping its volume.
    bool preserveVolume = true;

    /// Takes a private copy of `source` to deform from now on.
    void SetMesh(const Mesh& source);
    /// The deformed copy (empty until SetMesh), for renderers to draw.
    const std::shared_ptr<Mesh>& DeformedMesh() const { return _mesh; }
    const Mesh* SourceMesh() const override { return _mesh.get(); }
    /// Asks for the stretch to be re-applied at the end of this frame.
    void NotifyMeshChanged() { _pending = true; }
    /// Applies the current stretch now.
    void ApplyNow();

    static void Register(TypeRegistry& registry);

protected:
    void OnLateUpdate() override;

private:
    std::unique_ptr<Mesh> _source;
    std::shared_ptr<Mesh> _mesh;
    bool _pending = false;
};

}  // namespace engine
