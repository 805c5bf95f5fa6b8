#pragma once

#include <concepts>
#include <memory>
#include <utility>

template <class T>
concept BoxableValue = std::default_initializable<T> && std::copy_constructible<T> && requires(const T& value) {
    { value.empty() } -> std::convertible_to<bool>;
};

// One owning pointer to a value that copies deeply: a copy gets its own
// value, a move hands the storage over and leaves the source with none.
// Node records are copied into every neighbour array, so an empty value must
// cost one null pointer and nothing on the heap: storing or copying an empty
// value releases the storage instead of keeping an empty one. Only Mutable()
// may leave storage behind that its caller then empties; the next copy of it
// still allocates nothing.
template <BoxableValue T>
class DeepCopyBox {
public:
    DeepCopyBox() = default;
    DeepCopyBox(const DeepCopyBox& other) { Assign(other.Value()); }
    DeepCopyBox(DeepCopyBox&&) noexcept = default;
    DeepCopyBox& operator=(const DeepCopyBox& other)
    {
        // Assigning to itself must neither reallocate nor lose the value.
        if (this != &other)
            Assign(other.Value());
        return *this;
    }
    DeepCopyBox& operator=(DeepCopyBox&& other) noexcept
    {
        if (this != &other)
            value_ = std::move(other.value_);
        return *this;
    }
    ~DeepCopyBox() = default;

    // Reading an empty box must not allocate, so it reads one shared empty value.
    const T& Value() const { return value_ ? *value_ : Empty(); }
    T& Mutable()
    {
        if (!value_)
            value_ = std::make_unique<T>();
        return *value_;
    }

    void Assign(const T& value)
    {
        if (value.empty())
            value_.reset();
        else
            value_ = std::make_unique<T>(value);
    }
    void Assign(T&& value)
    {
        if (value.empty())
            value_.reset();
        else
            value_ = std::make_unique<T>(std::move(value));
    }
    void Clear() noexcept { value_.reset(); }

private:
    static const T& Empty()
    {
        static const T empty;
        return empty;
    }

    std::unique_ptr<T> value_;
};
