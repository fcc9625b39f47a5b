// The enciphered-file store: model files, packaging, clearing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ads_analytics/ReportManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "tests/support/FrameworkTest.h"

namespace fs = std::filesystem;
using namespace GameFramework;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::BytesOf;
// Drives the enciphered-file store through real files and predicts their bytes by calling
// XXTEAHelper directly. CryptoStore gives each test three different keys: model files and game
// data go under the data key, files saved by path and bundle headers under the file key, config
// bundles under the config key. The failure tests take away a key, put a folder where the
// temporary file should go or plant a file made with another key. They then look at the result,
// the file left on disk, the log lines and the client error reports.
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The three keys differ within their first eight characters, the part that XXTEA uses, so a file
// made under one of them can't pass for a file of another.
class CryptoStore : public TestSupport::FrameworkTest {
protected:
    // The user store is emptied before FindMineGamePath runs, because the login id becomes part of
    // the model file paths. The keys are set before a test touches a file.
    void SetUp() override {
        FrameworkTest::SetUp();
        // An empty user store (no file read), so that the login id can be set.
        UserDataPrefs::ResetForTests(true);
        // Keys of the tests' own.
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(GameConst::GameDataKeySetting, "dataKeyT");
        FrameworkSettings::Set(GameConst::DefaultConfigKeySetting, "configKeyT");
        GamePath::Instance().FindMineGamePath();
        StartSdkLayer();
    }
    // Asked anew on each call, as a test may look up the game path again. The path ends with a
    // slash, so names are appended directly.
    std::string root() const { return GamePath::Instance().RootPath(); }
};

TEST_F(CryptoStore, ModelFilePathRule) {
    const std::string game = AppSetting::MineGameName();
    // With an empty name the paths below would have no game folder, and the comparisons would
    // prove little.
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(FileCryptoHelper::ModelFilePath("Level", true), root() + game + "/Level.txt");
    EXPECT_EQ(FileCryptoHelper::ModelFilePath("Level", false), root() + game + "/Level.txt");
    GlobalData::SetLoginUserID("u42");
    // The paths are looked up again after the id changes; the expectations below rely on that
    // order.
    GamePath::Instance().FindMineGamePath();
    // The flag chooses the user's folder, "/u42/", and false stays in the game's folder. Without a
    // login both lead to the same file, as the first two checks show.
    EXPECT_EQ(FileCryptoHelper::ModelFilePath("Level", true), root() + game + "/u42/Level.txt");
    EXPECT_EQ(FileCryptoHelper::ModelFilePath("Level", false), root() + game + "/Level.txt");
}

TEST_F(CryptoStore, ModelFilesRoundTripEncipheredUnderTheGameDataKey) {
    const std::string text = R"({"level":12,"name":"中文"})";
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", text, true));
    const std::string path = FileCryptoHelper::ModelFilePath("Level", true);
    const Bytes onDisk = *Tools::FileManager::ReadFileBytes(path);
    // The file holds the bare ciphertext, with no header or marker, so any change of key or format
    // shows here.
    EXPECT_EQ(onDisk, XXTEAHelper::Encrypt(BytesOf(text), "dataKeyT"));
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), text);
    // The same file serves both flags while nobody is logged in.
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", false), text);

    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Empty", "", false));
    // Enciphering an empty text gives no bytes, so the file exists with size 0. Reading it gives
    // the empty text again and counts as no error.
    EXPECT_EQ(fs::file_size(FileCryptoHelper::ModelFilePath("Empty", false)), 0u);
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Empty", false), "");
    FileCryptoHelper::DeleteModelFile("Empty", false);
    EXPECT_FALSE(fs::exists(FileCryptoHelper::ModelFilePath("Empty", false)));
    EXPECT_TRUE(reports.ClientErrors().empty());
}

TEST_F(CryptoStore, LogLinesCarryALengthInPlaceOfTheText) {
    // Opened before the save, so that the lines of both the save and the read fall into it.
    Engine::LogCapture capture;
    const std::string text = "secret-player-state";
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", text, true));
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), text);
    EXPECT_FALSE(capture.Contains(text));
    EXPECT_FALSE(capture.Contains("dataKeyT"));
    // A digest of a short text gives the text back: only the length is written.
    EXPECT_FALSE(capture.Contains(MD5Utils::MD5(text)));
    // "secret-player-state" has 19 characters.
    const std::string summary = "str[len=19]";
    EXPECT_EQ(capture.Count("Login:存储本地数据文件=savePath:[" + FileCryptoHelper::ModelFilePath("Level", true) + "]  " + summary), 1u);
    EXPECT_EQ(capture.Count("Login:读取本地数据文件=savePath:["), 1u);
    // One summary from the save and one from the read.
    EXPECT_EQ(capture.Count(summary), 2u);
}

