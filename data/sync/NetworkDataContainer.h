#pragma once
// The upload queue of model texts for the game server: one entry per data key
// with its newest text, waiting (state 1) until it is handed to the server in a
// packet (state 0). The pool creates it in OnInit and is its only client.
//
// This holds what the pool calls: queuing, the auto-upload switch and the manual
// push, which hands every waiting entry to HttpManager::UpLoadPlayerData as one
// packet. Timed sending, grouping by size and the result listeners come with the
// game-server layer.
#include <cstdint>
#include <string>
#include <vector>

namespace GameFramework {

class NetworkDataEntry {
public:
    explicit NetworkDataEntry(std::string k) : key(std::move(k)) {}
    // Sets the text, measures its UTF-8 size and marks the entry waiting.
    void UpdateValue(const std::string& v);

    std::string key;
    std::string value;
    int state = 0;
    int size = 0;
};

struct NetworkDataGroup {
    int serialId = 0;
    std::vector<std::string> keys;
    std::vector<std::string> md5s;
};

class NetworkDataContainer {
public:
    NetworkDataContainer() = default;
    ~NetworkDataContainer() = default;
    NetworkDataContainer(const NetworkDataContainer&) = delete;
    NetworkDataContainer& operator=(const NetworkDataContainer&) = delete;

    // Empties the entries.
    void OnInit();
    void AddOrUpdateData(const std::string& key, const std::string& value);
    void SetAutoUpload(bool on);
    // Sends every waiting entry now.
    void PushData();
    void Dispose();

    const std::vector<NetworkDataEntry>& Entries() const { return entries; }
    bool AutoUpload() const { return autoUpload; }
    bool IsDisposed() const { return updateHandleId == -999; }

private:
    void SendPending();

    std::vector<NetworkDataEntry> entries;
    int updateHandleId = 0;
    bool autoUpload = true;
    int sendInterval = 3;
    int groupSizeLimit = 8192;
    float nextSendTime = 0;
    std::vector<NetworkDataGroup> pendingGroups;
};

}  // namespace GameFramework
