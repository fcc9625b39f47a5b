/*
 * Fills two name and value panels, one with figures of the app and device, the other with the
 * online configuration. Initialize builds the first panel and registers OnRebuild, which builds it
 * anew on the rebuild message; OnUpdate fills the second one once the SDK facade exists. Both
 * panels collect their rows in the same two strings, so each build clears them first and hands
 * them to its labels before it ends. LayoutPanel runs after the labels are set, because it
 * measures their preferred sizes.
 */
#include "debugger/info/GameInfoWindow.h"

#include <exception>

#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/util/UtilityText.h"
#include "data/userdata/GlobalData.h"
#include "debugger/Encryption.h"
#include "platform/Layout.h"
#include "debugger/window/StringTools.h"
#include "platform/Resources.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SdkRoute.h"
#include "ui/lang/LangData.h"
#include "ui/lang/LangModule.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

namespace GameInfoDetail {

void SetLabel(Engine::Text* text, const std::string& value) {
    // Labels are optional references, so an unassigned one is skipped here and callers need no
    // check.
    if (!text) return;
    text->text = value;
    // The text is assigned as a plain field, so the label has to be told that its mesh is out of
    // date.
    text->SetVerticesDirty();
}

// Every "\r\n", "\n" and "\r" as one blank.
std::string OneLine(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // Steps onto the line feed of a "\r\n" pair, so the pair yields one blank: "a\r\nb"
        // becomes "a b".
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out.push_back(value[i] == '\n' || value[i] == '\r' ? ' ' : value[i]);
    }
    return out;
}

