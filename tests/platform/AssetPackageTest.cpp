// The stand-in's asset-package manager over a hand-made package folder and a fake
// decryption hook: each load method, a stream read through the hook's buffer size,
// and the faults of the hook and the stream.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "tests/support/TestSupport.h"

namespace AssetPackageTests {
namespace {

using namespace Engine;
using Bytes = std::vector<uint8_t>;

// Stored forms of the fake hook: offset = a fixed 5-byte header, memory = every
// byte + 1, stream = plain bytes read through the hook's stream.
struct FakeHook : IDecryptionServices {
    struct Stream : IPackageStream {
        Bytes bytes;
        uint64_t length = 0;  // may claim more than it holds
        uint64_t pos = 0;
        std::vector<size_t>* reads = nullptr;
        size_t Read(uint8_t* out, size_t count) override {
            if (reads) reads->push_back(count);
            const size_t n = pos >= bytes.size() ? 0 : std::min<size_t>(count, bytes.size() - pos);
            if (n) std::memcpy(out, bytes.data() + pos, n);
            pos += n;
            return n;
        }
        uint64_t Length() const override { return length; }
        void Seek(uint64_t p) override { pos = p; }
    };
    uint64_t LoadFromFileOffset(const DecryptFileInfo&) override { return 5; }
    Bytes LoadFromMemory(const DecryptFileInfo& info) override {
        if (throwOnMemory) throw std::runtime_error("cannot decipher");
        Bytes b = TestSupport::BytesOf(TestSupport::ReadFile(info.FileLoadPath));
        for (auto& c : b) c = static_cast<uint8_t>(c - 1);
        return b;
    }
    std::unique_ptr<IPackageStream> LoadFromStream(const DecryptFileInfo& info) override {
        auto s = std::make_unique<Stream>();
        s->bytes = TestSupport::BytesOf(TestSupport::ReadFile(info.FileLoadPath));
        s->length = s->bytes.size() + extraLength;
        s->reads = &reads;
        return s;
    }
    uint32_t GetManagedReadBufferSize() override { return 1024; }
    bool throwOnMemory = false;
    uint64_t extraLength = 0;
    std::vector<size_t> reads;
};

class AssetPackageTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetPackageManager::Destroy();
        root = persistentDir() + "/pkg";
        std::filesystem::create_directories(root);
        hook = std::make_shared<FakeHook>();
    }
    void TearDown() override {
        AssetPackageManager::Destroy();
        EngineTest::TearDown();
    }
    // One bundle per load method, each with one text asset of 3000 bytes.
    void Build() {
        PackageManifest m{"P", "v1", {}, {}};
        for (int method = 0; method <= 3; ++method) {
            const std::string name = "b" + std::to_string(method);
            BundleWriter writer(name);
            writer.AddText("t/" + name + ".txt", std::string(3000, static_cast<char>('a' + method)));
            Bytes plain = writer.Build();
            Bytes stored = plain;
            if (method == 1) stored.insert(stored.begin(), 5, 0);
            if (method == 2)
                for (auto& c : stored) c = static_cast<uint8_t>(c + 1);
            TestSupport::WriteFile(root + "/" + name + ".bundle", std::string(stored.begin(), stored.end()));
            m.bundles.push_back({name, name + ".bundle", stored.size(), PackageFiles::Md5Hex(stored), method, {}, {}});
            m.assets.push_back({"t/" + name + ".txt", "text", name});
        }
        TestSupport::WriteFile(root + "/P.version", "v1\n");
        TestSupport::WriteFile(root + "/P_v1.json", m.ToJson());
    }
    std::shared_ptr<ResourcePackage> Init() {
        auto package = AssetPackageManager::CreatePackage("P");
        InitializeParameters params;
        params.playMode = EPlayMode::OfflinePlayMode;
        params.decryptionServices = hook;
        params.buildinRootDirectory = root;
        auto op = package->InitializeAsync(params);
        EngineLoop::RunUntil([&] { return op->isDone(); }, 5);
        EXPECT_EQ(op->Status, EOperationStatus::Succeed) << op->Error;
        return package;
    }
    std::string root;
    std::shared_ptr<FakeHook> hook;
};

TEST_F(AssetPackageTest, EveryLoadMethodGivesTheAsset) {
    Build();
    auto package = Init();
    for (int method = 0; method <= 3; ++method) {
        const std::string location = "t/b" + std::to_string(method) + ".txt";
        auto handle = package->LoadAssetSync<TextAsset>(location);
        ASSERT_EQ(handle->Status, EOperationStatus::Succeed) << location << ": " << handle->Error;
        EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(handle->AssetObject)->text(),
                  std::string(3000, static_cast<char>('a' + method)));
    }
    // libzip read the stream as it needed, never more than the buffer at a time.
    ASSERT_FALSE(hook->reads.empty());
    for (size_t n : hook->reads) EXPECT_LE(n, 1024u);
}

TEST_F(AssetPackageTest, HookAndStreamFaultsFailTheLoadOnly) {
    Build();
    auto package = Init();
    hook->throwOnMemory = true;
    auto memory = package->LoadAssetSync("t/b2.txt");
    EXPECT_EQ(memory->Status, EOperationStatus::Failed);
    EXPECT_NE(memory->Error.find("cannot decipher"), std::string::npos) << memory->Error;
    hook->extraLength = 100;  // the stream ends before the length it claims
    auto stream = package->LoadAssetSync("t/b3.txt");
    EXPECT_EQ(stream->Status, EOperationStatus::Failed);
    EXPECT_FALSE(stream->Error.empty());
    EXPECT_EQ(package->LoadAssetSync("t/b1.txt")->Status, EOperationStatus::Succeed);
    auto unknown = package->LoadAssetSync("t/none.txt");
    EXPECT_EQ(unknown->Status, EOperationStatus::Failed);
    EXPECT_NE(unknown->Error.find("no asset"), std::string::npos);
}

TEST_F(AssetPackageTest, PackagesByNameAndModes) {
    auto p = AssetPackageManager::CreatePackage("P");
    EXPECT_EQ(AssetPackageManager::CreatePackage("P"), nullptr);
    EXPECT_EQ(AssetPackageManager::TryGetPackage("P"), p);
    EXPECT_EQ(AssetPackageManager::TryGetPackage("Q"), nullptr);
    AssetPackageManager::SetDefaultPackage(p);
    EXPECT_EQ(AssetPackageManager::DefaultPackage(), p);
    InitializeParameters params;
    params.playMode = EPlayMode::WebPlayMode;
    auto op = p->InitializeAsync(params);
    EngineLoop::RunUntil([&] { return op->isDone(); }, 5);
    EXPECT_EQ(op->Status, EOperationStatus::Failed);
    EXPECT_EQ(op->Error, "play mode 4 is not supported");
    EXPECT_FALSE(p->IsInitialized());
    auto before = p->LoadAssetSync("t/b0.txt");
    EXPECT_EQ(before->Status, EOperationStatus::Failed);
    EXPECT_EQ(before->Error, "package \"P\" is not initialised");
}

}  // namespace
}  // namespace AssetPackageTests
