#pragma once
// Names shared by the domain-isolation table and its callers.
namespace GameFramework {

struct DomainDefine {
    // The built-in text resource that holds the table.
    static constexpr const char* DomainFileName = "Domain";
    // The business key of a lookup that names none.
    static constexpr const char* DefaultBiz = "default";
};

}  // namespace GameFramework