// The define symbols of the build, deciphered; empty when the resource is missing,
// empty or does not decipher.
std::string DefineSymbols() {
    const std::shared_ptr<Engine::TextAsset> asset = Engine::Resources::LoadText(GameInfoWindow::kDefineSymbolsResource);
    if (!asset) return {};
    const std::string text = asset->text();
    if (text.empty()) return {};
    try {
        // A failure to decipher is caught here and ends as an empty text, which makes
        // BuildBaseInfo leave the row out and still finish the panel.
        return Encryption::Decrypt(text);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace GameInfoDetail

using GameInfoDetail::SetLabel;

void GameInfoWindow::Initialize(const ObjectArray&) {
    grid_ = gameObject()->GetComponent<Engine::GridLayoutGroup>();
    BuildBaseInfo();
    const MsgDispatcher::EventHandler handler(this, &GameInfoWindow::OnRebuild);
    // Removing the handler before adding it keeps a second Initialize from registering it twice,
    // which would build the panel twice for one message.
    MsgDispatcher::RemoveEventListener(kRebuildMessage, handler);
    MsgDispatcher::AddEventListener(kRebuildMessage, handler);
    listening_ = true;
}

void GameInfoWindow::OnDestroy() {
    // An equal handler is built from the same object and method to find the registered one. It has
    // to go before the object does, since it points to this window.
    if (listening_) MsgDispatcher::RemoveEventListener(kRebuildMessage, MsgDispatcher::EventHandler(this, &GameInfoWindow::OnRebuild));
    listening_ = false;
}

void GameInfoWindow::OnRebuild(ObjectArray*) { BuildBaseInfo(); }

void GameInfoWindow::AddRow(std::string_view name, std::string_view value) {
    // The columns are matched by line number alone: the nth name belongs to the nth value. A line
    // break inside a value would push the values below it out of step with their names.
    names_.append(name).push_back('\n');
    values_.append(value).push_back('\n');
}

void GameInfoWindow::ClearBuilders() {
    names_.clear();
    values_.clear();
}

void GameInfoWindow::BuildBaseInfo() {
    using Utility::Text;
    ClearBuilders();
    AddRow("ChannelId", std::to_string(SdkRoute::GetAppChannelId()));
    // The facade's optional texts become empty strings, so a missing figure still takes up its
    // line.
    AddRow("Channel", SdkRoute::GetAppChannel().value_or(""));
    AddRow("PackageName", SdkRoute::GetPackageName().value_or(""));
    AddRow("VersionName", SdkRoute::GetVersionName().value_or(""));
    AddRow("InstallVersion", SdkRoute::GetInstallVersion().value_or(""));
    AddRow("IsInstallVersion", SdkRoute::IsInstallVersion() ? "True" : "False");
    AddRow("DeviceId", SdkRoute::GetDeviceId().value_or(""));
    AddRow("DeviceRegion", RegionName(SdkRoute::GetDeviceLocalStatic()));
    AddRow("PublishCountryCode", std::to_string(SdkRoute::GetPublishCountryCode()));
    AddRow("PhoneInfo", SdkRoute::GetPhoneInfo().value_or(""));
    AddRow("appDefaultLangType", LangName(GlobalData::appDefaultLangType));
    const std::shared_ptr<LangModule> lang = GameFrameEntry::HaveModule<LangModule>();
    // Without a language module the static language type is shown instead.
    AddRow("LangType", LangName(lang ? lang->LangType() : LangModule::LangTypeStatic));
    AddRow("GameMode", SdkRoute::GetAppDebugStatic(1) == 1 ? "测试模式" : "正式模式");
    AddRow("ScreenSize", Text::Format("{0}x{1}", SdkRoute::GetScreenWidth(), SdkRoute::GetScreenHeight()));
    // The row needs the UI module, its canvas and a scaler on that canvas; if one is missing, name
    // and value are both left out and the columns stay level.
    if (const std::shared_ptr<UIModule> ui = GameFrameEntry::HaveModule<UIModule>())
        if (Engine::Canvas* canvas = ui->Canvas())
            if (const auto* scaler = canvas->gameObject()->GetComponent<Engine::CanvasScaler>())
                AddRow("CanvasSize", Text::Format("{0}x{1}", scaler->referenceResolution.x, scaler->referenceResolution.y));
    if (const std::string symbols = GameInfoDetail::DefineSymbols(); !symbols.empty()) AddRow("DefineSymbols", symbols);
    SetLabel(m_BaseInfoKey.get(), Debugger::StringTools::GetTextInLimit(names_));
    SetLabel(m_BaseInfoValue.get(), Debugger::StringTools::GetTextInLimit(values_));
    LayoutPanel(m_BaseInfoKey.get(), m_BaseInfoValue.get(), m_BaseInfoContent.get());
}

std::string GameInfoWindow::RegionName(int code) {
    switch (code) {
        case 0: return "国内";
        case 1: return "google play";
        case 100: return "中国大陆";
        case 101: return "中国港澳台地区";
        case 102: return "日本";
        case 103: return "美国";
        case 104: return "印度";
        case 105: return "巴西";
        case 106: return "墨西哥";
        case 107: return "韩国";
        case 108: return "法国";
        case 109: return "菲律宾";
        case 110: return "塞内加尔";
        case 111: return "委内瑞拉";
        case 112: return "阿根廷";
        case 113: return "喀麦隆";
        case 114: return "西班牙";
        case 115: return "加拿大";
        case 116: return "德国";
        case 117: return "英国";
        case 118: return "意大利";
        case 999: return "其他";
        // An unknown code stays readable in the panel: 119 gives "未找到：119".
        default: return "未找到：" + std::to_string(code);
    }
}

// Works in two passes: separators are first unified to '|', then the text is cut at each '|' and
// every part is tested. "a=1, b=x=y, c=2" becomes "a=1|b=x=y|c=2" and yields the rows a/1 and c/2.
std::vector<std::pair<std::string, std::string>> GameInfoWindow::ParseOnlineParams(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a comma followed by a blank separates pairs, so "a=1,2" stays one pair with the
        // value "1,2".
        if (text[i] == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
            joined.push_back('|');
            ++i;
        } else {
            joined.push_back(text[i]);
        }
    }
    std::vector<std::pair<std::string, std::string>> rows;
    size_t start = 0;
    // The bound includes the size itself: after the last part start is size + 1, which ends the
    // loop, and an empty text runs through once with an empty part.
    while (start <= joined.size()) {
        size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        // A view into joined, which stays unchanged for the rest of the method; the strings stored
        // in rows are copies.
        const std::string_view part(joined.data() + start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        // A part without "=" or with a second one is skipped. "a=" passes with an empty value.
        if (eq == std::string_view::npos || part.find('=', eq + 1) != std::string_view::npos) continue;
        const std::string_view name = part.substr(0, eq);
        if (name.find('{') != std::string_view::npos || name.find('}') != std::string_view::npos) continue;
        rows.emplace_back(std::string(name), GameInfoDetail::OneLine(part.substr(eq + 1)));
    }
    return rows;
}

void GameInfoWindow::ShowStatus(const char* text) {
    Engine::Text* key = m_OnlineParamsKey.get();
    SetLabel(key, text);
    SetLabel(m_OnlineParamsValue.get(), "");
    // With the value column emptied, the panel is fitted to the key label alone: a status 120 wide
    // gives 120 + 2 * 5 = 130.
    if (Engine::RectTransform* panel = m_OnlineParamsContent.get(); panel && key) {
        panel->SetSizeWithCurrentAnchors(0, key->preferredWidth() + 2 * kMargin);
        panel->SetSizeWithCurrentAnchors(1, key->preferredHeight() + 2 * kMargin);
    }
}

void GameInfoWindow::OnUpdate(float, float) {
    // Until the facade exists the status is written again on each update and the loaded flag stays
    // false, so the reading still follows later.
    if (!AppInfoManager::Instance()) {
        ShowStatus(kGettingText);
        return;
    }
    if (onlineLoaded_) return;
    // Set before the reading, so an empty or failing result is final for this window and is not
    // asked for again.
    onlineLoaded_ = true;
    const std::string all = SdkRoute::GetAllOnlineConfigParamsStatic().value_or("");
    CLog::Log("AllOnlineParams", all);
    ClearBuilders();
    if (all.empty()) {
        ShowStatus(kFailText);
        return;
    }
    try {
        // Parsing finishes before the first row is added, so an exception from it leaves the
        // builders empty and the labels are set to what they hold.
        for (const auto& [name, value] : ParseOnlineParams(all)) AddRow(name, value);
    } catch (const std::exception& e) {
        CLog::Error("解析在线参数出错", e.what());
    }
    SetLabel(m_OnlineParamsKey.get(), Debugger::StringTools::GetTextInLimit(names_));
    SetLabel(m_OnlineParamsValue.get(), Debugger::StringTools::GetTextInLimit(values_));
    LayoutPanel(m_OnlineParamsKey.get(), m_OnlineParamsValue.get(), m_OnlineParamsContent.get());
}

void GameInfoWindow::LayoutPanel(Engine::Text* key, Engine::Text* value, Engine::RectTransform* panel) const {
    if (!key || !value) return;
    // The value column starts behind the key column and a margin on both sides of it: a key 100
    // wide puts it at 110.
    const float x = key->preferredWidth() + 2 * kMargin;
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(value->transform())) {
        rt->anchoredPosition.x = x;  // a rectangle places by its anchored position
    } else {
        const Engine::Vector3 at = value->transform()->localPosition();
        value->transform()->setLocalPosition({x, at.y, at.z});
    }
    if (!panel) return;
    const float height = key->preferredHeight() > value->preferredHeight() ? key->preferredHeight() : value->preferredHeight();
    // The key with two margins, then the value with one: 100 + 10 + 200 + 5 = 315. The height
    // below takes the taller column plus two margins.
    panel->SetSizeWithCurrentAnchors(0, key->preferredWidth() + 2 * kMargin + value->preferredWidth() + kMargin);
    panel->SetSizeWithCurrentAnchors(1, height + 2 * kMargin);
}

void GameInfoWindow::RefreshSize(const Engine::Vector2& size, bool isPortrait) {
    Engine::GridLayoutGroup* grid = grid_.get();
    // The grid is found in Initialize; before that, or without the component, the size is ignored.
    if (!grid) return;
    // Two cells fill the area: 1080 x 1920 in portrait gives cells of 1080 x 960, and 1920 x 1080
    // in landscape gives 960 x 1080.
    grid->cellSize = isPortrait ? Engine::Vector2{size.x, size.y / 2} : Engine::Vector2{size.x / 2, size.y};
}

void GameInfoWindow::ApplySkin(DebuggerSystemSkinKalm&) {
    // A skin may change how wide and high the labels want to be, so both panels are measured again
    // while their texts stay.
    LayoutPanel(m_BaseInfoKey.get(), m_BaseInfoValue.get(), m_BaseInfoContent.get());
    LayoutPanel(m_OnlineParamsKey.get(), m_OnlineParamsValue.get(), m_OnlineParamsContent.get());
}

}  // namespace GameFramework
