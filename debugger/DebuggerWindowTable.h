#pragma once
// The debugger's windows in the order the root registers them at its first frame.
// The built-in set is "GM", "Log" and "Other/Setting"; other folders add theirs
// with Add (at type registration), each under an order number; equal numbers keep
// the order of adding. The built-in numbers leave room between them:
//   GM 100, Log 200, (the game information window 300), Other/Setting 400,
//   the information and memory pages from 500 on, ten apart in their listed order
//   (page k at 500 + 10 k).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace GameFramework {

class DebuggerSystemKalm;
class IDebuggerWindowKalm;

// What a window's maker gets during one registration pass: the root (its
// templates), instances shared by several pages, and a keeper for windows that
// are plain objects.
class DebuggerWindowBuild {
public:
    explicit DebuggerWindowBuild(DebuggerSystemKalm& root) : root_(root) {}
    DebuggerSystemKalm& root() const { return root_; }
    // A new copy of a window template, placed under the root; none without a template.
    Engine::GameObject* Instantiate(const Engine::GameObject* windowTemplate) const;
    // The copy kept under a key for this pass, made on first use.
    Engine::GameObject* Shared(const std::string& key, const Engine::GameObject* windowTemplate);
    // A plain window, kept as long as the root.
    IDebuggerWindowKalm* Keep(std::unique_ptr<IDebuggerWindowKalm> window);

private:
    DebuggerSystemKalm& root_;
    std::map<std::string, Engine::GameObject*> shared_;
};

class DebuggerWindowTable {
public:
    // Makes the window of a path; none leaves the path out.
    using Maker = std::function<IDebuggerWindowKalm*(DebuggerWindowBuild&)>;
    struct Entry {
        int order = 0;
        std::string path;
        Maker make;
    };
    static constexpr int kGM = 100;
    static constexpr int kLog = 200;
    static constexpr int kGameInfo = 300;
    static constexpr int kSetting = 400;
    static constexpr int kPages = 500;

    static void Add(int order, std::string path, Maker make);
    // Keeps the entries added so far (the folders' type registration) through
    // ResetForTests; an entry of a path kept already takes its place.
    static void Seal();
    // The built-in entries, the sealed ones and those added since, by order.
    static std::vector<Entry> Ordered();
    // Forgets the entries added after Seal (tests).
    static void ResetForTests();
    // Until the next ResetForTests, only the built-in entries and those added since
    // take part (tests of the table itself).
    static void LeaveOutSealedForTests() { useSealed_ = false; }

private:
    static inline std::vector<Entry> sealed_;
    static inline std::vector<Entry> added_;
    static inline bool useSealed_ = true;
};

}  // namespace GameFramework
