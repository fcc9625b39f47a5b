#pragma once
// The catalogue's record classes, expanded from ReportCatalogue.def: one class per
// record, deriving from NewReportJsonPropertiesBase, with a public member per
// property (std::string for a text, std::optional<int32_t> for an optional int)
// and the table of its properties in declaration order.
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/seq/size.hpp>
#include <boost/preprocessor/stringize.hpp>
#include <array>
#include <cstddef>
#include <span>

#include "ads_analytics/report/NewReportJsonProperties.h"

namespace GameFramework::JsonProperties {

// Each property name's one kind.
namespace Kinds {
#define GF_REPORT_PROPERTY(Name, Kind) inline constexpr ReportPropertyKind Name = ReportPropertyKind::Kind;
#define GF_REPORT_RECORD(Record, Forward, Properties)
#include "ads_analytics/report/ReportCatalogue.def"
#undef GF_REPORT_PROPERTY
#undef GF_REPORT_RECORD
}  // namespace Kinds

template <ReportPropertyKind K>
struct ValueOf;
template <>
struct ValueOf<ReportPropertyKind::Int> {
    using type = std::optional<int32_t>;
};
template <>
struct ValueOf<ReportPropertyKind::Text> {
    using type = std::string;
};

// The vocabulary as a table, in the catalogue's order.
struct VocabularyEntry {
    const char* name;
    ReportPropertyKind kind;
};
std::span<const VocabularyEntry> Vocabulary();

// The records as a table, in the catalogue's order.
enum class ForwardKind : uint8_t { Mode, Plain, Skin, None };
struct CatalogueEntry {
    const char* record;
    ForwardKind forward;
    std::span<const char* const> properties;
};
std::span<const CatalogueEntry> Catalogue();

#define GF_REPORT_MEMBER(r, d, Name) typename ValueOf<Kinds::Name>::type Name;
#define GF_REPORT_ENTRY(r, Self, Name) ReportProperty<Self>::Make(BOOST_PP_STRINGIZE(Name), &Self::Name),
#define GF_REPORT_PROPERTY(Name, Kind)
#define GF_REPORT_RECORD(Record, Forward, Props)                                                             \
    class Record final : public ReportRecord<Record> {                                                       \
    public:                                                                                                  \
        static constexpr const char* EventId = #Record;                                                      \
        static constexpr size_t PropertyCount = BOOST_PP_SEQ_SIZE(Props);                               \
        BOOST_PP_SEQ_FOR_EACH(GF_REPORT_MEMBER, ~, Props)                                               \
        static std::span<const ReportProperty<Record>> Properties() {                                        \
            static const std::array<ReportProperty<Record>, PropertyCount> table{                            \
                {BOOST_PP_SEQ_FOR_EACH(GF_REPORT_ENTRY, Record, Props)}};                               \
            return table;                                                                                    \
        }                                                                                                    \
    };
#include "ads_analytics/report/ReportCatalogue.def"
#undef GF_REPORT_PROPERTY
#undef GF_REPORT_RECORD
#undef GF_REPORT_MEMBER
#undef GF_REPORT_ENTRY

}  // namespace GameFramework::JsonProperties
