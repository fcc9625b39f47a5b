/*
 * Measures the loaded engine objects when a button is pressed and shows the last result as rows.
 * The summary page adds the objects up by type name, while the per-type page keeps one record per
 * object and marks likely duplicates. On both, TakeSample fills and sorts the records once, and
 * DrawInformation reads them at each refresh without measuring again. The sample time tells the
 * two states apart: while it is still DateTime::MinValue, the page only asks for a sample.
 */
#include "debugger/memory/RuntimeMemoryWindows.h"

#include <algorithm>

#include "core/util/UtilityText.h"

namespace GameFramework {

namespace RuntimeMemoryWindowsDetail {

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// -1, 0 or 1 as a is before, level with or after b when larger comes first.
int LargerFirst(int64_t a, int64_t b) { return a > b ? -1 : (a < b ? 1 : 0); }
int Ascending(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Sampled(const Engine::DateTime& t) { return t > Engine::DateTime::MinValue(); }

std::string Yellow(const std::string& text) { return Utility::Text::Format("<color=yellow>{0}</color>", text); }

}  // namespace RuntimeMemoryWindowsDetail

// ----- summary -----

void RuntimeMemorySummaryWindowKalm::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    windowKalm->SetTitle(kTitle);
    // The action captures this page, so the page has to live as long as the button can call it.
    windowKalm->AddButton("Take Sample", [this] { TakeSample(); });
}

void RuntimeMemorySummaryWindowKalm::TakeSample() {
    // The totals are built up by adding, so the former sample has to be dropped first.
    typeRecords_.clear();
    sampleTime_ = Engine::DateTime::Now();
    sampleCount_ = 0;
    sampleSize_ = 0;
    for (const std::shared_ptr<Engine::Object>& obj : Engine::LoadedObjects::FindAll<Engine::Object>()) {
        const int64_t size = Engine::LoadedObjects::RuntimeMemorySize(*obj);
        std::string name = Engine::LoadedObjects::TypeName(*obj);
        ++sampleCount_;
        sampleSize_ += size;
        auto it = std::find_if(typeRecords_.begin(), typeRecords_.end(),
                               [&](const TypeRecord& r) { return r.Name == name; });
        if (it == typeRecords_.end()) {
            typeRecords_.emplace_back(std::move(name));
            // Adding a record can move the whole vector, which makes the old iterator invalid; it
            // is taken again from the end. The new record starts at zero, so the two lines below
            // serve new and known types alike.
            it = typeRecords_.end() - 1;
        }
        ++it->Count;
        it->Size += size;
    }
    std::sort(typeRecords_.begin(), typeRecords_.end(),
              [](const TypeRecord& a, const TypeRecord& b) { return CompareTypeRecords(a, b) < 0; });
}

// With 100 bytes each, a type with 2 objects comes before one with 5. Names are unique among the
// records of a sample, so two different records never compare as equal.
int RuntimeMemorySummaryWindowKalm::CompareTypeRecords(const TypeRecord& a, const TypeRecord& b) {
    using namespace RuntimeMemoryWindowsDetail;
    if (int c = LargerFirst(a.Size, b.Size)) return c;
    if (a.Count != b.Count) return a.Count < b.Count ? -1 : 1;
    return Ascending(a.Name, b.Name);
}

void RuntimeMemorySummaryWindowKalm::DrawInformation() {
    using namespace RuntimeMemoryWindowsDetail;
    if (!Sampled(sampleTime_)) {
        AddRow("<b>Please take sample first.</b>");
        return;
    }
    // Entering the page puts the plain title back, so the one with the figures is set again along
    // with the rows.
    windowKalm->SetTitle(Utility::Text::Format("<b>Runtime Memory Summary</b>\n<b>{0} Objects ({1}) obtained at {2}.</b>",
                                              sampleCount_, FormatBytes(sampleSize_),
                                              sampleTime_.Format(kTimeFormat)));
    // The headings are an ordinary row, which keeps the three columns level line by line.
    AddRow("<b>Type</b>", "<b>Count</b>", "<b>Size</b>");
    for (const TypeRecord& r : typeRecords_)
        AddRow(r.Name, Utility::Text::Format("{0}", r.Count), FormatBytes(r.Size));
}

// ----- per type -----

void RuntimeMemoryInformationPage::OnEnter() {
    BaseInformationWindowKalm::OnEnter();
    windowKalm->SetTitle(Utility::Text::Format("<b>{0} Runtime Memory Information</b>", typeName_));
    windowKalm->AddButton(Utility::Text::Format("Take Sample for {0}", typeName_), [this] { TakeSample(); });
}

// Measures, sorts and then marks duplicates, in that order, because the marking relies on equal
// records being neighbours.
void RuntimeMemoryInformationPage::TakeSample() {
    sampleTime_ = Engine::DateTime::Now();
    sampleSize_ = 0;
    duplicateSize_ = 0;
    duplicateCount_ = 0;
    records_.clear();
    for (const std::shared_ptr<Engine::Object>& obj : LoadedObjectsOfType()) {
        const int64_t size = Engine::LoadedObjects::RuntimeMemorySize(*obj);
        sampleSize_ += size;
        records_.emplace_back(obj->name(), Engine::LoadedObjects::TypeName(*obj), size);
    }
    std::sort(records_.begin(), records_.end(),
              [](const ObjectRecord& a, const ObjectRecord& b) { return CompareObjectRecords(a, b) < 0; });
    // Each record is compared only with the one before it, so the first of a run stays unmarked.
    // Three equal records of 50 bytes give a duplicate count of 2 and a duplicate size of 100.
    for (size_t i = 1; i < records_.size(); ++i) {
        const ObjectRecord& before = records_[i - 1];
        ObjectRecord& r = records_[i];
        if (r.Name == before.Name && r.Type == before.Type && r.Size == before.Size) {
            r.Highlight = true;
            duplicateSize_ += r.Size;
            ++duplicateCount_;
        }
    }
}

// Has to order by all three fields that the duplicate test compares; if one were left out, equal
// records could end up apart and go unnoticed.
int RuntimeMemoryInformationPage::CompareObjectRecords(const ObjectRecord& a, const ObjectRecord& b) {
    using namespace RuntimeMemoryWindowsDetail;
    if (int c = LargerFirst(a.Size, b.Size)) return c;
    if (int c = Ascending(a.Type, b.Type)) return c;
    return Ascending(a.Name, b.Name);
}

void RuntimeMemoryInformationPage::DrawInformation() {
    using namespace RuntimeMemoryWindowsDetail;
    if (!Sampled(sampleTime_)) {
        AddRow("<b>Please take sample for " + typeName_ + " first.</b>");
        return;
    }
    const int count = static_cast<int>(records_.size());
    const std::string time = sampleTime_.Format(kTimeFormat);
    if (duplicateCount_ <= 0) {
        windowKalm->SetTitle(Utility::Text::Format("<b>{0} {1}s ({2}) obtained at {3}.</b>", count, typeName_,
                                                  FormatBytes(sampleSize_), time));
    } else {
        windowKalm->SetTitle(Utility::Text::Format(
            "<b>{0} {1}s ({2}) obtained at {3}, while {4} {1}s ({5}) might be duplicated.</b>", count, typeName_,
            FormatBytes(sampleSize_), time, duplicateCount_, FormatBytes(duplicateSize_)));
    }
    // The title above still reports the 0 objects; only the heading row is left out.
    if (records_.empty()) return;
    AddRow("<b>" + typeName_ + " Name</b>", "<b>Type</b>", "<b>Size</b>");
    // Limits the rows only. The count and sizes in the title cover the full sample, so with 1000
    // records the title says 1000 and 300 rows follow.
    const size_t shown = std::min(records_.size(), static_cast<size_t>(kShowMaxCount));
    for (size_t i = 0; i < shown; ++i) {
        const ObjectRecord& r = records_[i];
        if (r.Highlight)
            AddRow(Yellow(r.Name), Yellow(r.Type), Yellow(FormatBytes(r.Size)));
        else
            AddRow(r.Name, r.Type, FormatBytes(r.Size));
    }
}

}  // namespace GameFramework
