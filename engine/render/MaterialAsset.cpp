#include "engine/render/MaterialAsset.h"

#include "engine/render/TextureCache.h"

namespace engine {

const std::shared_ptr<Material>& MaterialAsset::Shared() {
    if (!_material) OnLoaded();
    return _material;
}

void MaterialAsset::OnLoaded() {
    if (!_material)
        _material = std::make_shared<Material>(shader, AssetId().empty() ? "Material" : AssetId());
    _material->shader = shader;
    _material->blend = blend;
    _material->renderQueue = renderQueue;
    for (auto& c : colors) _material->SetColor(c.name, c.value);
    for (auto& f : floats) _material->SetFloat(f.name, f.value);
    for (auto& t : textures) _material->SetTexture(t.name, LoadTexture(t.texture));
}

}  // namespace engine