TEST_F(CryptoStore, UnreadableModelFilesReadAsEmptyAndReport1006) {
    // A missing file is the normal state before a first save: empty text and no report.
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Missing", true), "");
    EXPECT_TRUE(reports.ClientErrors().empty());

    const std::string path = FileCryptoHelper::ModelFilePath("Broken", true);
    // A proper ciphertext, but under another key, so deciphering with "dataKeyT" fails.
    TestSupport::WriteFile(path, S(XXTEAHelper::Encrypt(BytesOf("some longer text here"), "otherKey")));
    Engine::LogCapture capture;
    // The caller gets the same empty text as for a missing file; the report, the log line and the
    // ".bad" copy tell the two apart.
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Broken", true), "");
    ASSERT_EQ(reports.ClientErrors().size(), 1u);
    const auto r = reports.ClientErrors()[0];
    EXPECT_EQ(r.errorId, 1006);
    // The report carries the name given to ReadModelFile, not the full path on disk.
    EXPECT_EQ(r.message, "path=Broken exceptionName=XXTEADecryptError");
    EXPECT_EQ(capture.Count("读取[Broken]本地文件发生异常:"), 1u);
    // Kept aside, so the next save cannot replace it.
    EXPECT_FALSE(fs::exists(path));
    // The copy holds the bytes as they were, so the right key could still decipher it.
    EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), S(XXTEAHelper::Encrypt(BytesOf("some longer text here"), "otherKey")));
}

// Two files under two keys are written first. Each case then loses both keys, tries the reads and
// saves, and puts the keys back to show that the files still open.
TEST_F(CryptoStore, AMissingKeyEnciphersAndDeciphersNothing) {
    const std::string path = FileCryptoHelper::ModelFilePath("Level", true);
    const std::string login = root() + "misc/login.txt";
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", "999 coins", true));
    ASSERT_TRUE(FileCryptoHelper::SaveEncryptedText(login, "user 7"));
    // The raw bytes are remembered, because the text can't be compared while the keys are gone.
    const std::string modelBytes = TestSupport::ReadFile(path);
    const std::string loginBytes = TestSupport::ReadFile(login);
    struct Case {
        std::string name;
        std::function<void()> loseKeys;
    };
    // Three ways to have no key: the setting is absent, its value is empty, or an environment
    // variable overrides it with an empty value. In the last case the settings still hold the keys
    // restored by the pass before, so the empty override must win over them.
    const Case cases[] = {
        {"settings without the keys",
         [] {
             FrameworkSettings::ResetForTests();
             // Load says false for a file that doesn't exist, and no key is set afterwards.
             EXPECT_FALSE(FrameworkSettings::Load("/nonexistent/FrameworkSettings.json"));
         }},
        {"empty values", [] {
             FrameworkSettings::Set(GameConst::GameDataKeySetting, "");
             FrameworkSettings::Set(GameConst::FileKeySetting, "");
         }},
        {"empty overrides", [] {
             ::setenv(FrameworkSettings::EnvironmentName(GameConst::GameDataKeySetting).c_str(), "", 1);
             ::setenv(FrameworkSettings::EnvironmentName(GameConst::FileKeySetting).c_str(), "", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.loseKeys();
        // Emptied on each pass, so that the check for no reports speaks of this case alone.
        reports.ClearClientErrors();
        Engine::LogCapture capture;
        // Without a key the model read gives empty text, while ReadDecryptedText below raises.
        EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), "");
        // A save has to refuse. Writing "0 coins" would replace a text that can be read again once
        // the key is back.
        EXPECT_FALSE(FileCryptoHelper::SaveModelFile("Level", "0 coins", true));
        EXPECT_FALSE(FileCryptoHelper::SaveGameData(path, "0 coins"));
        EXPECT_FALSE(FileCryptoHelper::SaveEncryptedText(login, "user 0"));
        EXPECT_ANY_THROW((void)FileCryptoHelper::ReadDecryptedText(login));
        // Nothing read, written or kept aside; no report of an unreadable file.
        EXPECT_EQ(TestSupport::ReadFile(path), modelBytes);
        EXPECT_EQ(TestSupport::ReadFile(login), loginBytes);
        // A missing key says nothing about the file's content, so the file must not be moved away
        // as unreadable.
        EXPECT_FALSE(fs::exists(path + ".bad"));
        EXPECT_TRUE(reports.ClientErrors().empty());
        // The error lines name the setting, never a value.
        EXPECT_GE(capture.Count(GameConst::GameDataKeySetting), 1u);
        EXPECT_GE(capture.Count(GameConst::FileKeySetting), 1u);
        EXPECT_FALSE(capture.Contains("dataKeyT") || capture.Contains("fileKeyT"));
        // With the keys back, everything is where it was.
        ::unsetenv(FrameworkSettings::EnvironmentName(GameConst::GameDataKeySetting).c_str());
        ::unsetenv(FrameworkSettings::EnvironmentName(GameConst::FileKeySetting).c_str());
        // The settings take effect again only with the environment overrides removed, so those go
        // first.
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(GameConst::GameDataKeySetting, "dataKeyT");
        EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), "999 coins");
        EXPECT_EQ(FileCryptoHelper::ReadDecryptedText(login), "user 7");
    }
}

