/*
 * Holds the game's name and three web addresses as plain strings, each with a default and a
 * read-only accessor.
 */
#pragma once
// The framework's settings asset, named "Settings" in the build's resources.
#include <string>

#include "engine/content/DataAsset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class TarvelSettings : public engine::DataAsset {
public:
    std::string gameName = "Game Name";
    std::string privacyPolicy = "https://ballstream.example/privacy";
    std::string instagramLink = "https://ballstream.example/privacy";
    std::string facebookLink = "https://ballstream.example/privacy";

    // The accessors return references into the asset, not copies, so a caller that keeps a value
    // longer than the asset lives has to copy it.
    const std::string& GameName() const { return gameName; }
    const std::string& PrivacyPolicy() const { return privacyPolicy; }
    const std::string& InstagramLink() const { return instagramLink; }
    const std::string& FacebookLink() const { return facebookLink; }
    /// Does nothing.
    void Setup() {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
