#include "python/IntegerArrays.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace py = pybind11;

namespace {

py::array AsArray(const py::handle& object)
{
    return py::module_::import("numpy").attr("asarray")(object);
}

std::string ShapeText(const py::array& array)
{
    std::string text = "(";
    for (py::ssize_t axis = 0; axis < array.ndim(); ++axis)
        text += (axis > 0 ? ", " : "") + std::to_string(array.shape(axis));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

std::string DtypeText(const py::array& array) { return py::str(array.dtype()).cast<std::string>(); }

// Integers in native byte order; others are turned into that once.
py::array NativeIntegers(const py::array& array, const std::string& what)
{
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u')
        throw py::type_error(what + " must be an array of integers, not of " + DtypeText(array));
    if (!array.dtype().attr("isnative").cast<bool>())
        return array.attr("astype")(array.dtype().attr("newbyteorder")("="));
    return array;
}

// One element as a 64-bit signed value (the largest unsigned ones clamped),
// copied from its bytes, so that any strides and alignment do.
template <class Integer>
long long ElementAt(const char* data)
{
    Integer value{};
    std::memcpy(&value, data, sizeof value);
    if constexpr (std::numeric_limits<Integer>::is_signed)
        return static_cast<long long>(value);
    else
        return value > static_cast<Integer>(std::numeric_limits<long long>::max()) ? std::numeric_limits<long long>::max()
                                                                                    : static_cast<long long>(value);
}

using ElementReader = long long (*)(const char*);

ElementReader ReaderOf(const py::array& array)
{
    const bool isSigned = array.dtype().kind() == 'i';
    switch (array.itemsize()) {
    case 1:
        return isSigned ? &ElementAt<std::int8_t> : &ElementAt<std::uint8_t>;
    case 2:
        return isSigned ? &ElementAt<std::int16_t> : &ElementAt<std::uint16_t>;
    case 4:
        return isSigned ? &ElementAt<std::int32_t> : &ElementAt<std::uint32_t>;
    case 8:
        return isSigned ? &ElementAt<std::int64_t> : &ElementAt<std::uint64_t>;
    default:
        throw py::type_error("integers of " + std::to_string(array.itemsize()) + " bytes are not supported");
    }
}

int Checked32(long long value, const std::string& where)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw py::value_error(where + " is outside the 32-bit range: " + std::to_string(value));
    return static_cast<int>(value);
}

}  // namespace

namespace {

// The rows of an (N, 2) integer array as pairs; `what` names the array and `row` one row in errors.
std::vector<NodePosition> PairsOfArray(const py::handle& object, const std::string& what, const std::string& row)
{
    const py::array given = AsArray(object);
    if (given.ndim() != 2 || given.shape(1) != 2)
        throw py::value_error(what + " must have the shape (" + (what == "positions" ? "N" : "E") + ", 2), not " + ShapeText(given));
    const py::array array = NativeIntegers(given, what);
    const ElementReader read = ReaderOf(array);
    const auto* data = static_cast<const char*>(array.data());
    const py::ssize_t rows = array.shape(0);
    const py::ssize_t rowStride = array.strides(0);
    const py::ssize_t columnStride = array.strides(1);
    std::vector<NodePosition> positions(static_cast<std::size_t>(rows));
    for (py::ssize_t i = 0; i < rows; ++i) {
        const char* at = data + i * rowStride;
        const std::string where = row + " " + std::to_string(i);
        positions[static_cast<std::size_t>(i)] = {Checked32(read(at), where), Checked32(read(at + columnStride), where)};
    }
    return positions;
}

}  // namespace

std::vector<NodePosition> PositionsOfArray(const py::handle& object) { return PairsOfArray(object, "positions", "position"); }

std::vector<std::pair<int, int>> LinksOfArray(const py::handle& object)
{
    const std::vector<NodePosition> rows = PairsOfArray(object, "edges", "edge");
    std::vector<std::pair<int, int>> links(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        links[i] = {rows[i].X, rows[i].Y};
    return links;
}

std::vector<int> IdsOfSequence(const py::handle& object, const std::string& what)
{
    const py::array given = AsArray(object);
    if (given.ndim() != 1)
        throw py::value_error(what + " must be one-dimensional, not of the shape " + ShapeText(given));
    if (given.shape(0) == 0)
        return {};
    const py::array array = NativeIntegers(given, what);
    const ElementReader read = ReaderOf(array);
    const auto* data = static_cast<const char*>(array.data());
    std::vector<int> ids(static_cast<std::size_t>(array.shape(0)));
    for (py::ssize_t i = 0; i < array.shape(0); ++i)
        ids[static_cast<std::size_t>(i)] = Checked32(read(data + i * array.strides(0)), "id " + std::to_string(i) + " of " + what);
    return ids;
}

std::vector<bool> FlagsOfArray(const py::handle& object, int nodes, const std::string& what)
{
    const py::array array = AsArray(object);
    if (array.dtype().kind() != 'b')
        throw py::type_error(what + " must be a bool array, one flag a node, not of " + DtypeText(array));
    if (array.ndim() != 1 || array.shape(0) != nodes)
        throw py::value_error(what + " must have the shape (" + std::to_string(nodes) + ",), one flag a node, not " +
                              ShapeText(array));
    const auto* data = static_cast<const char*>(array.data());
    std::vector<bool> flags(static_cast<std::size_t>(nodes));
    for (py::ssize_t i = 0; i < array.shape(0); ++i)
        flags[static_cast<std::size_t>(i)] = data[i * array.strides(0)] != 0;
    return flags;
}

py::array_t<std::int32_t> IdArray(std::span<const int> ids)
{
    py::array_t<std::int32_t> array(static_cast<py::ssize_t>(ids.size()));
    if (!ids.empty())
        std::memcpy(array.mutable_data(), ids.data(), ids.size_bytes());
    return array;
}

py::array_t<bool> BoolArray(const std::vector<bool>& flags)
{
    py::array_t<bool> array(static_cast<py::ssize_t>(flags.size()));
    bool* out = array.mutable_data();
    for (std::size_t i = 0; i < flags.size(); ++i)
        out[i] = flags[i];
    return array;
}
