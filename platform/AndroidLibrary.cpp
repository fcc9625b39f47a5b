#include "platform/AndroidLibrary.h"

#include <boost/json.hpp>
#include <boost/preprocessor/control/if.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/tuple/elem.hpp>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/SystemProfile.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/ZipArchive.h"

namespace Engine {
namespace {


std::shared_ptr<const std::vector<AndroidMethod>> BuildMethods() {
    auto methods = std::make_shared<std::vector<AndroidMethod>>();
    auto add = [&](const char* name, AndroidKind result, std::vector<AndroidKind> params) {
        if (*name) methods->push_back(AndroidMethod{name, std::move(params), result});
    };
#define GF_KIND_OF_PARAM(r, data, i, elem) \
    BOOST_PP_IF(i, GF_KIND_OF_PARAM_N, GF_KIND_OF_PARAM_0)(elem)
#define GF_KIND_OF_PARAM_0(elem)
#define GF_KIND_OF_PARAM_N(elem) AndroidKind::BOOST_PP_TUPLE_ELEM(3, 0, elem),
#define GF_ANDROID_CALL(Family, Operation, Method, Result, Class, Log, Line, Default, Params) \
    add(Method, AndroidKind::Result, {BOOST_PP_SEQ_FOR_EACH_I(GF_KIND_OF_PARAM, ~, (~)Params)});
#include "platform/AndroidCalls.def"
#undef GF_ANDROID_CALL
#undef GF_KIND_OF_PARAM
#undef GF_KIND_OF_PARAM_0
#undef GF_KIND_OF_PARAM_N
    return methods;
}

struct Override {
    enum class Type { Value, Sequence, Failure, Handler } type = Type::Value;
    AndroidValue value;
    std::deque<AndroidValue> sequence;
    std::string message;
    AndroidLibrary::Handler handler;
};

struct Callback {
    std::string object, method, payload;
    int frames = 1;
};

// The sound-effect pool's methods.
enum class EffectOp : uint8_t { None, Play, Stop, Pause, Resume, PauseAll, ResumeAll, StopAll, Volume, Unload, End };

// Each method's pool operation, in table order.
std::vector<EffectOp> EffectOps(const std::vector<AndroidMethod>& methods) {
    static const std::map<std::string, EffectOp> byName = {
        {"playEffect", EffectOp::Play},           {"stopEffect", EffectOp::Stop},
        {"pauseEffect", EffectOp::Pause},         {"resumeEffect", EffectOp::Resume},
        {"pauseAllEffects", EffectOp::PauseAll},  {"resumeAllEffects", EffectOp::ResumeAll},
        {"stopAllEffects", EffectOp::StopAll},    {"setEffectsVolume", EffectOp::Volume},
        {"unloadEffect", EffectOp::Unload},       {"end", EffectOp::End}};
    std::vector<EffectOp> ops;
    for (const auto& m : methods) {
        const auto it = byName.find(m.name);
        ops.push_back(it == byName.end() ? EffectOp::None : it->second);
    }
    return ops;
}

struct LibraryState {
    std::shared_ptr<const std::vector<AndroidMethod>> methods = BuildMethods();
    std::vector<EffectOp> effectOps = EffectOps(*methods);
    std::deque<std::string> classNames;  // interned: records point into it
    std::vector<std::string> served;
    std::vector<AndroidCallRecord> calls;
    std::unordered_map<std::string, Override> overrides;
    std::unordered_map<std::string, std::vector<Callback>> afterCall;
    boost::json::object profile;
    std::unordered_map<std::string, boost::json::value> answers;  // method -> answer, from the profile
    boost::json::object onlineParameters;
    std::string gameName;
    uint64_t generation = 0;  // scheduled callbacks of an older reset are dropped
    // The sound-effect pool: sounds by id on the mixer, decoded files by path.
    struct Effect {
        std::unique_ptr<AudioVoice> voice = std::make_unique<AudioVoice>();
        float gain = 1;
    };
    int32_t nextEffectId = 1;
    std::map<int32_t, Effect> effects;
    std::map<std::string, std::shared_ptr<AudioClip>> effectClips;
    float effectsVolume = 1;
};

LibraryState& S() {
    static LibraryState& s = *new LibraryState();
    return s;
}

std::string_view Intern(const std::string& name) {
    auto& s = S();
    for (const auto& n : s.classNames)
        if (n == name) return n;
    return s.classNames.emplace_back(name);
}

// A profile value as an answer of the kind; the zero value when it does not fit.
AndroidValue FromJson(const boost::json::value& v, AndroidKind kind) {
    switch (kind) {
        case AndroidKind::Bool:
            if (v.is_bool()) return v.as_bool();
            break;
        case AndroidKind::Int:
            if (v.is_int64() && v.as_int64() >= INT32_MIN && v.as_int64() <= INT32_MAX)
                return static_cast<int32_t>(v.as_int64());
            break;
        case AndroidKind::Long:
            if (v.is_int64()) return v.as_int64();
            break;
        case AndroidKind::Float:
            if (v.is_number()) return static_cast<float>(v.to_number<double>());
            break;
        case AndroidKind::Text:
            if (v.is_string()) return AndroidText(std::string(v.as_string()));
            if (v.is_null()) return AndroidText{};
            return AndroidText(boost::json::serialize(v));
        default: break;
    }
    return ZeroOf(kind);
}

AndroidValue ProfileAnswer(const AndroidMethod& m, std::span<const AndroidValue> args) {
    auto& s = S();
    if (m.name == "getOnlineConfigParams" || m.name == "getOnlineConfigParamsByAppVer") {
        const auto& key = std::get<AndroidText>(args[0]);
        if (key)
            if (const auto* v = s.onlineParameters.if_contains(*key)) return FromJson(*v, m.result);
    }
    if (auto it = s.answers.find(m.name); it != s.answers.end()) return FromJson(it->second, m.result);
    if (m.result == AndroidKind::Text) return AndroidText(std::string());
    return ZeroOf(m.result);
}

void Schedule(const Callback& cb, int64_t dueFrame, uint64_t generation) {
    // Messages sent now arrive in the next frame's message phase; until the frame
    // before the due one, look again each frame.
    if (S().generation != generation) return;
    if (Time::frameCount() + 1 >= dueFrame) {
        EngineLoop::SendMessageToObject(cb.object, cb.method, cb.payload);
        return;
    }
    EngineLoop::Post([cb, dueFrame, generation] { Schedule(cb, dueFrame, generation); });
}

void ScheduleIn(const Callback& cb, int frames) {
    Schedule(cb, Time::frameCount() + std::max(frames, 1), S().generation);
}

// The bytes of a sound file of the pool: a path inside the app's streaming assets
// ("assets/" in the app's data, a folder or the packaged ZIP file) or an absolute
// path; false when there is no such file.
bool ReadEffectFile(const std::string& path, std::vector<uint8_t>& out) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    const uint64_t limit = Zip::GetLimits().maxEntryBytes;
    auto readFile = [&](const std::string& file) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return false;
        try {
            out = FileIO::ReadAll(file, limit);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (path.front() == '/') return readFile(path);
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (piece.empty() || piece == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const std::string& data = Application::dataPath();
    std::error_code ec;
    if (std::filesystem::is_directory(data, ec)) return readFile(data + "/assets/" + path);
    return std::filesystem::is_regular_file(data, ec) && Zip::ReadEntry(data, "assets/" + path, out);
}

// The clip of a pool file, decoded once; null (an error line when it does not
// decode) when there is none.
std::shared_ptr<AudioClip> EffectClip(const std::string& path) {
    auto& clips = S().effectClips;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!ReadEffectFile(path, bytes)) return nullptr;
    const std::string file = std::filesystem::path(path).stem().string();
    std::string error;
    auto clip = AudioClip::Decode(file, bytes, error);
    if (!clip) {
        Debug::LogError("Sound effect '" + path + "' does not decode: " + error);
        return nullptr;
    }
    clips.emplace(path, clip);
    return clip;
}

float FloatArg(std::span<const AndroidValue> args, size_t i, float fallback) {
    return i < args.size() && std::holds_alternative<float>(args[i]) ? std::get<float>(args[i]) : fallback;
}

// The effect pool's methods on the mixer: playEffect answers the sound's id (1, 2,
// 3 … whether or not the file plays); the pool's volume scales every sound's gain.
// Pan is not heard (the mix is flat). Other methods are none of the pool's.
std::optional<AndroidValue> ServeEffect(const AndroidMethod& m, std::span<const AndroidValue> args) {
    auto& s = S();
    const EffectOp op = s.effectOps[static_cast<size_t>(&m - s.methods->data())];
    if (op == EffectOp::None) return std::nullopt;
    auto byId = [&]() -> AudioVoice* {
        if (args.empty() || !std::holds_alternative<int32_t>(args[0])) return nullptr;
        const auto it = s.effects.find(std::get<int32_t>(args[0]));
        return it == s.effects.end() ? nullptr : it->second.voice.get();
    };
    switch (op) {
        case EffectOp::Play: {
            // Finished sounds leave the pool.
            std::erase_if(s.effects, [](const auto& e) { return !e.second.voice->active(); });
            const int32_t id = s.nextEffectId++;
            const AndroidText& path = std::get<AndroidText>(args[0]);
            if (auto clip = path ? EffectClip(*path) : nullptr) {
                LibraryState::Effect& e = s.effects[id];
                const float gain = FloatArg(args, 4, 1.0f), pitch = FloatArg(args, 2, 1.0f);
                e.gain = gain >= 0 ? std::min(gain, 1.0f) : 0.0f;
                e.voice->setPitch(pitch >= 0.5f ? std::min(pitch, 2.0f) : 0.5f);
                e.voice->setLoop(std::get<bool>(args[1]));
                e.voice->setVolume(e.gain * s.effectsVolume);
                e.voice->Start(clip, 0, "effect " + std::to_string(id));
            }
            return AndroidValue(id);
        }
        case EffectOp::Stop:
            if (!args.empty() && std::holds_alternative<int32_t>(args[0])) s.effects.erase(std::get<int32_t>(args[0]));
            break;
        case EffectOp::Pause:
            if (AudioVoice* v = byId()) v->setPaused(v->active());
            break;
        case EffectOp::Resume:
            if (AudioVoice* v = byId()) v->setPaused(false);
            break;
        case EffectOp::PauseAll:
            for (auto& [id, e] : s.effects) e.voice->setPaused(e.voice->active());
            break;
        case EffectOp::ResumeAll:
            for (auto& [id, e] : s.effects) e.voice->setPaused(false);
            break;
        case EffectOp::StopAll: s.effects.clear(); break;
        case EffectOp::Volume: {
            const float v = FloatArg(args, 0, 1.0f);
            s.effectsVolume = v >= 0 ? std::min(v, 1.0f) : 0.0f;
            for (auto& [id, e] : s.effects) e.voice->setVolume(e.gain * s.effectsVolume);
            break;
        }
        case EffectOp::Unload:
            if (const AndroidText& path = std::get<AndroidText>(args[0])) s.effectClips.erase(*path);
            break;
        case EffectOp::End:
            s.effects.clear();
            s.effectClips.clear();
            break;
        case EffectOp::None: break;
    }
    return std::nullopt;
}

AndroidValue Serve(const std::string& className, const AndroidMethod& m, std::span<const AndroidValue> args) {
    auto& s = S();
    s.calls.push_back(AndroidCallRecord{Intern(className), &m, std::vector<AndroidValue>(args.begin(), args.end()),
                                        Thread::CurrentId(), Time::frameCount()});
    if (!s.afterCall.empty()) {
        if (auto it = s.afterCall.find(m.name); it != s.afterCall.end())
            for (const auto& cb : it->second) ScheduleIn(cb, cb.frames);
    }
    if (!s.overrides.empty()) {
        if (auto it = s.overrides.find(m.name); it != s.overrides.end()) {
            Override& o = it->second;
            switch (o.type) {
                case Override::Type::Value: return o.value;
                case Override::Type::Failure: throw AndroidException(o.message);
                case Override::Type::Handler: return o.handler(args);
                case Override::Type::Sequence:
                    if (!o.sequence.empty()) {
                        AndroidValue v = std::move(o.sequence.front());
                        o.sequence.pop_front();
                        return v;
                    }
                    break;
            }
        }
    }
    if (auto answer = ServeEffect(m, args)) return *answer;
    return ProfileAnswer(m, args);
}

void Register(const std::string& className) { AndroidBridge::RegisterClass(className, S().methods, Serve); }

std::string ReplaceGameName(std::string text) {
    static const std::string token = "${gameName}";
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + S().gameName.size()))
        text.replace(at, token.size(), S().gameName);
    return text;
}

