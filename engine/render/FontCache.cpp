/*
 * Resolves a content path to a font once and answers later calls from a cache that lasts for the
 * whole run.
 */
#include "engine/render/FontCache.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

Font* LoadFont(std::string_view contentPath) {
    if (contentPath.empty()) return Font::Get();
    // `loaded` owns the fonts, while `byPath` only points at them or at the default font. Keys are
    // paths as written, so two spellings of one file load twice.
    static std::unordered_map<std::string, std::unique_ptr<Font>> loaded;
    static std::unordered_map<std::string, Font*> byPath;
    std::string key(contentPath);
    auto it = byPath.find(key);
    if (it != byPath.end()) return it->second;
    Engine* e = Engine::Current();
    AssetStore* store = e ? e->GetSystem<AssetStore>() : nullptr;
    std::string error;
    std::unique_ptr<Font> font;
    // Without a store there is no content folder, and the path is a file of the caller's.
    if (std::string escape = store ? ContentPathEscape(key) : std::string(); !escape.empty())
        error = "Font \"" + key + "\" is not loaded: " + escape;
    else
        font = Font::Load(store ? store->FullPath(key) : key, 48, &error);
    Font* result = font.get();
    if (font) {
        loaded[key] = std::move(font);
    } else {
        Log::Error(error + "; using DejaVuSans");
        result = Font::Get();
    }
    // Failures are remembered too, so a bad path is neither retried nor logged again, even if the
    // file appears later.
    byPath[key] = result;
    return result;
}

}  // namespace engine
