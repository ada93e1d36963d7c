/*
 * Turns authored material data into one live Material that can be shared. OnLoaded builds the
 * Material once and then copies shader, blend, queue and the property lists into it; Shared calls
 * OnLoaded itself when nothing has been built yet, so assets assembled in code need no separate
 * load step. The Register functions describe the asset and its three property records to the type
 * registry.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/TextureCache.h"

namespace engine {

const std::shared_ptr<Material>& MaterialAsset::Shared() {
    // After the first call this only returns the stored pointer, so fields edited later reach the
    // material only through another OnLoaded.
    if (!_material) OnLoaded();
    return _material;
}

void MaterialAsset::OnLoaded() {
    // An existing material is refilled rather than replaced: renderers that already hold the
    // pointer then see the new values. The asset id becomes the material's name, with "Material"
    // standing in when the id is empty.
    if (!_material)
        _material = std::make_shared<Material>(shader, AssetId().empty() ? "Material" : AssetId());
    _material->shader = shader;
    _material->blend = blend;
    _material->renderQueue = renderQueue;
    // Entries are applied in list order, so when a name occurs twice the later value is set last.
    for (auto& c : colors) _material->SetColor(c.name, c.value);
    for (auto& f : floats) _material->SetFloat(f.name, f.value);
    for (auto& t : textures) _material->SetTexture(t.name, LoadTexture(t.texture));
}

void MaterialColorProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialColorProperty>("MaterialColorProperty",
                                            "A colour a material hands its shader by name.")
        .BS_FIELD(name, "The shader input it sets (\"_Color\").")
        .BS_FIELD(value, "The colour.");
}

void MaterialFloatProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialFloatProperty>("MaterialFloatProperty",
                                            "A number a material hands its shader by name.")
        .BS_FIELD(name, "The shader input it sets.")
        .BS_FIELD(value, "The number.");
}

void MaterialTextureProperty::Register(TypeRegistry& r) {
    r.RegisterRecord<MaterialTextureProperty>("MaterialTextureProperty",
                                              "A texture a material hands its shader by name.")
        .BS_FIELD(name, "The shader input it sets (\"_MainTex\").")
        .BS_FIELD(texture, "The image file.");
}

void MaterialAsset::Register(TypeRegistry& r) {
    r.RegisterAsset<MaterialAsset>("Material",
                                   "How renderers sharing it draw: the shader, its blending and the colours, "
                                   "numbers and textures it is handed.")
        .BS_FIELD(shader, "The shader that draws.")
        .BS_FIELD(blend, "How drawn pixels mix with what is behind them: opaque, alpha-blended or added.")
        .BS_FIELD(
            renderQueue,
            "Draw order of materials: lower queues draw first; transparent ones draw after opaque ones.")
        .BS_FIELD(colors, "Colour inputs of the shader.")
        .BS_FIELD(floats, "Number inputs of the shader.")
        .BS_FIELD(textures, "Texture inputs of the shader.");
}

}  // namespace engine
