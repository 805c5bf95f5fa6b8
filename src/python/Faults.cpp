#include "python/Faults.h"

#include "detectors/DetectorCatalogue.h"
#include "output/OutputError.h"
#include "study/StudyError.h"

#include <pybind11/pybind11.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace {

PyObject* ExceptionOf(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Unreadable:
        return PyExc_OSError;
    case FaultKind::OverBudget:
        return PyExc_MemoryError;
    case FaultKind::BadData:
        break;
    }
    return PyExc_ValueError;
}

// A picture that could not be written: an OSError whose filename is the
// path, whose strerror is the command's reason and whose errno is the
// system's, so that Python picks its subclass (FileNotFoundError, ...).
void SetOutputError(const OutputError& error)
{
    namespace py = pybind11;
    try {
        const py::object path = py::module_::import("os").attr("fsdecode")(py::bytes(error.Path()));
        const py::object code = error.Errno() != 0 ? py::object(py::int_(error.Errno())) : py::object(py::none());
        const py::object exception =
            py::reinterpret_borrow<py::object>(PyExc_OSError)(code, py::str(error.what()), path);
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    } catch (const py::error_already_set&) {
        PyErr_SetString(PyExc_OSError, (error.Path() + ": " + error.what()).c_str());
    }
}

// A model file that could not be opened is an OSError of its errno, so that
// Python picks its subclass (FileNotFoundError, ...); any other bad choice a ValueError.
void SetDetectorChoiceError(const DetectorChoiceError& error)
{
    namespace py = pybind11;
    if (error.SystemError() == 0) {
        PyErr_SetString(PyExc_ValueError, error.what());
        return;
    }
    try {
        PyErr_SetObject(PyExc_OSError,
                        py::make_tuple(error.SystemError(), py::str(error.what())).ptr());
    } catch (const py::error_already_set&) {
        PyErr_SetString(PyExc_OSError, error.what());
    }
}

void Translate(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const StudyError& error) {
        const std::string message = error.Subject().empty() ? error.what() : error.Subject() + ": " + error.what();
        PyErr_SetString(ExceptionOf(error.Kind()), message.c_str());
    } catch (const OutputError& error) {
        SetOutputError(error);
    } catch (const std::bad_alloc&) {
        PyErr_SetString(PyExc_MemoryError, "out of memory");
    } catch (const DetectorChoiceError& error) {
        SetDetectorChoiceError(error);
    } catch (const std::invalid_argument& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const std::out_of_range& error) {
        PyErr_SetString(PyExc_IndexError, error.what());
    }
}

}  // namespace

void RegisterFaults(pybind11::module_&)
{
    // Registered last, so tried first: before pybind11's own, which would make
    // a StudyError a RuntimeError.
    pybind11::register_exception_translator(Translate);
}
