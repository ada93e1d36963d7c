/*
 * Passes one registry through the Register function of each render type in turn. Base classes come
 * before the classes registered on top of them, as with Renderer, MeshRenderer and
 * SkinnedMeshRenderer.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) {
    MaterialColorProperty::Register(r);
    MaterialFloatProperty::Register(r);
    MaterialTextureProperty::Register(r);
    MaterialAsset::Register(r);
    Renderer::Register(r);
    MeshRenderer::Register(r);
    // Record types such as this one and ParticleBurst are registered ahead of the component whose
    // fields hold them.
    GeneratedBlendShape::Register(r);
    SkinnedMeshRenderer::Register(r);
    TrailRenderer::Register(r);
    LineRenderer::Register(r);
    ParticleBurst::Register(r);
    ParticleSystem::Register(r);
    Camera::Register(r);
    CameraRig::Register(r);
}

}  // namespace engine
