#pragma once
// Base of every component that draws: its material (shared, or its own instance) and its place in the
// render world. Registered with the RenderWorld while enabled, so drawing walks short lists.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Material;
class MaterialAsset;
class RenderWorld;
class TypeRegistry;

enum class RendererKind : int { Mesh = 0, Trail, Line, Particles, Count };

class Renderer : public Component {
public:
    ~Renderer() override;

    /// The material this renderer shares with others (may be nullptr: drawn with a default).
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    /// Shares `material`: later changes to it show on every renderer that shares it.
    void SetSharedMaterial(std::shared_ptr<Material> shared);
    /// This renderer's own material: the first call replaces the shared one with a copy, so changes
    /// made through it show only here.
    Material& GetMaterial();
    /// True once GetMaterial made an own copy.
    bool HasOwnMaterial() const { return _ownMaterial; }

    /// Authored material: when set, the renderer shares that asset's material from its creation on.
    MaterialAsset* material = nullptr;
    /// Order among transparent things at equal depth; higher draws later (on top).
    int sortingOrder = 0;
    /// Trails, lines and particles only: drawn after the screen's UI, over its menus and panels (a
    /// win's confetti), instead of with the world under them.
    bool drawOverUI = false;

    RendererKind Kind() const { return _kind; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

protected:
    explicit Renderer(RendererKind kind) : _kind(kind) {}

private:
    friend class RenderWorld;
    RendererKind _kind;
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
    RenderWorld* _world = nullptr;
    size_t _slot = SIZE_MAX;  // index in the world's list of this kind
};

}  // namespace engine
