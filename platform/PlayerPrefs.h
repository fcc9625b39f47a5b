#pragma once
// The engine's key-value preference store, persisted as a JSON file in the
// persistent-data folder ("prefs.json"). Loaded on first use, written by Save
// (and by the frame loop's quit).
#include <string>

namespace Engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store to its file; false when it could not be written.
    [[nodiscard]] static bool Save();
    // Forgets the in-memory store so the next use reads the file again (tests).
    static void Reload();
    static std::string FilePath();
};

}  // namespace Engine
