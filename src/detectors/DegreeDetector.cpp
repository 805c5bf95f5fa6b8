/*
 * Hands the nodes' degrees to JudgeBySize with the threshold and both reasons; these are literals
 * because a verdict only holds a view of its reason.
 */
#include "detectors/DegreeDetector.h"

#include "detectors/DetectorCatalogue.h"
#include "detectors/NeighbourhoodSize.h"

std::string DegreeDetector::Name() const { return "degree:" + ParameterText(threshold_); }

std::vector<DetectorVerdict> DegreeDetector::Judge(const DetectorInput& input, std::span<const int> ids) const
{
    return JudgeBySize(DegreesOf(input), ids, threshold_, "degree below the threshold of the average",
                       "degree not below the threshold of the average");
}
