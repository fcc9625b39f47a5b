// The user key-value store (UserData.txt) and the global runtime data over it.
#include <any>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "data/userdata/UserDataKey.h"
#include "platform/AndroidLibrary.h"
#include "sdk/ZelSDKManager.h"
#include "tests/data/DataFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace GameFramework;
using Event = TestSupport::RecordingReports::JsonEvent;

class UserStoreTest : public DataTest {
protected:
    std::vector<std::pair<int32_t, std::string>> ClientErrors() const {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const auto& e : reports.ClientErrors()) out.emplace_back(e.errorId, e.message);
        return out;
    }
    std::vector<std::string> SaveReports() const {
        std::vector<std::string> out;
        for (const Event& e : reports.JsonEvents())
            if (e.eventName == "vantor_save_userdata") out.push_back(e.properties.at(0).second);
        return out;
    }
    // Starts the store over the file content ("" = no file).
    void StartWith(const std::string& content, bool writeFile = true) {
        if (writeFile) TestSupport::WriteFile(userDataFile(), content);
        UserDataPrefs::OnInit();
    }
};

TEST_F(UserStoreTest, FirstStartWithoutAFileReadsTheDefaults) {
    UserDataPrefs::OnInit();
    EXPECT_EQ(ClientErrors(), (std::vector<std::pair<int32_t, std::string>>{{1001, "文件不存在"}, {1001, "数据解析失败"}}));
    EXPECT_EQ(GlobalData::MusicGameVolume(), 1.0f);
    EXPECT_EQ(GlobalData::SoundGameVolume(), 1.0f);
    EXPECT_EQ(GlobalData::LastShowEvaluateUIDay(), -1);
    EXPECT_EQ(GlobalData::NetReportUserRatio(), -1);
    for (int32_t v : {GlobalData::Vibration(), GlobalData::IsFirstStart(), GlobalData::Day(), GlobalData::CommonGold(),
                      GlobalData::IsShowEvaluate(), GlobalData::ShowEvaluateUICount(), GlobalData::ClickUserProtocol(),
                      GlobalData::NoticeCount(), GlobalData::IDFAIsOpen(), GlobalData::IDFAReceiveAward(),
                      GlobalData::IsSynLocalData()})
        EXPECT_EQ(v, 0);
    for (const std::string& s : {GlobalData::MineGameMainGame(), GlobalData::IDFATouchtime(),
                                 GlobalData::NoticeTouchtime(), GlobalData::LoginUserID()})
        EXPECT_EQ(s, "");

    // A second start changes nothing.
    UserDataPrefs::OnInit();
    EXPECT_EQ(CountEnding("UserDataPrefs已经初始化"), 1u);
    EXPECT_EQ(ClientErrors().size(), 2u);
}

TEST_F(UserStoreTest, BeforeInitEverythingIsDefaultAndDropped) {
    UserDataPrefs::SetInt("a", 5);
    EXPECT_EQ(UserDataPrefs::GetInt("a", -3), -3);
    EXPECT_FALSE(UserDataPrefs::HasKey("a"));
    UserDataPrefs::OnSave();
    EXPECT_FALSE(fs::exists(userDataFile()));
    GlobalData::SetLoginUserID("u1");  // reports, then the write is lost
    EXPECT_EQ(GlobalData::LoginUserID(), "");
}

