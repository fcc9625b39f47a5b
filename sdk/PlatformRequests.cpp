// The tools facade's platform requests whose answers come later as callbacks by
// name: redeem codes, content checks, QR codes, the photo and camera permission,
// the file picker and the real-name certification's answer; and the local
// notifications with the launch intent. Payload log lines go through the redaction
// (no code, token or id is written).
#include <boost/json.hpp>
#include <stdexcept>

#include "core/base/ObjectText.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "sdk/Util.h"

namespace GameFramework {
namespace {

constexpr const char* kSensitiveParseError = "解析checkThirdSensitiveInfoCallback回调数据异常：";

// "prefix" + the redacted payload through the SDK channel (not built when the
// channel is off).
void SdkPayloadLine(const char* prefix, std::string_view data) {
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog(std::string(prefix) + Util::RedactedPayload(data));
}

// A key's text in an object as callbacks read it (missing: empty).
std::string TextIn(const boost::json::object& object, std::string_view key) {
    const auto* v = object.if_contains(key);
    return v ? CallbackData::TextOf(*v) : std::string();
}

int32_t IntIn(const boost::json::object& object, std::string_view key) { return CallbackData::ParseInt(TextIn(object, key)); }

// A text member of a content-check answer: a text, null, or a number or flag in
// its text form; an object or a list is the wrong kind.
void ReadText(const boost::json::object& object, std::string_view key, SdkText& out) {
    const auto* v = object.if_contains(key);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
    } else if (v->is_object() || v->is_array()) {
        throw std::runtime_error("\"" + std::string(key) + "\" is not a text");
    } else {
        out = CallbackData::TextOf(*v);
    }
}

SDKToolManager::SensitiveInfo::Data ReadSensitiveData(const boost::json::object& object) {
    SDKToolManager::SensitiveInfo::Data data;
    ReadText(object, "riskDescription", data.riskDescription);
    ReadText(object, "riskresult", data.riskresult);
    ReadText(object, "requestId", data.requestId);
    if (const auto* flag = object.if_contains("levelFlag")) {
        if (!flag->is_bool()) throw std::runtime_error("\"levelFlag\" is not true or false");
        data.levelFlag = flag->get_bool();
    }
    return data;
}

// The answer passes when the service's code is "200" and it set the level flag;
// an answer that wrote null for its data cannot be judged.
bool Passed(const SDKToolManager::SensitiveInfo& info) {
    if (!info.data) throw std::runtime_error("\"data\" is null");
    return info.code == "200" && info.data->levelFlag;
}

}  // namespace

// ---- redeem codes

void SDKToolManager::redeemGetAllInfoCallback(const std::string& data) {
    SdkPayloadLine("CDK活动相关信息回调：", data);
    const CallbackData payload(data);
    const int32_t code = payload.Int("code");
    if (code != 1) {
        m_cdkActivityInfo.Invoke(code, std::optional<std::vector<CDKActivity>>());
        return;
    }
    const auto list = Util::DataParses(payload.Text("msg"));
    if (!list) {
        CLog::ReleaseLog("解析CDK活动信息错误=====" + Util::RedactedPayload(data));
        return;
    }
    std::optional<std::vector<CDKActivity>> activities(std::in_place);
    activities->reserve(list->size());
    // Only the objects of the list are activities; other elements are skipped.
    for (const auto& element : *list)
        if (element) activities->push_back(CDKActivity{IntIn(*element, "id"), TextIn(*element, "name")});
    m_cdkActivityInfo.Invoke(int32_t{1}, activities);
}

void SDKToolManager::redeemGetCodeCallback(const std::string& data) {
    SdkPayloadLine("生成CDK回调：", data);
    const CallbackData payload(data);
    m_generateCdk.Invoke(payload.Int("code"), payload.Text("msg"));
}