TEST_F(CryptoStore, FailedModelSaveKeepsTheOldTextAndSaysSo) {
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", "old", true));
    fs::create_directories(FileCryptoHelper::ModelFilePath("Level", true) + ".temp");  // the temporary file cannot be made
    EXPECT_FALSE(FileCryptoHelper::SaveModelFile("Level", "new", true));
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("Level", true), "old");
    ASSERT_EQ(reports.ClientErrors().size(), 1u);
    // Failed saves are reported as 1005, unreadable files as 1006.
    EXPECT_EQ(reports.ClientErrors()[0].errorId, 1005);
}

TEST_F(CryptoStore, FilesByPathAndBytes) {
    const std::string p = root() + "misc/enc.txt";
    ASSERT_TRUE(FileCryptoHelper::SaveEncryptedText(p, "hello"));
    // Files saved by path use the file key, not the game data key.
    EXPECT_EQ(S(*Tools::FileManager::ReadFileBytes(p)), S(XXTEAHelper::Encrypt(BytesOf("hello"), "fileKeyT")));
    EXPECT_EQ(FileCryptoHelper::ReadDecryptedText(p), "hello");
    EXPECT_EQ(Tools::FileManager::Instance().DecryptString(*Tools::FileManager::ReadFileBytes(p)), "hello");
    // A path with no file gives empty text here and in ReadGameData; EncryptFile and
    // ReadAndEncrypt raise for it.
    EXPECT_EQ(FileCryptoHelper::ReadDecryptedText(root() + "none"), "");

    EXPECT_TRUE(FileCryptoHelper::SaveGameData(root() + "misc/gd.txt", "gd"));
    // Game data uses the data key, which is why the file `p`, made under the file key, can't be
    // read as game data below.
    EXPECT_EQ(FileCryptoHelper::ReadGameData(root() + "misc/gd.txt"), "gd");
    EXPECT_EQ(FileCryptoHelper::ReadGameData(root() + "none"), "");
    Engine::LogCapture capture;
    EXPECT_EQ(FileCryptoHelper::ReadGameData(p), "");  // other key: logged, not raised
    EXPECT_EQ(capture.Count("读取本地文件[" + p + "]发生异常"), 1u);

    TestSupport::WriteFile(root() + "misc/plain.txt", "plain");
    // Enciphers the file in its own place: the same path now opens with ReadDecryptedText.
    FileCryptoHelper::EncryptFile(root() + "misc/plain.txt");
    EXPECT_EQ(FileCryptoHelper::ReadDecryptedText(root() + "misc/plain.txt"), "plain");
    EXPECT_FALSE(fs::exists(root() + "misc/plain.txt.temp"));
    EXPECT_THROW(FileCryptoHelper::EncryptFile(root() + "none"), fs::filesystem_error);
    EXPECT_THROW(FileCryptoHelper::ReadAndEncrypt(root() + "none"), fs::filesystem_error);
    EXPECT_EQ(FileCryptoHelper::ReadAndDecrypt(p), BytesOf("hello"));
    // An empty key argument stands for the default config key, while a key that is given is used
    // as it is.
    EXPECT_EQ(FileCryptoHelper::DecryptBytes(XXTEAHelper::Encrypt(BytesOf("c"), "configKeyT"), ""), BytesOf("c"));
    EXPECT_EQ(FileCryptoHelper::DecryptBytes(XXTEAHelper::Encrypt(BytesOf("c"), "given"), "given"), BytesOf("c"));
    // DecryptToString passes the error on, unlike ReadGameData, which logs it and returns empty
    // text.
    EXPECT_THROW(FileCryptoHelper::DecryptToString(BytesOf("not enciphered at all")), XXTEADecryptError);
}

