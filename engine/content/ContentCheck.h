#pragma once
// Validates a whole content folder: the build list, every data asset, prefab and scene, read through
// the registry without running any component hook.
#include <string>
#include <vector>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentError.h"

namespace engine {

class TypeRegistry;

class ContentCheck {
public:
    /// Every problem found, one per line-worthy fault, in file order; empty when all is well.
    /// `fileChecks` look inside the files fields name (the runtime's StandardFileChecks()).
    static std::vector<ContentError> Run(const std::string& contentDir, const TypeRegistry& registry,
                                         FileChecks fileChecks = {});
    /// The same check of one file ("prefabs/Goal.json", "assets/Settings.json", "scenes/Game.json",
    /// "build.json"), with the prefabs and assets it uses, read afresh from the folder: the lines
    /// check-content prints for it.
    /// The identifier of a JSON file under `folder`: "prefabs/levels/Level1.json" in "prefabs" is
    /// "levels/Level1". False for files elsewhere.
    static bool IdentifierIn(const std::string& contentPath, const std::string& folder, std::string& id);
    static std::vector<ContentError> RunFile(const std::string& contentDir, const TypeRegistry& registry,
                                             FileChecks fileChecks, const std::string& contentPath);
};

}  // namespace engine
