#pragma once
// The platform of a windowed run: addresses open in the system browser (and are recorded as the
// headless platform records them).
#include "engine/core/Platform.h"

namespace engine {

class SdlPlatform final : public Platform {
public:
    void OpenURL(const std::string& url) override;
};

}  // namespace engine
