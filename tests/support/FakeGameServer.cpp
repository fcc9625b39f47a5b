#include "tests/support/FakeGameServer.h"

#include <httplib.h>
#include <strings.h>

#include <boost/json.hpp>
#include <stdexcept>

#include "tests/support/LoopbackServer.h"

namespace TestSupport {

namespace FakeGameServerDetail {

namespace json = boost::json;

std::string Envelope(int32_t code, const std::string& msg, json::value data) {
    json::object o;
    o["code"] = code;
    o["msg"] = msg;
    o["data"] = std::move(data);
    return json::serialize(o);
}

std::string Ok(json::value data) { return Envelope(0, "ok", std::move(data)); }

// The body as a JSON object, or none.
std::optional<json::object> BodyObject(const std::string& body) {
    boost::system::error_code ec;
    json::value v = json::parse(body, ec);
    if (ec || !v.is_object()) return std::nullopt;
    return v.as_object();
}

std::optional<std::string> TextOf(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string(v->as_string());
}

int64_t IntegerOf(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    if (!v) return 0;
    if (v->is_int64()) return v->as_int64();
    if (v->is_uint64()) return static_cast<int64_t>(v->as_uint64());
    return 0;
}

bool BoolOf(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

// The texts of a list member ("keys"); none when the member is missing or no list.
std::optional<std::vector<std::string>> KeysOf(const json::object& o) {
    const json::value* v = o.if_contains("keys");
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::string> keys;
    for (const json::value& e : v->as_array())
        if (e.is_string()) keys.emplace_back(e.as_string());
    return keys;
}

// The text entries of the "Datas" member.
std::optional<std::map<std::string, std::string>> DatasOf(const json::object& o) {
    const json::value* v = o.if_contains("Datas");
    if (!v || !v->is_object()) return std::nullopt;
    std::map<std::string, std::string> datas;
    for (const auto& [key, value] : v->as_object()) {
        if (!value.is_string()) return std::nullopt;
        datas.emplace(std::string(key), std::string(value.as_string()));
    }
    return datas;
}

// Headers the server adds itself.
bool IsServerHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace FakeGameServerDetail

using namespace FakeGameServerDetail;

std::optional<std::string> FakeGameServer::Request::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return std::nullopt;
}

FakeGameServer::FakeGameServer() : server_(std::make_unique<LoopbackServer<httplib::Server>>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server_->server().Get(".*", handler);
    server_->server().Post(".*", handler);
    // Room for every agent of a full web request pool, stalled or not.
    server_->server().new_task_queue = [] { return new httplib::ThreadPool(24); };
    if (!server_->Start()) throw std::runtime_error("the fake game server found no free port");
}

FakeGameServer::~FakeGameServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->Stop();
}

std::string FakeGameServer::BaseUrl() const { return server_->Url(); }

void FakeGameServer::SetFault(const std::string& path, Fault fault, int times) {
    std::lock_guard lock(mutex_);
    faults_[path] = ScriptedFault{fault, times};
    if (fault == Fault::Stall) stallsReleased_ = false;
}

void FakeGameServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void FakeGameServer::ReleaseStalls() {
    {
        std::lock_guard lock(mutex_);
        stallsReleased_ = true;
    }
    changed_.notify_all();
}

int FakeGameServer::StalledCount() const {
    std::lock_guard lock(mutex_);
    return stalled_;
}

void FakeGameServer::SetNowTime(int64_t ms) {
    std::lock_guard lock(mutex_);
    now_ = ms;
}

void FakeGameServer::Seed(const std::string& userId, const std::string& key, const std::string& json, int32_t version) {
    std::lock_guard lock(mutex_);
    MakeUser(userId).data[key] = StoredData{json, version};
}

void FakeGameServer::SetAttachment(const std::string& userId, const std::string& attachment) {
    std::lock_guard lock(mutex_);
    MakeUser(userId).attachment = attachment;
}

std::map<std::string, FakeGameServer::StoredData> FakeGameServer::DataOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::map<std::string, StoredData>{} : it->second.data;
}

std::optional<std::string> FakeGameServer::TokenOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    for (const auto& [token, owner] : tokens_) {
        const auto u = users_.find(owner.userId);
        if (owner.userId == userId && u != users_.end() && !u->second.loggedOut && owner.generation == u->second.generation)
            return token;
    }
    return std::nullopt;
}

std::optional<int64_t> FakeGameServer::UidOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::nullopt : std::optional<int64_t>(it->second.uid);
}

std::optional<std::string> FakeGameServer::UserExtOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto it = users_.find(userId);
    return it == users_.end() ? std::nullopt : std::optional<std::string>(it->second.userExt);
}

std::vector<FakeGameServer::Request> FakeGameServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeGameServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

