/*
 * Describes the group's settings to the type registry; their effect comes from code that reads
 * them, such as Selectable::IsInteractable, which checks interactable and ignoreParentGroups on
 * the groups it meets going up the tree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void CanvasGroup::Register(TypeRegistry& r) {
    r.RegisterComponent<CanvasGroup>(
         "CanvasGroup", "Fades, locks or lets taps through a whole UI subtree at once (a pop-up fading in).")
        .BS_FIELD(alpha, "Opacity multiplied into everything below.", "0..1")
        .BS_FIELD(interactable,
                  "When false, buttons and sliders below ignore taps and show their disabled look.")
        .BS_FIELD(blocksRaycasts, "When false, taps pass through the subtree to what lies below it.")
        .BS_FIELD(ignoreParentGroups, "Groups above this one have no effect on this subtree.");
}

}  // namespace engine
