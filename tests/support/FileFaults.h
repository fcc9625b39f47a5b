#pragma once
// Test helpers around the file layer: injected I/O faults and a saver killed
// with SIGKILL at random moments.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileIO.h"

namespace TestSupport {

// While it lives, every `op` on a path that contains `pathPart` fails with
// `error` (an errno, or FileIO::WriteZero / FileIO::WritePartial; a partial write
// is followed by ENOSPC on the next write). Counts the faults it injected.
// Several may be in force at once (main thread only).
class ScopedFileFault {
public:
    ScopedFileFault(Engine::FileIO::Op op, int error, std::string pathPart = "");
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
    int injected() const { return *injected_; }

private:
    std::shared_ptr<int> injected_;
};

// One fault of the table the fault tests walk: the operation, the error and a
// readable name.
struct FileFault {
    Engine::FileIO::Op op;
    int error;
    std::string name;
};
// Open, write (plain, partial, 0), fsync, close, rename and mkdir, each with
// ENOSPC, EIO, EACCES and EROFS where the error fits the operation.
std::vector<FileFault> SaveFaults();

// Forks `kills` times; each child runs `save(generation)` for generations
// start, start + 1, ... until it is killed with SIGKILL after a random wait of up
// to maxWaitUs microseconds. After each kill `check()` reads what is on disk and
// returns the generation the next child starts from (or a negative number to
// stop: a gtest failure has been recorded). Returns the number of kills run.
int KillWhileSaving(int kills, unsigned seed, int maxWaitUs, int start, const std::function<void(int)>& save,
                    const std::function<int(int kill)>& check);

}  // namespace TestSupport
