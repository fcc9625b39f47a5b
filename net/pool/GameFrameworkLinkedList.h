#pragma once
// A doubly linked list whose removed nodes wait in a first-in first-out cache and
// are reused by the next add of a value, so a list in steady state allocates no
// nodes. The list owns every node it links and every node it caches. A node that
// was made ready outside the list (`Node::Create`) is linked unchanged by the adds
// that take a node; the list owns it from then on.
//
// Nodes are addressed by pointer; a pointer stays valid while the node is linked
// or cached here (a cached node holds the default value and belongs to no list).
// Main thread only, like every user of the list.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/GameFrameworkException.h"

namespace GameFramework {

template <class T>
class GameFrameworkLinkedList;

template <class T>
class GameFrameworkLinkedListNode {
public:
    // A ready node holding the value, linked to no list.
    static std::unique_ptr<GameFrameworkLinkedListNode> Create(T value) {
        return std::unique_ptr<GameFrameworkLinkedListNode>(new GameFrameworkLinkedListNode(std::move(value)));
    }

    T& Value() { return value_; }
    const T& Value() const { return value_; }
    void SetValue(T value) { value_ = std::move(value); }
    // The neighbours within the list, null at the ends and for an unlinked node.
    GameFrameworkLinkedListNode* Next() const { return list_ ? next_ : nullptr; }
    GameFrameworkLinkedListNode* Previous() const { return list_ ? previous_ : nullptr; }
    // The list the node is linked in, or null.
    const GameFrameworkLinkedList<T>* List() const { return list_; }

private:
    friend class GameFrameworkLinkedList<T>;
    explicit GameFrameworkLinkedListNode(T value) : value_(std::move(value)) {}

    T value_;
    GameFrameworkLinkedListNode* next_ = nullptr;
    GameFrameworkLinkedListNode* previous_ = nullptr;
    GameFrameworkLinkedList<T>* list_ = nullptr;
};

template <class T>
class GameFrameworkLinkedList {
public:
    using Node = GameFrameworkLinkedListNode<T>;

    GameFrameworkLinkedList() = default;
    GameFrameworkLinkedList(const GameFrameworkLinkedList&) = delete;
    GameFrameworkLinkedList& operator=(const GameFrameworkLinkedList&) = delete;
    ~GameFrameworkLinkedList() {
        DeleteChain(first_);
        DeleteChain(cacheFirst_);
    }

    int32_t Count() const { return count_; }
    int32_t CachedNodeCount() const { return cachedCount_; }
    Node* First() const { return first_; }
    Node* Last() const { return last_; }
    bool IsReadOnly() const { return false; }
    // The object to lock on when the list is shared between threads (it never is here).
    const void* SyncRoot() const { return this; }
    bool IsSynchronized() const { return false; }

    // ---- adds of a value: a cached node when there is one, else a new node
    Node* AddFirst(T value) { return LinkFirst(Acquire(std::move(value))); }
    Node* AddLast(T value) { return LinkLast(Acquire(std::move(value))); }
    Node* AddBefore(Node* node, T value) {
        CheckOwn(node);
        return LinkBefore(node, Acquire(std::move(value)));
    }
    Node* AddAfter(Node* node, T value) {
        CheckOwn(node);
        return LinkAfter(node, Acquire(std::move(value)));
    }
    // The collection add: at the end.
    void Add(T value) { AddLast(std::move(value)); }

    // ---- adds of a ready node (linked to no list); null or a linked node throws
    Node* AddFirst(std::unique_ptr<Node> node) { return LinkFirst(Adopt(std::move(node))); }
    Node* AddLast(std::unique_ptr<Node> node) { return LinkLast(Adopt(std::move(node))); }
    Node* AddBefore(Node* node, std::unique_ptr<Node> newNode) {
        CheckOwn(node);
        return LinkBefore(node, Adopt(std::move(newNode)));
    }
    Node* AddAfter(Node* node, std::unique_ptr<Node> newNode) {
        CheckOwn(node);
        return LinkAfter(node, Adopt(std::move(newNode)));
    }

    // ---- removes: the node goes to the back of the cache with the default value
    void Remove(Node* node) {
        CheckOwn(node);
        Unlink(node);
        Cache(node);
    }
    bool Remove(const T& value) {
        Node* node = Find(value);
        if (!node) return false;
        Remove(node);
        return true;
    }
    void RemoveFirst() {
        if (!first_) throw GameFrameworkException("First is invalid.");
        Remove(first_);
    }
    void RemoveLast() {
        if (!last_) throw GameFrameworkException("Last is invalid.");
        Remove(last_);
    }
    // Caches every node from the first to the last, then the list is empty.
    void Clear() {
        Node* node = first_;
        first_ = last_ = nullptr;
        count_ = 0;
        while (node) {
            Node* next = node->next_;
            Cache(node);
            node = next;
        }
    }
    // Deletes the cached nodes.
    void ClearCachedNodes() {
        DeleteChain(cacheFirst_);
        cacheFirst_ = cacheLast_ = nullptr;
        cachedCount_ = 0;
    }

