#pragma once
// What the engine needs from the device it runs on. The default implementation suits headless runs:
// it records and logs the addresses it is asked to open and keeps the cursor state it is given. The
// window backend replaces it.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    /// Opens a web address in the system browser.
    virtual void OpenURL(const std::string& url);
    /// True on iOS devices (never on desktop builds).
    virtual bool IsIOS() const { return false; }
    /// Every address OpenURL was given, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return _opened; }
    /// Vibrates the device for `seconds` at `intensity` (0..1); devices without a motor ignore it.
    virtual void HapticPulse(float intensity, float seconds);
    struct Haptic {
        float intensity;
        float seconds;
    };
    /// The most recent pulses HapticPulse was asked for (at most kHapticHistory), oldest first.
    const std::vector<Haptic>& HapticPulses() const { return _haptics; }
    /// How many pulses HapticPulses keeps: enough to check a burst of feedback, bounded because a
    /// game may pulse on every goal for as long as it runs.
    static constexpr size_t kHapticHistory = 64;
    /// Shows or hides the system's mouse cursor over the game (devices without one ignore it).
    virtual void SetCursorVisible(bool visible) { _cursorVisible = visible; }
    /// Whether the system cursor is shown (true until hidden).
    bool CursorVisible() const { return _cursorVisible; }

protected:
    std::vector<std::string> _opened;
    std::vector<Haptic> _haptics;
    bool _cursorVisible = true;
};

}  // namespace engine
