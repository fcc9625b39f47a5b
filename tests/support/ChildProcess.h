#pragma once
// Runs this test binary again as a child for one test (crash tests): the child's
// output goes nowhere, its environment is ours plus the given entries.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

// Starts "<this binary> --gtest_filter=<filter>" with the extra "NAME=value"
// entries first in its environment; the child's id, or -1.
inline pid_t SpawnSelf(const std::string& gtestFilter, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + gtestFilter;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The end of a wait status: the exit code, or -signal when the child was killed.
inline int ChildEnd(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }

// Waits for the child; its exit code, or -signal when it was killed.
inline int Reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ChildEnd(status);
}

}  // namespace TestSupport
