// The asset packs of the SDK tools facade: the game information table, the pack
// states and downloads, the platform's download answers; the sound pool's volume
// line; and the table of the facade's callbacks by name.
#include <boost/json.hpp>

#include "core/base/ObjectText.h"
#include "core/log/CLog.h"
#include "core/settings/GameConst.h"
#include "data/userdata/GlobalData.h"
#include "platform/Application.h"
#include "platform/JsonUtility.h"
#include "platform/WebRequest.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkRoute.h"
#include "sdk/Util.h"

namespace GameFramework {
namespace {

// Before the tools facade exists there is no game information to wait for.
Engine::Routine NoGameInformation() { co_return; }

// This range test relies on Disable being the lowest and Ondemand the highest value of the enum. A
// kind added outside that range would be turned into Disable by ReadGameInfoTable.
bool IsPackType(GPAssetPackType type) {
    const int v = static_cast<int>(type);
    return v >= static_cast<int>(GPAssetPackType::Disable) && v <= static_cast<int>(GPAssetPackType::Ondemand);
}

// The rows of the text when it is a JSON array of objects, each read by field name
// (a missing or mistyped field keeps its default); none otherwise.
std::optional<std::vector<GameInfo>> ReadGameInfoRows(std::string_view text) {
    // With an error code passed in, malformed text is reported through ec instead of by an
    // exception.
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec || !doc.is_array()) return std::nullopt;
    std::vector<GameInfo> rows;
    rows.reserve(doc.get_array().size());
    for (const auto& element : doc.get_array()) {
        // One element that is not an object rejects the whole text: [{}, 5] gives none, while []
        // gives an empty list.
        if (!element.is_object()) return std::nullopt;
        GameInfo& row = rows.emplace_back();
        Engine::JsonUtility::FillFromObject(element.get_object(), row);
    }
    return rows;
}

// Absent and empty are treated alike: the platform has no local path for the pack.
bool IsEmptyPath(const SdkText& path) { return !path || path->empty(); }

}  // namespace

Engine::Routine SDKToolManager::LoadGameInfo() {
    auto request = Engine::WebRequest::Get(Engine::Application::streamingAssetsPath() + "/" + GameConst::GameInfoFileName);
    co_await request->SendWebRequest();
    if (request->result() == Engine::WebRequestResult::Success) {
        const std::string body = request->text();
        if (auto table = ReadGameInfoTable(body)) {
            // The table is replaced only after the whole text was read. After a failure
            // dicGameInfo keeps what it had; if that is nothing, GetGameAssetType answers Disable
            // for every game.
            dicGameInfo = std::move(table);
            if (!GlobalData::IsReleaseVersion()) ShowToast(std::string("警告：，请确认是否开启谷歌资源分包"));
            CLog::GFDefaultLog("加载多玩法信息配置表成功" + body);
        } else {
            CLog::Error("加载多玩法信息配置表失败：" + std::string(GameConst::GameInfoFileName) +
                        "不是GameInfo的JSON数组 len=" + ToText(body.size()));
        }
    }
    // Stands outside the success branch, so a failed request or an unreadable table also releases
    // those waiting in AwaitLoadGameInfo.
    m_gameInfoReadOver = true;
    CLog::GFDefaultLog("加载玩法信息文件完成");
}

// Turns the rows into a table keyed by GameName. An empty array gives an empty table, which still
// counts as loaded; only text that is not an array of objects gives none.
std::optional<std::map<std::string, GameInfo>> SDKToolManager::ReadGameInfoTable(std::string_view text) {
    auto rows = ReadGameInfoRows(text);
    if (!rows) return std::nullopt;
    std::map<std::string, GameInfo> table;
    for (GameInfo& row : *rows) {
        // The first row of a name wins. With two rows named "a", the second is dropped with a
        // warning and its delivery kind is not looked at.
        if (table.contains(row.GameName)) {
            CLog::Warning("多玩法信息表中有重复的GameName=[" + row.GameName + "]");
            continue;
        }
        if (!IsPackType(row.GPAssetPackType)) {
            // An unknown delivery kind: the game's content counts as inside the app.
            CLog::Warning("多玩法信息表中GameName=[" + row.GameName + "]的GPAssetPackType=[" +
                          ToText(static_cast<int>(row.GPAssetPackType)) + "]无效，按Disable处理");
            row.GPAssetPackType = GPAssetPackType::Disable;
        }
        // The key is copied out before the row is moved, so it does not depend on the order in
        // which emplace uses its arguments.
        std::string name = row.GameName;
        table.emplace(std::move(name), std::move(row));
    }
    return table;
}