bool FakeGameServer::WaitForRequests(size_t n, std::chrono::milliseconds within) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, within, [&] { return requests_.size() >= n; });
}

FakeGameServer::User& FakeGameServer::MakeUser(const std::string& userId) {
    auto [it, made] = users_.try_emplace(userId);
    if (made) {
        it->second.uid = nextUid_++;
        it->second.userId = userId;
    }
    return it->second;
}

std::string FakeGameServer::IssueToken(User& user) {
    user.loggedOut = false;
    ++user.generation;
    std::string token = "tk" + std::to_string(user.uid) + "g" + std::to_string(user.generation) + "n" +
                        std::to_string(++tokenCounter_);
    tokens_[token] = Token{user.userId, user.generation};
    return token;
}

int64_t FakeGameServer::Now() const {
    if (now_) return *now_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<FakeGameServer::Fault> FakeGameServer::TakeFault(const std::string& path) {
    const auto it = faults_.find(path);
    if (it == faults_.end()) return std::nullopt;
    const Fault fault = it->second.fault;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return fault;
}

void FakeGameServer::Apply(Fault fault, httplib::Response& res) {
    switch (fault) {
        case Fault::Stall:
            break;  // handled before the rules
        case Fault::NotJson:
            res.set_content("<html><body>busy</body></html>", "text/html");
            break;
        case Fault::NotEnvelope:
            res.set_content(R"({"code":"0","msg":"ok","data":{}})", "application/json");
            break;
        case Fault::Status500:
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain");
            break;
        case Fault::Status503:
            res.status = 503;
            res.set_content("Service Unavailable", "text/plain");
            break;
        case Fault::Busy:
            res.set_content(R"({"code":1005,"msg":"busy","data":{}})", "application/json");
            break;
        case Fault::ClosedMidReply: {
            const std::string whole = Ok(json::object{});
            const size_t half = whole.size() / 2;
            res.set_content_provider(whole.size(), "application/json",
                                     [whole, half](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= half) return false;  // closes the connection
                                         sink.write(whole.data() + offset, half - offset);
                                         return true;
                                     });
            break;
        }
    }
}

void FakeGameServer::Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    Request record{req.method, req.path, {}, req.body};
    for (const auto& [name, value] : req.headers)
        if (!IsServerHeader(name)) record.headers.emplace_back(name, value);
    requests_.push_back(std::move(record));
    changed_.notify_all();

    std::optional<Fault> fault = TakeFault(req.path);
    if (fault == Fault::Stall) {
        ++stalled_;
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return stopping_ || stallsReleased_; });
        --stalled_;
        fault.reset();
    }
    if (fault) {
        Apply(*fault, res);
        return;
    }
    std::string reply = Answer(req);
    if (reply.empty()) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return;
    }
    res.set_content(reply, "application/json;charset=UTF-8");
}