    // ---- lookups
    bool Contains(const T& value) const { return Find(value) != nullptr; }
    Node* Find(const T& value) const {
        for (Node* n = first_; n; n = n->next_)
            if (n->value_ == value) return n;
        return nullptr;
    }
    Node* FindLast(const T& value) const {
        for (Node* n = last_; n; n = n->previous_)
            if (n->value_ == value) return n;
        return nullptr;
    }
    // Copies the values in order into the array from the index on; an index outside
    // the array or too little room throws.
    void CopyTo(std::vector<T>& array, int32_t index) const {
        if (index < 0 || index > static_cast<int64_t>(array.size()))
            throw GameFrameworkException("Array index is invalid.");
        if (static_cast<int64_t>(array.size()) - index < count_) throw GameFrameworkException("Array is too small.");
        for (Node* n = first_; n; n = n->next_) array[static_cast<size_t>(index++)] = n->value_;
    }

    // A value-type enumerator: MoveNext steps to the next value, Current reads it.
    class Enumerator {
    public:
        explicit Enumerator(const GameFrameworkLinkedList* list) : list_(list) {
            if (!list) throw GameFrameworkException("Linked list is invalid.");
        }
        bool MoveNext() {
            if (done_) return false;
            current_ = started_ ? current_->next_ : list_->first_;
            started_ = true;
            if (!current_) done_ = true;
            return current_ != nullptr;
        }
        // The value at the enumerator; only after a MoveNext that gave true.
        const T& Current() const {
            if (!current_) throw GameFrameworkException("Enumerator is not on an element.");
            return current_->value_;
        }
        void Reset() {
            current_ = nullptr;
            started_ = done_ = false;
        }
        void Dispose() {}

    private:
        const GameFrameworkLinkedList* list_;
        const Node* current_ = nullptr;
        bool started_ = false;
        bool done_ = false;
    };
    Enumerator GetEnumerator() const { return Enumerator(this); }

    // Range-for over the values.
    class Iterator {
    public:
        explicit Iterator(Node* n) : n_(n) {}
        T& operator*() const { return n_->value_; }
        Iterator& operator++() {
            n_ = n_->next_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return n_ == o.n_; }
        bool operator!=(const Iterator& o) const { return n_ != o.n_; }

    private:
        Node* n_;
    };
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* Acquire(T value) {
        if (!cacheFirst_) return new Node(std::move(value));
        Node* node = cacheFirst_;
        cacheFirst_ = node->next_;
        if (!cacheFirst_) cacheLast_ = nullptr;
        --cachedCount_;
        node->next_ = nullptr;
        node->value_ = std::move(value);
        return node;
    }
    static Node* Adopt(std::unique_ptr<Node> node) {
        if (!node || node->list_) throw GameFrameworkException("Node is invalid.");
        return node.release();
    }
    void CheckOwn(const Node* node) const {
        if (!node || node->list_ != this) throw GameFrameworkException("Node is invalid.");
    }
    void Cache(Node* node) {
        node->value_ = T{};
        node->list_ = nullptr;
        node->previous_ = nullptr;
        node->next_ = nullptr;
        if (cacheLast_)
            cacheLast_->next_ = node;
        else
            cacheFirst_ = node;
        cacheLast_ = node;
        ++cachedCount_;
    }
    Node* LinkFirst(Node* node) {
        node->list_ = this;
        node->previous_ = nullptr;
        node->next_ = first_;
        if (first_)
            first_->previous_ = node;
        else
            last_ = node;
        first_ = node;
        ++count_;
        return node;
    }
    Node* LinkLast(Node* node) {
        node->list_ = this;
        node->next_ = nullptr;
        node->previous_ = last_;
        if (last_)
            last_->next_ = node;
        else
            first_ = node;
        last_ = node;
        ++count_;
        return node;
    }
    Node* LinkBefore(Node* at, Node* node) {
        if (at == first_) return LinkFirst(node);
        node->list_ = this;
        node->next_ = at;
        node->previous_ = at->previous_;
        at->previous_->next_ = node;
        at->previous_ = node;
        ++count_;
        return node;
    }
    Node* LinkAfter(Node* at, Node* node) {
        if (at == last_) return LinkLast(node);
        node->list_ = this;
        node->previous_ = at;
        node->next_ = at->next_;
        at->next_->previous_ = node;
        at->next_ = node;
        ++count_;
        return node;
    }
    void Unlink(Node* node) {
        if (node->previous_)
            node->previous_->next_ = node->next_;
        else
            first_ = node->next_;
        if (node->next_)
            node->next_->previous_ = node->previous_;
        else
            last_ = node->previous_;
        --count_;
    }
    static void DeleteChain(Node* node) {
        while (node) {
            Node* next = node->next_;
            delete node;
            node = next;
        }
    }

    Node* first_ = nullptr;
    Node* last_ = nullptr;
    int32_t count_ = 0;
    Node* cacheFirst_ = nullptr;
    Node* cacheLast_ = nullptr;
    int32_t cachedCount_ = 0;
};

}  // namespace GameFramework
