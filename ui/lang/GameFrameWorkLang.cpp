/*
 * Serves interface texts from two sources that both follow LangModule::LangTypeStatic. An enum key
 * indexes a compiled-in array and needs no loading; a string key goes through GetInstance, whose
 * first call creates the object and fills map_ from the resource. A failed load still leaves the
 * instance in place, so later lookups get their own key back and the resource is not tried again
 * until ResetForTests drops the instance.
 */
#include "ui/lang/GameFrameWorkLang.h"

#include <array>
#include <memory>

#include "core/log/CLog.h"
#include "data/config/ConfigText.h"
#include "core/util/UtilityText.h"
#include "platform/Resources.h"

#include "ui/lang/LangModule.h"

namespace GameFramework {

namespace {
// The columns stand in the numeric order of ELangType, so language values 0 to 4 index a row
// directly; a new column must keep that order.
constexpr size_t kColumns = 5;
using Row = std::array<const char*, kColumns>;
// Rows at their key's value; rows without a key are empty.
constexpr std::array<Row, 17> kLangList{{
    {"广告尚未准备好", "廣告尚未準備好", "The ad is not ready", "広告はまだ用意されていない", "광고가 현재 준비 중입니다"},
    {"抵制不良游戏,拒绝盗版游戏.注意自我保护,谨防受骗上当.适度游戏益脑,沉迷游戏伤身.合理安排时间,享受健康生活。", "", "", "", ""},
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"确认", "確認", "Yes", "Yes", "Yes"},
    {"取消", "取消", "No", "No", "No"},
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"", "", "", "", ""},
    {"你喜欢我们的游戏吗？", "你喜歡我們的遊戲嗎？", "Yo~Baby~Do you like our game?", "このゲームがお好きですか？", "게임을 좋아하나요?"},
    {"不喜欢，去吐槽！", "不喜歡，給些建議", "No,I want to complain", "いいえ、ツッコミへ！", "아니요, 피드백!"},
    {"再玩一会", "再玩一會", "Review later", "もっと遊びに行く", "계속하기"},
    {"喜欢，去鼓励一下 :)", "喜歡，給點鼓勵 :)", "Yes,let's give you a big hand!", "いいね！良い評価を付ける", "좋아요, 평가하기 :)"},
    {"重新连接", "重新連接)", "Reconnect", "再接続", "다시 연결"},
    {"", "", "", "", ""},
    {"去登陆", "去登陸)", "To log in", "ログインします", "로그인하기"},
    {"          网络不佳，请检查网络", "          網絡不佳，請檢查網絡)", "The network is poor, please check the network",
     "ネットワークが貧弱です。ネットワークを確認してください", "네트워크 상태가 좋지 않습니다. 네트워크를 확인하십시오."},
}};
}  // namespace

std::string GameFrameWorkLang::Get(GameFrameWorkLangKey key) {
    const int row = static_cast<int>(key);
    // Guards the array against a number cast to the enum. Gaps inside the table, such as row 2,
    // pass this test and give an empty string too.
    if (row < 0 || row >= static_cast<int>(kLangList.size())) return {};
    const int lang = static_cast<int>(LangModule::LangTypeStatic);
    // Column 2 is English. For Evaluate_wait (row 11), JA has value 3 and reads column 3, while RU
    // has value 5, fails the range test and gets "Review later" from column 2.
    const size_t column = lang >= 0 && lang < static_cast<int>(kColumns) ? static_cast<size_t>(lang) : 2;
    return kLangList[static_cast<size_t>(row)][column];
}

// The reference points into this row and lives as long as it does. An empty column is returned
// empty: EN replaces a language without a case here, not a missing translation.
const std::string& GFLanguageConfig::Text(ELangType lang) const {
    switch (lang) {
        case ELangType::ZH_CN: return ZH_CN;
        case ELangType::ZH_TW: return ZH_TW;
        case ELangType::JA: return JA;
        case ELangType::KO: return KO;
        case ELangType::RU: return RU;
        case ELangType::SP: return SP;
        case ELangType::Fr: return Fr;
        case ELangType::Po: return Po;
        case ELangType::Ge: return Ge;
        case ELangType::It: return It;
        case ELangType::Ma: return Ma;
        case ELangType::Vi: return Vi;
        case ELangType::In: return In;
        case ELangType::PL: return PL;
        case ELangType::Tr: return Tr;
        default: return EN;
    }
}

namespace {
std::unique_ptr<GameFrameWorkLang>& Slot() {
    // The pointer's holder is allocated once and never destroyed, so lookups made while other
    // statics are being torn down at exit still find it.
    static auto& slot = *new std::unique_ptr<GameFrameWorkLang>();
    return slot;
}
}  // namespace

GameFrameWorkLang& GameFrameWorkLang::GetInstance() {
    auto& slot = Slot();
    if (!slot) {
        // The slot is filled before loading, so the outcome of LoadConfig does not decide whether
        // the instance exists.
        slot.reset(new GameFrameWorkLang());
        slot->LoadConfig();
    }
    return *slot;
}

void GameFrameWorkLang::ResetForTests() { Slot().reset(); }

void GameFrameWorkLang::LoadConfig() {
    map_.clear();
    const auto asset = Engine::Resources::LoadText(kResourcePath);
    if (!asset) {
        CLog::Error("GFLanguageConfig配置文件不存在");
        return;
    }
    const auto rows = ConfigText::ParseRows<GFLanguageConfig>(asset->text(), '[', false);
    if (!rows) {
        // Unreadable text: the table stays empty, as for a missing file.
        CLog::Error("GFLanguageConfig配置文件无法读取");
        return;
    }
    for (const GFLanguageConfig& row : *rows) {
        // emplace leaves an existing entry alone, so the first row of a repeated id wins and the
        // later one is just logged.
        if (!map_.emplace(row.id, row).second)
            CLog::Error(Utility::Text::Format("表[GFLanguageConfig]中有相同键({0})", row.id));
    }
}

std::string GameFrameWorkLang::Get(const std::string& key) { return SplitLines(Get(key, LangModule::LangTypeStatic)); }

std::string GameFrameWorkLang::Get(const std::string& key, ELangType lang) {
    const auto& map = GetInstance().map_;
    const auto it = map.find(key);
    // Returns a copy, so the caller's text survives ResetForTests.
    return it == map.end() ? key : it->second.Text(lang);
}

}  // namespace GameFramework
