#pragma once
// One object layer (GameObject::Layer) as a field value: content writes it by the name the content's
// layer table gives it ("Ball") or as its number 0..31.
namespace engine {

struct ObjectLayer {
    int value = 0;
    friend constexpr bool operator==(ObjectLayer, ObjectLayer) = default;
};

}  // namespace engine
