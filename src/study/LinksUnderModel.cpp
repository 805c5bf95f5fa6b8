#include "study/LinksUnderModel.h"

#include "study/StudyNetwork.h"

std::vector<std::pair<int, int>> LinksUnderModel(std::vector<NodePosition> positions, double range, const LinkModel& model,
                                                 const std::string& name, std::optional<std::size_t> memoryLimit)
{
    // An Open refuses a network without nodes for its undefined average degree; it has no links either way.
    if (positions.empty())
        return {};
    NetworkOptions options;
    options.Range = range;
    options.Links = model;
    options.MemoryLimit = memoryLimit;
    return StudyNetwork::FromPositions(std::move(positions), options, name).Edges();
}
