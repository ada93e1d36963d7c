#pragma once
// Gives any UI object the kit buttons' feedback, on real time: grows to 1.1 while the pointer is over
// it, punches its scale when clicked, shrinks back when the pointer leaves.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class ButtonAnimation : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerExitHandler {
public:
    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
