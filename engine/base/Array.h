/*
 * Wraps a shared vector so that copies of a handle see the same elements, and a null handle stays
 * distinct from an empty array. Indexing goes through Checked, which tests for null and then for
 * range; Length and Data accept a null handle, while Vector and iteration throw.
 */
#pragma once
// A managed-style array: fixed length, shared by reference (a copy of the handle is the same array), bounds-checked.

#include "engine/base/Exception.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

template <class T>
class Array
{
public:
    // A new array of `length` default values.
    explicit Array(size_t length = 0) : m_Data(std::make_shared<std::vector<T>>(length)) {}
    // Braces choose this one: IntArray{3} holds the single element 3, IntArray(3) holds three
    // zeros.
    Array(std::initializer_list<T> items) : m_Data(std::make_shared<std::vector<T>>(items)) {}
    explicit Array(std::vector<T> items) : m_Data(std::make_shared<std::vector<T>>(std::move(items))) {}
    // A null array reference.
    Array(std::nullptr_t) {}

    bool IsNull() const { return !m_Data; }
    explicit operator bool() const { return m_Data != nullptr; }

    size_t Length() const { return m_Data ? m_Data->size() : 0; }
    T& operator[](size_t index) const { return Checked(index); }
    T* Data() const { return m_Data ? m_Data->data() : nullptr; }
    // Resizing through this reference changes the length for every handle that shares the array.
    std::vector<T>& Vector() const { return NotNull(); }

    auto begin() const { return NotNull().begin(); }
    auto end() const { return NotNull().end(); }

    // Same array (identity).
    friend bool operator==(const Array& a, const Array& b) { return a.m_Data == b.m_Data; }
    // Equal for handles on the same array, whatever their contents; null for a null handle.
    const void* Identity() const { return m_Data.get(); }

private:
    std::vector<T>& NotNull() const
    {
        if (!m_Data)
            throw NullReferenceException("Object reference not set to an instance of an object");
        return *m_Data;
    }
    T& Checked(size_t index) const
    {
        std::vector<T>& v = NotNull();
        if (index >= v.size())
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        return v[index];
    }

    std::shared_ptr<std::vector<T>> m_Data;
};

using ByteArray = Array<uint8_t>;
using IntArray = Array<int32_t>;
using FloatArray = Array<float>;

} // namespace Engine
