#pragma once
// The download speed over a sliding window: each node gathers the bytes of about
// one update interval; nodes older than the record interval drop out; the speed
// (bytes per second) is refreshed once per update interval from what the window
// holds. Ticked on the unscaled clock.
#include <cstdint>

#include "net/pool/GameFrameworkLinkedList.h"

namespace GameFramework {

class DownloadCounterNode {
public:
    static DownloadCounterNode Create(int32_t downloadedLength) {
        DownloadCounterNode node;
        node.downloadedLength_ = downloadedLength;
        return node;
    }
    int32_t DownloadedLength() const { return downloadedLength_; }
    float ElapseSeconds() const { return elapseSeconds_; }
    void AddDownloadedLength(int32_t length) { downloadedLength_ += length; }
    void Update(float, float realElapseSeconds) { elapseSeconds_ += realElapseSeconds; }
    void Clear() {
        downloadedLength_ = 0;
        elapseSeconds_ = 0;
    }
    bool operator==(const DownloadCounterNode&) const = default;

private:
    int32_t downloadedLength_ = 0;
    float elapseSeconds_ = 0;
};

class DownloadCounter {
public:
    // An interval of 0 or less throws "Update interval is invalid." or "Record interval is invalid.".
    DownloadCounter(float updateInterval, float recordInterval);

    float UpdateInterval() const { return updateInterval_; }
    void SetUpdateInterval(float seconds);
    float RecordInterval() const { return recordInterval_; }
    void SetRecordInterval(float seconds);
    float CurrentSpeed() const { return currentSpeed_; }
    int32_t NodeCount() const { return nodes_.Count(); }

    void RecordDownloadedLength(int32_t downloadedLength);
    void Update(float elapseSeconds, float realElapseSeconds);
    void Shutdown() { Reset(); }

private:
    void Reset();

    GameFrameworkLinkedList<DownloadCounterNode> nodes_;
    float updateInterval_ = 0;
    float recordInterval_ = 0;
    float currentSpeed_ = 0;
    float accumulator_ = 0;
    float timeLeft_ = 0;
};

}  // namespace GameFramework