TEST_F(UserStoreTest, SlotsOfOneRecord) {
    UserDataPrefs::ResetForTests(true);
    // The id and the flag share the "GF_LoginUserID" record.
    GlobalData::SetLoginUserID("10086");
    GlobalData::SetIsSynLocalData(1);
    EXPECT_EQ(GlobalData::LoginUserID(), "10086");
    EXPECT_EQ(GlobalData::IsSynLocalData(), 1);

    // A record made through another slot reads 0, not the caller's default.
    UserDataPrefs::SetString("s", "x");
    EXPECT_EQ(UserDataPrefs::GetInt("s", -1), 0);
    EXPECT_EQ(UserDataPrefs::GetFloat("s", 7.0f), 0.0f);
    UserDataPrefs::SetInt("i", 3);
    EXPECT_EQ(UserDataPrefs::GetString("i", "dflt"), "dflt");  // the text slot is missing

    // A missing text and an empty key change nothing.
    UserDataPrefs::SetString("s", std::nullopt);
    EXPECT_EQ(UserDataPrefs::GetString("s"), "x");
    UserDataPrefs::SetInt("", 4);
    EXPECT_FALSE(UserDataPrefs::HasKey(""));

    UserDataPrefs::DeleteKey("s");
    EXPECT_FALSE(UserDataPrefs::HasKey("s"));
    UserDataPrefs::SetFloat(UserDataKey::MusicGameVolume, 0.5f);

    UserDataPrefs::OnSave();
    EXPECT_EQ(TestSupport::ReadFile(userDataFile()),
              R"({"UserDataList":[{"Key":"GF_LoginUserID","StrVar":"10086","IntVar":1,"FloatVar":0},)"
              R"({"Key":"i","StrVar":null,"IntVar":3,"FloatVar":0},)"
              R"({"Key":"MusicGameVolume","StrVar":null,"IntVar":0,"FloatVar":0.5}]})");

    UserDataPrefs::DeleteAll();
    UserDataPrefs::OnSave();
    EXPECT_EQ(TestSupport::ReadFile(userDataFile()), R"({"UserDataList":[]})");
}

TEST_F(UserStoreTest, SavesAreSkippedWhenNothingChanged) {
    StartWith(R"({"UserDataList":[{"Key":"Day","StrVar":null,"IntVar":4,"FloatVar":0}]})");
    EXPECT_TRUE(ClientErrors().empty());
    EXPECT_EQ(GlobalData::Day(), 4);
    // The first save of a run always writes.
    UserDataPrefs::OnSave();
    fs::remove(userDataFile());
    EXPECT_TRUE(UserDataPrefs::OnSave());  // nothing due is no failure
    EXPECT_FALSE(fs::exists(userDataFile()));
    EXPECT_EQ(CountEnding("UserData数据没有发生变化，不存储"), 1u);
    EXPECT_EQ(SaveReports().size(), 1u);

    GlobalData::SetDay(5);
    UserDataPrefs::OnSave();
    EXPECT_TRUE(fs::exists(userDataFile()));
    EXPECT_EQ(SaveReports().size(), 2u);
}

TEST_F(UserStoreTest, AFailedSaveIsRetriedAndNotReported) {
    UserDataPrefs::ResetForTests(true);
    GlobalData::SetCommonGold(30);
    // A folder where the file should be: the write fails, also for root.
    fs::create_directories(userDataFile());
    EXPECT_FALSE(UserDataPrefs::OnSave());
    EXPECT_TRUE(SaveReports().empty());
    EXPECT_FALSE(fs::is_regular_file(userDataFile()));

    fs::remove(userDataFile());
    EXPECT_TRUE(UserDataPrefs::OnSave());  // the same table: not skipped
    EXPECT_EQ(CountEnding("UserData数据没有发生变化，不存储"), 0u);
    ASSERT_TRUE(fs::is_regular_file(userDataFile()));
    EXPECT_EQ(SaveReports().size(), 1u);
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    EXPECT_EQ(GlobalData::CommonGold(), 30);
}

// A float the JSON text cannot carry would make the whole file unreadable at the
// next start; it is refused and the stored value stays.
TEST_F(UserStoreTest, NonFiniteFloatsAreRefused) {
    UserDataPrefs::ResetForTests(true);
    UserDataPrefs::SetFloat(UserDataKey::MusicGameVolume, 0.5f);
    UserDataPrefs::SetFloat(UserDataKey::MusicGameVolume, std::numeric_limits<float>::quiet_NaN());
    UserDataPrefs::SetFloat("w", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Lines(Engine::LogType::Error).size(), 2u);
    EXPECT_FALSE(UserDataPrefs::HasKey("w"));
    UserDataPrefs::OnSave();
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    EXPECT_EQ(GlobalData::MusicGameVolume(), 0.5f);
    EXPECT_TRUE(reports.ClientErrors().empty());
}

