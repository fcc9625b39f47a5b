#include "net/download/DownloadCounter.h"

#include <algorithm>

#include "core/base/GameFrameworkException.h"

namespace GameFramework {

DownloadCounter::DownloadCounter(float updateInterval, float recordInterval) {
    if (!(updateInterval > 0)) throw GameFrameworkException("Update interval is invalid.");
    if (!(recordInterval > 0)) throw GameFrameworkException("Record interval is invalid.");
    updateInterval_ = updateInterval;
    recordInterval_ = recordInterval;
    Reset();
}

void DownloadCounter::SetUpdateInterval(float seconds) {
    if (!(seconds > 0)) throw GameFrameworkException("Update interval is invalid.");
    updateInterval_ = seconds;
    Reset();
}

void DownloadCounter::SetRecordInterval(float seconds) {
    if (!(seconds > 0)) throw GameFrameworkException("Record interval is invalid.");
    recordInterval_ = seconds;
    Reset();
}

void DownloadCounter::Reset() {
    nodes_.Clear();
    currentSpeed_ = 0;
    accumulator_ = 0;
    timeLeft_ = 0;
}

void DownloadCounter::RecordDownloadedLength(int32_t downloadedLength) {
    if (downloadedLength <= 0) return;
    if (auto* last = nodes_.Last(); last && last->Value().ElapseSeconds() < updateInterval_) {
        last->Value().AddDownloadedLength(downloadedLength);
        return;
    }
    nodes_.AddLast(DownloadCounterNode::Create(downloadedLength));
}

void DownloadCounter::Update(float elapseSeconds, float realElapseSeconds) {
    if (nodes_.Count() <= 0) return;
    accumulator_ = std::min(accumulator_ + realElapseSeconds, recordInterval_);
    timeLeft_ -= realElapseSeconds;
    for (auto* n = nodes_.First(); n; n = n->Next()) n->Value().Update(elapseSeconds, realElapseSeconds);
    while (nodes_.First() && nodes_.First()->Value().ElapseSeconds() >= recordInterval_) {
        nodes_.First()->Value().Clear();
        nodes_.RemoveFirst();
    }
    if (nodes_.Count() <= 0) {
        Reset();
        return;
    }
    if (timeLeft_ > 0) return;
    int64_t total = 0;
    for (auto* n = nodes_.First(); n; n = n->Next()) total += n->Value().DownloadedLength();
    currentSpeed_ = accumulator_ > 0 ? static_cast<float>(static_cast<double>(total) / accumulator_) : 0.0f;
    timeLeft_ += updateInterval_;
}

}  // namespace GameFramework
