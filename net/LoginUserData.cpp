#include "net/LoginUserData.h"

#include <boost/json.hpp>
#include <boost/mp11.hpp>
#include <filesystem>

#include "core/log/CLog.h"
#include "core/settings/GamePath.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FileManager.h"

namespace GameFramework::Util {
using Tools::FileManager;

namespace {

template <class F>
void ForEachField(F&& f) {
    using Members = boost::describe::describe_members<LoginUserData, boost::describe::mod_public>;
    boost::mp11::mp_for_each<Members>([&](auto D) { f(D.name, D.pointer); });
}

}  // namespace

std::optional<LoginUserData> ResolveUserInfo(const SdkText& userStr) {
    if (!userStr || userStr->empty()) {
        CLog::Log("Login:用户数据解析失败，用户数据为空");
        return std::nullopt;
    }
    const auto map = DataParseUserInfo(*userStr);
    if (!map) {
        CLog::Log("Login:用户数据解析失败，DataParseUserInfo返回的集合为空！");
        return std::nullopt;
    }
    LoginUserData data;
    ForEachField([&](const char* name, auto member) {
        auto it = map->find(name);
        data.*member = it == map->end() ? std::string() : it->second;
    });
    return data;
}

std::string LoginUserJson(const LoginUserData& data) {
    boost::json::object o;
    ForEachField([&](const char* name, auto member) {
        const SdkText& v = data.*member;
        if (member == &LoginUserData::password || !v)
            o[name] = nullptr;
        else
            o[name] = *v;
    });
    return boost::json::serialize(o);
}

std::optional<LoginUserData> LoginUserFromJson(std::string_view text) {
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(text, ec);
    if (ec || !v.is_object()) return std::nullopt;
    const auto& o = v.as_object();
    LoginUserData data;
    ForEachField([&](const char* name, auto member) {
        if (const auto* m = o.if_contains(name); m && m->is_string()) data.*member = std::string(m->as_string());
    });
    return data;
}

std::string LoginUserInfoPath() { return GamePath::Instance().UserDataPath() + SaveFileName; }

std::optional<LoginUserData> ReadLoginUserInfo() {
    const std::string path = LoginUserInfoPath();
    if (!FileManager::IsFileExists(path)) return std::nullopt;
    // A file that cannot be read or deciphered is moved aside, so that the next
    // save cannot replace the stored login (or, when it cannot be moved, no save
    // replaces it in this run; KeepUnreadable logs which).
    std::string text;
    try {
        text = FileCryptoHelper::ReadDecryptedText(path);
    } catch (const std::filesystem::filesystem_error& e) {
        CLog::Error(std::string("读取登陆用户数据失败：") + e.what());
        (void)FileManager::KeepUnreadable(path);
        return std::nullopt;
    } catch (const XXTEADecryptError& e) {
        CLog::Error(std::string("读取登陆用户数据失败：") + e.what());
        (void)FileManager::KeepUnreadable(path);
        return std::nullopt;
    } catch (const std::exception& e) {
        // No file key: nothing is read, and the file stays for a start that has it.
        CLog::Error(std::string("读取登陆用户数据失败：") + e.what());
        return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    auto data = LoginUserFromJson(text);
    if (!data) {
        CLog::Error("读取登陆用户数据失败：文件不是加密的JSON对象 " + FileErrors::TextSummary(text));
        (void)FileManager::KeepUnreadable(path);
    }
    return data;
}

bool SaveLoginUserInfo(const LoginUserData& data) {
    try {
        return FileCryptoHelper::SaveEncryptedText(LoginUserInfoPath(), LoginUserJson(data));
    } catch (const std::exception& e) {
        CLog::Error(std::string("存储登陆用户数据失败：") + e.what());
        return false;
    }
}

void DeleteLoginInfo() {
    const std::string path = LoginUserInfoPath();
    if (FileManager::IsFileExists(path)) FileManager::DelFile(path);
}

void DeleteSDKCashInfo() { DeleteLoginInfo(); }

}  // namespace GameFramework::Util
