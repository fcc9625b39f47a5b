#pragma once
// An ordered list of delegates that is invoked as one: handlers run in the order
// they were added, duplicates included. The list is immutable once built (adding
// or removing makes a new one), so an invocation runs the handlers that were
// registered when it began, whatever the handlers change meanwhile, and taking
// that snapshot costs no allocation.
//
// Lifetimes: the list does not keep the handlers' objects alive; whoever adds a
// handler removes it before its object dies. A handler bound to an engine object
// is skipped once that object is destroyed (see Engine::Delegate).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Delegate.h"

namespace GameFramework {

template <class Sig>
class DelegateList;

template <class... A>
class DelegateList<void(A...)> {
public:
    using Handler = Engine::Delegate<void(A...)>;
    using Snapshot = std::shared_ptr<const std::vector<Handler>>;

    // Appends the handler; an empty handler changes nothing.
    void Add(const Handler& handler) {
        if (!handler) return;
        auto next = std::make_shared<std::vector<Handler>>();
        if (list_) {
            next->reserve(list_->size() + 1);
            next->assign(list_->begin(), list_->end());
        }
        next->push_back(handler);
        list_ = std::move(next);
    }

    // Removes the last registration equal to the handler; true when one was removed.
    bool Remove(const Handler& handler) {
        if (!list_ || !handler) return false;
        auto it = std::find(list_->rbegin(), list_->rend(), handler);
        if (it == list_->rend()) return false;
        if (list_->size() == 1) {
            list_.reset();
            return true;
        }
        auto next = std::make_shared<std::vector<Handler>>();
        next->reserve(list_->size() - 1);
        const auto pos = std::prev(it.base());
        next->insert(next->end(), list_->begin(), pos);
        next->insert(next->end(), std::next(pos), list_->end());
        list_ = std::move(next);
        return true;
    }

    bool Empty() const { return !list_; }
    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }
    Snapshot Handlers() const { return list_; }

    // Calls every handler of the current list in order; an exception from a
    // handler stops the walk and reaches the caller.
    template <class... P>
    void Invoke(P&&... args) const {
        const Snapshot snapshot = list_;
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h(args...);
    }

private:
    Snapshot list_;
};

}  // namespace GameFramework
