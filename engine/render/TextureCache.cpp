#include "engine/render/TextureCache.h"

#include <string>
#include <unordered_map>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> LoadTexture(const TexturePath& path) {
    if (path.Empty()) return nullptr;
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;  // null: tried and failed
    Engine* e = Engine::Current();
    AssetStore* store = e ? e->GetSystem<AssetStore>() : nullptr;
    // Without a store there is no content folder, and the path is a file of the caller's. A refused
    // path is judged before the cache, which may hold the same file under its proper name.
    std::string escape = store ? ContentPathEscape(path.path) : std::string();
    std::string full = !escape.empty() ? "\x01" + path.path : store ? store->FullPath(path.path) : path.path;
    auto it = cache.find(full);
    if (it != cache.end()) return it->second;
    if (!escape.empty()) {
        Log::Error("Texture \"" + path.path + "\" is not loaded: " + escape);
        cache[full] = nullptr;
        return nullptr;
    }
    std::string error;
    auto tex = Texture::Load(full, &error);
    if (!tex)
        Log::Error(error);
    else
        tex->name = path.path;
    cache[full] = tex;
    return tex;
}

}  // namespace engine
