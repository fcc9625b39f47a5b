#pragma once
// Per-thread ids of the engine stand-in: every thread gets a small positive id on
// first use; the engine records the id of its main thread when it starts.

namespace Engine::Thread {

// The id of the calling thread (1, 2, 3, ... in order of first use).
int CurrentId();
// The id recorded as the engine's main thread (0 before the engine started).
int MainId();
bool IsMainThread();
// Records the calling thread as the main thread.
void RecordMainThread();

}  // namespace Engine::Thread
