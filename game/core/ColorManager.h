#pragma once
// Gives each load of the play scene a colour theme: picks a palette (the override, or one drawn at
// random that differs from the one in force) and writes its colours and textures into the scene's
// shared materials, so walls, course, balls and background change look together.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
class MaterialAsset;
}  // namespace engine

namespace game {

class ColorPalette;

class ColorManager : public engine::Component {
public:
    static ColorManager* Instance() { return s_instance; }

    /// Always used when set.
    ColorPalette* overridePalette = nullptr;
    /// The palettes to draw from (no empty entries; two or more for a later draw to change).
    std::vector<ColorPalette*> palettes;
    engine::MaterialAsset* wallMaterial = nullptr;
    engine::MaterialAsset* mainMaterial = nullptr;
    /// Two-colour gradient background.
    engine::MaterialAsset* backgroundMaterial = nullptr;
    engine::MaterialAsset* ballMaterial = nullptr;
    /// Main background surface with its grid.
    engine::MaterialAsset* mainBackgroundMaterial = nullptr;

    /// The palette in force, or nullptr before the first choice.
    const ColorPalette* CurrentPalette() const { return _currentPalette; }

    /// Chooses a palette and applies it to the materials.
    void GenerateNewColorPalette();

    int ExecutionOrder() const override { return -200; }
    void OnCreate() override;
    void OnDestroy() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void Apply(const ColorPalette& palette);

    static inline ColorManager* s_instance = nullptr;
    const ColorPalette* _currentPalette = nullptr;
};

}  // namespace game
