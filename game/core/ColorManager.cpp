/*
 * Chooses a palette and writes it into shared materials. The first choice is made in OnCreate, and
 * later calls to GenerateNewColorPalette repeat it against the palette then in force. That palette
 * is remembered by pointer in _currentPalette, which is both what a new draw must differ from and
 * what Apply reads.
 */
#include "game/core/ColorManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/TextureCache.h"
#include "game/core/ColorPalette.h"

namespace game {

void ColorManager::OnCreate() {
    s_instance = this;
    GenerateNewColorPalette();
}

void ColorManager::OnDestroy() {
    // Another instance may have registered itself since, and its pointer must survive this one's
    // end.
    if (s_instance == this) s_instance = nullptr;
}

void ColorManager::GenerateNewColorPalette() {
    if (overridePalette) {
        // The override skips the draw altogether, so repeated calls apply the same palette again.
        _currentPalette = overridePalette;
    } else {
        std::vector<const ColorPalette*> choices;
        for (const ColorPalette* p : palettes)
            if (p) choices.push_back(p);
        if (choices.empty()) {
            engine::Log::Error("ColorManager on \"" + gameObject().Path() + "\": no palette to choose from");
            // Leaves the palette in force and the materials as they were; going on would
            // dereference a null palette on the first call.
            return;
        }
        // Drawn until it differs from the one in force; a single palette can only repeat itself.
        bool anyOther = false;
        // Decides whether redrawing can end. With A in force, {A, B} sets the flag and a drawn A
        // is thrown back, while {A, A} leaves it false and the loop runs once. On the first call
        // nothing is in force, so the first draw stands.
        for (const ColorPalette* p : choices) anyOther = anyOther || p != _currentPalette;
        const ColorPalette* drawn = nullptr;
        do {
            // The index relies on Range leaving out its upper bound: three choices need 0, 1 or 2.
            drawn =
                choices[static_cast<size_t>(engine().random().Range(0, static_cast<int>(choices.size())))];
        } while (anyOther && drawn == _currentPalette);
        _currentPalette = drawn;
    }
    Apply(*_currentPalette);
}

// Each material is optional, and one that is not set is skipped without a message.
void ColorManager::Apply(const ColorPalette& p) {
    if (backgroundMaterial) {
        backgroundMaterial->GetMaterial().SetColor("_Color1", p.BackgroundColor1());
        backgroundMaterial->GetMaterial().SetColor("_Color2", p.BackgroundColor2());
    }
    if (wallMaterial) wallMaterial->GetMaterial().SetColor("_BaseColor", p.WallColor());
    if (mainMaterial) mainMaterial->GetMaterial().SetColor("_BaseColor", p.MainColor());
    if (ballMaterial) {
        // Loaded once and used for both the surface and the emission map, so the glow follows the
        // ball's pattern.
        std::shared_ptr<engine::Texture> texture = engine::LoadTexture(p.BallTexture());
        ballMaterial->GetMaterial().SetTexture("_BaseMap", texture);
        ballMaterial->GetMaterial().SetTexture("_EmissionMap", texture);
    }
    if (mainBackgroundMaterial) {
        mainBackgroundMaterial->GetMaterial().SetColor("_BaseColor", p.BackgroundColor());
        mainBackgroundMaterial->GetMaterial().SetTexture("_Grid", engine::LoadTexture(p.BackgroundTexture()));
    }
}

void ColorManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ColorManager>("ColorManager",
                                      "Colours the scene from a palette drawn at random (or a fixed one): "
                                      "walls, background, balls and gates.")
        .BS_FIELD(overridePalette, "A palette always used when set.")
        .BS_FIELD(palettes, "The palettes drawn from; two or more for a later draw to change the look.")
        .BS_FIELD(wallMaterial, "The walls' material, given the palette's wall colour.")
        .BS_FIELD(mainMaterial, "The main material, given the palette's main colour.")
        .BS_FIELD(backgroundMaterial, "The two-colour gradient background.")
        .BS_FIELD(ballMaterial, "The balls' material, given the palette's ball texture.")
        .BS_FIELD(mainBackgroundMaterial, "The main background surface with its grid.")
        .BS_METHOD(GenerateNewColorPalette);
}

}  // namespace game
