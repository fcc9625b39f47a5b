#pragma once
// The framework's own debugger without drawing: a tree of windows addressed by
// "/"-separated paths, where a group of windows is itself a window holding an
// ordered list of (name, window) pairs and a selected index. A path is split at its
// first "/" level by level; a "/" as the last character belongs to the name. A game
// that wants it makes one, registers its windows, sets ActiveWindow, calls Update
// every frame and Shutdown at exit. Misuse throws GameFrameworkException.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/ObjectArray.h"

namespace GameFramework {

class IDebuggerWindow {
public:
    virtual ~IDebuggerWindow() = default;
    virtual void Initialize(const ObjectArray& args) = 0;
    virtual void Shutdown() = 0;
    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;
    virtual void OnUpdate(float elapse, float realElapse) = 0;
    virtual void OnDraw() = 0;
};

class IDebuggerWindowGroup : public IDebuggerWindow {
public:
    virtual int DebuggerWindowCount() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    virtual IDebuggerWindow* SelectedWindow() const = 0;
    virtual std::vector<std::string> GetDebuggerWindowNames() const = 0;
    virtual IDebuggerWindow* GetDebuggerWindow(const std::string& path) const = 0;
    virtual void RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window) = 0;
};

class DebuggerManager {
public:
    class DebuggerWindowGroup : public IDebuggerWindowGroup {
    public:
        int DebuggerWindowCount() const override { return static_cast<int>(windows_.size()); }
        int SelectedIndex() const override { return selectedIndex_; }
        // Stored unchecked; a caller must not set a negative index.
        void SetSelectedIndex(int index) override { selectedIndex_ = index; }
        IDebuggerWindow* SelectedWindow() const override;
        // The names as last rebuilt (empty before the first registration).
        std::vector<std::string> GetDebuggerWindowNames() const override { return names_; }
        IDebuggerWindow* GetDebuggerWindow(const std::string& path) const override;
        void RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window) override;
        bool UnregisterDebuggerWindow(const std::string& path);
        bool SelectDebuggerWindow(const std::string& path);

        void Initialize(const ObjectArray&) override {}
        // Every window shut down in order, then the list emptied (names and index stay).
        void Shutdown() override;
        void OnEnter() override;
        void OnLeave() override;
        void OnUpdate(float elapse, float realElapse) override;
        void OnDraw() override {}

    private:
        IDebuggerWindow* Find(const std::string& name) const;
        int IndexOf(const std::string& name) const;
        void RefreshNames();
        std::vector<std::pair<std::string, std::shared_ptr<IDebuggerWindow>>> windows_;
        int selectedIndex_ = 0;
        std::vector<std::string> names_;
    };

    DebuggerManager() : root_(std::make_shared<DebuggerWindowGroup>()) {}

    // Throws "Path is invalid." or "Debugger window is invalid."; then registers
    // and initialises the window.
    void RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window,
                                const ObjectArray& args = {});
    bool UnregisterDebuggerWindow(const std::string& path) { return root_->UnregisterDebuggerWindow(path); }
    IDebuggerWindow* GetDebuggerWindow(const std::string& path) const { return root_->GetDebuggerWindow(path); }
    bool SelectDebuggerWindow(const std::string& path) { return root_->SelectDebuggerWindow(path); }
    void Update(float elapse, float realElapse);
    void Shutdown();

    bool ActiveWindow() const { return active_; }
    void SetActiveWindow(bool value) { active_ = value; }
    DebuggerWindowGroup& DebuggerWindowRoot() const { return *root_; }

private:
    std::shared_ptr<DebuggerWindowGroup> root_;
    bool active_ = false;
};

}  // namespace GameFramework
