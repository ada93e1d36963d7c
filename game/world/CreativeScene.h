#pragma once
// Makes a staged scene work without a level: before the first frame every active flexible gate of the
// scene is set up as a level would (spline, colour, tube, value), with or without exit tubes, and
// without a gates manager.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class CreativeScene : public engine::Component {
public:
    /// Give the gates their exit tubes.
    bool useTube = false;

    void OnStart() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
