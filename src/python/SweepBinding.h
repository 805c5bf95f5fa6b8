#pragma once

#include <pybind11/pybind11.h>

// tarvolen._sweep, which tarvolen.sweep wraps.
void BindSweep(pybind11::module_& module);
