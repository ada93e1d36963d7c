#pragma once
// A trigger that turns every ball (tag "Ball") passing through it to another shared material and
// trail colour.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class MaterialAsset;

class DemoRecolorTrigger final : public Component {
public:
    MaterialAsset* ballMaterial = nullptr;
    Color trailColor = Color::White();

    /// Balls recoloured so far.
    int Recolored() const { return _count; }
    void OnTriggerEnter(Collider& other) override;

private:
    int _count = 0;
};

}  // namespace engine