TEST_F(CryptoStore, BundleHeaderIsReproducibleAndAdds512Bytes) {
    std::string content;
    // 31 is odd, so the narrowed values run through all 256 byte values before repeating, zero
    // included. Code that stopped at a zero byte would lose content.
    for (int i = 0; i < 3000; ++i) content.push_back(static_cast<char>(i * 31));
    const std::string a = root() + "bundles/a.ab", b = root() + "bundles/b.ab";
    TestSupport::WriteFile(a, content);
    TestSupport::WriteFile(b, content);
    // Taken before packaging, since the files are rewritten in place.
    const std::string digest = MD5Utils::MD5(content);

    ASSERT_TRUE(FileCryptoHelper::EncryptAssetBundle("ui/a", a, ""));
    ASSERT_TRUE(Tools::FileManager::Instance().EncryptAssetBundle("ui/b", b, "fileKeyT"));
    const std::string outA = TestSupport::ReadFile(a), outB = TestSupport::ReadFile(b);
    // The digest has 32 hex digits, and 16 copies make the 512 bytes.
    ASSERT_EQ(outA.size(), content.size() + 512);
    EXPECT_EQ(outA.substr(512), content);
    EXPECT_EQ(outA, outB);  // an empty key is the file key; equal content, equal header
    // The header: the reversed 16-fold digest, enciphered, last 4 bytes dropped.
    std::string h;
    // The 512 characters encipher to 516 bytes because of the added length word; cutting the last
    // four leaves the header at 512.
    for (int i = 0; i < 16; ++i) h += digest;
    const std::string r(h.rbegin(), h.rend());
    EXPECT_EQ(outA.substr(0, 512), S(XXTEAHelper::Encrypt(BytesOf(r), "fileKeyT")).substr(0, 512));
    EXPECT_FALSE(fs::exists(a + ".temp"));

    const std::string c = root() + "bundles/c.ab";
    TestSupport::WriteFile(c, content);
    ASSERT_TRUE(FileCryptoHelper::EncryptAssetBundle("ui/c", c, "another"));
    // The content is the same as in the first bundle, so the difference comes from the key alone.
    EXPECT_NE(TestSupport::ReadFile(c).substr(0, 512), outA.substr(0, 512));

    // Config bundles are enciphered whole under the default config key.
    const std::string cfg = root() + "bundles/config";
    TestSupport::WriteFile(cfg, content);
    Engine::LogCapture capture;
    // The bundle name chooses this form: "data/" names go whole under the config key, while the
    // "ui/" names above only get a header.
    ASSERT_TRUE(FileCryptoHelper::EncryptAssetBundle("data/config", cfg, ""));
    EXPECT_TRUE(capture.Contains("单独混淆配置文件：" + cfg));
    EXPECT_EQ(S(FileCryptoHelper::DecryptBytes(BytesOf(TestSupport::ReadFile(cfg)), "")), content);
}

// Every failure of the build step, of either form: false, the two error lines
// (the path, then the error), nothing raised and the file as it was.
TEST_F(CryptoStore, EveryBundleBuildFailureIsLoggedAndGivesFalse) {
    // Each row breaks one thing. The bundle name picks the form, "ui/" or "data/", so that both
    // forms meet a missing file, a failed write and a missing key.
    const struct {
        const char* what;
        const char* bundle;
        // Whether the bundle file is written before the fault. The rows without a file also check
        // that the failure creates none.
        bool exists;
        // Runs after the file is written and just before the call, with that row's path.
        std::function<void(const std::string& path)> fault;
        const char* error;  // the start of the error's text
    } cases[] = {
        {"a missing bundle file", "ui/x", false, [](const std::string&) {}, "异常信息：filesystem_error: "},
        {"a missing config bundle file", "data/x", false, [](const std::string&) {}, "异常信息：filesystem_error: "},
        {"a failed write", "ui/a", true, [](const std::string& p) { fs::create_directories(p + ".temp"); },
         "异常信息：filesystem_error: "},
        {"a failed write of a config bundle", "data/a", true,
         [](const std::string& p) { fs::create_directories(p + ".temp"); }, "异常信息：filesystem_error: "},
        {"no file key", "ui/b", true, [](const std::string&) { FrameworkSettings::Set(GameConst::FileKeySetting, ""); },
         "异常信息：MissingCipherKey: "},
        {"no default config key", "data/b", true,
         [](const std::string&) { FrameworkSettings::Set(GameConst::DefaultConfigKeySetting, ""); },
         "异常信息：MissingCipherKey: "},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Both keys are set again on each pass. Otherwise the row that empties the file key would
        // leave the next row with two faults.
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(GameConst::DefaultConfigKeySetting, "configKeyT");
        // A path of its own for each row keeps a ".temp" folder planted earlier out of the way of
        // later rows.
        const std::string path = root() + "bundles/b" + std::to_string(n++) + ".ab";
        if (c.exists) TestSupport::WriteFile(path, "bundle");
        c.fault(path);
        Engine::LogCapture capture;
        // Starts as true, so that only a returned false can satisfy the check below.
        bool ok = true;
        EXPECT_NO_THROW(ok = FileCryptoHelper::EncryptAssetBundle(c.bundle, path, "")) << c.what;
        EXPECT_FALSE(ok) << c.what;
        if (c.exists) {
            EXPECT_EQ(TestSupport::ReadFile(path), "bundle") << c.what;
        } else {
            EXPECT_FALSE(fs::exists(path)) << c.what;
        }
        // Other error lines may come first, so the two expected ones are looked for at the end of
        // the list.
        const auto errors = capture.Lines(Engine::LogType::Error);
        // Stops the test here if there are fewer than two lines; `size() - 2` would wrap around to
        // a huge index.
        ASSERT_GE(errors.size(), 2u) << c.what;
        EXPECT_EQ(errors[errors.size() - 2], "加密文件错误：" + path) << c.what;
        // Searching back from position 0 means "starts with". The rest of the message isn't
        // compared.
        EXPECT_EQ(errors.back().rfind(c.error, 0), 0u) << c.what << ": " << errors.back();
        EXPECT_EQ(capture.Count("加密文件错误："), 1u) << c.what;
    }
}

