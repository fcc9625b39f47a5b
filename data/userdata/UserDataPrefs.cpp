#include "data/userdata/UserDataPrefs.h"

#include <cmath>
#include <exception>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/GamePath.h"
#include "data/models/DataManagerPool.h"
#include "data/userdata/UserDataHooks.h"
#include "data/userdata/UserDataKey.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"

namespace GameFramework {
namespace {
constexpr int32_t kUserDataUnreadable = 1001;

void ReportUnreadable(const char* message) {
    FileErrors::ReportClientError(kUserDataUnreadable, message);
}

// The record list as the store writes it: an array of records whose members are
// among Key and StrVar (texts) and IntVar and FloatVar (numbers), each possibly
// null. A file that is not (a damaged name, a member turned into another kind)
// is unreadable rather than read as other data.
bool HasStoreShape(const JsonData& root) {
    if (root.Type() != DataType::OBJECT) return false;
    const JsonData* list = root.GetMember("UserDataList");
    if (!list) return true;
    if (list->Type() != DataType::ARRAY) return false;
    bool ok = true;
    list->ForEachChild([&](const std::string&, const JsonData* record) {
        if (!ok || !record) return;
        if (record->Type() != DataType::OBJECT) {
            ok = false;
            return;
        }
        record->ForEachChild([&](const std::string& name, const JsonData* v) {
            const char* kind = name == "Key" || name == "StrVar"      ? DataType::STRING
                               : name == "IntVar" || name == "FloatVar" ? DataType::NUMBER
                                                                        : nullptr;
            if (!kind || (v && v->Type() != kind)) ok = false;
        });
    });
    return ok;
}
}  // namespace

UserVariable* UserDataPrefs::Table::Find(const std::string& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &*it->second;
}

UserVariable& UserDataPrefs::Table::Put(UserVariable v) {
    if (UserVariable* existing = Find(v.Key)) {
        *existing = std::move(v);
        return *existing;
    }
    records.push_back(std::move(v));
    auto last = std::prev(records.end());
    index.emplace(last->Key, last);
    return *last;
}

std::string UserDataPrefs::FilePath() { return GamePath::Instance().UserDataPath() + FileName; }

void UserDataPrefs::OnInit() {
    if (isInit_) {
        CLog::GFDefaultLog("UserDataPrefs已经初始化");
        return;
    }
    isInit_ = true;
    table_ = std::make_unique<Table>();
    LoadFile();
}

void UserDataPrefs::ResetForTests(bool createTable) {
    table_.reset();
    isInit_ = false;
    lastSaveMd5_.clear();
    if (createTable) {
        table_ = std::make_unique<Table>();
        isInit_ = true;
    }
}

void UserDataPrefs::KeepBadCopy(const std::string& path) {
    // The next save would replace what the player had: the file is moved aside
    // (no read needed), or else kept from being replaced in this run;
    // KeepUnreadable logs which.
    (void)Tools::FileManager::KeepUnreadable(path);
}

void UserDataPrefs::LoadFile() {
    const std::string path = FilePath();
    if (!Tools::FileManager::IsFileExists(path)) {
        ReportUnreadable("文件不存在");
        ReportUnreadable("数据解析失败");
        return;
    }
    std::optional<UserData> data;
    bool hasText = false;
    try {
        const std::string text = Tools::FileManager::Instance().ReadFileText(path, true);
        hasText = !text.empty();
        // The store writes whole files only: a text cut short is damage.
        if (hasText) {
            const JsonDataPtr tree = Json::ToCompleteObject(text);
            if (tree && HasStoreShape(*tree)) data = Json::GetT<UserData>(tree.get());
        }
    } catch (const std::exception& e) {
        CLog::Error("UserData读取失败：" + FileErrors::FullText(e));
        hasText = true;
        data.reset();
    }
    if (!data) {
        ReportUnreadable("数据解析失败");
        if (hasText) KeepBadCopy(path);
        return;
    }
    if (!data->UserDataList) return;
    for (UserVariable& v : *data->UserDataList) {
        if (v.Key.empty()) continue;
        // A number beyond the float range reads as an infinity, which the next save
        // could not write as JSON: the whole file would be unreadable at the start
        // after. The slot falls back to 0; the record's other slots stay.
        if (!std::isfinite(v.FloatVar)) {
            CLog::Error("UserData中[" + v.Key + "]的浮点数超出范围，按0读取");
            v.FloatVar = 0;
        }
        table_->Put(std::move(v));
    }
}

bool UserDataPrefs::OnSave() {
    if (DataManagerPool::IsGlobalSaveDisabled || DataManagerPool::IsLocalDataCleared()) {
        CLog::Warning("UserDataPrefs数据存储功能被禁用了");
        return true;
    }
    if (!table_) return true;
    UserData data;
    data.UserDataList.emplace(table_->records.begin(), table_->records.end());
    const std::string text = Json::ToJson(data);
    const std::string digest = MD5Utils::MD5(text);
    if (digest == lastSaveMd5_) {
        CLog::Log(LogTAG::GameTAG1, "UserData数据没有发生变化，不存储");
        return true;
    }
    // Written through a temporary file put in place in one step: a crash leaves
    // the old or the new file, never a torn one. The digest is remembered and the
    // save reported only once the bytes are on disk, so a failed save is retried
    // by the next one.
    const Tools::FileManager::Bytes bytes(text.begin(), text.end());
    if (!Tools::FileManager::SaveFileAtomic(FilePath(), bytes)) return false;
    lastSaveMd5_ = digest;

    std::string info = "空";
    if (const UserVariable* login = Record(UserDataKey::LoginUserID))
        info = login->StrVar && !login->StrVar->empty() ? *login->StrVar : std::string("userId空");
    if (UserDataHooks::ReportSaveUserData) UserDataHooks::ReportSaveUserData(info);
    return true;
}

const UserVariable* UserDataPrefs::Record(const std::string& key) { return table_ ? table_->Find(key) : nullptr; }

std::optional<int32_t> UserDataPrefs::GetValueInt(const std::string& key) {
    const UserVariable* v = Record(key);
    if (!v) return std::nullopt;
    return v->IntVar;
}

std::optional<float> UserDataPrefs::GetValueFloat(const std::string& key) {
    const UserVariable* v = Record(key);
    if (!v) return std::nullopt;
    return v->FloatVar;
}

std::optional<std::string> UserDataPrefs::GetValueText(const std::string& key) {
    const UserVariable* v = Record(key);
    if (!v) return std::nullopt;
    return v->StrVar;
}

int32_t UserDataPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    return GetValueInt(key).value_or(defaultValue);
}

float UserDataPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetValueFloat(key).value_or(defaultValue);
}

std::string UserDataPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> v = GetValueText(key);
    return v ? std::move(*v) : defaultValue;
}

void UserDataPrefs::SetValue(const std::string& key, int32_t value) {
    if (!table_ || key.empty()) return;
    if (UserVariable* v = table_->Find(key))
        v->IntVar = value;
    else
        table_->Put(UserVariable::BuildVariable(key, value));
}

void UserDataPrefs::SetValue(const std::string& key, float value) {
    if (!table_ || key.empty()) return;
    // NaN and infinities have no JSON number: written, they would make the whole
    // file unreadable at the next start.
    if (!std::isfinite(value)) {
        CLog::Error("UserDataPrefs不能存储非有限的浮点数，已忽略：[" + key + "]");
        return;
    }
    if (UserVariable* v = table_->Find(key))
        v->FloatVar = value;
    else
        table_->Put(UserVariable::BuildVariable(key, value));
}

void UserDataPrefs::SetValue(const std::string& key, const std::optional<std::string>& value) {
    if (!table_ || key.empty() || !value) return;
    if (UserVariable* v = table_->Find(key))
        v->StrVar = *value;
    else
        table_->Put(UserVariable::BuildVariable(key, *value));
}

void UserDataPrefs::SetInt(const std::string& key, int32_t value) { SetValue(key, value); }
void UserDataPrefs::SetFloat(const std::string& key, float value) { SetValue(key, value); }
void UserDataPrefs::SetString(const std::string& key, const std::optional<std::string>& value) { SetValue(key, value); }

bool UserDataPrefs::HasKey(const std::string& key) { return Record(key) != nullptr; }

void UserDataPrefs::DeleteKey(const std::string& key) {
    if (!table_) return;
    auto it = table_->index.find(key);
    if (it == table_->index.end()) return;
    table_->records.erase(it->second);
    table_->index.erase(it);
}

void UserDataPrefs::DeleteAll() {
    if (!table_) return;
    table_->records.clear();
    table_->index.clear();
}

}  // namespace GameFramework