int IntMember(const boost::json::object& o, const char* key, int fallback) {
    if (const auto* v = o.if_contains(key); v && v->is_int64()) return static_cast<int>(v->as_int64());
    return fallback;
}

const boost::json::object* ObjectMember(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_object() ? &v->as_object() : nullptr;
}

void CopyMember(const boost::json::object* from, const char* key, const char* method) {
    if (!from) return;
    if (const auto* v = from->if_contains(key)) S().answers[method] = *v;
}

}  // namespace

const std::vector<AndroidMethod>& AndroidLibrary::Methods() { return *S().methods; }

namespace AndroidLibraryActivity {

// The activity's own method: whether the packaged app holds the streaming asset.
AndroidValue ServeActivity(const std::string&, const AndroidMethod& m, std::span<const AndroidValue> args) {
    const auto& path = std::get<AndroidText>(args[0]);
    if (m.name != "CheckAssetExist" || !path) throw AndroidException("java.lang.NullPointerException");
    const std::string data = Application::dataPath();
    const std::string entry = "assets/" + *path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(data, ec)) {
        std::string error;
        auto archive = Zip::Archive::FromFile(data, error);
        return archive && archive->Has(entry);
    }
    return std::filesystem::is_regular_file(std::filesystem::path(data) / entry, ec);
}

}  // namespace AndroidLibraryActivity

