// The compiled part of the Python module tarvolen; the package's
// __init__.py adds the pure-Python helpers and re-exports it all.
#include "python/BorderBinding.h"
#include "python/DrawBinding.h"
#include "python/Faults.h"
#include "python/IntegerArrays.h"
#include "python/JudgementBinding.h"
#include "python/NetworkBinding.h"
#include "python/ScoreBinding.h"
#include "python/SweepBinding.h"
#include "python/TrainBinding.h"
#include "python/TruthBinding.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_tarvolen, module)
{
    module.doc() = "The compiled core of tarvolen; use the package tarvolen itself.";
    PrepareIntegerArrays();
    RegisterFaults(module);
    // The classes before the functions that take and return them, for their signatures.
    BindJudgement(module);
    BindNetwork(module);
    BindTruth(module);
    BindBorders(module);
    BindScore(module);
    BindSweep(module);
    BindTrain(module);
    BindDetectors(module);
    BindDraw(module);
}
