#pragma once
// The built executable run as a child process, its standard output and error read
// through one pipe, for the tests that run it as a user would.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace AppProcess {

// The executable run with arguments, its standard output and error read through
// one pipe.
class App {
public:
    // With env, the child's whole environment ("NAME=value" entries); else ours.
    explicit App(const std::vector<std::string>& args, const std::vector<std::string>* env = nullptr,
                 const char* exe = GF_APP_EXE) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        // The child starts with the default action of every signal the app handles,
        // whatever this process ignores.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        std::vector<std::string> all = {exe};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envCopy = env ? *env : std::vector<std::string>{};
        std::vector<char*> envp;
        for (std::string& e : envCopy) envp.push_back(e.data());
        envp.push_back(nullptr);
        const int rc = posix_spawn(&pid_, exe, &actions, &attr, argv.data(), env ? envp.data() : environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(fds[1]);
        fd_ = fds[0];
        if (rc != 0) throw std::runtime_error("spawn");
    }
    ~App() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }

    // Reads output until it holds the text; false when the output ends or 30 s pass
    // (a pause in the output, as a slow start under the sanitizers makes, is waited out).
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!ReadSome(100) && ended_) return false;
        }
        return true;
    }
    // The wait status once the process has ended (and its output is read).
    int Wait() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadSome(100) || std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                while (ReadSome(0)) {
                }
                return status;
            }
        }
        ADD_FAILURE() << "the app did not end";
        return -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // Closes the reading end: every later write of the app to its output fails.
    void CloseOutput() {
        ::close(fd_);
        fd_ = -1;
        ended_ = true;
    }
    const std::string& output() const { return output_; }
    // The output has reached its end (the process and every child closed it).
    bool ended() const { return ended_; }

    // Reads what comes within the time-out (0: only what is there); false at the end
    // of the output or when nothing came.
    bool ReadSome(int timeoutMs) {
        if (fd_ < 0) {
            if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[65536];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        // Only the head and the tail matter; the frame lines in between are dropped.
        output_.append(buf, static_cast<size_t>(n));
        if (output_.size() > (1u << 20)) output_.erase(4096, output_.size() - 4096 - 65536);
        return true;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool ended_ = false;  // the output reached its end
    std::string output_;
};

struct Result {
    int status;
    std::string output;
};

inline Result RunApp(const std::vector<std::string>& args, const std::vector<std::string>* env = nullptr) {
    App app(args, env);
    const int status = app.Wait();
    return {status, app.output()};
}

inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The error lines of a run's output ("E " lines).
inline std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> errors;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        if (output.compare(at, 2, "E ") == 0) errors.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    return errors;
}

}  // namespace AppProcess
