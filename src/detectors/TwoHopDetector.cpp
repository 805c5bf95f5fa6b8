/*
 * Judges nodes by two-hop counts taken over the whole network, so the mean behind each score does
 * not depend on which ids are judged.
 */
#include "detectors/TwoHopDetector.h"

#include "detectors/DetectorCatalogue.h"
#include "detectors/NeighbourhoodSize.h"

std::string TwoHopDetector::Name() const { return "two-hop:" + ParameterText(threshold_); }

std::vector<DetectorVerdict> TwoHopDetector::Judge(const DetectorInput& input, std::span<const int> ids) const
{
    return JudgeBySize(TwoHopCountsOf(input), ids, threshold_, "two-hop count below the threshold of the mean",
                       "two-hop count not below the threshold of the mean");
}
