#include "study/TruthFileCheck.h"

#include "study/StudyError.h"
#include "truth/PositionsDigest.h"
#include "truth/TruthFileError.h"

#include <cerrno>
#include <string>

namespace {

std::string NetworkName(const std::string& nodeFile)
{
    return nodeFile == "-" ? "standard input" : nodeFile;
}

}  // namespace

TruthFileContents ReadTruthFile(const std::string& truthPath)
{
    try {
        return ReadFieldTruthFile(truthPath);
    } catch (const TruthFileError& error) {
        throw StudyError(truthPath, error.what(), error.Errno() != 0 ? FaultKind::Unreadable : FaultKind::BadData);
    }
}

void CheckTruthNetwork(const TruthFileContents& truth, const std::string& truthPath, const std::string& nodeFile,
                       int nodes, std::uint64_t positionsDigest, const WarningSink& warn)
{
    const std::string network = NetworkName(nodeFile);
    if (!truth.Nodes) {
        warn(truthPath, "the truth file records no node count and no positions digest, so it cannot be checked "
                             "against the network of " + network);
        return;
    }
    if (*truth.Nodes != nodes)
        throw StudyError(truthPath, "the truth file is of another network: it records " + std::to_string(*truth.Nodes) +
                                          " nodes, " + network + " has " + std::to_string(nodes));
    if (!truth.PositionsDigest) {
        warn(truthPath, "the truth file records no positions digest, so only its node count (" +
                                 std::to_string(nodes) + ") is checked against the network of " + network);
        return;
    }
    if (*truth.PositionsDigest != positionsDigest)
        throw StudyError(truthPath, "the truth file is of another network: it records the positions digest " +
                                          PositionsDigestText(*truth.PositionsDigest) + ", the " + std::to_string(nodes) +
                                          " positions of " + network + " have " + PositionsDigestText(positionsDigest));
}

std::function<void(int, std::uint64_t)> TruthNetworkCheck(TruthFileContents truth, std::string truthPath,
                                                          std::string nodeFile, WarningSink warn)
{
    return [truth = std::move(truth), truthPath = std::move(truthPath), nodeFile = std::move(nodeFile),
            warn = std::move(warn)](int nodes, std::uint64_t positionsDigest) {
        CheckTruthNetwork(truth, truthPath, nodeFile, nodes, positionsDigest, warn);
    };
}
