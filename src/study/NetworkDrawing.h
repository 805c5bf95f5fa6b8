#pragma once

#include "model/RecordedEllipse.h"
#include "study/Judgement.h"
#include "study/StudyNetwork.h"

#include <vector>

// The drawing calls of the network as the window shows it after an Open
// and, when given, the judgement: every node, then a mark on each boundary
// node in the order judged. Made again from the network, so that a network
// need not keep a million drawing calls for a picture it may never draw.
std::vector<RecordedEllipse> NetworkDrawing(const StudyNetwork& network, const Judgement* judgement = nullptr);
