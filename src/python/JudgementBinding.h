#pragma once

#include "study/Judgement.h"
#include "study/StudyNetwork.h"

#include <pybind11/pybind11.h>

#include <memory>

using NetworkClass = pybind11::class_<StudyNetwork, std::shared_ptr<StudyNetwork>>;

// A judgement as Python holds it: with the network it judged, kept alive
// for as long as the judgement is.
struct NetworkJudgement {
    std::shared_ptr<StudyNetwork> Network;
    Judgement Result;
    bool Explained = false;
};

// tarvolen.Judgement.
void BindJudgement(pybind11::module_& module);

// Network.judge.
void BindJudge(NetworkClass& network);

// tarvolen.detectors.
void BindDetectors(pybind11::module_& module);
