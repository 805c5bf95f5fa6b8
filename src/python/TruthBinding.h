#pragma once

#include <pybind11/pybind11.h>

// tarvolen.Field, tarvolen.generate, tarvolen.alpha_boundary and tarvolen.border_band.
void BindTruth(pybind11::module_& module);
