/*
 * Forwards the module's life cycle to the registered controllers, and starts and releases the
 * data-model pool around them. Init creates the list that registration fills, and InitCtrl then
 * starts the pool and, on a full start, the controllers.
 */
#include "data/models/MineGameLogicModule.h"

#include <algorithm>

#include "core/log/CLog.h"
#include "data/models/DataManagerPool.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {
void MineGameLogicModule::Init(const ObjectArray& /*args*/) {
    controls.emplace();
    CompleteInit();
}

void MineGameLogicModule::Update(float elapseSeconds, float realElapseSeconds) {
    if (!controls) return;
    // By index: a controller may register another one during its tick.
    for (size_t i = 0; i < controls->size(); ++i) (*controls)[i]->Updata(elapseSeconds, realElapseSeconds);
}

void MineGameLogicModule::Shutdown() {
    DataManagerPool::Instance().OnRelease();
    if (controls) {
        for (size_t i = 0; i < controls->size(); ++i) (*controls)[i]->OnDispose();
        controls->clear();
    }
    IsInitialized = false;
}

void MineGameLogicModule::RegisterLogicCtr(IControl* control, bool initNow) {
    if (!control) return;
    if (!controls) controls.emplace();
    if (std::find(controls->begin(), controls->end(), control) != controls->end()) {
        Engine::Debug::LogWarning("逻辑控制类[" + Engine::TypeRegistry::Name(typeid(*control)) + "]已经被注册");
        return;
    }
    controls->push_back(control);
    // Runs after the append, so a controller that registers itself again in OnInit is refused as a
    // duplicate.
    if (initNow) control->OnInit();
}

void MineGameLogicModule::InitCtrl(bool fullStart) {
    DataManagerPool& pool = DataManagerPool::Instance();
    // Set before OnInit, which reads it. The models exist before any controller's OnInit below, so
    // controllers can fetch them there.
    pool.isAutoCreate = fullStart;
    pool.OnInit();
    if (fullStart) {
        if (controls)
            for (size_t i = 0; i < controls->size(); ++i) (*controls)[i]->OnInit();
    } else {
        CLog::Log(LogTAG::GameTAG1, "框架急速模式启动");
    }
}

}  // namespace GameFramework
