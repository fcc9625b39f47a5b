#pragma once
// The memory pages: which loaded engine objects take memory. Nothing is measured
// until the tester presses the page's sample button; the last sample stays (across
// leaving and entering, and the debugger shutting its windows down) until the next.
//
// - RuntimeMemorySummaryWindowKalm: every loaded object, grouped by the short name
//   of its type, with count and total size per type.
// - RuntimeMemoryInformationWindowKalm<T>: every loaded T (subtypes included) with
//   its name, own type and size, largest first, duplicates marked in yellow; at most
//   the 300 largest rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/info/BaseInformationWindowKalm.h"
#include "platform/DateTime.h"
#include "platform/LoadedObjects.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

class RuntimeMemorySummaryWindowKalm : public BaseInformationWindowKalm {
public:
    static constexpr const char* kTitle = "<b>Runtime Memory Summary</b>";

    struct TypeRecord {
        explicit TypeRecord(std::string name) : Name(std::move(name)) {}
        std::string Name;
        int Count = 0;
        int64_t Size = 0;
    };

    explicit RuntimeMemorySummaryWindowKalm(IInformationWindow* window) : BaseInformationWindowKalm(window) {}

    void OnEnter() override;
    // The button's action: every loaded object, counted by type.
    void TakeSample();
    // Larger size first; then fewer objects; then by name.
    static int CompareTypeRecords(const TypeRecord& a, const TypeRecord& b);

    const std::vector<TypeRecord>& typeRecords() const { return typeRecords_; }
    const Engine::DateTime& sampleTime() const { return sampleTime_; }
    int sampleCount() const { return sampleCount_; }
    int64_t sampleSize() const { return sampleSize_; }

protected:
    void DrawInformation() override;

private:
    std::vector<TypeRecord> typeRecords_;
    Engine::DateTime sampleTime_ = Engine::DateTime::MinValue();
    int sampleCount_ = 0;
    int64_t sampleSize_ = 0;
};

// The per-type page without its type: the type's short name and its objects come
// from RuntimeMemoryInformationWindowKalm<T>.
class RuntimeMemoryInformationPage : public BaseInformationWindowKalm {
public:
    static constexpr int kShowMaxCount = 300;

    struct ObjectRecord {
        ObjectRecord(std::string name, std::string type, int64_t size)
            : Name(std::move(name)), Type(std::move(type)), Size(size) {}
        std::string Name;
        std::string Type;
        int64_t Size;
        bool Highlight = false;
    };

    void OnEnter() override;
    // The button's action: every loaded object of the page's type.
    void TakeSample();
    // Larger size first; then by type; then by name.
    static int CompareObjectRecords(const ObjectRecord& a, const ObjectRecord& b);

    const std::string& typeName() const { return typeName_; }
    const std::vector<ObjectRecord>& records() const { return records_; }
    const Engine::DateTime& sampleTime() const { return sampleTime_; }
    int64_t sampleSize() const { return sampleSize_; }
    int64_t duplicateSize() const { return duplicateSize_; }
    int duplicateCount() const { return duplicateCount_; }

protected:
    RuntimeMemoryInformationPage(IInformationWindow* window, std::string typeName)
        : BaseInformationWindowKalm(window), typeName_(std::move(typeName)) {}
    // Every loaded object of the page's type.
    virtual std::vector<std::shared_ptr<Engine::Object>> LoadedObjectsOfType() const = 0;
    void DrawInformation() override;

private:
    std::vector<ObjectRecord> records_;
    Engine::DateTime sampleTime_ = Engine::DateTime::MinValue();
    int64_t sampleSize_ = 0;
    int64_t duplicateSize_ = 0;
    int duplicateCount_ = 0;
    std::string typeName_;
};

template <class T>
class RuntimeMemoryInformationWindowKalm : public RuntimeMemoryInformationPage {
public:
    explicit RuntimeMemoryInformationWindowKalm(IInformationWindow* window)
        : RuntimeMemoryInformationPage(window, Engine::TypeRegistry::Name<T>()) {}

protected:
    std::vector<std::shared_ptr<Engine::Object>> LoadedObjectsOfType() const override {
        std::vector<std::shared_ptr<Engine::Object>> out;
        for (std::shared_ptr<T>& obj : Engine::LoadedObjects::FindAll<T>()) out.push_back(std::move(obj));
        return out;
    }
};

class DebuggerWindowBuild;

// The shared copy of the root's information-window template as the memory pages
// draw into it; none without the template or when its window component offers no
// IInformationWindow.
IInformationWindow* SharedInformationWindow(DebuggerWindowBuild& build);

// Registers the memory pages' window paths after the information pages.
void RegisterMemoryPages();

}  // namespace GameFramework
