/*
 * Creates the user facade on the first call and hands back that same pointer afterwards.
 */
#include "sdk/AppUserManager.h"

namespace GameFramework {

AppUserManager* AppUserManager::Instance() {
    static AppUserManager* instance = new AppUserManager();
    return instance;
}

}  // namespace GameFramework
