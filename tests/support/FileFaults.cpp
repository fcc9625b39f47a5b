/*
 * Injects I/O faults into the file layer and kills a saving process at random moments. Each
 * ScopedFileFault adds a record to one process-wide list, and a single hook, Decide, searches that
 * list for the operation and path at hand. The hook is installed with the first record and removed
 * with the last. KillWhileSaving uses real processes instead, passing a generation number from
 * check to the next child.
 */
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

namespace {
struct Active {
    Op op;
    int error;
    std::string pathPart;
    // Shared with the owning ScopedFileFault: it carries the count out and is also the identity by
    // which the destructor finds this record.
    std::shared_ptr<int> injected;
    bool partialDone = false;
};
// The faults in force, oldest first; the first that matches an operation decides.
std::vector<Active*>& Faults() {
    static std::vector<Active*> faults;
    return faults;
}
int Decide(Op op, const std::string& path) {
    for (Active* a : Faults()) {
        if (a->op != op || path.find(a->pathPart) == std::string::npos) continue;
        // Counted before the result is chosen, so a partial write and the ENOSPC after it make
        // injected() 2.
        ++*a->injected;
        if (a->error != Engine::FileIO::WritePartial) return a->error;
        // Half of the first write lands, the next one finds the disk full.
        if (a->partialDone) return ENOSPC;
        a->partialDone = true;
        return Engine::FileIO::WritePartial;
    }
    // 0 means no fault applies to this operation.
    return 0;
}
}  // namespace

ScopedFileFault::ScopedFileFault(Op op, int error, std::string pathPart) : injected_(std::make_shared<int>(0)) {
    Faults().push_back(new Active{op, error, std::move(pathPart), injected_});
    if (Faults().size() == 1) Engine::FileIO::SetFaultHook(Decide);
}

ScopedFileFault::~ScopedFileFault() {
    auto& faults = Faults();
    // Searches by counter rather than taking the last entry, so faults may end in any order.
    for (auto it = faults.begin(); it != faults.end(); ++it)
        if ((*it)->injected == injected_) {
            delete *it;
            faults.erase(it);
            break;
        }
    if (faults.empty()) Engine::FileIO::SetFaultHook({});
}

std::vector<FileFault> SaveFaults() {
    std::vector<FileFault> out;
    const std::pair<int, const char*> errors[] = {{ENOSPC, "ENOSPC"}, {EIO, "EIO"}, {EACCES, "EACCES"}, {EROFS, "EROFS"}};
    const std::pair<Op, const char*> ops[] = {{Op::Open, "open"},   {Op::Write, "write"},   {Op::Fsync, "fsync"},
                                              {Op::Close, "close"}, {Op::Rename, "rename"}, {Op::Mkdir, "mkdir"}};
    // Six operations by four errors give 24 entries; the two write-only cases below make 26.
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
            // The loop has no exit, so the child never runs the parent's code below. Its g is a
            // copy; the parent learns the progress only through check.
            for (int g = generation;; ++g) save(g);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(rng)));
        ::kill(pid, SIGKILL);
        // Waiting for the child to end means check reads files it no longer writes.
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "kill " << kill << ": the saver ended by itself";
            return kill;
        }
        generation = check(kill);
        // The kill just made counts: a negative result at kill 0 returns 1.
        if (generation < 0) return kill + 1;
    }
    return kills;
}

}  // namespace TestSupport
