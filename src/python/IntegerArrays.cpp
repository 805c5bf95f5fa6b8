#include "python/IntegerArrays.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace py = pybind11;

namespace {

// numpy.asarray, looked up once at the module's import: a worker thread
// of a sweep must not import, nor wait on a one-time set-up, with the GIL
// held. Never released, as the module's own functions are not.
PyObject* numpyAsarray = nullptr;

py::array AsArray(const py::handle& object)
{
    return py::reinterpret_borrow<py::object>(numpyAsarray)(object);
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
    // Positions in metres or in the unit square are the common slip: say how to bring them in.
    if (kind == 'f' && what == "positions")
        throw py::type_error("positions must be an array of integers, not of " + DtypeText(array) +
                             ": they are whole pixels; to bring metres or the unit square in, use "
                             "tarvolen.Network.from_points(xy, scale=...) or numpy.rint(xy * scale).astype(int)");
    if (kind != 'i' && kind != 'u')
        throw py::type_error(what + " must be an array of integers, not of " + DtypeText(array));
    if (!array.dtype().attr("isnative").cast<bool>())
        return array.attr("astype")(array.dtype().attr("newbyteorder")("="));
    return array;
}

// One element, copied from its bytes so that any strides and alignment do:
// false when it lies outside the 32-bit range.
template <class Integer>
bool ElementAt(const char* data, int& out)
{
    Integer value{};
    std::memcpy(&value, data, sizeof value);
    if (!std::in_range<int>(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// One element's value in full, for the message that refuses it.
template <class Integer>
std::string ElementText(const char* data)
{
    Integer value{};
    std::memcpy(&value, data, sizeof value);
    return std::to_string(value);
}

struct ElementReader {
    bool (*Read)(const char* data, int& out);
    std::string (*Text)(const char* data);
};

template <class Integer>
constexpr ElementReader ReaderFor{&ElementAt<Integer>, &ElementText<Integer>};

ElementReader ReaderOf(const py::array& array)
{
    const bool isSigned = array.dtype().kind() == 'i';
    switch (array.itemsize()) {
    case 1:
        return isSigned ? ReaderFor<std::int8_t> : ReaderFor<std::uint8_t>;
    case 2:
        return isSigned ? ReaderFor<std::int16_t> : ReaderFor<std::uint16_t>;
    case 4:
        return isSigned ? ReaderFor<std::int32_t> : ReaderFor<std::uint32_t>;
    case 8:
        return isSigned ? ReaderFor<std::int64_t> : ReaderFor<std::uint64_t>;
    default:
        throw py::type_error("integers of " + std::to_string(array.itemsize()) + " bytes are not supported");
    }
}

// The element at `data` as an int; `where` names it when it does not fit.
template <class Where>
int Checked32(const ElementReader& reader, const char* data, const Where& where)
{
    int value = 0;
    if (!reader.Read(data, value))
        throw py::value_error(where() + " is outside the 32-bit range: " + reader.Text(data));
    return value;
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
        const auto where = [&] { return row + " " + std::to_string(i); };
        positions[static_cast<std::size_t>(i)] = {Checked32(read, at, where), Checked32(read, at + columnStride, where)};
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
        ids[static_cast<std::size_t>(i)] =
            Checked32(read, data + i * array.strides(0), [&] { return "id " + std::to_string(i) + " of " + what; });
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

void PrepareIntegerArrays()
{
    // NumPy's C interface is looked up once, in a function-local static:
    // made here, under the import's GIL, no worker thread waits on its guard.
    py::detail::npy_api::get();
    py::object asarray = py::module_::import("numpy").attr("asarray");
    numpyAsarray = asarray.release().ptr();
    IdArray({});
    BoolArray({});
}
