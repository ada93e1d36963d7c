#pragma once
// What the engine needs from the device it runs on. The default implementation suits headless runs:
// it records and logs the addresses it is asked to open. The window backend replaces it.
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

protected:
    std::vector<std::string> _opened;
};

}  // namespace engine
