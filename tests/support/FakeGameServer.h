#pragma once
// A game server for tests: cpp-httplib on 127.0.0.1 at a free port, on threads of
// its own, serving every operation path of the game-server protocol over a store
// per user. Bodies are read and replies written with Boost.JSON, apart from the
// framework's serializer, so a fault in the framework's records shows as a wrong
// reply rather than cancelling out.
//
// Every reply is the envelope {"code","msg","data"}. The rules:
// - "/sys/nowTime" (the clock, fixed with SetNowTime) and the two "/auth/" paths
//   need no token. A login ("/auth/login", its "userId" required) makes the user
//   when new and issues a fresh token, which replaces every earlier token of that
//   user; a forced bind ("/auth/unsafe/bind") does the same for its "userId".
// - Every "/data/" path needs the header "token": without it the reply is 1004, with
//   a token the server never issued (or of a user logged out) 1006, with an earlier
//   token of a user who logged in again since 1019.
// - Private data: an upload stores each text and raises its key's version by one
//   (the first upload of a key gives 1); get, get-all and version answer only the
//   keys held; delete removes the listed keys (all without a list).
// - A body that is not a JSON object where one is needed: code 1001.
// - Scripted faults per path come before every rule: a stall (the reply waits
//   until ReleaseStalls or the server ends, then is answered as usual), a reply that
//   is not JSON, one that is JSON but not the envelope ("code" as a text), HTTP 500,
//   HTTP 503, a connection closed after half of the declared reply, and the
//   envelope with code 1005 ("busy").
// Every request is recorded (method, path, headers, body) before any rule.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace TestSupport {

template <class Server>
class LoopbackServer;

class FakeGameServer {
public:
    enum class Fault { Stall, NotJson, NotEnvelope, Status500, Status503, ClosedMidReply, Busy };
    // The code of the Busy reply: an error that is no login error.
    static constexpr int32_t kBusyCode = 1005;

    struct Request {
        std::string method, path;
        std::vector<std::pair<std::string, std::string>> headers;  // as received
        std::string body;
        // The first value of the header (name compared case-blind), or none.
        std::optional<std::string> Header(const std::string& name) const;
    };
    struct StoredData {
        std::string json;
        int32_t version = 0;
        bool operator==(const StoredData&) const = default;
    };

    static constexpr int32_t kBadBody = 1001;

    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // "http://127.0.0.1:<port>", the base address operation paths are appended to.
    std::string BaseUrl() const;

    // The next `times` requests of the path meet the fault (every one from now on
    // when times is negative). A later call for the path replaces the earlier one.
    void SetFault(const std::string& path, Fault fault, int times = 1);
    void ClearFaults();
    // Lets every stalled reply go on (and those stalled later go on at once until
    // the next SetFault of a stall).
    void ReleaseStalls();
    // Stalled replies waiting now.
    int StalledCount() const;

    // The clock "/sys/nowTime" answers (milliseconds); the real clock until set.
    void SetNowTime(int64_t ms);

    // Puts a text into a user's store (making the user) with the given version.
    void Seed(const std::string& userId, const std::string& key, const std::string& json, int32_t version);
    void SetAttachment(const std::string& userId, const std::string& attachment);
    // The user's private store (empty for an unknown user).
    std::map<std::string, StoredData> DataOf(const std::string& userId) const;
    // The user's current token and uid (none for an unknown user or one without a login).
    std::optional<std::string> TokenOf(const std::string& userId) const;
    std::optional<int64_t> UidOf(const std::string& userId) const;
    std::optional<std::string> UserExtOf(const std::string& userId) const;

    std::vector<Request> Requests() const;
    void ClearRequests();
    // Waits (at most the time given) until at least n requests were recorded.
    bool WaitForRequests(size_t n, std::chrono::milliseconds within = std::chrono::seconds(5)) const;

private:
    struct User {
        int64_t uid = 0;
        std::string userId;
        int generation = 0;  // of the current token; 0 before the first login
        std::set<std::string> devices;
        std::map<std::string, StoredData> data;
        std::string userExt, attachment;
        bool loggedOut = false;
    };
    struct Token {
        std::string userId;
        int generation = 0;
    };
    struct ScriptedFault {
        Fault fault;
        int times;
    };

    void Handle(const httplib::Request& req, httplib::Response& res);
    // The fault for the path, taken (one use), if any.
    std::optional<Fault> TakeFault(const std::string& path);
    void Apply(Fault fault, httplib::Response& res);
    // The reply text of the path's rule, under the lock.
    std::string Answer(const httplib::Request& req);
    User& MakeUser(const std::string& userId);
    std::string IssueToken(User& user);
    int64_t Now() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::unique_ptr<LoopbackServer<httplib::Server>> server_;
    bool stopping_ = false;
    bool stallsReleased_ = false;
    int stalled_ = 0;
    std::optional<int64_t> now_;
    int64_t nextUid_ = 10001;
    int tokenCounter_ = 0;
    std::map<std::string, User> users_;
    std::map<std::string, Token> tokens_;
    std::map<std::string, std::string> commonData_;
    std::map<std::string, ScriptedFault> faults_;
    std::vector<Request> requests_;
};

}  // namespace TestSupport