std::string FakeGameServer::Answer(const httplib::Request& req) {
    const std::string& path = req.path;
    if (path == "/sys/nowTime") return Ok(json::object{{"nowTime", Now()}});

    const std::optional<json::object> body = BodyObject(req.body);
    auto bad = [] { return Envelope(kBadBody, "bad request body", nullptr); };
    // Answers a login or bind of the body's user: a fresh token.
    auto bindAnswer = [&](const json::object& b, bool needGuest) -> std::string {
        const std::optional<std::string> userId = TextOf(b, "userId");
        if (!userId || userId->empty()) return bad();
        const bool fresh = !users_.contains(*userId);
        User& user = MakeUser(*userId);
        if (needGuest) {
            const std::optional<std::string> guestId = TextOf(b, "guestUserId");
            auto guest = guestId ? users_.find(*guestId) : users_.end();
            if (guest != users_.end() && &guest->second != &user && fresh) {
                user.data = guest->second.data;
                if (!BoolOf(b, "keepGuestUserId")) guest->second.data.clear();
            }
            if (const std::optional<std::string> attachment = TextOf(b, "attachment")) user.attachment = *attachment;
        }
        const std::string token = IssueToken(user);
        return Ok(json::object{{"uid", user.uid}, {"userId", user.userId}, {"token", token}});
    };

    if (path == "/auth/login") {
        if (!body) return bad();
        const std::optional<std::string> userId = TextOf(*body, "userId");
        if (!userId || userId->empty()) return bad();
        const bool isNew = !users_.contains(*userId) || users_.at(*userId).generation == 0;
        User& user = MakeUser(*userId);
        const std::string device = TextOf(*body, "deviceID").value_or("");
        const bool newDevice = user.devices.insert(device).second;
        if (const std::optional<std::string> ext = TextOf(*body, "userExt")) user.userExt = *ext;
        const std::string token = IssueToken(user);
        return Ok(json::object{{"uid", user.uid},
                               {"shortId", "S" + std::to_string(user.uid)},
                               {"isNewPlayer", isNew},
                               {"isDataUploaded", !user.data.empty()},
                               {"isNewDevice", newDevice},
                               {"userId", user.userId},
                               {"attachment", user.attachment},
                               {"token", token},
                               {"userExt", user.userExt},
                               {"openId", "open" + std::to_string(user.uid)},
                               {"lobby", 1},
                               {"haroute", json::array{1, 2}},
                               {"lobbyHost", "127.0.0.1"},
                               {"param", ""}});
    }
    if (path == "/auth/unsafe/bind") {
        if (!body) return bad();
        return bindAnswer(*body, true);
    }
    if (path.rfind("/data/", 0) != 0) return {};

    // Every data path: the token rules first.
    const std::string token = req.get_header_value("token");
    if (token.empty()) return Envelope(1004, "token missing", nullptr);
    const auto t = tokens_.find(token);
    if (t == tokens_.end()) return Envelope(1006, "token invalid", nullptr);
    const auto owner = users_.find(t->second.userId);
    if (owner == users_.end() || owner->second.loggedOut) return Envelope(1006, "token invalid", nullptr);
    User& user = owner->second;
    if (t->second.generation != user.generation) return Envelope(1019, "token replaced", nullptr);

    auto dataOf = [](const User& u, const std::optional<std::vector<std::string>>& keys) {
        json::object data, version;
        for (const auto& [key, stored] : u.data) {
            if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
            data[key] = stored.json;
            version[key] = stored.version;
        }
        return std::make_pair(data, version);
    };

    if (path == "/data/private/update") {
        if (!body) return bad();
        const auto datas = DatasOf(*body);
        if (!datas) return bad();
        json::object version;
        for (const auto& [key, text] : *datas) {
            StoredData& stored = user.data[key];
            stored.json = text;
            ++stored.version;
            version[key] = stored.version;
        }
        return Ok(json::object{{"version", version}});
    }
    if (path == "/data/private/getall" || path == "/data/private/get") {
        std::optional<std::vector<std::string>> keys;
        if (path == "/data/private/get") {
            if (!body || !(keys = KeysOf(*body))) return bad();
        }
        auto [data, version] = dataOf(user, keys);
        return Ok(json::object{{"data", data}, {"version", version}});
    }
    if (path == "/data/private/version") {
        const auto keys = body ? KeysOf(*body) : std::nullopt;
        if (!keys) return bad();
        return Ok(json::object{{"version", dataOf(user, keys).second}});
    }
    if (path == "/data/private/delete") {
        const auto keys = body ? KeysOf(*body) : std::nullopt;
        if (!keys) {
            user.data.clear();
        } else {
            for (const std::string& key : *keys) user.data.erase(key);
        }
        return Ok(json::object{});
    }
    if (path == "/data/visit/get") {
        if (!body) return bad();
        const int64_t uid = IntegerOf(*body, "uid");
        const auto keys = KeysOf(*body);
        json::object data;
        for (const auto& [id, other] : users_)
            if (other.uid == uid) data = dataOf(other, keys).first;
        return Ok(json::object{{"uid", uid}, {"data", data}});
    }
    if (path == "/data/public/update") {
        const auto datas = body ? DatasOf(*body) : std::nullopt;
        if (!datas) return bad();
        for (const auto& [key, text] : *datas) commonData_[key] = text;
        return Ok(json::object{});
    }
    if (path == "/data/public/get" || path == "/data/public/delete") {
        const auto keys = body ? KeysOf(*body) : std::nullopt;
        if (!keys) return bad();
        json::object data;
        for (const std::string& key : *keys) {
            const auto it = commonData_.find(key);
            if (it == commonData_.end()) continue;
            if (path == "/data/public/get")
                data[key] = it->second;
            else
                commonData_.erase(it);
        }
        return Ok(json::object{{"data", data}});
    }
    if (path == "/data/private/exists") return Ok(json::object{{"uid", user.uid}, {"exists", !user.data.empty()}});
    if (path == "/data/bind") {
        if (!body) return bad();
        return bindAnswer(*body, true);
    }
    if (path == "/data/unreg") {
        if (!body) return bad();
        user.loggedOut = true;
        return Ok(json::object{{"timeUnReg", Now()}, {"uid", user.uid}, {"state", 1}, {"userId", user.userId}});
    }
    if (path == "/data/user/ext") {
        if (!body) return bad();
        user.userExt = TextOf(*body, "userExt").value_or("");
        return Ok(json::object{});
    }
    if (path == "/data/user/uploaded") return Ok(json::object{{"isDataUploaded", !user.data.empty()}});
    if (path == "/data/attachment/get") {
        json::array list;
        if (!user.attachment.empty())
            list.push_back(json::object{{"attachment", user.attachment}, {"userId", user.userId}});
        return Ok(json::object{{"list", list}});
    }
    return {};
}

}  // namespace TestSupport
