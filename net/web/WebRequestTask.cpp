#include "net/web/WebRequestTask.h"

namespace GameFramework {

std::shared_ptr<WebRequestTask> WebRequestTask::Create(std::string webRequestUri,
                                                       std::optional<std::vector<uint8_t>> postData, int32_t priority,
                                                       float timeout, std::any userData,
                                                       std::optional<WebRequestHeaders> httpHead,
                                                       TaskResultCallBack callBack) {
    auto task = std::make_shared<WebRequestTask>();
    // The counter wraps before the largest id so that a serial id is never negative.
    serial_ = serial_ == 2147483647 ? 1 : serial_ + 1;
    task->InitTask(serial_, priority, std::move(callBack));
    task->status_ = WebRequestTaskStatus::Todo;
    task->webRequestUri_ = std::move(webRequestUri);
    task->postData_ = std::move(postData);
    task->timeout_ = timeout;
    task->userData_ = std::move(userData);
    task->httpHead_ = std::move(httpHead);
    return task;
}

void WebRequestTask::Clear() {
    TaskBase::Clear();
    status_ = WebRequestTaskStatus::Todo;
    webRequestUri_.clear();
    postData_.reset();
    userData_.reset();
    timeout_ = 0;
}

}  // namespace GameFramework
