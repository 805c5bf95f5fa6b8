#pragma once

#include "model/NodePosition.h"
#include "network/LinkModel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The links that a network of these positions has under `model` at `range`,
// found by the same Open as every network's: each once, the smaller id
// first, ascending. For the steps that keep the positions geometric but
// still show or hand on the links: a generated network's links written for
// "detect --edges", the links under a truth picture. No positions, no links.
// Throws StudyError naming `name` when the network is over the memory budget
// (half the physical memory when `memoryLimit` is absent).
std::vector<std::pair<int, int>> LinksUnderModel(std::vector<NodePosition> positions, double range, const LinkModel& model,
                                                 const std::string& name,
                                                 std::optional<std::size_t> memoryLimit = std::nullopt);
