#pragma once

#include <pybind11/pybind11.h>

// tarvolen._train, which tarvolen.train wraps.
void BindTrain(pybind11::module_& module);
