#pragma once
// Permission prompts defined by the game and run when their condition holds.
namespace GameFramework {

class PermissionMgr {
public:
    // Forgets every defined permission request and resets the request counter.
    static void ClearRequestPermission();
};

}  // namespace GameFramework