void AndroidLibrary::Install() {
    Register(kClassName);
    static const auto activityMethods = std::make_shared<const std::vector<AndroidMethod>>(
        std::vector<AndroidMethod>{{"CheckAssetExist", {AndroidKind::Text}, AndroidKind::Bool}});
    AndroidBridge::RegisterClass(kActivityClass, activityMethods, AndroidLibraryActivity::ServeActivity);
    AndroidBridge::RegisterClass(kAndroidPlayerClass, std::make_shared<const std::vector<AndroidMethod>>(),
                                 [](const std::string&, const AndroidMethod&, std::span<const AndroidValue>) -> AndroidValue {
                                     return std::monostate{};
                                 });
    AndroidBridge::RegisterStaticObject(kAndroidPlayerClass, "currentActivity", kActivityClass);
    for (const auto& name : S().served) Register(name);
}

void AndroidLibrary::ServeClass(const std::string& className) {
    S().served.push_back(className);
    Register(className);
}

bool AndroidLibrary::LoadProfile(std::string_view json, std::string* error) {
    boost::system::error_code ec;
    boost::json::value root = boost::json::parse(json, ec);
    if (ec || !root.is_object()) {
        if (error) *error = ec ? ec.message() : std::string("the profile is not a JSON object");
        return false;
    }
    auto& s = S();
    s.profile = std::move(root.as_object());
    s.answers.clear();
    s.onlineParameters.clear();
    s.gameName.clear();
    const auto& p = s.profile;
    if (const auto* v = p.if_contains("gameName"); v && v->is_string()) s.gameName = std::string(v->as_string());
    const auto* channel = ObjectMember(p, "channel");
    CopyMember(channel, "name", "getAppChannel");
    CopyMember(channel, "id", "getAppChannelId");
    const auto* versions = ObjectMember(p, "versions");
    CopyMember(versions, "versionName", "getVersionName");
    CopyMember(versions, "installVersion", "getInstallVersion");
    CopyMember(versions, "previousVersion", "getPreviousVersion");
    const auto* locale = ObjectMember(p, "locale");
    CopyMember(locale, "systemLanguage", "getSystemLanguage");
    CopyMember(locale, "languageCode", "getLocaleLanguageCode");
    CopyMember(locale, "countryCode", "getLocaleCountryCode");
    CopyMember(locale, "osCountryCode", "getOsCountryCode");
    if (const auto* online = ObjectMember(p, "onlineParameters")) {
        s.onlineParameters = *online;
        s.answers["isOnlineParamReady"] = true;
        s.answers["getAllOnlineConfigJsonParamsStatic"] = boost::json::serialize(*online);
    }
    for (const char* table : {"switches", "answers"})
        if (const auto* o = ObjectMember(p, table))
            for (const auto& [k, v] : *o) s.answers[std::string(k)] = v;
    if (const auto* system = ObjectMember(p, "system"))
        SystemInfo::Load(*system);
    else
        SystemInfo::ResetForTests();
    if (const auto* v = p.if_contains("scenario"); v && v->is_array()) {
        for (const auto& item : v->as_array()) {
            if (!item.is_object()) continue;
            const auto& e = item.as_object();
            Callback cb;
            cb.object = kSdkObject;
            if (const auto* o = e.if_contains("object"); o && o->is_string()) cb.object = std::string(o->as_string());
            if (const auto* m = e.if_contains("method"); m && m->is_string()) cb.method = std::string(m->as_string());
            if (const auto* pl = e.if_contains("payload"))
                cb.payload = ReplaceGameName(pl->is_string() ? std::string(pl->as_string()) : boost::json::serialize(*pl));
            if (cb.method.empty()) continue;
            if (const auto* after = e.if_contains("after"); after && after->is_string()) {
                cb.frames = IntMember(e, "frames", 1);
                s.afterCall[std::string(after->as_string())].push_back(cb);
            } else {
                Schedule(cb, IntMember(e, "frame", 1), s.generation);
            }
        }
    }
    return true;
}

