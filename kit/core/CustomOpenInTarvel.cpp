/*
 * Describes a marker component to the type registry, with a picture and a label for tooling. The
 * class overrides no lifecycle method, so attaching it adds no behaviour to an object.
 */
#include "kit/core/CustomOpenInTarvel.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void CustomOpenInTarvel::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CustomOpenInTarvel>("CustomOpenInTarvel",
                                            "Marks a scene object for the framework's tooling with a picture "
                                            "and a label; it does nothing at run time.")
        .BS_FIELD(sprite, "The picture tooling shows for the object.")
        .BS_FIELD(text, "The label tooling shows for the object.");
}

}  // namespace kit
