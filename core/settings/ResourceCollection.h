#pragma once
// The app's settings asset "ResourceCollection" (a built-in resource, JSON with the
// field "domainGroup" as its number): the domain group the app's resources were
// published for, checked at start against the network group the platform reports.
// The view templates of the asset are placed by path beside it.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace GameFramework {

// The SDK layer's domain groups.
enum class DomainGroup : int { None = 0, A, B, C, D, E, F, G, H };
const char* DomainGroupName(DomainGroup group);

// What the check asks of the SDK layer (installed when it registers).
struct ResourceCollectionHooks {
    // The tools facade's network group (its answer may be null); none when the
    // facade does not exist.
    static inline std::function<std::optional<std::optional<std::string>>()> GameNetGroup;
    static inline std::function<void(const std::string&)> ShowToast;
};

class ResourceCollection {
public:
    static constexpr const char* kAssetName = "ResourceCollection";

    ResourceCollection() = default;
    explicit ResourceCollection(DomainGroup group, std::string evaluate = {})
        : domainGroup(group), Evaluate(std::move(evaluate)) {}

    DomainGroup domainGroup = DomainGroup::A;
    // The path of the group's rating view template among the built-in resources
    // (field "Evaluate"); empty when the asset sets none.
    std::string Evaluate;

    // The asset from the built-in resources; none when it is missing or unreadable.
    static std::optional<ResourceCollection> Load();

    // Logs "检测域名是否合规"; without the tools facade stops; else compares the
    // expected group text ("O" for None, the letter otherwise) with the reported
    // one exactly and on a mismatch writes the engine error line and shows the toast.
    void CheckDomainGroup() const;
};

}  // namespace GameFramework
