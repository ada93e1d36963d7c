/*
 * Registers the backdrop as a Widget with no further authored fields.
 */
#include "kit/ui/MenuBackground.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void MenuBackground::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<MenuBackground, Widget>("MenuBackground");
}

}  // namespace kit
