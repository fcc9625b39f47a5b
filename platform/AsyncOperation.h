#pragma once
// An operation that completes later on the main thread (scene loads, web requests,
// bundle and asset loads). Routines and tasks can wait on it.
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const { return done_; }
    virtual float progress() const { return done_ ? 1.0f : progress_; }
    int priority = 0;
    bool allowSceneActivation = true;

    // Called once on completion (at once when already complete).
    void OnCompleted(std::function<void(AsyncOperation&)> cb) {
        if (done_) {
            cb(*this);
        } else {
            completed_.push_back(std::move(cb));
        }
    }

    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto cbs = std::move(completed_);
        completed_.clear();
        for (auto& cb : cbs) cb(*this);
    }

protected:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
