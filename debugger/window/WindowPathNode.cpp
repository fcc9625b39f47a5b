/*
 * Builds and searches the window-path tree one segment at a time, each step comparing names among
 * one node's direct children. A parent owns its children, while windows are plain pointers that
 * the tree never deletes. CreateByPath reports conflicts as error lines but carries on, so only an
 * empty segment list makes it return none.
 */
#include "debugger/window/WindowPathNode.h"

#include <algorithm>

#include "core/log/CLog.h"
#include "debugger/window/StringTools.h"

namespace GameFramework {

WindowPathNode* WindowPathNode::FindInChildren(const std::string& name) const {
    for (const auto& child : Children)
        if (child->Name == name) return child.get();
    return nullptr;
}

WindowPathNode* WindowPathNode::FindByPaths(const std::vector<std::string>& segments) const {
    if (segments.empty() || !HasChildren()) return nullptr;
    const WindowPathNode* node = this;
    for (const std::string& s : segments) {
        node = node->FindInChildren(s);
        if (!node) return nullptr;
    }
    // At least one segment was walked, so the result is a node below this one, never this node
    // itself.
    return const_cast<WindowPathNode*>(node);
}

WindowPathNode* WindowPathNode::CreateByPath(IDebuggerWindowKalm* window, const std::vector<std::string>& segments) {
    if (segments.empty()) {
        CLog::Error("传入的路径有问题", Debugger::StringTools::GetPath(segments));
        return nullptr;
    }
    WindowPathNode* node = this;
    for (size_t j = 0; j < segments.size(); ++j) {
        WindowPathNode* child = node->FindInChildren(segments[j]);
        if (!child) {
            node->Children.push_back(std::make_unique<WindowPathNode>(segments[j]));
            child = node->Children.back().get();
        } else if (j + 1 != segments.size() && node->Window) {
            // With a window at "A", registering "A/B" logs index 0 here and still adds B under A.
            CLog::Error("不允许有子节点的节点有窗口", static_cast<int>(j), Debugger::StringTools::GetPath(segments));
        }
        node = child;
    }
    if (node->Window) CLog::Error("注册了重复窗口", Debugger::StringTools::GetPath(segments));
    // On a duplicate the later window replaces the earlier one.
    node->Window = window;
    return node;
}

bool WindowPathNode::RemoveChild(const std::string& name) {
    const auto it = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c->Name == name; });
    if (it == Children.end()) return false;
    // Destroys the node with its whole subtree, so pointers to nodes in it dangle; their windows
    // are not deleted.
    Children.erase(it);
    return true;
}

void WindowPathNode::Log(const std::string& prefix) const {
    const std::string text = prefix + "/" + Name;
    CLog::Log(text);
    for (const auto& child : Children) child->Log(text);
}

}  // namespace GameFramework
