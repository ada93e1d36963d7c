/*
 * Resolves a content path to a full path and loads the texture behind it on first use. The static
 * map is keyed by the full path and shares ownership, so a loaded texture stays alive even when no
 * caller holds it.
 */
#include "engine/render/TextureCache.h"

#include <string>
#include <unordered_map>

#include "engine/content/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> LoadTexture(const TexturePath& path) {
    if (path.Empty()) return nullptr;
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;  // null: tried and failed
    Engine* e = Engine::Current();
    AssetStore* store = e ? e->GetSystem<AssetStore>() : nullptr;
    std::string full = store ? store->FullPath(path.path) : path.path;
    auto it = cache.find(full);
    if (it != cache.end()) return it->second;
    std::string error;
    auto tex = Texture::Load(full, &error);
    if (!tex)
        Log::Error(error);
    else
        tex->name = path.path;
    // Failures are stored too, so a missing file is neither read nor logged again.
    cache[full] = tex;
    return tex;
}

}  // namespace engine
