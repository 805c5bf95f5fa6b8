#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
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
    Sequence(std::initializer_list<T> items) { Assign(std::vector<T>(items)); }
    Sequence(const std::vector<T>& items) { Assign(items); }
    Sequence(const Sequence& other) { Assign(other.Items()); }
    Sequence(Sequence&&) noexcept = default;
    Sequence& operator=(const Sequence& other)
    {
        if (this != &other)
            Assign(other.Items());
        return *this;
    }
    Sequence& operator=(Sequence&&) noexcept = default;
    Sequence& operator=(std::initializer_list<T> items)
    {
        Assign(std::vector<T>(items));
        return *this;
    }

    operator const std::vector<T>&() const { return Items(); }
    operator std::vector<T>&() { return Items(); }
    const std::vector<T>& Items() const { return items_ ? *items_ : Empty(); }
    std::vector<T>& Items()
    {
        if (!items_)
            items_ = std::make_unique<std::vector<T>>();
        return *items_;
    }

    std::size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    void clear() { items_.reset(); }
    void push_back(const T& item) { Items().push_back(item); }
    T& operator[](std::size_t i) { return (*items_)[i]; }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    T& front() { return items_->front(); }
    const T& front() const { return items_->front(); }
    T& back() { return items_->back(); }
    const T& back() const { return items_->back(); }
    iterator begin() { return Items().begin(); }
    iterator end() { return Items().end(); }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }

    friend bool operator==(const Sequence& a, const Sequence& b) { return a.Items() == b.Items(); }
    friend bool operator==(const Sequence& a, const std::vector<T>& b) { return a.Items() == b; }

private:
    static const std::vector<T>& Empty()
    {
        static const std::vector<T> empty;
        return empty;
    }
    void Assign(const std::vector<T>& items)
    {
        if (items.empty())
            items_.reset();
        else
            items_ = std::make_unique<std::vector<T>>(items);
    }

    std::unique_ptr<std::vector<T>> items_;
};
