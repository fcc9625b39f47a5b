/*
 * Writes small ZIP archives with libzip into the test's folder and reads entries back through
 * WebRequest, by addresses that join the archive's path and the entry's name with "!/". Fetch runs
 * the engine loop until the request is done, so the checks see its outcome. An absent entry and a
 * file that is no archive both end as a ConnectionError.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/WebRequest.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {
// Writes a ZIP file with the given entries.
void WriteZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, text] : entries) {
        // With 0 as the last argument libzip neither copies nor frees the text, so it must stay
        // alive until zip_close writes the archive. Hence the loop's references.
        zip_source_t* s = zip_source_buffer(za, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

std::shared_ptr<WebRequest> Fetch(const std::string& url) {
    auto r = WebRequest::Get(url);
    r->SendWebRequest();
    EngineLoop::RunUntil([&] { return r->isDone(); }, 5);
    return r;
}

class PackagedDataTest : public TestSupport::EngineTest {};
}  // namespace

TEST_F(PackagedDataTest, TheAndroidAddressServesEntriesOfAZippedApp) {
    const std::string apk = root_.str() + "/pkg/base.apk";
    std::filesystem::create_directories(root_.str() + "/pkg");
    WriteZip(apk, {{"assets/ProjectSetting.json", R"({"defaultLang":2})"}, {"assets/Android/a b.txt", "spaced"}});
    auto ok = Fetch("jar:file://" + apk + "!/assets/ProjectSetting.json");
    EXPECT_EQ(ok->result(), WebRequestResult::Success);
    EXPECT_EQ(ok->text(), R"({"defaultLang":2})");
    // The address carries the space as %20, while the entry's name holds a real one.
    EXPECT_EQ(Fetch("jar:file://" + apk + "!/assets/Android/a%20b.txt")->text(), "spaced");

    auto missing = Fetch("jar:file://" + apk + "!/assets/none.json");
    EXPECT_EQ(missing->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(missing->error().empty());

    // A file that is no archive serves nothing.
    TestSupport::WriteFile(root_.str() + "/pkg/plain.apk", "not a zip");
    EXPECT_EQ(Fetch("jar:file://" + root_.str() + "/pkg/plain.apk!/assets/x")->result(),
              WebRequestResult::ConnectionError);
}
