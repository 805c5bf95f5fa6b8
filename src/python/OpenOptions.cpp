/*
 * Turns Python's option values into the C++ ones and raises errors that name the argument at
 * fault. Counts and seeds both pass through WholeNumberOf, which hands back a Python int of any
 * size or nothing for a wrong type; its callers then make the range check, so a wrong type becomes
 * a TypeError and a wrong value a ValueError. LinksOf joins a parsed model with its checked seed.
 */
#include "python/OpenOptions.h"

#include "study/Judgement.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

namespace py = pybind11;

double CheckedDistance(double value, const std::string& option)
{
    // NaN would pass the second test, as it compares false with everything, so isfinite has to
    // catch it, and infinity with it.
    if (!std::isfinite(value) || value <= 0) {
        std::ostringstream text;
        text << value;
        throw py::value_error(option + ": it must be a positive number of pixels, not " + text.str());
    }
    return value;
}

MarkMode MarksOf(const std::string& text)
{
    if (text == "accumulate")
        return MarkMode::Accumulate;
    if (text == "per-centre")
        return MarkMode::PerCentre;
    throw py::value_error("marks: expected \"accumulate\" or \"per-centre\", not \"" + text + "\"");
}

std::optional<py::int_> WholeNumberOf(const py::handle& value)
{
    // A bool is an int to Python (and NumPy's still an index), but no count.
    if (py::isinstance<py::bool_>(value) || PyIndex_Check(value.ptr()) == 0)
        return std::nullopt;
    if (py::hasattr(value, "dtype") && py::str(value.attr("dtype").attr("kind")).cast<std::string>() == "b")
        return std::nullopt;
    // PyNumber_Index returns a new reference, which the steal below takes over; it may run a
    // class's own __index__, whose exception is passed on.
    PyObject* whole = PyNumber_Index(value.ptr());
    if (whole == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::int_>(whole);
}

int CentresOf(const py::handle& centres)
{
    constexpr const char* expected = "centres: the number of centres must be a count or \"all\", not ";
    if (py::isinstance<py::str>(centres)) {
        const std::string text = centres.cast<std::string>();
        if (text == "all")
            return AllCentres;
        throw py::value_error(expected + ("\"" + text + "\""));
    }
    const std::optional<py::int_> whole = WholeNumberOf(centres);
    if (!whole)
        throw py::type_error(expected + py::repr(centres).cast<std::string>());
    int overflow = 0;
    const long long count = PyLong_AsLongLongAndOverflow(whole->ptr(), &overflow);
    // Past 64 bits count is only -1 and overflow tells; between int and 64 bits the last test
    // does, so 2147483648 is refused.
    if (overflow != 0 || count < 0 || count > std::numeric_limits<int>::max())
        throw py::value_error(expected + py::repr(centres).cast<std::string>());
    return static_cast<int>(count);
}

std::uint64_t SeedOf(const py::handle& seed, const std::string& argument)
{
    const std::string expected =
        argument + ": must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()) +
        ", not ";
    const std::optional<py::int_> whole = WholeNumberOf(seed);
    if (!whole)
        throw py::type_error(expected + py::repr(seed).cast<std::string>());
    const unsigned long long value = PyLong_AsUnsignedLongLong(whole->ptr());
    // The error value -1 is also the valid seed 2**64 - 1, so only a pending Python error tells
    // failure from success.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) {
        // Negative, or past 64 bits: either is out of the range, not of the type.
        PyErr_Clear();
        throw py::value_error(expected + py::repr(*whole).cast<std::string>());
    }
    return value;
}

LinkModel LinksOf(const std::string& links, const py::handle& seed)
{
    const std::uint64_t linkSeed = SeedOf(seed, "link_seed");
    try {
        LinkModel model = ParseLinkModel(links);
        model.Seed = linkSeed;
        return model;
    } catch (const LinkModelError& error) {
        throw py::value_error(std::string("links: ") + error.what());
    }
}
