/*
 * Registers the group's opacity, interaction and pointer settings, so that content can set them by
 * field name.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void CanvasGroup::Register(TypeRegistry& r) {
    r.RegisterComponent<CanvasGroup>("CanvasGroup")
        .BS_FIELD(alpha)
        .BS_FIELD(interactable)
        .BS_FIELD(blocksRaycasts)
        .BS_FIELD(ignoreParentGroups);
}

}  // namespace engine