void SDKToolManager::redeemVerifyCodeCallback(const std::string& data) {
    SdkPayloadLine("校验CDK回调：", data);
    const CallbackData payload(data);
    const int32_t code = payload.Int("code");
    if (code != 1) {
        m_verifyCdk.Invoke(code, std::optional<CDKInfo>());
        return;
    }
    const auto msg = Util::DataParse(payload.Text("msg"));
    if (!msg) {
        // A success without a readable record: no record of zeros is made up.
        CLog::Error("解析CDK校验信息错误=====" + Util::RedactedPayload(data));
        m_verifyCdk.Invoke(int32_t{1}, std::optional<CDKInfo>());
        return;
    }
    std::optional<CDKInfo> info(std::in_place);
    info->id = IntIn(*msg, "id");
    info->rewardType = IntIn(*msg, "rewardType");
    info->status = IntIn(*msg, "status");
    info->codeType = TextIn(*msg, "codeType");
    info->createTime = TextIn(*msg, "createTime");
    info->dateType = TextIn(*msg, "dateType");
    info->deviceId = TextIn(*msg, "deviceId");
    info->endDate = TextIn(*msg, "endDate");
    info->extraParam = TextIn(*msg, "extraParam");
    info->name = TextIn(*msg, "name");
    info->startDate = TextIn(*msg, "startDate");
    m_verifyCdk.Invoke(int32_t{1}, info);
}

void SDKToolManager::redeemOffCodeCallback(const std::string& data) {
    SdkPayloadLine("核销CDK回调：", data);
    const CallbackData payload(data);
    m_offCodeCdk.Invoke(payload.Int("code"), payload.Text("msg"));
}

// ---- content checks

void SDKToolManager::CheckThirdSensitiveInfo_M(const SdkText& checkInfo,
                                               std::function<void(const CheckSensitiveReult&)> callBack, int32_t etype,
                                               const SdkText& scenestr) {
    CheckThirdSensitiveInfoCallBack = std::move(callBack);
    CheckThirdSensitiveInfoStatic(etype, checkInfo, scenestr);
}

SDKToolManager::SensitiveInfo SDKToolManager::ReadSensitiveInfo(std::string_view text) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec) throw std::runtime_error("not JSON: " + ec.message());
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    const boost::json::object& object = doc.get_object();
    SensitiveInfo info;
    ReadText(object, "code", info.code);
    ReadText(object, "msg", info.msg);
    if (const auto* d = object.if_contains("data")) {
        if (d->is_null())
            info.data.reset();
        else if (d->is_object())
            info.data = ReadSensitiveData(d->get_object());
        else
            throw std::runtime_error("\"data\" is not an object");
    }
    return info;
}

void SDKToolManager::checkThirdSensitiveInfoCallback(const std::string& data) {
    SdkPayloadLine("checkThirdSensitiveInfoCallback回调：", data);
    CheckSensitiveReult result;
    try {
        boost::system::error_code ec;
        const boost::json::value doc = boost::json::parse(data, ec);
        if (ec) throw std::runtime_error("not JSON: " + ec.message());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        const auto* inner = doc.get_object().if_contains("result");
        if (!inner) throw std::runtime_error("no \"result\"");
        if (!inner->is_string()) throw std::runtime_error("\"result\" is not a text");
        result.IsOk = Passed(ReadSensitiveInfo(inner->get_string()));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string(kSensitiveParseError) + e.what());
        result = CheckSensitiveReult{};
    }
    if (CheckThirdSensitiveInfoCallBack) CheckThirdSensitiveInfoCallBack(result);
}

void SDKToolManager::checkThirdSensitiveInfoCallback_XYX(const std::string& data) {
    SdkPayloadLine("checkThirdSensitiveInfoCallback_XYX回调：", data);
    CheckSensitiveReult result;
    try {
        const SensitiveInfo info = ReadSensitiveInfo(data);
        result.IsOk = Passed(info);
        result.riskDescription = info.data->riskDescription;
        result.riskresult = info.data->riskresult;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string(kSensitiveParseError) + e.what());
        result = CheckSensitiveReult{};
    }
    if (CheckThirdSensitiveInfoCallBack) CheckThirdSensitiveInfoCallBack(result);
}

void SDKToolManager::checkThirdSensitiveInfoCallback_XYX(const SdkText& code, const SdkText& /*msg*/, bool levelFlag) {
    CLog::SDKLog("checkThirdSensitiveInfoCallback_XYX：code[" + code.value_or(std::string()) + "] levelFlag[" +
                 (levelFlag ? "True" : "False") + "]");
    CheckSensitiveReult result;
    result.IsOk = levelFlag && code == "200";
    if (CheckThirdSensitiveInfoCallBack) CheckThirdSensitiveInfoCallBack(result);
}

// ---- QR codes, the photo and camera permission, the file picker

