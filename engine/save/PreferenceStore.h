#pragma once
// The engine's own preference store: integers under string keys, kept in the same SaveFile as the
// SaveStore but in a key space of its own. Static, working on the current engine's SaveFile.
#include <string>

namespace engine {

class PreferenceStore {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int fallback);
    static bool HasKey(const std::string& key);
};

}  // namespace engine
