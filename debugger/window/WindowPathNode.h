#pragma once
// One node of the debugger's window-path tree: a segment name, the window
// registered at exactly this path (or none), its children in order of creation and
// the name of the child selected last under it.
#include <memory>
#include <string>
#include <vector>

namespace GameFramework {

class IDebuggerWindowKalm;

class WindowPathNode {
public:
    WindowPathNode() = default;
    explicit WindowPathNode(std::string name) : Name(std::move(name)) {}

    std::vector<std::unique_ptr<WindowPathNode>> Children;
    std::string Name;
    IDebuggerWindowKalm* Window = nullptr;
    std::string SelectCache;

    bool HasChildren() const { return !Children.empty(); }
    WindowPathNode* FindInChildren(const std::string& name) const;
    // The node the segments lead to from here; none for no segments or a missing one.
    WindowPathNode* FindByPaths(const std::vector<std::string>& segments) const;
    // Walks the segments, creating missing nodes, and gives the last node the
    // window; none (an error line) for no segments.
    WindowPathNode* CreateByPath(IDebuggerWindowKalm* window, const std::vector<std::string>& segments);
    // Takes the child of that name out of the children; false when there is none.
    bool RemoveChild(const std::string& name);
    // Logs prefix + "/" + name for this node and every node below it.
    void Log(const std::string& prefix) const;
};

}  // namespace GameFramework
