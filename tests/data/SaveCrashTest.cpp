// A process killed while it saves the user store and a model file together
// leaves each file with a whole old or new state, never a torn one.
#include <string>

#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileFaults.h"

namespace CrashTests {

using namespace GameFramework;

struct Record {
    int32_t generation = 0;
    std::string body;
};
BOOST_DESCRIBE_STRUCT(Record, (), (generation, body))

// Generation g's body: its length and content depend on g.
std::string BodyOf(int g) { return std::string(static_cast<size_t>(500 + (g * 7919) % 20000), static_cast<char>('a' + g % 26)); }

class ProgressModel : public DataManagerBase {
public:
    Record data;
    void OnInit() override {}
    void OnSave() override { SaveLocalData(Json::ToJson(data)); }
    void OnRelease() override {}
};

}  // namespace CrashTests

namespace {

using namespace GameFramework;
using namespace CrashTests;

class SaveCrashTest : public DataTest {};

// The generation of the user store's file, or -1 when it is not a whole state.
int StoreGeneration(const std::string& path) {
    const std::string text = Tools::FileManager::Instance().ReadFileText(path, true);
    std::optional<UserData> data;
    try {
        data = Json::ToObject<UserData>(text);
    } catch (const std::exception&) {
        return -1;
    }
    if (!data || !data->UserDataList || data->UserDataList->size() != 2) return -1;
    const UserVariable& gen = (*data->UserDataList)[0];
    const UserVariable& body = (*data->UserDataList)[1];
    if (gen.Key != "gen" || body.Key != "body" || !body.StrVar || *body.StrVar != BodyOf(gen.IntVar)) return -1;
    return gen.IntVar;
}

int ModelGeneration() {
    const std::string text = FileCryptoHelper::ReadModelFile("ProgressModel", true);
    std::optional<Record> r;
    try {
        r = Json::ToObject<Record>(text);
    } catch (const std::exception&) {
        return -1;
    }
    if (!r || r->body != BodyOf(r->generation)) return -1;
    return r->generation;
}

void SaveGeneration(ProgressModel& model, int g) {
    UserDataPrefs::SetInt("gen", g);
    UserDataPrefs::SetString("body", BodyOf(g));
    model.data.generation = g;
    model.data.body = BodyOf(g);
    UserDataPrefs::OnSave();
    DataManagerPool::Instance().SaveData();
}

TEST_F(SaveCrashTest, KilledSaverLeavesWholeStates) {
    UserDataPrefs::ResetForTests(true);
    DataManagerPool::Instance().isAutoCreate = false;
    DataManagerPool::Instance().OnInit();
    auto model = std::make_shared<ProgressModel>();
    DataManagerPool::Instance().AddModel(model);
    SaveGeneration(*model, 0);
    ASSERT_EQ(StoreGeneration(userDataFile()), 0);
    ASSERT_EQ(ModelGeneration(), 0);

    int lastSaved = 0;
    int start = 1;
    TestSupport::KillWhileSaving(150, 20261230, 5000, 1, [&](int g) { SaveGeneration(*model, g); }, [&](int kill) {
        const int store = StoreGeneration(userDataFile());
        const int saved = ModelGeneration();
        EXPECT_GE(store, 0) << "kill " << kill << ": torn UserData.txt";
        EXPECT_GE(saved, 0) << "kill " << kill << ": torn model file";
        if (store < 0 || saved < 0) return -1;
        // The store is written first, the model right after it: the model holds
        // the store's generation, the one before, or (killed before its first
        // write) what it held before this run.
        EXPECT_TRUE(saved == store || saved == store - 1 || saved == lastSaved)
            << "store " << store << " model " << saved << " before " << lastSaved;
        EXPECT_GE(store + 1, start) << "an older state came back";
        EXPECT_GE(saved, lastSaved) << "an older model came back";
        lastSaved = saved;
        start = store + 1;
        return start;
    });
    EXPECT_TRUE(reports.ClientErrors().empty());
}

}  // namespace
