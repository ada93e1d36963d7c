#include "engine/backends/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include <cmath>

namespace engine {

namespace {

// iPadOS reports itself as a Mac; a Mac with a touch screen is an iPad.
// clang-format off
EM_JS(int, web_is_ios, (), {
    var ua = navigator.userAgent || "";
    var has = function(word) { return ua.indexOf(word) >= 0; };
    return has("iPhone") || has("iPad") || has("iPod") || (has("Macintosh") && navigator.maxTouchPoints > 1);
});

EM_JS(void, web_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, web_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

}  // namespace

WebPlatform::WebPlatform() : _ios(web_is_ios() != 0) {}

void WebPlatform::OpenURL(const std::string& url) {
    _opened.push_back(url);
    web_open_url(url.c_str());
}

void WebPlatform::HapticPulse(float intensity, float seconds) {
    Platform::HapticPulse(intensity, seconds);
    // The vibration interface has no strength: a weak pulse is a shorter one.
    // Rounded, not cut: 0.08 s at 0.6 is 48 ms, though in floats it comes out a hair under.
    int ms = static_cast<int>(std::lround(seconds * 1000.0f *
                                          (intensity < 0.0f   ? 0.0f
                                           : intensity > 1.0f ? 1.0f
                                                              : intensity)));
    if (ms > 0) web_vibrate(ms);
}

}  // namespace engine
