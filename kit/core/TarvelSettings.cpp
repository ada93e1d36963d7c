/*
 * Registers the settings asset and its four text fields, so content can supply their values.
 */
#include "kit/core/TarvelSettings.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void TarvelSettings::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<TarvelSettings>("TarvelSettings")
        .BS_FIELD(gameName)
        .BS_FIELD(privacyPolicy)
        .BS_FIELD(instagramLink)
        .BS_FIELD(facebookLink);
}

}  // namespace kit
