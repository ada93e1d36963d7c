#pragma once
// Settings for a whole UI subtree: its alpha is multiplied into everything below it, and it can make
// the controls below non-interactable or let pointers pass through the subtree.
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class CanvasGroup final : public Component {
public:
    /// Opacity multiplied down the tree, 0..1.
    float alpha = 1.0f;
    /// When false, buttons and sliders below ignore the pointer and show their disabled look.
    bool interactable = true;
    /// When false, pointers pass through the subtree to what lies below it.
    bool blocksRaycasts = true;
    /// When true, groups above this one have no effect on this subtree.
    bool ignoreParentGroups = false;

    float Alpha() const { return alpha; }
    /// Sets the alpha, clamped to 0..1.
    void SetAlpha(float a) { alpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
