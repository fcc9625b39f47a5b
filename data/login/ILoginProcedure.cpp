#include "data/login/ILoginProcedure.h"

#include "data/models/DataManagerPool.h"

namespace GameFramework {

void ILoginProcedure::SetIsLogining(bool logining) {
    isLogining_ = logining;
    DataManagerPool::SetGlobalSaveDisabled(logining);
}

}  // namespace GameFramework
