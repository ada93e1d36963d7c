/*
 * Stores a material's properties in three short lists, one each for colours, floats and textures,
 * keyed by integer id. The overloads that take a name turn it into an id with PropertyToID and
 * forward to the id overloads, which do the work. Each setter overwrites the slot with its id or
 * appends one, then raises the version that the renderer caches on.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A linear scan that returns a pointer into the vector, or nullptr when the id has no slot. The
// pointer is good only until the next push_back on that list. V must be given by the caller, while
// T is deduced, because Material's Slot type is private and cannot be named here.
template <class V, class T>
V* FindSlot(std::vector<T>& slots, int id) {
    for (auto& s : slots)
        if (s.id == id) return &s.value;
    return nullptr;
}
template <class V, class T>
const V* FindSlot(const std::vector<T>& slots, int id) {
    for (auto& s : slots)
        if (s.id == id) return &s.value;
    return nullptr;
}

}  // namespace

Material::Material(Shader shader_, std::string name_) : name(std::move(name_)), shader(shader_) {}

// The copy has its own slots, so setting a property on it leaves the original alone, but texture
// slots are shared pointers and both materials refer to the same Texture objects.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    // The copy would otherwise carry on from the source's count.
    m->_version = 1;
    return m;
}

// The name is looked up on every call; code that sets a property often can keep the id and use the
// other overload.
void Material::SetColor(std::string_view n, const Color& c) {
    SetColor(PropertyToID(n), c);
}
void Material::SetColor(int id, const Color& c) {
    if (Color* v = FindSlot<Color>(_colors, id)) {
        *v = c;
    } else {
        _colors.push_back({id, c});
    }
    // Raised even when the new value equals the old one.
    ++_version;
}
Color Material::GetColor(std::string_view n, const Color& fallback) const {
    return GetColor(PropertyToID(n), fallback);
}
Color Material::GetColor(int id, const Color& fallback) const {
    const Color* v = FindSlot<Color>(_colors, id);
    return v ? *v : fallback;
}

void Material::SetFloat(std::string_view n, float v) {
    SetFloat(PropertyToID(n), v);
}
void Material::SetFloat(int id, float value) {
    if (float* v = FindSlot<float>(_floats, id)) {
        *v = value;
    } else {
        _floats.push_back({id, value});
    }
    ++_version;
}
float Material::GetFloat(std::string_view n, float fallback) const {
    return GetFloat(PropertyToID(n), fallback);
}
float Material::GetFloat(int id, float fallback) const {
    const float* v = FindSlot<float>(_floats, id);
    return v ? *v : fallback;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
    SetTexture(PropertyToID(n), std::move(t));
}
void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    if (auto* v = FindSlot<std::shared_ptr<Texture>>(_textures, id)) {
        *v = std::move(t);
    } else {
        _textures.push_back({id, std::move(t)});
    }
    ++_version;
}
Texture* Material::GetTexture(std::string_view n) const {
    return GetTexture(PropertyToID(n));
}
// A borrowed pointer: ownership stays with the slot, so replacing the texture can destroy it.
// GetTextureShared suits callers that must keep it alive.
Texture* Material::GetTexture(int id) const {
    return GetTextureShared(id).get();
}
const std::shared_ptr<Texture>& Material::GetTextureShared(int id) const {
    // Gives the returned reference something lasting to refer to when the slot is absent.
    static const std::shared_ptr<Texture> none;
    const auto* v = FindSlot<std::shared_ptr<Texture>>(_textures, id);
    return v ? *v : none;
}

// A name does not say which kind of value it holds, so the three lists are tried in turn.
bool Material::HasProperty(std::string_view n) const {
    int id = PropertyToID(n);
    return FindSlot<Color>(_colors, id) || FindSlot<float>(_floats, id) ||
           FindSlot<std::shared_ptr<Texture>>(_textures, id);
}

// The function-local static asks for the id on the first call, not during start-up, so it does not
// depend on the order in which other files' statics are initialised. The id functions below work
// the same way.
int Material::BaseColorId() {
    static const int id = PropertyToID("_BaseColor");
    return id;
}
int Material::BaseMapId() {
    static const int id = PropertyToID("_BaseMap");
    return id;
}
int Material::EmissionColorId() {
    static const int id = PropertyToID("_EmissionColor");
    return id;
}
int Material::EmissionMapId() {
    static const int id = PropertyToID("_EmissionMap");
    return id;
}
int Material::Color1Id() {
    static const int id = PropertyToID("_Color1");
    return id;
}
int Material::Color2Id() {
    static const int id = PropertyToID("_Color2");
    return id;
}
int Material::GridId() {
    static const int id = PropertyToID("_Grid");
    return id;
}
int Material::GridSizeId() {
    static const int id = PropertyToID("_GridSize");
    return id;
}

// The argument's value is not used; its type alone selects the overload.
const EnumTable<Shader>& NameTable(Shader) {
    using E = Shader;
    static constexpr EnumEntry<E> names[] = {{E::Lit, "Lit"},
                                             {E::Unlit, "Unlit"},
                                             {E::Gradient, "Gradient"},
                                             {E::Grid, "Grid"},
                                             {E::Particle, "Particle"}};
    static constexpr EnumTable<E> table("Shader", names);
    return table;
}

const EnumTable<BlendMode>& NameTable(BlendMode) {
    using E = BlendMode;
    static constexpr EnumEntry<E> names[] = {
        {E::Opaque, "Opaque"}, {E::Alpha, "Alpha"}, {E::Additive, "Additive"}};
    static constexpr EnumTable<E> table("BlendMode", names);
    return table;
}

}  // namespace engine