// A float slot beyond the float range reads as 0 with an error line; the other
// slots and records load, and the next save writes a file that reads back.
TEST_F(UserStoreTest, OutOfRangeFloatsInTheFileReadAsZero) {
    StartWith(R"({"UserDataList":[{"Key":"a","StrVar":"s","IntVar":3,"FloatVar":1e300},)"
              R"({"Key":"b","FloatVar":-3.5e38},{"Key":"c","FloatVar":0.25}]})");
    EXPECT_TRUE(ClientErrors().empty());
    EXPECT_EQ(Lines(Engine::LogType::Error).size(), 2u);
    EXPECT_EQ(UserDataPrefs::GetFloat("a", -1), 0.0f);
    EXPECT_EQ(UserDataPrefs::GetString("a"), "s");
    EXPECT_EQ(UserDataPrefs::GetInt("a"), 3);
    EXPECT_EQ(UserDataPrefs::GetFloat("b", -1), 0.0f);
    EXPECT_EQ(UserDataPrefs::GetFloat("c"), 0.25f);
    UserDataPrefs::OnSave();
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    EXPECT_TRUE(ClientErrors().empty());
    EXPECT_EQ(UserDataPrefs::GetInt("a", -9), 3);
    EXPECT_EQ(UserDataPrefs::GetFloat("c"), 0.25f);
}

TEST_F(UserStoreTest, TextsRoundTripThroughTheFile) {
    UserDataPrefs::ResetForTests(true);
    const std::vector<std::string> texts = {"a\"b\\c", "x\x01y\n\tz", "中文", "{\"k\":[1,2]}", "  spaced  ", "\r\n", ""};
    for (size_t i = 0; i < texts.size(); ++i) UserDataPrefs::SetString("k" + std::to_string(i), texts[i]);
    UserDataPrefs::OnSave();
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(UserDataPrefs::GetString("k" + std::to_string(i), "MISSING"), texts[i]) << i;
}

TEST_F(UserStoreTest, GlobalSwitchSuspendsSaving) {
    UserDataPrefs::ResetForTests(true);
    DataManagerPool::SetGlobalSaveDisabled(true);
    EXPECT_TRUE(UserDataPrefs::OnSave());
    EXPECT_FALSE(fs::exists(userDataFile()));
    EXPECT_EQ(CountEnding("UserDataPrefs数据存储功能被禁用了"), 1u);
    DataManagerPool::SetGlobalSaveDisabled(false);
    UserDataPrefs::OnSave();
    EXPECT_TRUE(fs::exists(userDataFile()));
}

