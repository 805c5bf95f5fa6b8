#pragma once

#include <pybind11/pybind11.h>

// tarvolen.Network and tarvolen.read_nodes.
void BindNetwork(pybind11::module_& module);
