#pragma once
// Put on a UI element that covers the world (a menu's full-screen dim): while it is active and
// enabled, no world text is drawn, so a panel over the course never shows a label cut in half at its
// edge.
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class WorldTextCover final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    bool _holding = false;  // this cover holds the UI system's world texts
};

}  // namespace engine
