/*
 * Handles what all renderers share: their material and their place in the engine's RenderWorld. A
 * renderer joins the world when enabled and leaves when disabled. Its material is either shared
 * with others or, after GetMaterial, a copy of its own.
 */
#include "engine/render/Renderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::~Renderer() {
    // The world keeps raw pointers, so a renderer still listed must be taken out before its memory
    // goes.
    if (_world) _world->Remove(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> shared) {
    _material = std::move(shared);
    _ownMaterial = false;
}

Material& Renderer::GetMaterial() {
    if (!_ownMaterial) {
        // The first call copies, so edits do not reach other renderers; later calls return the
        // same copy until SetSharedMaterial replaces it.
        _material = _material ? _material->Clone() : std::make_shared<Material>();
        _ownMaterial = true;
    }
    return *_material;
}

void Renderer::OnCreate() {
    // A material set in code before creation wins over the authored asset.
    if (material && !_material) SetSharedMaterial(material->Shared());
}

void Renderer::OnEnable() {
    engine().GetOrAddSystem<RenderWorld>().Add(this);
}

void Renderer::OnDisable() {
    if (_world) _world->Remove(this);
}

void Renderer::Register(TypeRegistry& r) {
    r.RegisterComponent<Renderer>("Renderer", "Draws something at its object with a material.")
        .BS_FIELD(material, "The material drawn with, shared with every renderer naming the same asset.")
        .BS_FIELD(sortingOrder, "Order among transparent things at equal depth; higher draws later, on top.")
        .BS_FIELD(
            drawOverUI,
            "Trails, lines and particles: drawn after the UI, over its menus and panels (a win's confetti).");
}

}  // namespace engine
