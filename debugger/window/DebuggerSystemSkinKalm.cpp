/*
 * Builds a debugger skin from JSON text and looks after the font it hands out. Load fetches the
 * text and passes it to Read, which checks the type record and then the colours, and gives null
 * with an error line at the first thing it refuses. The font is separate from the parsed fields:
 * GetSkinRuntimeData and SetFont both create the runtime data on demand.
 */
#include "debugger/window/DebuggerSystemSkinKalm.h"

#include <boost/json.hpp>

#include "core/log/CLog.h"
#include "debugger/DebuggerSystemKalm.h"
#include "platform/Fields.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace DebuggerSkinDetail {

// Reads the colour member of that name when present; false with the reason when
// it is there but no colour.
bool ReadColor(const boost::json::object& o, const char* name, Engine::Color& out, std::string& error) {
    const auto* v = o.if_contains(name);
    // An absent member counts as success and leaves out untouched, so a skin may list just some of
    // the colours.
    if (!v) return true;
    Engine::FieldContext ctx;
    if (Engine::FieldKinds::Read(*v, out, ctx, error)) return true;
    error = std::string(name) + ": " + error;
    return false;
}

}  // namespace DebuggerSkinDetail

void DebuggerSystemSkinKalm::GetSkinRuntimeData(const std::function<void(DebuggerSystemSkinKalm&)>& callback) {
    if (!runtime_) runtime_.emplace();
    // Tested apart from the creation above, so a font given earlier through SetFont is kept.
    if (!runtime_->font) runtime_->font = Engine::Resources::LoadFont(kBuiltinFont);
    if (callback) callback(*this);
}

void DebuggerSystemSkinKalm::SetFont(std::shared_ptr<Engine::Font> font) {
    DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    // This only logs; the font is still set below.
    if (!root || !root->HasShowFullWindow())
        CLog::Error(
            "未打开过全屏窗口，不应该设置字体，请试用 DebuggerSystemKalm.OnFirstShowFullWindow 事件注册委托来修改字体");
    // The shortcut needs a real font: a null one goes on to load the built-in font.
    if (runtime_ && font && runtime_->font == font) return;
    if (!runtime_) runtime_.emplace();
    runtime_->font = font ? std::move(font) : Engine::Resources::LoadFont(kBuiltinFont);
    // Only the skin in use is applied again; another one just stores its font.
    if (root && root->Skin().get() == this) root->SetSkin(root->Skin());
}

std::shared_ptr<DebuggerSystemSkinKalm> DebuggerSystemSkinKalm::Read(std::string_view text, const std::string& origin) {
    boost::system::error_code ec;
    // With the error code a syntax error does not throw; v is then null, so record, type and
    // fields become null too.
    const boost::json::value v = boost::json::parse(text, ec);
    const boost::json::object* record = v.is_object() ? &v.as_object() : nullptr;
    const auto* type = record ? record->if_contains("type") : nullptr;
    const auto* fields = record ? record->if_contains("fields") : nullptr;
    if (ec || !type || !type->is_string() || type->as_string() != kTypeName || !fields || !fields->is_object()) {
        CLog::Error("皮肤资源无法读取", origin);
        return nullptr;
    }
    const boost::json::object& f = fields->as_object();
    auto skin = std::make_shared<DebuggerSystemSkinKalm>();
    skin->setName(origin);
    std::string error;
    // A name that is not a string is skipped, whereas a bad colour rejects the whole skin.
    if (const auto* name = f.if_contains("DefaultFontName"); name && name->is_string())
        skin->DefaultFontName = std::string(name->as_string());
    bool ok = DebuggerSkinDetail::ReadColor(f, "toggleOnColor", skin->toggleOnColor, error) &&
              DebuggerSkinDetail::ReadColor(f, "toggleOffColor", skin->toggleOffColor, error);
    // Testing ok first keeps the reason of an earlier failure in error. A missing console section
    // leaves those colours at their defaults.
    if (const auto* c = f.if_contains("consoleWindowSkin"); ok && c && c->is_object()) {
        const auto& o = c->as_object();
        ConsoleWindowSkin& s = skin->consoleWindowSkin;
        ok = DebuggerSkinDetail::ReadColor(o, "bgColor", s.bgColor, error) &&
             DebuggerSkinDetail::ReadColor(o, "textColor", s.textColor, error) &&
             DebuggerSkinDetail::ReadColor(o, "textBgColor1", s.textBgColor1, error) &&
             DebuggerSkinDetail::ReadColor(o, "textBgColor2", s.textBgColor2, error) &&
             DebuggerSkinDetail::ReadColor(o, "textBgColorSelected", s.textBgColorSelected, error) &&
             DebuggerSkinDetail::ReadColor(o, "logIconColor", s.logIconColor, error) &&
             DebuggerSkinDetail::ReadColor(o, "warningIconColor", s.warningIconColor, error) &&
             DebuggerSkinDetail::ReadColor(o, "errorIconColor", s.errorIconColor, error);
    }
    if (!ok) {
        CLog::Error("皮肤资源无法读取", origin, error);
        return nullptr;
    }
    return skin;
}

std::shared_ptr<DebuggerSystemSkinKalm> DebuggerSystemSkinKalm::Load(const std::string& path) {
    const auto asset = Engine::Resources::LoadText(path);
    if (!asset) {
        CLog::Error("皮肤资源不存在", path);
        return nullptr;
    }
    return Read(asset->text(), path);
}

}  // namespace GameFramework
