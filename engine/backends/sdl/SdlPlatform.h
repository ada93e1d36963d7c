#pragma once
// The platform of a windowed run: addresses open in the system browser (and are recorded as the
// headless platform records them); the system cursor is shown or hidden over the window.
#include "engine/core/Platform.h"

namespace engine {

class SdlPlatform final : public Platform {
public:
    void OpenURL(const std::string& url) override;
    /// Also shows or hides SDL's cursor over the window.
    void SetCursorVisible(bool visible) override;
};

}  // namespace engine
