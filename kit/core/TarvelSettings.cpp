/*
 * Describes the settings asset to the type registry: each BS_FIELD call ties one string member to
 * the help text shown for it, and the asset is registered under the type name TarvelSettings.
 */
#include "kit/core/TarvelSettings.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void TarvelSettings::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<TarvelSettings>(
         "TarvelSettings", "The game's name and the web addresses its menus open (the \"Settings\" asset).")
        .BS_FIELD(gameName, "The game's name as menus and the analytics show it.")
        .BS_FIELD(privacyPolicy, "Web address of the privacy-policy page the settings menu opens.")
        .BS_FIELD(instagramLink, "Web address the Instagram button opens.")
        .BS_FIELD(facebookLink, "Web address the Facebook button opens.");
}

}  // namespace kit
