#pragma once
// A package content server for tests on 127.0.0.1: serves the files of a packed
// version folder (and files put in by the test) by the last component of the asked
// path, with scripted faults per file name, an optional pace, and a record of every
// request.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace PatchTestSupport {

enum class Fault {
    None,
    NotFound,      // 404
    CloseMidFile,  // the full length announced, half the bytes sent, then the connection closed
    WrongBytes,    // one byte in the middle changed
    ShortLength,   // half the length announced and sent (a length that lies)
};

class ContentServer {
public:
    ContentServer() {
        server_.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req.path, res);
        });
    }
    bool Start() { return server_.Start(); }
    void Stop() { server_.Stop(); }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const { return server_.Url(); }

    // Serves every regular file of the folder by its name.
    void ServeFolder(const std::filesystem::path& folder) {
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file()) Put(e.path().filename().string(), TestSupport::ReadFile(e.path()));
    }
    void Put(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    std::string Get(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        return it == files_.end() ? std::string() : it->second;
    }
    void SetFault(const std::string& name, Fault fault) {
        std::lock_guard lock(mutex_);
        faults_[name] = fault;
    }
    // Each piece of a body at most `bytes`, with a pause after it.
    void SetPace(size_t bytes, std::chrono::microseconds pause) {
        std::lock_guard lock(mutex_);
        pieceBytes_ = std::max<size_t>(1, bytes);
        pause_ = pause;
    }
    // The asked paths, in arrival order.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t Count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const std::string& p) {
            return p.size() >= name.size() + 1 && p.compare(p.size() - name.size() - 1, std::string::npos, "/" + name) == 0;
        }));
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

private:
    void Serve(const std::string& path, httplib::Response& res) {
        const std::string name = path.substr(path.rfind('/') + 1);
        std::string body;
        Fault fault = Fault::None;
        size_t piece = 0;
        std::chrono::microseconds pause{0};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(path);
            auto it = files_.find(name);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            body = it->second;
            if (auto f = faults_.find(name); f != faults_.end()) fault = f->second;
            piece = pieceBytes_;
            pause = pause_;
        }
        size_t announced = body.size(), sent = body.size();
        switch (fault) {
        case Fault::NotFound:
            res.status = 404;
            return;
        case Fault::CloseMidFile:
            sent = body.size() / 2;
            break;
        case Fault::WrongBytes:
            if (!body.empty()) body[body.size() / 2] ^= 0x5a;
            break;
        case Fault::ShortLength:
            announced = sent = body.size() / 2;
            break;
        case Fault::None:
            break;
        }
        auto shared = std::make_shared<std::string>(std::move(body));
        res.set_content_provider(announced, "application/octet-stream",
                                 [shared, sent, piece, pause](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (offset >= sent) return false;  // closes the connection
                                     const size_t n = std::min({length, sent - offset, piece});
                                     sink.write(shared->data() + offset, n);
                                     if (pause.count() > 0) std::this_thread::sleep_for(pause);
                                     return true;
                                 });
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, Fault> faults_;
    std::vector<std::string> requests_;
    size_t pieceBytes_ = 64u << 10;
    std::chrono::microseconds pause_{0};
    TestSupport::LoopbackServer<> server_;
};

}  // namespace PatchTestSupport
