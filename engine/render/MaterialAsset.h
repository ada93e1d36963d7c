#pragma once
// A material authored in content (content/assets/<id>.json): the shader, blending and named
// properties. One shared Material is made from it when loaded; every renderer that names the asset
// draws with that same material, so setting a property on it changes all of them at once.
//
//   {"type": "Material", "shader": "Lit", "colors": [{"name": "_BaseColor", "value": "#E04040FF"}],
//    "textures": [{"name": "_BaseMap", "texture": "textures/ball.png"}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace engine {

class TypeRegistry;

struct MaterialColorProperty {
    std::string name;
    Color value;

    static void Register(TypeRegistry& registry);
};
struct MaterialFloatProperty {
    std::string name;
    float value = 0.0f;

    static void Register(TypeRegistry& registry);
};
struct MaterialTextureProperty {
    std::string name;
    TexturePath texture;

    static void Register(TypeRegistry& registry);
};

class MaterialAsset final : public DataAsset {
public:
    Shader shader = Shader::Lit;
    BlendMode blend = BlendMode::Opaque;
    int renderQueue = 0;
    std::vector<MaterialColorProperty> colors;
    std::vector<MaterialFloatProperty> floats;
    std::vector<MaterialTextureProperty> textures;

    /// The shared material (made on load, or on first use for assets built in code).
    const std::shared_ptr<Material>& Shared();
    /// Same as Shared(), as a reference.
    Material& GetMaterial() { return *Shared(); }

    void OnLoaded() override;

    static void Register(TypeRegistry& registry);

private:
    std::shared_ptr<Material> _material;
};

}  // namespace engine
