#pragma once
// The domain-isolation table of the mini-game native mode: the built-in text
// resource "Domain", read at start-up.
#include <string>

namespace GameFramework {

class DomainIsolationMgr {
public:
    // In the mini-game native mode reads "Domain" into the table and logs it; in
    // any other mode nothing. A failure logs "域名文件加载异常:" and leaves it empty.
    static void LoadDomainCongfig();
    static const std::string& Table() { return table_; }
    // The "domain" of the first entry whose "biz" is bizKey ("default" when empty)
    // among the domains of the games whose "game_key" is gameKey, in list order.
    // Empty, with an error line, when no table is loaded ("获取域名失败：域名集合为空")
    // or nothing matches (no fall-back to "default").
    static std::string GetGameDonmain(const std::string& gameKey, const std::string& bizKey);
    static void ResetForTests() { table_.clear(); }

private:
    static inline std::string table_;
};

}  // namespace GameFramework
