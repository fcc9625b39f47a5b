#pragma once
// The game's twelve modules with their priorities, as one list for every program
// that stands them in: GF_TWELVE_MODULES(X) calls X(name, priority) for each, in
// the order the game creates them.
#define GF_TWELVE_MODULES(X)   \
    X(VersionMondule, 130)     \
    X(AssetbundleModule, 120)  \
    X(ResourcesModule, 119)    \
    X(UIModule, 40)            \
    X(TimeModule, 60)          \
    X(LangModule, 30)          \
    X(RedDotModule, 25)        \
    X(EffectModule, 20)        \
    X(FsmManager, 80)          \
    X(ProcedureManager, 90)    \
    X(MineGameLogicModule, 12) \
    X(ObjectPoolManager, 70)
