// The asset-pack queries of the SDK tools facade.
#include <boost/json.hpp>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/settings/GameConst.h"
#include "platform/Application.h"
#include "platform/WebRequest.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {
namespace {

// Before the tools facade exists there is no game information to wait for.
Engine::Routine NoGameInformation() { co_return; }

}  // namespace

Engine::Routine SDKToolManager::LoadGameInfo() {
    auto request = Engine::WebRequest::Get(Engine::Application::streamingAssetsPath() + "/" + GameConst::GameInfoFileName);
    co_await request->SendWebRequest();
    if (request->result() == Engine::WebRequestResult::Success) {
        boost::system::error_code ec;
        auto doc = boost::json::parse(request->text(), ec);
        if (!ec && doc.is_array()) {
            for (const auto& row : doc.as_array()) {
                if (!row.is_object()) continue;
                const auto* name = row.as_object().if_contains("GameName");
                const auto* type = row.as_object().if_contains("GPAssetPackType");
                if (!name || !name->is_string() || !type || !type->is_int64()) continue;
                const int64_t t = type->as_int64();
                if (t < 0 || t > 3) continue;
                gameAssetTypes_.emplace(std::string(name->as_string()), static_cast<GPAssetPackType>(t));
            }
        } else {
            CLog::Warning(std::string("GADConfig格式错误"));
        }
    }
    gameInfoReadOver_ = true;
}

Engine::Routine SDKToolManager::AwaitLoadGameInfo() {
    if (!gameInfoReadStarted_) {
        gameInfoReadStarted_ = true;
        UpdateManager::Instance().StartCoroutine(LoadGameInfo());
    }
    co_await Engine::WaitUntil{[this] { return gameInfoReadOver_; }};
}

GPAssetPackType SDKToolManager::GetGameAssetType(const std::string& gameName) const {
    auto it = gameAssetTypes_.find(gameName);
    return it == gameAssetTypes_.end() ? GPAssetPackType::Disable : it->second;
}

std::optional<std::string> SDKToolManager::GetGoogleAssetPath(const std::string& moduleName) const {
    if (AppSetting::IsIgnoreSDK) return std::nullopt;
    return GoogleAssetPathSource ? GoogleAssetPathSource(moduleName) : std::string();
}

void SDKToolManager::InstallGamePackQueries() {
    GamePackQueries::AwaitLoadGameInfo = []() -> Engine::Routine {
        if (SDKToolManager* tools = Instance()) return tools->AwaitLoadGameInfo();
        return NoGameInformation();
    };
    GamePackQueries::GetGameAssetType = [](const std::string& name) {
        const SDKToolManager* tools = Instance();
        return tools ? tools->GetGameAssetType(name) : GPAssetPackType::Disable;
    };
    GamePackQueries::GetGoogleAssetPath = [](const std::string& name) {
        const SDKToolManager* tools = Instance();
        return tools ? tools->GetGoogleAssetPath(name).value_or(std::string()) : std::string();
    };
    GamePackQueries::ShowToast = [](const std::string& text) { SdkRoute::ShowToast(text); };
}

}  // namespace GameFramework
