#pragma once
// A fake of the workplace chat service (cpp-httplib on 127.0.0.1 at a free port):
// it records every request with its headers and multipart fields and answers from a
// script per path (a 200 with code 0 when nothing is scripted).
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ZipArchive.h"
#include "tests/support/LoopbackServer.h"

namespace FeiShuFake {

struct Seen {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // lower-case names
    std::map<std::string, std::string> fields;   // multipart fields
};

struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;
};

class FakeChatService {
public:
    FakeChatService() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen{req.method, req.target, req.body, {}, {}};
            for (const auto& [name, value] : req.headers) {
                std::string lower = name;
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                seen.headers[lower] = value;
            }
            for (const auto& [name, file] : req.files) seen.fields[name] = file.content;
            Answer answer{200, R"({"code":0,"msg":"ok"})", 0};
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(seen);
                auto it = script_.find(req.path);
                if (it != script_.end() && !it->second.empty()) {
                    answer = it->second.front();
                    it->second.pop_front();
                }
            }
            if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        };
        server_.server().Get(".*", handle);
        server_.server().Post(".*", handle);
        server_.Start();
    }
    // Stopped before the records its handler writes go.
    ~FakeChatService() { server_.Stop(); }
    std::string Base() const { return server_.Url(); }
    // Forgets what was seen and scripted.
    void Clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
        script_.clear();
    }
    void Script(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        script_[path].push_back(std::move(answer));
    }
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    TestSupport::LoopbackServer<> server_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::map<std::string, std::deque<Answer>> script_;
};

// The single entry's text of a ZIP archive, with the entries' names.
inline std::string Unzip(const std::string& archive, std::vector<std::string>& names) {
    std::string error;
    auto zip = Engine::Zip::Archive::FromMemory(std::vector<uint8_t>(archive.begin(), archive.end()), error);
    if (!zip) return "no archive: " + error;
    names = zip->Names();
    std::vector<uint8_t> bytes;
    if (names.empty() || !zip->Read(names[0], bytes, error)) return "no entry: " + error;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace FeiShuFake
