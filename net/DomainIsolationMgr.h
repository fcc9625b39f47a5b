#pragma once
// The domain-isolation table of the mini-game native mode: the built-in text
// resource "Domain", read once at start-up, and the lookups of the domains a build
// may use. Lookups never throw: a failure is an error line and an empty or missing
// result.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/domain/DomainDefine.h"
#include "net/domain/GameDonmainInfo.h"
#include "net/domain/XYXSDKBiz.h"

namespace GameFramework {

class DomainIsolationMgr {
public:
    // In the mini-game native mode puts the table in use and reads "Domain" into it
    // (then logs it); in any other mode leaves it out of use with nothing loaded. A
    // failure logs "域名文件加载异常:" with its reason; the table stays in use, with
    // nothing loaded when the text did not read.
    static void LoadDomainCongfig();
    // While in use: "LogDonmainInfo", then the table (without its SDK domains).
    static void LogDonmainInfo();

    // The "domain" of the first entry whose "biz" is bizKey ("default" when empty)
    // among the domains of the games whose "game_key" is gameKey, in list order.
    // Empty, with an error line, when no table is loaded ("获取域名失败：域名集合为空")
    // or nothing matches (no fall-back to "default").
    static std::string GetGameDonmain(const std::string& gameKey, const std::string& bizKey);
    // The same search, giving the entry's (port, protocol); (0, "") on a failure.
    static std::pair<int, std::string> GetGameDonmainPort(const std::string& gameKey, const std::string& bizKey);
    // One domain per key from the "sdk" map, the empty text (and an error line) for
    // a key it lacks; none when not in use or no table is loaded.
    static std::optional<std::vector<std::string>> GetSDKDomain(const std::vector<std::string>& keys);
    static std::optional<std::vector<std::string>> GetSDKDomain(const std::vector<XYXSDKBiz>& keys);
    // The publishing entity's privacy-policy domain; none when not in use or no
    // table is loaded.
    static std::optional<std::string> GetPubliish();
    // The domain of a CDN key: none when not in use, no table is loaded or the key
    // is empty; the empty text when the key has no entry.
    static std::optional<std::string> GetCDN(const std::string& cdnKey);

    static bool IsUse() { return isUse_; }
    static const std::optional<GameDonmainInfo>& DonmainInfo() { return donmainInfo_; }
    static void ResetForTests() {
        isUse_ = false;
        donmainInfo_.reset();
    }

private:
    // The entry of the game-domain search, or null after its error line.
    static const GameDonmainInfo::Game::Domains* FindGameDomain(const std::string& gameKey, const std::string& bizKey);

    static inline bool isUse_ = false;
    static inline std::optional<GameDonmainInfo> donmainInfo_;
};

}  // namespace GameFramework
