/*
 * Puts a world label on the UI system's list while it is enabled and takes it off when disabled,
 * and names the fields that content can set; without a UI system both steps do nothing.
 */
#include "engine/ui/WorldText.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void WorldText::OnEnable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->RegisterWorldText(this);
}

void WorldText::OnDisable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->UnregisterWorldText(this);
}

void WorldText::Register(TypeRegistry& r) {
    r.RegisterComponent<WorldText>("WorldText")
        .BS_FIELD(text)
        .BS_FIELD(fontSize)
        .BS_FIELD(worldUnitsPerPixel)
        .BS_FIELD(color)
        .BS_FIELD(alignment)
        .BS_FIELD(font);
}

}  // namespace engine
