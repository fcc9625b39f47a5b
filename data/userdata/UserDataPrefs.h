#pragma once
// The user key-value store: per text key one record with a text, an int and a
// float slot, kept in memory for the run, loaded once from UserData.txt in the
// user-data folder and written back only by OnSave. Setters and deletions change
// the table in memory only. Before OnInit every getter gives its default and
// every change is dropped. Main thread only.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/userdata/UserVariable.h"

namespace GameFramework {

class UserDataPrefs {
public:
    static constexpr const char* FileName = "UserData.txt";

    // Once: creates the table and loads the file. Again: a log line, nothing else.
    static void OnInit();
    // Writes the table to the file when saving is allowed and the text changed
    // since the last written save. False only when a write was due and failed.
    static bool OnSave();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static void SetInt(const std::string& key, int32_t value);
    // NaN and infinities are refused with an error line (the file could not be
    // read back).
    static void SetFloat(const std::string& key, float value);
    // A missing text (nullopt) leaves the stored one.
    static void SetString(const std::string& key, const std::optional<std::string>& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static bool IsInitialized() { return isInit_; }
    // GamePath::UserDataPath() + "UserData.txt".
    static std::string FilePath();

    // Forgets the table, the initialised flag and the digest; with createTable an
    // empty table exists afterwards without any file being read (tests).
    static void ResetForTests(bool createTable = false);

private:
    struct Table {
        std::list<UserVariable> records;  // in the order keys entered
        std::unordered_map<std::string, std::list<UserVariable>::iterator> index;
        UserVariable* Find(const std::string& key);
        UserVariable& Put(UserVariable v);  // replaces a record of the same key in place
    };

    // The slot of the key's record, or nothing when there is no table or record.
    static std::optional<int32_t> GetValueInt(const std::string& key);
    static std::optional<float> GetValueFloat(const std::string& key);
    static std::optional<std::string> GetValueText(const std::string& key);
    // Stores into the slot of the value's kind, making the record when missing.
    static void SetValue(const std::string& key, int32_t value);
    static void SetValue(const std::string& key, float value);
    static void SetValue(const std::string& key, const std::optional<std::string>& value);
    static const UserVariable* Record(const std::string& key);
    static void LoadFile();
    static void KeepBadCopy(const std::string& path);

    static inline std::unique_ptr<Table> table_;
    static inline bool isInit_ = false;
    static inline std::string lastSaveMd5_;
};

}  // namespace GameFramework
