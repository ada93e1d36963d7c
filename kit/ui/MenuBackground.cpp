/*
 * Registers the backdrop as a kind of Widget, adding no fields of its own to those of the base.
 */
#include "kit/ui/MenuBackground.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void MenuBackground::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<MenuBackground, Widget>("MenuBackground",
                                                "A backdrop that shows and hides with its menu, calling its "
                                                "events, without an animation of its own.");
}

}  // namespace kit
