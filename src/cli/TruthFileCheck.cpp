/*
 * Checks a truth file against the run scored with it, in two stages. Reading it compares its range
 * with the one on the command line; its node count and positions digest wait until the network has
 * been read, so they are packed with the file names into a callback that receives both values. A
 * value that contradicts the file throws, while one the file does not record only produces a
 * warning.
 */
#include "cli/TruthFileCheck.h"

#include "cli/CommandError.h"
#include "cli/OptionConflict.h"
#include "truth/TruthFileError.h"

#include <charconv>
#include <ostream>
#include <utility>

namespace {

constexpr const char* ProgramName = "tarvolen-cli";

// The shortest text that reads back as the same number: 18, 17.5.
std::string NumberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room. to_chars writes no terminating zero, hence the string is built from the two ends.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string NetworkName(const std::string& nodeFile)
{
    return nodeFile == "-" ? "standard input" : nodeFile;
}

void Warn(std::ostream& err, const std::string& truthPath, const std::string& warning)
{
    err << ProgramName << ": " << truthPath << ": warning: " << warning << '\n';
}

}  // namespace

TruthFileContents ReadScoreTruthFile(const std::string& truthPath, std::optional<double> range)
{
    TruthFileContents truth;
    try {
        truth = ReadFieldTruthFile(truthPath);
    } catch (const TruthFileError& error) {
        throw CommandError(truthPath, error.what());
    }
    // The comparison is exact, without a tolerance: 18 matches 18.0, but 17.5 and 17.5001
    // conflict. Since NumberText round-trips, two ranges that differ never look alike in the
    // message.
    if (range && *range != truth.Field.Range)
        throw OptionConflict("--range " + NumberText(*range) + " differs from \"range\": " + NumberText(truth.Field.Range) +
                             " of the truth file " + truthPath +
                             ", the range of its border band; give the same range or leave --range out");
    return truth;
}

void CheckTruthNetwork(const TruthFileContents& truth, const std::string& truthPath, const std::string& nodeFile,
                       int nodes, std::uint64_t positionsDigest, std::ostream& err)
{
    const std::string network = NetworkName(nodeFile);
    if (!truth.Nodes) {
        Warn(err, truthPath, "the truth file records no node count and no positions digest, so it cannot be checked "
                             "against the network of " + network);
        return;
    }
    // The count comes before the digest, so a network of another size is reported by its size.
    // Past this point both counts are equal, and `nodes` can stand for either in the messages.
    if (*truth.Nodes != nodes)
        throw CommandError(truthPath, "the truth file is of another network: it records " + std::to_string(*truth.Nodes) +
                                          " nodes, " + network + " has " + std::to_string(nodes));
    if (!truth.PositionsDigest) {
        Warn(err, truthPath, "the truth file records no positions digest, so only its node count (" +
                                 std::to_string(nodes) + ") is checked against the network of " + network);
        return;
    }
    if (*truth.PositionsDigest != positionsDigest)
        throw CommandError(truthPath, "the truth file is of another network: it records the positions digest " +
                                          PositionsDigestText(*truth.PositionsDigest) + ", the " + std::to_string(nodes) +
                                          " positions of " + network + " have " + PositionsDigestText(positionsDigest));
}

std::function<void(int, std::uint64_t)> TruthNetworkCheck(TruthFileContents truth, std::string truthPath,
                                                          std::string nodeFile, std::ostream& err)
{
    // The function owns its copies of the contents and names, but holds `err` by reference: the
    // stream must outlive it.
    return [truth = std::move(truth), truthPath = std::move(truthPath), nodeFile = std::move(nodeFile),
            &err](int nodes, std::uint64_t positionsDigest) {
        CheckTruthNetwork(truth, truthPath, nodeFile, nodes, positionsDigest, err);
    };
}
