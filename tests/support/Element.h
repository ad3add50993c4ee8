#pragma once

#include <array>
#include <cstddef>

// Element Index of a control array or table, with Index an int as the
// handlers and the test tables number rows and channels; out of range throws.
template <class T, std::size_t N> const T& Element(const std::array<T, N>& elements, int Index)
{
    return elements.at(static_cast<std::size_t>(Index));
}

template <class T, std::size_t N> T& Element(std::array<T, N>& elements, int Index)
{
    return elements.at(static_cast<std::size_t>(Index));
}
