#include "net/domain/GameDonmainInfo.h"

#include "platform/Log.h"

namespace GameFramework {

void GameDonmainInfo::Log(int logLv) const {
    Engine::Debug::Log("==========================当前游戏的域名信息=================================");
    Engine::Debug::Log("当前域名组：" + group);
    Engine::Debug::Log("隐私协议信息: 主体key[" + publish.keyword + "] 主体名称[" + publish.name + "] 域名[" +
                       publish.domain + "]");
    Engine::Debug::Log("***********************业务域名*****************************");
    std::string games = "======";
    for (const Game& g : game)
        for (const Game::Domains& d : g.domains) games += d.domain + ":" + std::to_string(d.port) + "\n";
    Engine::Debug::Log(games);
    Engine::Debug::Log("游戏使用到如下[" + std::to_string(cdn.size()) + "]个云存储CDN:");
    for (const auto& [cdnKey, entry] : cdn)
        Engine::Debug::Log("CDNKey[" + entry.cdn_key + "] 域名[" + entry.domain + "]");
    Engine::Debug::Log("*********************************************************");
    if (logLv <= 0) {
        Engine::Debug::Log("游戏使用到如下[" + std::to_string(sdk.size()) + "]个公共SDK域名:");
        for (const auto& [sdkKey, entry] : sdk)
            Engine::Debug::Log("SDK业务名[" + entry.biz + "] 域名[" + entry.domain + "] 加速[" + entry.accelerate +
                               "] Ip[" + entry.ip + "]");
    }
    Engine::Debug::Log("=============================================================================");
}

}  // namespace GameFramework