void SDKToolManager::createQRcodeAsyncStatic_Override(const SdkText& content, int32_t widthPix, int32_t heightPix,
                                                      int32_t padding, std::function<void(const std::string&)> callback) {
    QRcodeCallback = std::move(callback);
    CreateQRcodeAsyncStatic(content, widthPix, heightPix, padding);
}

void SDKToolManager::createQRcodeCallback(const std::string& data) {
    if (QRcodeCallback) QRcodeCallback(data);
}

void SDKToolManager::ShowPhotoCameraAuthorizationStatic_Override(int32_t type, std::function<void(int32_t, int32_t)> Result) {
    ShowPhotoCameraAuthorizationCallback = std::move(Result);
    ShowPhotoCameraAuthorizationStatic(type);
}

void SDKToolManager::showPhotoCameraAuthorizationCallback(const std::string& data) {
    const CallbackData payload(data);
    if (ShowPhotoCameraAuthorizationCallback) ShowPhotoCameraAuthorizationCallback(payload.Int("type"), payload.Int("result"));
}

void SDKToolManager::FileSelector(const SdkText& fileFormat, std::function<void(const std::string&)> callBack) {
    fileSelectorCallBack = std::move(callBack);
    FileSelectorStatic(fileFormat);
}

void SDKToolManager::serverFileSelectorCallBack(const std::string& data) {
    SdkPayloadLine("serverFileSelectorCallBack：", data);
    const std::string path = CallbackData(data).Text("path");
    if (fileSelectorCallBack) fileSelectorCallBack(path);
}

// ---- the real-name certification's answer

void SDKToolManager::certificationCallback(const std::string& data) {
    SdkPayloadLine("certificationCallback：", data);
    try {
        const std::string r = CallbackData(data).Text("result");
        if (const auto n = CallbackData::TryParseInt(r)) {
            ObjectArray args{*n};
            MsgDispatcher::SendMessage(GlobalEventType::GF_CertificationCallback, &args);
        } else {
            CLog::Error("实名认证结果解析失败，原始值：" + r);
        }
    } catch (const std::exception& e) {
        CLog::Error(std::string("实名认证发生异常:") + e.what());
    }
}

// ---- notifications and the launch intent

void SDKToolManager::CreateUserNotificationInfoStatic_Override(const SdkText& title, const SdkText& content,
                                                               const SdkText& dateStr, int32_t type) const {
    if (IsAllowedUserNotificationStatic() != 0) CreateUserNotificationInfoStatic(title, content, dateStr, type);
}

void SDKToolManager::CreateBadgeNumberNotificationInfoStatic_Override(const SdkText& dateStr) const {
    if (IsAllowedUserNotificationStatic() != 0) CreateBadgeNumberNotificationInfoStatic(dateStr);
}

void SDKToolManager::CheckAllowedUserNotification() const {
    const int32_t allowed = IsAllowedUserNotificationStatic();
    CLog::SDKLog("检查APP是否拥有消息权限结果=" + ToText(allowed));
    if (allowed != 0) return;
    CLog::SDKLog("请求开启通知权限");
    ShowAllowedUserNotificationStatic();
}

std::string SDKToolManager::NotifyJson(const NotifyData& notifyData) {
    const auto text = [](const SdkText& t) { return t ? boost::json::value(*t) : boost::json::value(nullptr); };
    boost::json::object o;
    o["notifyId"] = text(notifyData.notifyId);
    o["content"] = text(notifyData.content);
    o["startTimeStr"] = text(notifyData.startTimeStr);
    o["repeatType"] = notifyData.repeatType;
    o["endTimeStr"] = text(notifyData.endTimeStr);
    o["title"] = text(notifyData.title);
    o["imgUrl"] = text(notifyData.imgUrl);
    o["mParams"] = text(notifyData.mParams);
    return boost::json::serialize(o);
}

void SDKToolManager::CreateNotify(const NotifyData& notifyData) const { GameShowDelayNotify(NotifyJson(notifyData)); }

NotifyParams SDKToolManager::GetNotifyParams() const {
    const SdkText intent = GetGlobeIntent();
    if (!intent) return {};
    const CallbackData payload(*intent);
    return NotifyParams{payload.Text("CM_TYPE"), payload.Text("CM_ACTION"), payload.Text("CM_DATAFIELD")};
}

}  // namespace GameFramework
