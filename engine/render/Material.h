#pragma once
// A material: which shader draws a surface and the named properties it reads (colours, textures,
// floats), for example "_BaseColor", "_BaseMap", "_EmissionMap" on lit surfaces, "_Color1" and
// "_Color2" on the gradient background, "_BaseColor" and "_Grid" on the grid surface.
//
// Materials are shared: renderers hold a std::shared_ptr, so setting a property on a shared material
// changes every object that draws with it. A renderer's own instance is a Clone().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumTable.h"

namespace engine {

class Texture;

/// The shader programs the renderer knows.
enum class Shader : int32_t {
    Lit = 0,       // _BaseColor x _BaseMap, lit by the scene light, plus _EmissionColor x _EmissionMap
    Unlit = 1,     // _BaseColor x _BaseMap x vertex colour
    Gradient = 2,  // vertical blend from _Color2 (bottom) to _Color1 (top) across the surface
    Grid = 3,      // _BaseColor x _Grid sampled in world space every _GridSize units
    Particle = 4,  // vertex colour x a soft round spot (or _BaseMap), for particles and sparks
};

/// The names content and messages use for the values.
const EnumTable<Shader>& NameTable(Shader);

/// How a surface mixes with what is behind it.
enum class BlendMode : int32_t { Opaque = 0, Alpha = 1, Additive = 2 };

/// The names content and messages use for the values.
const EnumTable<BlendMode>& NameTable(BlendMode);

class Material {
public:
    explicit Material(Shader shader = Shader::Lit, std::string name = "Material");
    /// A new material with the same shader and properties (a renderer's own instance).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Shader shader;
    BlendMode blend = BlendMode::Opaque;
    /// Draw order among transparent surfaces of equal depth; lower first.
    int renderQueue = 0;

    // Properties by name or by id (PropertyToID). Getters return the fallback when the property is
    // not set on this material.
    void SetColor(std::string_view name, const Color& c);
    void SetColor(int id, const Color& c);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    Color GetColor(int id, const Color& fallback = Color::White()) const;
    void SetFloat(std::string_view name, float v);
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    float GetFloat(int id, float fallback = 0.0f) const;
    /// nullptr clears the slot (the shader then uses its default: white, or black for emission).
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    /// The texture in the slot, or nullptr.
    Texture* GetTexture(std::string_view name) const;
    Texture* GetTexture(int id) const;
    const std::shared_ptr<Texture>& GetTextureShared(int id) const;
    /// True when a colour, float or texture of this name is set.
    bool HasProperty(std::string_view name) const;

    /// Moves on whenever a property or setting changes (the renderer caches on it).
    uint64_t Version() const { return _version; }

    /// Ids of the properties every shader reads, looked up once.
    static int BaseColorId();
    static int BaseMapId();
    static int EmissionColorId();
    static int EmissionMapId();
    static int Color1Id();
    static int Color2Id();
    static int GridId();
    static int GridSizeId();

private:
    template <class T>
    struct Slot {
        int id;
        T value;
    };
    std::vector<Slot<Color>> _colors;
    std::vector<Slot<float>> _floats;
    std::vector<Slot<std::shared_ptr<Texture>>> _textures;
    uint64_t _version = 1;
};

}  // namespace engine
