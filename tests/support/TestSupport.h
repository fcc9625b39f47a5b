#pragma once
// Shared fixture: a fresh engine stand-in with temporary folders for every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The repository's source folder (for content files).
std::string SourceDir();

void WriteFile(const std::filesystem::path& p, const std::string& content);
std::string ReadFile(const std::filesystem::path& p);
// The bytes of a text.
inline std::vector<uint8_t> BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// A captured log line's text after its "[time-frame]" head; the whole line when it
// has none.
std::string Body(const std::string& line);
std::vector<std::string> Bodies(const std::vector<std::string>& lines);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Persistent-data folder and packaged data folder of this test.
    std::string persistentDir() const { return (root_.path() / "persistent").string(); }
    std::string dataDir() const { return (root_.path() / "app" / "com.vantor.puzzle" / "base.apk").string(); }
    // The folder the Android streaming-assets address serves.
    std::string streamingDir() const { return dataDir() + "/assets"; }
    TempDir root_;
};

}  // namespace TestSupport
