/*
 * Turns the settings text into a DebuggerSystemSetting: Load fetches the text and hands it to
 * Read, which is strict about the record's outer shape and lenient about the two fields inside.
 */
#include "debugger/DebuggerSystemSetting.h"

#include <boost/json.hpp>

#include "core/log/CLog.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "platform/Resources.h"

namespace GameFramework {

std::optional<DebuggerSystemSetting> DebuggerSystemSetting::Read(std::string_view text) {
    // With an error code, malformed text does not throw; record then stays null, both lookups
    // below yield null, and the text ends in the same error branch as a wrong type name.
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(text, ec);
    const boost::json::object* record = !ec && v.is_object() ? &v.as_object() : nullptr;
    const auto* type = record ? record->if_contains("type") : nullptr;
    const auto* fields = record ? record->if_contains("fields") : nullptr;
    if (!type || !type->is_string() || type->as_string() != kTypeName || !fields || !fields->is_object()) {
        CLog::Error("DebuggerSystemSetting无法读取");
        return std::nullopt;
    }
    DebuggerSystemSetting out;
    const auto& f = fields->as_object();
    // A missing, non-string or empty path leaves defaultSkin null without failing the read.
    if (const auto* skin = f.if_contains("defaultSkin"); skin && skin->is_string() && !skin->as_string().empty())
        out.defaultSkin = DebuggerSystemSkinKalm::Load(std::string(skin->as_string()));
    if (const auto* id = f.if_contains("chatGroupId"); id && id->is_string()) out.chatGroupId = std::string(id->as_string());
    return out;
}

std::optional<DebuggerSystemSetting> DebuggerSystemSetting::Load() {
    const auto asset = Engine::Resources::LoadText(kResourceName);
    if (!asset) return std::nullopt;
    return Read(asset->text());
}

}  // namespace GameFramework
