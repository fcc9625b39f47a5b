#include "core/startup/FrameworkTypes.h"

#include "ads_analytics/AdsAnalyticsTypes.h"
#include "core/CoreTypes.h"
#include "core/startup/AppStartup.h"
#include "core/startup/GameFrameworkLoad.h"
#include "data/DataTypes.h"
#include "media/MediaTypes.h"
#include "net/NetTypes.h"
#include "resources/ResourcesTypes.h"
#include "sdk/SdkTypes.h"
#include "serialization/SerializationTypes.h"
#include "ui/UiTypes.h"

namespace GameFramework {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterSerializationTypes();
    RegisterDataTypes();
    RegisterResourcesTypes();
    RegisterUiTypes();
    RegisterMediaTypes();
    RegisterSdkTypes();
    RegisterAdsAnalyticsTypes();
    RegisterNetTypes();
}

void FrameworkTypes::ResetForTests() {
    GameFrameworkLoad::ResetForTests();
    EventBridgeForInit::ResetForTests();
    NetTypes::ResetForTests();
    AdsAnalyticsTypes::ResetForTests();
    SdkTypes::ResetForTests();
    MediaTypes::ResetForTests();
    UiTypes::ResetForTests();
    ResourcesTypes::ResetForTests();
    DataTypes::ResetForTests();
    SerializationTypes::ResetForTests();
    CoreTypes::ResetForTests();
}

}  // namespace GameFramework
