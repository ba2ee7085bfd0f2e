// An intrusive doubly linked list: the element carries its own link (by deriving from
// List<T>::Node), so adding and removing never allocates. An element is in at most one list at a
// time; the list neither owns its elements nor counts references on them. Used on one loop
// thread only.
#ifndef QOR_LIST_HPP
#define QOR_LIST_HPP

#include <cstddef>

namespace cass {

template <class T> class List {
public:
  class Node {
  public:
    Node() : next_(nullptr), prev_(nullptr) {}
    // An element must leave its list before it is destroyed.
    ~Node() {}

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool is_linked() const { return next_ != nullptr; }

  private:
    friend class List;
    Node* next_;
    Node* prev_;
  };

  List() : size_(0) {
    head_.next_ = &head_;
    head_.prev_ = &head_;
  }
  // Elements still in the list are unlinked, not destroyed.
  ~List() {
    while (!is_empty())
      remove(front());
  }

  List(const List&) = delete;
  List& operator=(const List&) = delete;

  bool is_empty() const { return head_.next_ == &head_; }
  size_t size() const { return size_; }

  T* front() const { return is_empty() ? nullptr : static_cast<T*>(head_.next_); }
  T* back() const { return is_empty() ? nullptr : static_cast<T*>(head_.prev_); }

  // The element after `node`, or null at the end.
  T* next(const T* node) const {
    const Node* n = static_cast<const Node*>(node);
    return n->next_ == &head_ ? nullptr : static_cast<T*>(n->next_);
  }

  void add_to_back(T* element) {
    Node* node = static_cast<Node*>(element);
    node->prev_ = head_.prev_;
    node->next_ = &head_;
    head_.prev_->next_ = node;
    head_.prev_ = node;
    ++size_;
  }

  // The element must be in this list.
  void remove(T* element) {
    Node* node = static_cast<Node*>(element);
    node->prev_->next_ = node->next_;
    node->next_->prev_ = node->prev_;
    node->next_ = nullptr;
    node->prev_ = nullptr;
    --size_;
  }

  // Unlinks and returns the first element, or null.
  T* pop_front() {
    T* element = front();
    if (element != nullptr) remove(element);
    return element;
  }

private:
  Node head_;
  size_t size_;
};

} // namespace cass

#endif
