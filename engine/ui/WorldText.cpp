#include "engine/ui/WorldText.h"

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void WorldText::OnEnable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->RegisterWorldText(this);
}

void WorldText::OnDisable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->UnregisterWorldText(this);
}

}  // namespace engine
