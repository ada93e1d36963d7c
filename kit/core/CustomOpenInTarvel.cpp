/*
 * Publishes the component's two authored fields to the content registry under its class name.
 */
#include "kit/core/CustomOpenInTarvel.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void CustomOpenInTarvel::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CustomOpenInTarvel>("CustomOpenInTarvel").BS_FIELD(sprite).BS_FIELD(text);
}

}  // namespace kit
