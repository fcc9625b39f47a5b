// Fuzz target: the built-in resource "Domain" over arbitrary bytes, loaded as the
// start-up hook loads it in the mini-game native mode, then every lookup of the
// table with the keys it holds (and some it does not) and the table's log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "net/DomainIsolationMgr.h"
#include "platform/Application.h"
#include "platform/Log.h"

// Each input replaces one file on disk, the manager loads it, and the lookups then run on the
// table that load left behind, so the load has to come first. No result is compared: an input
// fails only by crashing or by an exception, as nothing here catches one. The lookups with fixed
// keys run even when there is no table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    // Runs once per process, so the platform and data path are in place before the first load;
    // later inputs reuse the returned path.
    static const std::string resource = [] {
        Engine::Debug::SetStderrSink(false);
        CLog::SetIsShowLog(true);
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gf_fuzz_domain";
        std::filesystem::create_directories(dir / "Resources");
        Engine::Application::setDataPath(dir.string());
        AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
        return (dir / "Resources" / "Domain.txt").string();
    }();
    {
        // The inner scope closes the stream, which flushes the bytes before the load reads them;
        // trunc stops a short input from keeping a longer one's tail.
        std::ofstream out(resource, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DomainIsolationMgr::LoadDomainCongfig();
    DomainIsolationMgr::LogDonmainInfo();
    const auto& table = DomainIsolationMgr::DonmainInfo();
    std::vector<std::string> sdkKeys = {"", "adscfg", "missing"};
    std::vector<XYXSDKBiz> bizs;
    for (int i = -1; i <= 14; ++i) bizs.push_back(static_cast<XYXSDKBiz>(i));
    (void)DomainIsolationMgr::GetGameDonmain("", "");
    (void)DomainIsolationMgr::GetGameDonmainPort("", "pay");
    (void)DomainIsolationMgr::GetCDN("");
    (void)DomainIsolationMgr::GetCDN("missing");
    (void)DomainIsolationMgr::GetPubliish();
    if (table) {
        table->Log(0);
        for (const auto& game : table->game) {
            (void)DomainIsolationMgr::GetGameDonmain(game.game_key, "");
            for (const auto& entry : game.domains) {
                (void)DomainIsolationMgr::GetGameDonmain(game.game_key, entry.biz);
                (void)DomainIsolationMgr::GetGameDonmainPort(game.game_key, entry.biz);
            }
        }
        // Joins the three fixed keys: two sdk entries make a five-key lookup below, no table
        // leaves three.
        for (const auto& entry : table->sdk) sdkKeys.push_back(entry.first);
        for (const auto& entry : table->cdn) (void)DomainIsolationMgr::GetCDN(entry.first);
    }
    (void)DomainIsolationMgr::GetSDKDomain(sdkKeys);
    (void)DomainIsolationMgr::GetSDKDomain(bizs);
    return 0;
}
