#pragma once
// The states of a pooled task as the pool reports them, and an agent's answer when
// it is handed a task.
#include <cstdint>

namespace GameFramework {

enum class TaskStatus : uint8_t { Todo = 0, Doing = 1, Done = 2 };

// Done: the task finished at once; CanResume: the agent works on it; HasToWait: the
// agent cannot take it now (it stays queued); UnknownError: starting failed.
enum class StartTaskStatus : uint8_t { Done = 0, CanResume = 1, HasToWait = 2, UnknownError = 3 };

}  // namespace GameFramework
