/*
 * Reads the settings asset into a ResourceCollection and compares its domain group with the one
 * the SDK layer reports. Load checks the raw number before turning it into the enum, and
 * CheckDomainGroup reaches the SDK layer only through the installed hooks. A mismatch is reported
 * but does not stop the caller.
 */
#include "core/settings/ResourceCollection.h"

#include <boost/describe.hpp>

#include "core/log/CLog.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace {

struct ResourceCollectionRecord {
    int domainGroup = static_cast<int>(DomainGroup::A);
    std::string Evaluate;
};
BOOST_DESCRIBE_STRUCT(ResourceCollectionRecord, (), (domainGroup, Evaluate))

}  // namespace

const char* DomainGroupName(DomainGroup group) {
    // The position is the enum value, so the names must stay in enum order; a value outside 0 to 8
    // gives "None".
    static constexpr const char* kNames[] = {"None", "A", "B", "C", "D", "E", "F", "G", "H"};
    const int i = static_cast<int>(group);
    return i >= 0 && i <= 8 ? kNames[i] : "None";
}

std::optional<ResourceCollection> ResourceCollection::Load() {
    const auto asset = Engine::Resources::LoadText(kAssetName);
    if (!asset) return std::nullopt;
    const auto record = Engine::JsonUtility::FromJson<ResourceCollectionRecord>(asset->text());
    if (!record || record->domainGroup < 0 || record->domainGroup > 8) {
        CLog::Error("ResourceCollection: unreadable");
        return std::nullopt;
    }
    ResourceCollection out;
    out.domainGroup = static_cast<DomainGroup>(record->domainGroup);
    out.Evaluate = record->Evaluate;
    return out;
}

void ResourceCollection::CheckDomainGroup() const {
    CLog::Log(LogTAG::GameTAG1, "检测域名是否合规");
    if (!ResourceCollectionHooks::GameNetGroup) return;
    const std::optional<std::optional<std::string>> reported = ResourceCollectionHooks::GameNetGroup();
    if (!reported) return;
    const std::string expected = domainGroup == DomainGroup::None ? "O" : DomainGroupName(domainGroup);
    // A null answer inside the outer optional counts as a mismatch and is printed as "[]". For
    // None the match is against "O", while the error line prints "None".
    if (*reported && **reported == expected) return;
    Engine::Debug::LogError(std::string("域名不合法：资管桶选择的是[") + DomainGroupName(domainGroup) +
                            "]域名，实际发布任务为[" + reported->value_or("") + "]");
    if (ResourceCollectionHooks::ShowToast) ResourceCollectionHooks::ShowToast("错误!，域名隔离发生异常!!!");
}

}  // namespace GameFramework
