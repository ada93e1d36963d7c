#pragma once
// The persistent key-value store of the game: booleans, integers and floats under string keys.
// Static, so modules and data assets call it without an object at hand; it works on the SaveFile of
// the current engine (Engine::Current()). With no SaveFile, loads give the default and saves are
// dropped with a warning.
#include <string>

namespace engine {

class SaveStore {
public:
    static void SaveBool(const std::string& key, bool value);
    static void SaveInt(const std::string& key, int value);
    static void SaveFloat(const std::string& key, float value);
    /// The saved value, or `fallback` when the key is absent or holds another type.
    static bool LoadBool(const std::string& key, bool fallback);
    static int LoadInt(const std::string& key, int fallback);
    static float LoadFloat(const std::string& key, float fallback);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Writes the pending saves to disk in one transaction; false when it failed (they stay pending).
    static bool Commit();
};

}  // namespace engine
