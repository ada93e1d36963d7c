#pragma once
// The demo's box: counts each ball (tag "Ball") that drops into its trigger once, and shows the count
// on a world label.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
class WorldText;
}  // namespace engine

namespace demo {

class DemoCounter final : public engine::Component {
public:
    engine::WorldText* label = nullptr;
    /// Shown before the count.
    std::string prefix = "Balls: ";

    int Count() const { return static_cast<int>(_seen.size()); }
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::TypeRegistry& registry);

private:
    void Show();
    std::unordered_set<uint32_t> _seen;  // object slots of the balls counted (ids are unique while they live)
};

}  // namespace demo
