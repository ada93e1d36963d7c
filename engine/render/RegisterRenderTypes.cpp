#include "engine/render/RegisterRenderTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Fields the codec has no unsigned kinds for go through ints.
int CullingMask(const Camera& c) {
    return static_cast<int>(c.cullingMask);
}
void SetCullingMask(Camera& c, int v) {
    c.cullingMask = static_cast<uint32_t>(v);
}
int Seed(const ParticleSystem& p) {
    return static_cast<int>(p.seed);
}
void SetSeed(ParticleSystem& p, int v) {
    p.seed = static_cast<uint64_t>(static_cast<uint32_t>(v));
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& r) {
    r.RegisterEnum<Shader>("Shader", {{"Lit", Shader::Lit},
                                      {"Unlit", Shader::Unlit},
                                      {"Gradient", Shader::Gradient},
                                      {"Grid", Shader::Grid},
                                      {"Particle", Shader::Particle}});
    r.RegisterEnum<BlendMode>(
        "BlendMode",
        {{"Opaque", BlendMode::Opaque}, {"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
    r.RegisterEnum<PrimitiveKind>("PrimitiveKind", {{"None", PrimitiveKind::None},
                                                    {"Sphere", PrimitiveKind::Sphere},
                                                    {"Box", PrimitiveKind::Box},
                                                    {"Cylinder", PrimitiveKind::Cylinder},
                                                    {"RoundedBar", PrimitiveKind::RoundedBar},
                                                    {"Quad", PrimitiveKind::Quad}});
    r.RegisterEnum<ParticleShape>(
        "ParticleShape",
        {{"Point", ParticleShape::Point}, {"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone}});
    r.RegisterEnum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                              {"Disable", ParticleStopAction::Disable},
                                                              {"Destroy", ParticleStopAction::Destroy}});
    r.RegisterEnum<AnimationTrack::Property>(
        "AnimationTrackProperty", {{"LocalPosition", AnimationTrack::Property::LocalPosition},
                                   {"LocalScale", AnimationTrack::Property::LocalScale},
                                   {"LocalEulerAngles", AnimationTrack::Property::LocalEulerAngles},
                                   {"Number", AnimationTrack::Property::Number}});

    r.RegisterRecord<MaterialColorProperty>("MaterialColorProperty")
        .Field("name", &MaterialColorProperty::name)
        .Field("value", &MaterialColorProperty::value);
    r.RegisterRecord<MaterialFloatProperty>("MaterialFloatProperty")
        .Field("name", &MaterialFloatProperty::name)
        .Field("value", &MaterialFloatProperty::value);
    r.RegisterRecord<MaterialTextureProperty>("MaterialTextureProperty")
        .Field("name", &MaterialTextureProperty::name)
        .Field("texture", &MaterialTextureProperty::texture);
    r.RegisterAsset<MaterialAsset>("Material")
        .Field("shader", &MaterialAsset::shader)
        .Field("blend", &MaterialAsset::blend)
        .Field("renderQueue", &MaterialAsset::renderQueue)
        .Field("colors", &MaterialAsset::colors)
        .Field("floats", &MaterialAsset::floats)
        .Field("textures", &MaterialAsset::textures);

    r.RegisterComponent<Renderer>("Renderer")
        .Field("material", &Renderer::material)
        .Field("sortingOrder", &Renderer::sortingOrder);
    r.RegisterComponent<MeshRenderer, Renderer>("MeshRenderer")
        .Field("primitive", &MeshRenderer::primitive)
        .Field("primitiveSize", &MeshRenderer::primitiveSize)
        .Field("primitiveSegments", &MeshRenderer::primitiveSegments);
    r.RegisterEnum<GeneratedBlendShapeKind>("GeneratedBlendShapeKind",
                                            {{"PinchMiddle", GeneratedBlendShapeKind::PinchMiddle},
                                             {"SquashY", GeneratedBlendShapeKind::SquashY},
                                             {"StretchX", GeneratedBlendShapeKind::StretchX}});
    r.RegisterRecord<GeneratedBlendShape>("GeneratedBlendShape")
        .Field("name", &GeneratedBlendShape::name)
        .Field("kind", &GeneratedBlendShape::kind)
        .Field("amount", &GeneratedBlendShape::amount);
    r.RegisterComponent<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer")
        .Field("generatedShapes", &SkinnedMeshRenderer::generatedShapes);
    r.RegisterComponent<TrailRenderer, Renderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("maxPoints", &TrailRenderer::maxPoints);
    r.RegisterComponent<LineRenderer, Renderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Property("positions", &LineRenderer::Positions, &LineRenderer::SetPositions);
    r.RegisterRecord<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    r.RegisterComponent<ParticleSystem, Renderer>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Property("seed", &Seed, &SetSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Method("Play", &ParticleSystem::Play);

    r.RegisterComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("orthographic", &Camera::orthographic)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property("cullingMask", &CullingMask, &SetCullingMask)
        .Field("depth", &Camera::depth)
        .Field("followRig", &Camera::followRig)
        .Field("rigBlendSeconds", &Camera::rigBlendSeconds);
    r.RegisterComponent<CameraRig>("CameraRig")
        .Field("priority", &CameraRig::priority)
        .Field("fieldOfView", &CameraRig::fieldOfView);

    r.RegisterRecord<AnimationEvent>("AnimationEvent")
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName);
    r.RegisterRecord<AnimationTrack::Key>("AnimationKey")
        .Field("time", &AnimationTrack::Key::time)
        .Field("value", &AnimationTrack::Key::value)
        .Field("number", &AnimationTrack::Key::number);
    r.RegisterRecord<AnimationTrack>("AnimationTrack")
        .Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("component", &AnimationTrack::component)
        .Field("field", &AnimationTrack::field)
        .Field("keys", &AnimationTrack::keys);
    r.RegisterRecord<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("nextState", &AnimatorState::nextState)
        .Field("events", &AnimatorState::events)
        .Field("tracks", &AnimatorState::tracks)
        .Field("observerTypes", &AnimatorState::observerTypes);
    r.RegisterComponent<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime);
}

}  // namespace engine
