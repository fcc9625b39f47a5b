#include "core/settings/KeywordEncryption.h"

#include <optional>
#include <vector>

#include "core/base/ErrorText.h"
#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GameConst.h"
#include "core/util/Encoding.h"
#include "platform/Application.h"
#include "platform/WebRequest.h"

namespace GameFramework {

std::map<std::string, std::string> KeywordEncryption::KeywordTable;

namespace {
std::optional<std::string>& Address() {
    static std::optional<std::string> address;
    return address;
}

std::vector<std::string> SplitAll(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}
}  // namespace

std::string KeywordEncryption::GetValue(const std::string& name) {
    auto it = KeywordTable.find(name);
    return it == KeywordTable.end() ? name : it->second;
}

const std::string& KeywordEncryption::MapFileAddress() {
    if (!Address())
        Address() = Engine::Application::streamingAssetsPath() + "/" + AppSetting::PlatformName() + "/" +
                    GameConst::KeywordEncryption;
    return *Address();
}

void KeywordEncryption::AddEntries(const std::string& text) {
    for (const std::string& line : SplitAll(text, '\n')) {
        const std::vector<std::string> pieces = SplitAll(line, '|');
        if (pieces.size() != 2 || KeywordTable.count(pieces[0])) continue;
        KeywordTable.emplace(pieces[0], std::string(Encoding::TrimWhiteSpace(pieces[1])));
    }
}

Engine::Routine KeywordEncryption::LoadKeywordTable() {
    auto request = Engine::WebRequest::Get(MapFileAddress());
    co_await request->SendWebRequest();
    if (request->result() != Engine::WebRequestResult::Success) {
        CLog::Log(LogTAG::GameTAG1, "关键字：" + request->error());
        co_return;
    }
    std::string text;
    try {
        if (!Decipher) throw GameFrameworkException("No decipher for the map file is installed.");
        text = Decipher(request->data());
    } catch (const std::exception& e) {
        // A damaged map file is handled like a missing one.
        CLog::Log(LogTAG::GameTAG1, "关键字：" + ErrorText::FullText(e));
        co_return;
    }
    AddEntries(text);
}

void KeywordEncryption::ResetForTests() {
    KeywordTable.clear();
    Address().reset();
}

}  // namespace GameFramework