TEST_F(CryptoStore, BundleWriteFailureIsReportedToTheCaller) {
    const std::string a = root() + "bundles/a.ab";
    TestSupport::WriteFile(a, "bundle");
    // A folder at the temporary file's name makes the write fail, while the bundle itself stays
    // untouched.
    fs::create_directories(a + ".temp");
    Engine::LogCapture capture;
    EXPECT_FALSE(FileCryptoHelper::EncryptAssetBundle("ui/a", a, ""));
    EXPECT_EQ(TestSupport::ReadFile(a), "bundle");
    EXPECT_EQ(capture.Count("加密文件错误：" + a), 1u);
    EXPECT_EQ(capture.Count("异常信息："), 1u);
}

TEST_F(CryptoStore, ClearLocalDataEmptiesAndKeepsTheFolders) {
    const std::string game = root() + AppSetting::MineGameName();
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Level", "x", true));
    // The user's folder lies inside the game's folder and must go with it.
    GamePath::Instance().CreateUserFolder("u1");
    TestSupport::WriteFile(game + "/u1/Other.txt", "y");
    TestSupport::WriteFile(root() + "UserData/UserData.txt", "{}");
    TestSupport::WriteFile(root() + "Log/keep.log", "log");
    // Static, so that the lambda can use it without a capture.
    static bool disabled = false;
    // A static keeps its value if the test is repeated in the same process.
    disabled = false;
    FileCryptoHelper::SetGlobalSaveDisabled = [](bool d) { disabled = d; };
    Engine::LogCapture capture;
    FileCryptoHelper::ClearLocalData();
    // The hook is shared by the whole process; left set, it would still be called in later tests.
    FileCryptoHelper::SetGlobalSaveDisabled = nullptr;
    EXPECT_TRUE(fs::is_directory(game));
    EXPECT_TRUE(fs::is_empty(game));
    EXPECT_TRUE(fs::is_directory(root() + "UserData"));
    EXPECT_TRUE(fs::is_empty(root() + "UserData"));
    // The log folder lies under the same root but isn't local data, so it must survive.
    EXPECT_EQ(TestSupport::ReadFile(root() + "Log/keep.log"), "log");
    // Still true after the clear, so nothing switched saving back on by the end of it.
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(capture.Contains("清空本地数据文件夹"));
}

TEST_F(CryptoStore, ClearLocalDataStaysInsideItsFolders) {
    TestSupport::WriteFile(root() + "Log/keep.log", "log");
    // Game names are joined to the root. Followed blindly, ".." would lead to the folder above the
    // root, and the clear would take the log with it.
    for (const char* name : {"..", "../Log"}) {
        AppSetting::SetMineGameName(name);
        Engine::LogCapture capture;
        FileCryptoHelper::ClearLocalData();
        EXPECT_EQ(TestSupport::ReadFile(root() + "Log/keep.log"), "log") << name;
        // A refused name gives exactly one error line.
        EXPECT_EQ(capture.Lines(Engine::LogType::Error).size(), 1u) << name;
    }
}

}  // namespace
