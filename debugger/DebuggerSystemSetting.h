#pragma once
// The debugger's settings asset "DebuggerSystemSetting" among the built-in
// resources: a record {"type":"GameFramework.DebuggerSystemSetting","fields":
// {"defaultSkin": path of the skin asset, "chatGroupId": the chat group id as
// stored (enciphered)}}.
#include <memory>
#include <optional>
#include <string>

namespace GameFramework {

class DebuggerSystemSkinKalm;

struct DebuggerSystemSetting {
    static constexpr const char* kResourceName = "DebuggerSystemSetting";
    static constexpr const char* kTypeName = "GameFramework.DebuggerSystemSetting";

    std::shared_ptr<DebuggerSystemSkinKalm> defaultSkin;
    std::string chatGroupId;

    // None when the asset is missing; an error line too when it does not read.
    static std::optional<DebuggerSystemSetting> Load();
    static std::optional<DebuggerSystemSetting> Read(std::string_view text);
};

}  // namespace GameFramework
