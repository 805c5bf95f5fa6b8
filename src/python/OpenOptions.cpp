#include "python/OpenOptions.h"

#include "study/Judgement.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace py = pybind11;

double CheckedDistance(double value, const std::string& option)
{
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

int CentresOf(const py::handle& centres)
{
    constexpr const char* expected = "centres: the number of centres must be a count or \"all\", not ";
    if (py::isinstance<py::str>(centres)) {
        const std::string text = centres.cast<std::string>();
        if (text == "all")
            return AllCentres;
        throw py::value_error(expected + ("\"" + text + "\""));
    }
    // A bool is an int to Python, but no count.
    if (!py::isinstance<py::int_>(centres) || py::isinstance<py::bool_>(centres))
        throw py::type_error(expected + py::repr(centres).cast<std::string>());
    int overflow = 0;
    const long long count = PyLong_AsLongLongAndOverflow(centres.ptr(), &overflow);
    if (overflow != 0 || count < 0 || count > std::numeric_limits<int>::max())
        throw py::value_error(expected + py::repr(centres).cast<std::string>());
    return static_cast<int>(count);
}
