#include "core/lifecycle/GameFrameWorkQorv.h"

namespace GameFramework {

void GameFrameWorkQorv::LoadDomainTable() {
    ++DomainTableRequests;
    if (DomainTableLoader) DomainTableLoader();
}

std::string GameFrameWorkQorv::GetDomainValue(const std::string& group, int dType, const std::string& bucket) {
    return DomainValueQuery ? DomainValueQuery(group, dType, bucket) : std::string();
}

}  // namespace GameFramework
