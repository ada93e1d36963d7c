#pragma once
// What one engine draws: the enabled renderers by kind, the cameras and camera rigs, the outlines and
// the scene light. Renderers, cameras, rigs and outlines add themselves while enabled. After the late hooks
// it moves each camera that follows rigs to the live rig (see CameraRig).
//
// The runtime adds it before any scene; renderers and cameras add it on first use otherwise
// (engine.GetOrAddSystem<RenderWorld>()).
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class CameraRig;
class Engine;
class IOutline;

class RenderWorld final : public EngineSystem {
public:
    /// Direction the scene light travels (from the light towards the scene), need not be unit.
    Vector3 lightDirection{-0.3f, -0.6f, 0.75f};
    Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Light that reaches every surface, whatever its facing.
    Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

    /// Enabled renderers of one kind, in no particular order.
    const std::vector<Renderer*>& Renderers(RendererKind kind) const {
        return _renderers[static_cast<int>(kind)];
    }
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<CameraRig*>& Rigs() const { return _rigs; }
    /// Outlines to draw, in the order they were enabled.
    const std::vector<const IOutline*>& Outlines() const { return _outlines; }
    /// The camera tagged "MainCamera", else the enabled camera with the lowest depth; nullptr if none.
    Camera* MainCamera() const;
    /// The rig cameras follow: the highest priority, the most recently enabled among equals.
    CameraRig* LiveRig() const;

    /// Gives every camera the screen size of the engine's TouchInput (when it has one), so screen
    /// points and rays agree with the fingers also in frames that are not drawn.
    void OnFrameBegin() override;
    void OnLateUpdate() override;

    // Registration, called by the components themselves.
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(CameraRig* r);
    void Remove(CameraRig* r);
    void Add(const IOutline* o);
    void Remove(const IOutline* o);

private:
    std::vector<Renderer*> _renderers[static_cast<int>(RendererKind::Count)];
    std::vector<Camera*> _cameras;
    std::vector<CameraRig*> _rigs;  // oldest enabled first
    std::vector<const IOutline*> _outlines;
    uint64_t _rigSequence = 0;
};

}  // namespace engine
