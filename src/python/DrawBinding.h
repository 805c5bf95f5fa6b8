#pragma once

#include <pybind11/pybind11.h>

// tarvolen.draw.
void BindDraw(pybind11::module_& module);
