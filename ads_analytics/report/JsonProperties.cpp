/*
 * Builds two constant tables by including ReportCatalogue.def under changing definitions of its
 * two macros. Each record's properties first become a name array, which the record's catalogue
 * entry then points to; all of it has static storage, so the returned spans stay valid.
 */
#include "ads_analytics/report/JsonProperties.h"

#include <boost/preprocessor/seq/enum.hpp>
#include <boost/preprocessor/seq/transform.hpp>

namespace GameFramework::JsonProperties {

std::span<const VocabularyEntry> Vocabulary() {
    static constexpr VocabularyEntry table[] = {
#define GF_REPORT_PROPERTY(Name, Kind) {#Name, ReportPropertyKind::Kind},
#define GF_REPORT_RECORD(Record, Forward, Properties)
#include "ads_analytics/report/ReportCatalogue.def"
#undef GF_REPORT_PROPERTY
#undef GF_REPORT_RECORD
    };
    return table;
}

namespace {
#define GF_REPORT_NAME(r, d, Name) BOOST_PP_STRINGIZE(Name),
#define GF_REPORT_PROPERTY(Name, Kind)
// For a record R with properties (A)(B) this yields R_names[] = {"A", "B",}; Catalogue() pastes
// the same name together, so both must change alike.
#define GF_REPORT_RECORD(Record, Forward, Properties) \
    constexpr const char* Record##_names[] = {BOOST_PP_SEQ_FOR_EACH(GF_REPORT_NAME, ~, Properties)};
#include "ads_analytics/report/ReportCatalogue.def"
#undef GF_REPORT_PROPERTY
#undef GF_REPORT_RECORD
#undef GF_REPORT_NAME
}  // namespace

std::span<const CatalogueEntry> Catalogue() {
    static const CatalogueEntry table[] = {
#define GF_REPORT_PROPERTY(Name, Kind)
#define GF_REPORT_RECORD(Record, Forward, Properties) {#Record, ForwardKind::Forward, Record##_names},
#include "ads_analytics/report/ReportCatalogue.def"
#undef GF_REPORT_PROPERTY
#undef GF_REPORT_RECORD
    };
    return table;
}

}  // namespace GameFramework::JsonProperties
