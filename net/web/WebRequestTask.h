#pragma once
// One queued web request: the address, the body (none for a GET; an empty body is
// still a POST), its own time-out in seconds, the caller's object and a copy of the
// manager's shared headers as they stood when it was queued (none when the manager
// had no headers yet). Serial ids come from one counter of the process, counted
// up before use (the first request gets 1), never reset by a manager.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/pool/TaskBase.h"

namespace GameFramework {

// Request headers in the order they were set; setting a name again replaces its value.
using WebRequestHeaders = std::vector<std::pair<std::string, std::string>>;

enum class WebRequestTaskStatus : uint8_t { Todo = 0, Doing = 1, Done = 2, Error = 3 };

class WebRequestTask : public TaskBase {
public:
    // A new task with the next serial id, status Todo.
    static std::shared_ptr<WebRequestTask> Create(std::string webRequestUri, std::optional<std::vector<uint8_t>> postData,
                                                  int32_t priority, float timeout, std::any userData,
                                                  std::optional<WebRequestHeaders> httpHead, TaskResultCallBack callBack);

    WebRequestTaskStatus Status() const { return status_; }
    void SetStatus(WebRequestTaskStatus status) { status_ = status; }
    const std::string& WebRequestUri() const { return webRequestUri_; }
    // The body, or none for a GET.
    const std::optional<std::vector<uint8_t>>& GetPostData() const { return postData_; }
    float Timeout() const { return timeout_; }
    const std::any& UserData() const { return userData_; }
    const std::optional<WebRequestHeaders>& HttpHead() const { return httpHead_; }

    std::optional<std::string> Description() const override { return webRequestUri_; }
    // The base's fields, then status Todo and no address, body, object or time-out;
    // the header copy stays.
    void Clear() override;

    // Back to the first serial id of a run (tests).
    static void ResetSerialIdForTests() { serial_ = 0; }

private:
    static inline int32_t serial_ = 0;
    WebRequestTaskStatus status_ = WebRequestTaskStatus::Todo;
    std::string webRequestUri_;
    std::optional<std::vector<uint8_t>> postData_;
    float timeout_ = 0;
    std::any userData_;
    std::optional<WebRequestHeaders> httpHead_;
};

}  // namespace GameFramework
