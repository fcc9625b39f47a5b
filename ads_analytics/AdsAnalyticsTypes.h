#pragma once
// The analytics folder's registration: the report hooks it installs in the
// folders below it.
namespace GameFramework {

// Installs ReportManager as the file stores' client-error report and as the user
// store's save and login-id reports (sent once the SDK start has added it), and the
// SDK start's steps that add the ads and analytics facades. Registering again
// changes nothing.
void RegisterAdsAnalyticsTypes();

namespace AdsAnalyticsTypes {
// Puts the analytics folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace AdsAnalyticsTypes

}  // namespace GameFramework
