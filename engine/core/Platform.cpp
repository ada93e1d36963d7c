#include "engine/core/Platform.h"

#include "engine/core/Log.h"

namespace engine {

void Platform::OpenURL(const std::string& url) {
    _opened.push_back(url);
    Log::Info("Open URL: " + url);
}

}  // namespace engine
