#pragma once
// A trigger that turns every ball (tag "Ball") passing through it to another shared material and
// trail colour.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
class MaterialAsset;
}  // namespace engine

namespace demo {

class DemoRecolorTrigger final : public engine::Component {
public:
    engine::MaterialAsset* ballMaterial = nullptr;
    engine::Color trailColor = engine::Color::White();

    /// Balls recoloured so far.
    int Recolored() const { return _count; }
    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::TypeRegistry& registry);

private:
    int _count = 0;
};

}  // namespace demo
