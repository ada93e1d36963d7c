#pragma once
// The platform of the web build: addresses open in a new browser tab, iOS is read from the browser's
// user agent, and haptic pulses go to the vibration motor where the browser has one.
#include "engine/core/Platform.h"

namespace engine {

class WebPlatform final : public Platform {
public:
    WebPlatform();
    void OpenURL(const std::string& url) override;
    bool IsIOS() const override { return _ios; }
    void HapticPulse(float intensity, float seconds) override;

private:
    bool _ios = false;
};

}  // namespace engine