// Checks once per frame and has no time limit: it ends only when LoadGameInfo has run to its end,
// so that routine must have been started.
Engine::Routine SDKToolManager::AwaitLoadGameInfo() {
    while (!m_gameInfoReadOver) co_await Engine::NextFrame{};
}

GPAssetPackType SDKToolManager::GetGameAssetType(const std::string& GameName) const {
    // No table and an unknown name both answer Disable, so such a game is treated as not split
    // into a pack.
    if (!dicGameInfo) return GPAssetPackType::Disable;
    auto it = dicGameInfo->find(GameName);
    return it == dicGameInfo->end() ? GPAssetPackType::Disable : it->second.GPAssetPackType;
}

// Answers 0 for not present, 1 for usable and 2 for a download that was asked for. A split game
// with no path goes from 0 to 2 after DownGameAsset, then to 1 once the platform reports a path.
int32_t SDKToolManager::GetGameAssetState(const std::string& GameName) {
    // Tested before the type: GetGameAssetType would answer Disable without a table, and the state
    // would come out as 1 instead of 0.
    if (!dicGameInfo) {
        CLog::Warning("GameInfo集合未null");
        return 0;
    }
    if (GetGameAssetType(GameName) == GPAssetPackType::Disable) {
        CLog::GFDefaultLog("[" + GameName + "]不进行资源分包");
        return 1;
    }
    if (IsEmptyPath(GetGoogleAssetPath(GameName))) return downingGameAssets.contains(GameName) ? 2 : 0;
    // This query also changes state: the mark set by DownGameAsset is dropped at the first call
    // that finds a path.
    downingGameAssets.erase(GameName);
    return 1;
}

void SDKToolManager::DownGameAsset(const std::string& GameName) {
    // Two cases end the call before anything is marked or requested: a game without a pack of its
    // own, and a pack that already has a local path.
    if (GetGameAssetType(GameName) == GPAssetPackType::Disable) {
        CLog::GFDefaultLog("[" + GameName + "]不进行资源分包,不触发下载");
        return;
    }
    if (!IsEmptyPath(GetGoogleAssetPath(GameName))) {
        CLog::GFDefaultLog("本地拥有[" + GameName + "]资源包,不进行重复下载");
        return;
    }
    CLog::GFDefaultLog("本地未拥有[" + GameName + "]资源包");
    // A mark that is already there does not hold back a new request. Both branches reach the
    // download call, so a caller can use this method to try again.
    if (auto it = downingGameAssets.find(GameName); it != downingGameAssets.end()) {
        it->second = 2;
        CLog::GFDefaultLog("[" + GameName + "] 重新下载");
    } else {
        // The mark is set before the platform is asked, so a state query made from then on answers
        // 2 while there is no path.
        downingGameAssets.emplace(GameName, 2);
        CLog::GFDefaultLog("开始下载[" + GameName + "]资源");
    }
    DownloadGoogleAsset(GameName);
}

void SDKToolManager::downloadGoogleAssetSuccessCallBack(const std::string& data) {
    // The tag is tested first, so the redacted text is not built when the line would not be
    // logged.
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog("downloadGoogleAssetSuccessCallBack回调" + Util::RedactedPayload(data));
    const std::string moduleName = CallbackData(data).Text("moduleName");
    // Success and failure share one event, and code 0 stands for success. Listeners get the module
    // name first in both cases.
    m_downloadGoogleAssetResultCallBack.Invoke(moduleName, int32_t{0});
}

