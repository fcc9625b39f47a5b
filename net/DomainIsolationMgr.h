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
    static void ResetForTests() { table_.clear(); }

private:
    static inline std::string table_;
};

}  // namespace GameFramework
