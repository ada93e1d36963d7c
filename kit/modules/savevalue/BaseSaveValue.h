#pragma once
// A saved player setting (a switch, a number, a whole number) stored under a key made of its kind and
// identifier. Data assets, loaded by the saved-values module at start-up.
#include <string>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class BaseSaveValue : public engine::DataAsset {
public:
    std::string itemID = "ID";
    std::string itemName = "Item Name";
    engine::SpritePath itemSprite;

    const std::string& ItemID() const { return itemID; }
    const std::string& ItemName() const { return itemName; }
    const engine::SpritePath& ItemSprite() const { return itemSprite; }

    /// Loads the value (clamped for the number kinds) and raises OnValueChanged with it.
    virtual void Setup() = 0;
    /// Writes the value if it changed since it was loaded or saved.
    virtual void Save() = 0;
    /// The save key.
    virtual std::string GetStoreKey() const = 0;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