TEST_F(UserStoreTest, LoadingFiles) {
    struct Case {
        std::string content;
        std::vector<std::pair<int32_t, std::string>> errors;
        bool badCopy;
        std::vector<std::pair<std::string, int32_t>> ints;  // key -> int slot read back (-9: no record)
    };
    const std::vector<Case> cases = {
        // An empty key is dropped; the later of two records of one key wins.
        {R"({"UserDataList":[{"Key":"","IntVar":1},{"Key":"a","IntVar":2},{"Key":"a","IntVar":3},null]})",
         {}, false, {{"", -9}, {"a", 3}}},
        {R"({"Other":1})", {}, false, {{"a", -9}}},
        // A record with a null or no key is dropped like one with an empty key.
        {R"({"UserDataList":[{"Key":null,"IntVar":1},{"IntVar":5},{"Key":"a","IntVar":2}]})", {}, false, {{"a", 2}}},
        {R"({"UserDataList":null})", {}, false, {{"a", -9}}},
        {"\xEF\xBB\xBF" R"({"UserDataList":[{"Key":"a","IntVar":6}]})", {}, false, {{"a", 6}}},
        {"", {{1001, "数据解析失败"}}, false, {{"a", -9}}},
        {"not json at all", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        {R"({"UserDataList":[{"Key":"a","IntVar":2.5}]})", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        // Not the shape the store writes: a damaged member name, a record that is
        // no object, a member of another kind, a list that is no array, a root
        // that is no object.
        {R"({"UserDataList":[{"Key":"a","IntVer":2}]})", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        {R"({"UserDataList":[{"Key":"a","IntVar":2},7]})", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        {R"({"UserDataList":[{"Key":"a","IntVar":"2"}]})", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        {R"({"UserDataList":{"Key":"a","IntVar":2}})", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        {R"([{"Key":"a","IntVar":2}])", {{1001, "数据解析失败"}}, true, {{"a", -9}}},
        // Cut short: the lenient reader would close it.
        {R"({"UserDataList":[{"Key":"a","StrVar":null,"IntVar":999,"FloatVar":0}])", {{1001, "数据解析失败"}}, true,
         {{"a", -9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        UserDataPrefs::ResetForTests();
        reports.ClearClientErrors();
        fs::remove(userDataFile() + ".bad");
        StartWith(c.content);
        EXPECT_EQ(ClientErrors(), c.errors);
        EXPECT_EQ(fs::exists(userDataFile() + ".bad"), c.badCopy);
        if (c.badCopy) {
            EXPECT_EQ(TestSupport::ReadFile(userDataFile() + ".bad"), c.content);
        }
        for (const auto& [key, value] : c.ints) EXPECT_EQ(UserDataPrefs::GetInt(key, -9), value) << key;
    }
    // The next save overwrites the unreadable file and keeps its copy.
    UserDataPrefs::SetInt("a", 1);
    UserDataPrefs::OnSave();
    EXPECT_EQ(TestSupport::ReadFile(userDataFile() + ".bad"), cases.back().content);
    EXPECT_EQ(TestSupport::ReadFile(userDataFile()), R"({"UserDataList":[{"Key":"a","StrVar":null,"IntVar":1,"FloatVar":0}]})");
}

// A file cut at any length is unreadable: reported, kept as ".bad", defaults
// read (999 coins never turn into 9).
TEST_F(UserStoreTest, AFileCutShortIsUnreadable) {
    UserDataPrefs::ResetForTests(true);
    GlobalData::SetCommonGold(999);
    GlobalData::SetLoginUserID("u1");
    UserDataPrefs::SetFloat(UserDataKey::MusicGameVolume, 0.5f);
    UserDataPrefs::OnSave();
    const std::string text = TestSupport::ReadFile(userDataFile());
    for (size_t cut = 1; cut < text.size(); ++cut) {
        SCOPED_TRACE(text.substr(0, cut));
        UserDataPrefs::ResetForTests();
        reports.ClearClientErrors();
        fs::remove(userDataFile() + ".bad");
        StartWith(text.substr(0, cut));
        EXPECT_EQ(ClientErrors(), (std::vector<std::pair<int32_t, std::string>>{{1001, "数据解析失败"}}));
        EXPECT_EQ(GlobalData::CommonGold(), 0);
        EXPECT_TRUE(fs::exists(userDataFile() + ".bad"));
    }
    UserDataPrefs::ResetForTests();
    StartWith(text);
    EXPECT_EQ(GlobalData::CommonGold(), 999);
    EXPECT_EQ(GlobalData::LoginUserID(), "u1");
}

// A float slot keeps its value across a save: the shortest text that reads back
// the same, and the 7-digit text wherever that does.
TEST_F(UserStoreTest, FloatSlotsReadBackTheSavedValue) {
    UserDataPrefs::ResetForTests(true);
    UserDataPrefs::SetFloat("big", 1506101224.0f);
    UserDataPrefs::SetFloat("half", 0.5f);
    UserDataPrefs::SetFloat("tenth", 0.1f);
    UserDataPrefs::OnSave();
    const std::string text = TestSupport::ReadFile(userDataFile());
    EXPECT_NE(text.find(R"("FloatVar":1.5061012E+09)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("FloatVar":0.5})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("FloatVar":0.1})"), std::string::npos) << text;
    UserDataPrefs::ResetForTests();
    UserDataPrefs::OnInit();
    EXPECT_EQ(UserDataPrefs::GetFloat("big"), 1506101224.0f);
    EXPECT_EQ(UserDataPrefs::GetFloat("half"), 0.5f);
    EXPECT_EQ(UserDataPrefs::GetFloat("tenth"), 0.1f);
}

TEST_F(UserStoreTest, SaveReportCarriesTheLoginId) {
    UserDataPrefs::ResetForTests(true);
    UserDataPrefs::SetInt("x", 1);
    UserDataPrefs::OnSave();
    UserDataPrefs::SetInt(UserDataKey::LoginUserID, 1);
    UserDataPrefs::OnSave();
    GlobalData::SetLoginUserID("777");
    UserDataPrefs::OnSave();
    EXPECT_EQ(SaveReports(), (std::vector<std::string>{"空", "userId空", "777"}));
}

TEST_F(UserStoreTest, LoginIdChangesAreReported) {
    UserDataPrefs::ResetForTests(true);
    GlobalData::SetLoginUserID("");
    GlobalData::SetLoginUserID("a1");
    GlobalData::SetLoginUserID("a1");
    GlobalData::SetLoginUserID("b2");
    std::vector<std::vector<std::pair<std::string, std::string>>> sent;
    for (const Event& e : reports.JsonEvents()) {
        EXPECT_EQ(e.eventName, "login_userid_change");
        sent.push_back(e.properties);
    }
    using P = std::vector<std::pair<std::string, std::string>>;
    // Keys in the record's declaration order: login_uid, then login_lastuid.
    EXPECT_EQ(sent, (std::vector<P>{{{"login_uid", "空"}, {"login_lastuid", "空"}},
                                    {{"login_uid", "a1"}, {"login_lastuid", "空"}},
                                    {{"login_uid", "b2"}, {"login_lastuid", "a1"}}}));
}

TEST_F(UserStoreTest, CheckNewDay) {
    UserDataPrefs::ResetForTests(true);
    std::vector<std::vector<int32_t>> received;
    struct Listener {
        std::vector<std::vector<int32_t>>* out;
        void On(ObjectArray* args) {
            std::vector<int32_t> v;
            for (const std::any& a : *args) v.push_back(std::any_cast<int32_t>(a));
            out->push_back(v);
        }
    } listener{&received};
    MsgDispatcher::AddEventListener("GameEnterNewDay", MsgDispatcher::EventHandler(&listener, &Listener::On));

    // A fresh install on its first day: nothing to do.
    GlobalData::CheckNewDay();
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(UserDataPrefs::HasKey("Day"));

    GlobalData::SetDay(3);
    Engine::AndroidLibrary::Answer("getDaysByFirstLaunch", int32_t{5});  // the platform's answer
    GlobalData::CheckNewDay();
    GlobalData::CheckNewDay();
    EXPECT_EQ(GlobalData::Day(), 5);
    EXPECT_EQ(received, (std::vector<std::vector<int32_t>>{{5, 3}}));

    // The SDK switched off answers 0.
    AppSetting::IsIgnoreSDK = true;
    GlobalData::CheckNewDay();
    EXPECT_EQ(received.back(), (std::vector<int32_t>{0, 5}));
}

TEST_F(UserStoreTest, VideoFlagsHoldOnlyOutsideReleaseBuilds) {
    GlobalData::SetHideVideo(true);
    GlobalData::SetJumpVideo(true);
    // The fixture's SDK start: the platform reports no debug build.
    EXPECT_TRUE(GlobalData::IsReleaseVersion());
    EXPECT_FALSE(GlobalData::HideVideo());
    EXPECT_FALSE(GlobalData::JumpVideo());
    // Without the tools facade, as in a debug build, the flags hold.
    ZelSDKManager::ResetForTests();
    EXPECT_FALSE(GlobalData::IsReleaseVersion());
    EXPECT_TRUE(GlobalData::HideVideo());
    // A debug build says so at the tools facade's creation.
    Engine::AndroidLibrary::Answer("isDebugVersion", true);
    ZelSDKManager::InitSDK();
    EXPECT_TRUE(GlobalData::HideVideo());
    EXPECT_TRUE(GlobalData::JumpVideo());
    AppSetting::IsVersionPackage = true;
    EXPECT_FALSE(GlobalData::HideVideo());
}

}  // namespace
