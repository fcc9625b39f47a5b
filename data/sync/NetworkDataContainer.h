#pragma once
// The upload queue of model texts for the game server: one entry per data key
// with its newest text, waiting (state 1) until it is handed to the server in a
// packet (state 0). The pool creates it in OnInit and is its only client.
//
// Every 3 seconds of unscaled time (while auto upload is on) and at every
// PushData, the waiting entries are grouped by size, largest first: a text of
// more than 8192 bytes travels alone, the others fill packets of at most 8192
// bytes first-fit. Each packet is one protocol 4 request; its result message
// (success, the server's error code, or a failed request, told apart by the
// request's serial id) either ends it or puts its entries back to waiting, unless
// they were queued again meanwhile. There is no retry limit.
//
// Log lines carry keys, sizes and serial ids, never a text. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/ObjectArray.h"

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
    static constexpr int kDisposedHandleId = -999;

    NetworkDataContainer() = default;
    // Leaves the registrations alone (the pool lives for the run, and the bus may
    // be gone at exit): whoever drops a container in a run disposes it first.
    ~NetworkDataContainer() = default;
    NetworkDataContainer(const NetworkDataContainer&) = delete;
    NetworkDataContainer& operator=(const NetworkDataContainer&) = delete;

    // Empties the entries, registers the per-frame send and the three result
    // listeners ("GF_HttpServerErrorCode", "GF_HttpWebRequestError",
    // "GF_HttpServerSuccess").
    void OnInit();
    void AddOrUpdateData(const std::string& key, const std::string& value);
    void SetAutoUpload(bool on);
    // Sends the waiting entries now and moves the next timed send one interval on.
    void PushData();
    // Removes the per-frame send and the listeners.
    void Dispose();

    // The waiting entries in packets (see the header comment).
    std::vector<std::vector<NetworkDataEntry*>> BuildGroups();

    const std::vector<NetworkDataEntry>& Entries() const { return entries; }
    const std::vector<NetworkDataGroup>& PendingGroups() const { return pendingGroups; }
    bool AutoUpload() const { return autoUpload; }
    bool IsDisposed() const { return updateHandleId == kDisposedHandleId; }
    float NextSendTime() const { return nextSendTime; }

private:
    void OnUpdate();
    void SendPending();
    void OnSendResult(int serialId, bool success);
    void OnHttpServerErrorCode(ObjectArray* args);
    void OnHttpWebRequestError(ObjectArray* args);
    void OnHttpSuccess(ObjectArray* args);

    std::vector<NetworkDataEntry> entries;
    int updateHandleId = 0;
    bool autoUpload = true;
    int sendInterval = 3;
    int groupSizeLimit = 8192;
    float nextSendTime = 0;
    std::vector<NetworkDataGroup> pendingGroups;
    bool registered_ = false;
};

}  // namespace GameFramework