void SDKToolManager::downloadGoogleAssetFailCallBack(const std::string& data) {
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog(Util::RedactedPayload(data));
    const CallbackData payload(data);
    // Without a readable error code the failure counts as code 2.
    const int32_t code = CallbackData::TryParseInt(payload.Text("errorCode")).value_or(2);
    // An errorCode of "5" is passed on as 5; "abc" or a missing field arrives as 2.
    m_downloadGoogleAssetResultCallBack.Invoke(payload.Text("moduleName"), code);
}

void SDKToolManager::downloadGoogleAssetScheduleCallBack(const std::string& data) {
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog(Util::RedactedPayload(data));
    const CallbackData payload(data);
    // The two sizes go out as received, downloaded before total. No percentage is worked out, so a
    // listener that divides must handle a total of 0 itself.
    m_downloadGoogleAssetProgressCallBack.Invoke(payload.Text("moduleName"), payload.Long("downloadSize"),
                                                 payload.Long("totalSize"));
}

bool SDKToolManager::OnMessage(const std::string& method, const std::string& data) {
    using Callback = void (SDKToolManager::*)(const std::string&);
    // Built once, on the first message, and shared by later ones. Names are matched exactly,
    // including case, so "createQRcodeCallback" must be sent in just that spelling.
    static const std::map<std::string, Callback, std::less<>> callbacks = {
        {"checkTestModeCallback", &SDKToolManager::checkTestModeCallback},
        {"redeemGetAllInfoCallback", &SDKToolManager::redeemGetAllInfoCallback},
        {"redeemGetCodeCallback", &SDKToolManager::redeemGetCodeCallback},
        {"redeemVerifyCodeCallback", &SDKToolManager::redeemVerifyCodeCallback},
        {"redeemOffCodeCallback", &SDKToolManager::redeemOffCodeCallback},
        {"checkThirdSensitiveInfoCallback", &SDKToolManager::checkThirdSensitiveInfoCallback},
        {"checkThirdSensitiveInfoCallback_XYX", static_cast<Callback>(&SDKToolManager::checkThirdSensitiveInfoCallback_XYX)},
        {"createQRcodeCallback", &SDKToolManager::createQRcodeCallback},
        {"showPhotoCameraAuthorizationCallback", &SDKToolManager::showPhotoCameraAuthorizationCallback},
        {"serverFileSelectorCallBack", &SDKToolManager::serverFileSelectorCallBack},
        {"certificationCallback", &SDKToolManager::certificationCallback},
        {"downloadGoogleAssetSuccessCallBack", &SDKToolManager::downloadGoogleAssetSuccessCallBack},
        {"downloadGoogleAssetFailCallBack", &SDKToolManager::downloadGoogleAssetFailCallBack},
        {"downloadGoogleAssetScheduleCallBack", &SDKToolManager::downloadGoogleAssetScheduleCallBack},
    };
    auto it = callbacks.find(method);
    // False tells the caller that the name is not in this table; a known name returns true
    // whatever its handler made of the data.
    if (it == callbacks.end()) return false;
    (this->*(it->second))(data);
    return true;
}

float SDKToolManager::GetEffectsVolume() const {
    // Read once, so the logged volume is the one returned.
    const float result = SdkRoute::GetEffectsVolume();
    CLog::SDKLog("调用代理层getEffectsVolume: 结果为:[" + ToText(result) + "]");
    return result;
}

// Connects the pack queries to this facade. The functions capture nothing and look up Instance()
// on each call where they need it, so they can be installed before the facade exists and still be
// called after it is gone.
void SDKToolManager::InstallGamePackQueries() {
    GamePackQueries::AwaitLoadGameInfo = []() -> Engine::Routine {
        if (Instance()) return AwaitLoadGameInfo();
        return NoGameInformation();
    };
    GamePackQueries::GetGameAssetType = [](const std::string& name) {
        const SDKToolManager* tools = Instance();
        // Without a facade the answer is the same as for an unknown game.
        return tools ? tools->GetGameAssetType(name) : GPAssetPackType::Disable;
    };
    // The routed call itself: it holds no facade state.
    GamePackQueries::GetGoogleAssetPath = [](const std::string& name) {
        return SdkRoute::GetGoogleAssetPath(name).value_or(std::string());
    };
    GamePackQueries::ShowToast = [](const std::string& text) { SdkRoute::ShowToast(text); };
}

}  // namespace GameFramework
