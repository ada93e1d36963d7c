#pragma once
// Which object layers pass through each other, authored with a scene: when the component is created
// it tells the physics world to ignore every listed pair (balls and the handles that fingers grab,
// say). The setting belongs to the world and stays after the scene ends, like a project setting.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

/// Two layers (0..31) that do not collide.
struct LayerPair {
    // -1 (no layer) until content sets them: a pair with a layer left out or refused is reported and
    // skipped, never taken as a pair with layer 0.
    int32_t layerA = -1;
    int32_t layerB = -1;

    static void Register(TypeRegistry& registry);
};

class LayerCollisionMatrix : public Component {
public:
    std::vector<LayerPair> ignoredPairs;

    /// Applies the pairs to the engine's physics world (called when created).
    void Apply();

    void OnCreate() override { Apply(); }

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
