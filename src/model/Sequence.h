#pragma once

#include "model/DeepCopyBox.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

// A growable sequence with value semantics that takes one pointer in a
// record: an empty sequence holds no storage at all. Node records are copied
// into every neighbour array, so their own sequences must cost as little as
// possible while empty. It converts to the std::vector it wraps wherever an
// operation works on one.
template <class T>
class Sequence {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using size_type = std::size_t;

    Sequence() = default;
    Sequence(std::initializer_list<T> items) { items_.Assign(std::vector<T>(items)); }
    Sequence(const std::vector<T>& items) { items_.Assign(items); }
    Sequence& operator=(std::initializer_list<T> items)
    {
        items_.Assign(std::vector<T>(items));
        return *this;
    }

    operator const std::vector<T>&() const { return Items(); }
    operator std::vector<T>&() { return Items(); }
    const std::vector<T>& Items() const { return items_.Value(); }
    std::vector<T>& Items() { return items_.Mutable(); }

    std::size_t size() const { return Items().size(); }
    bool empty() const { return size() == 0; }
    void clear() { items_.Clear(); }
    void push_back(const T& item) { Items().push_back(item); }
    T& operator[](std::size_t i) { return Items()[i]; }
    const T& operator[](std::size_t i) const { return Items()[i]; }
    T& front() { return Items().front(); }
    const T& front() const { return Items().front(); }
    T& back() { return Items().back(); }
    const T& back() const { return Items().back(); }
    iterator begin() { return Items().begin(); }
    iterator end() { return Items().end(); }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }

    friend bool operator==(const Sequence& a, const Sequence& b) { return a.Items() == b.Items(); }
    friend bool operator==(const Sequence& a, const std::vector<T>& b) { return a.Items() == b; }

private:
    DeepCopyBox<std::vector<T>> items_;
};

static_assert(sizeof(Sequence<int>) == sizeof(void*), "an empty sequence in a record must cost one pointer");
