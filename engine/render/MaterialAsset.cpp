/*
 * Turns authored material data into one Material that its users share. OnLoaded does the building,
 * and Shared runs it on demand when no material exists yet.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/TextureCache.h"

namespace engine {

const std::shared_ptr<Material>& MaterialAsset::Shared() {
    if (!_material) OnLoaded();
    return _material;
}

void MaterialAsset::OnLoaded() {
    // Created once and afterwards updated in place, so renderers that already hold the pointer see
    // the new values if OnLoaded runs again.
    if (!_material)
        _material = std::make_shared<Material>(shader, AssetId().empty() ? "Material" : AssetId());
    // Repeated after construction because a material that already existed skipped the constructor
    // above.
    _material->shader = shader;
    _material->blend = blend;
    _material->renderQueue = renderQueue;
    // Entries are applied in order, so when a name is listed twice the last value stands.
    for (auto& c : colors) _material->SetColor(c.name, c.value);
    for (auto& f : floats) _material->SetFloat(f.name, f.value);
    for (auto& t : textures) _material->SetTexture(t.name, LoadTexture(t.texture));
}

void MaterialColorProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialColorProperty>("MaterialColorProperty").BS_FIELD(name).BS_FIELD(value);
}

void MaterialFloatProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialFloatProperty>("MaterialFloatProperty").BS_FIELD(name).BS_FIELD(value);
}

void MaterialTextureProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialTextureProperty>("MaterialTextureProperty").BS_FIELD(name).BS_FIELD(texture);
}

void MaterialAsset::Register(TypeRegistry& r) {
    r.RegisterAsset<MaterialAsset>("Material")
        .BS_FIELD(shader)
        .BS_FIELD(blend)
        .BS_FIELD(renderQueue)
        .BS_FIELD(colors)
        .BS_FIELD(floats)
        .BS_FIELD(textures);
}

}  // namespace engine