bool AndroidLibrary::LoadProfileFile(const std::string& path, std::string* error, uint64_t maxBytes) {
    std::vector<uint8_t> bytes;
    try {
        bytes = FileIO::ReadAll(path, maxBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        if (error) *error = e.what();
        return false;
    }
    return LoadProfile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

const std::string& AndroidLibrary::GameName() { return S().gameName; }

void AndroidLibrary::Answer(const std::string& method, AndroidValue value) {
    Override o;
    o.type = Override::Type::Value;
    o.value = std::move(value);
    S().overrides[method] = std::move(o);
}

void AndroidLibrary::AnswerSequence(const std::string& method, std::vector<AndroidValue> values) {
    Override o;
    o.type = Override::Type::Sequence;
    o.sequence.assign(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    S().overrides[method] = std::move(o);
}

void AndroidLibrary::Fail(const std::string& method, const std::string& message) {
    Override o;
    o.type = Override::Type::Failure;
    o.message = message;
    S().overrides[method] = std::move(o);
}

void AndroidLibrary::Handle(const std::string& method, Handler handler) {
    Override o;
    o.type = Override::Type::Handler;
    o.handler = std::move(handler);
    S().overrides[method] = std::move(o);
}

void AndroidLibrary::ClearOverride(const std::string& method) { S().overrides.erase(method); }

void AndroidLibrary::SendCallback(const std::string& object, const std::string& method, const std::string& payload,
                                  int frames) {
    ScheduleIn(Callback{object, method, payload, frames}, frames);
}

void AndroidLibrary::AfterCall(const std::string& afterMethod, const std::string& object, const std::string& method,
                               const std::string& payload, int frames) {
    S().afterCall[afterMethod].push_back(Callback{object, method, payload, frames});
}

const std::vector<AndroidCallRecord>& AndroidLibrary::Calls() { return S().calls; }

std::vector<const AndroidCallRecord*> AndroidLibrary::CallsOf(std::string_view method) {
    std::vector<const AndroidCallRecord*> out;
    for (const auto& c : S().calls)
        if (c.methodName() == method) out.push_back(&c);
    return out;
}

void AndroidLibrary::ClearCalls() { S().calls.clear(); }

void AndroidLibrary::ResetForTests() {
    auto& s = S();
    s.calls.clear();
    s.overrides.clear();
    s.afterCall.clear();
    s.served.clear();
    s.profile.clear();
    s.answers.clear();
    s.onlineParameters.clear();
    s.gameName.clear();
    s.generation += 1;
    s.effects.clear();
    s.effectClips.clear();
    s.nextEffectId = 1;
    s.effectsVolume = 1;
    AndroidBridge::ResetForTests();
    Install();
}

}  // namespace Engine
