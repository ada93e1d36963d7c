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
};

}  // namespace engine
