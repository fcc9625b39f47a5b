#include "tests/support/FileFaults.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace TestSupport {

using Engine::FileIO::Op;

ScopedFileFault::ScopedFileFault(Op op, int error, std::string pathPart) : injected_(std::make_shared<int>(0)) {
    auto count = injected_;
    auto partialDone = std::make_shared<bool>(false);
    Engine::FileIO::SetFaultHook([=](Op o, const std::string& path) {
        if (o != op || path.find(pathPart) == std::string::npos) return 0;
        ++*count;
        if (error != Engine::FileIO::WritePartial) return error;
        // Half of the first write lands, the next one finds the disk full.
        if (*partialDone) return ENOSPC;
        *partialDone = true;
        return Engine::FileIO::WritePartial;
    });
}

ScopedFileFault::~ScopedFileFault() { Engine::FileIO::SetFaultHook({}); }

std::vector<FileFault> SaveFaults() {
    std::vector<FileFault> out;
    const std::pair<int, const char*> errors[] = {{ENOSPC, "ENOSPC"}, {EIO, "EIO"}, {EACCES, "EACCES"}, {EROFS, "EROFS"}};
    const std::pair<Op, const char*> ops[] = {{Op::Open, "open"},   {Op::Write, "write"},   {Op::Fsync, "fsync"},
                                              {Op::Close, "close"}, {Op::Rename, "rename"}, {Op::Mkdir, "mkdir"}};
    for (const auto& [op, opName] : ops)
        for (const auto& [err, errName] : errors) out.push_back({op, err, std::string(opName) + " " + errName});
    out.push_back({Op::Write, Engine::FileIO::WritePartial, "partial write, then ENOSPC"});
    out.push_back({Op::Write, Engine::FileIO::WriteZero, "write of 0 bytes"});
    return out;
}

int KillWhileSaving(int kills, unsigned seed, int maxWaitUs, int start, const std::function<void(int)>& save,
                    const std::function<int(int kill)>& check) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> waitUs(0, maxWaitUs);
    int generation = start;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t pid = ::fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return kill;
        }
        if (pid == 0) {
            for (int g = generation;; ++g) save(g);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "kill " << kill << ": the saver ended by itself";
            return kill;
        }
        generation = check(kill);
        if (generation < 0) return kill + 1;
    }
    return kills;
}

}  // namespace TestSupport
