/*
 * Reads the truth file a judgement is scored against and makes sure it belongs to the network
 * being judged. Reading also loads the floor plan the file refers to and compares its pixel digest
 * with the recorded one. The network check comes later, when the node count and positions digest
 * are known, and can be packed with its arguments into a function to call at that point. A
 * mismatch throws, while a record too old or sparse to compare only warns.
 */
#include "study/TruthFileCheck.h"

#include "study/SceneChoice.h"
#include "study/StudyError.h"
#include "truth/PositionsDigest.h"
#include "truth/TruthFileError.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

std::string NetworkName(const std::string& nodeFile)
{
    return nodeFile == "-" ? "standard input" : nodeFile;
}

}  // namespace

namespace {

// The image as the truth file names it: as written, or beside the truth
// file when that is where a relative path leads.
std::string MaskPathFrom(const std::string& truthPath, const std::string& recorded)
{
    const std::filesystem::path path(recorded);
    // The error_code form of exists answers false instead of throwing when a path cannot be
    // examined.
    std::error_code error;
    // A relative path that exists from the working directory wins over one beside the truth file.
    if (path.is_absolute() || std::filesystem::exists(path, error))
        return recorded;
    const std::filesystem::path beside = std::filesystem::path(truthPath).parent_path() / path;
    // For a truth file "runs/a.truth" that records "plan.png", this tries "runs/plan.png". When
    // that is missing too, the recorded path is returned, so a later failure speaks of the path as
    // written.
    return std::filesystem::exists(beside, error) ? beside.string() : recorded;
}

// The floor plan the truth was made with, refused when its pixels changed since.
void LoadMask(TruthFileContents& truth, const std::string& truthPath)
{
    // Needs both Mask and Field.Geometry to be set, as both are dereferenced without a test; the
    // caller tests Mask.
    const MaskReference& reference = *truth.Mask;
    const std::string path = MaskPathFrom(truthPath, reference.Path);
    Scene scene = SceneWithMask(*truth.Field.Geometry, path);
    if (scene.Mask->Digest != reference.Digest)
        throw StudyError(truthPath, "the truth file's floor plan " + path + " has changed: it records the pixels' digest " +
                                        PositionsDigestText(reference.Digest) + ", the image has " +
                                        PositionsDigestText(scene.Mask->Digest));
    // Replaced only after the digests agree, so a refused floor plan leaves the truth as it was
    // read.
    truth.Field.Geometry = std::move(scene);
}

}  // namespace

TruthFileContents ReadTruthFile(const std::string& truthPath)
{
    TruthFileContents truth;
    try {
        truth = ReadFieldTruthFile(truthPath);
    } catch (const TruthFileError& error) {
        // A system error number means the file could not be read; zero means it was read but its
        // content is wrong.
        throw StudyError(truthPath, error.what(), error.Errno() != 0 ? FaultKind::Unreadable : FaultKind::BadData);
    }
    if (truth.Mask)
        LoadMask(truth, truthPath);
    return truth;
}

void CheckTruthNetwork(const TruthFileContents& truth, const std::string& truthPath, const std::string& nodeFile,
                       int nodes, std::uint64_t positionsDigest, const WarningSink& warn)
{
    const std::string network = NetworkName(nodeFile);
    // Without a count nothing is compared, and the function returns before it looks at a digest.
    if (!truth.Nodes) {
        warn(truthPath, "the truth file records no node count and no positions digest, so it cannot be checked "
                             "against the network of " + network);
        return;
    }
    // The count goes first because it gives the plainer message: a record of 500 nodes against a
    // network of 480 is refused here. The digest then catches networks of equal size whose
    // positions differ.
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
    // The function owns everything it was given, so it may outlive the caller's variables. Each
    // call runs the whole check again, warnings included.
    return [truth = std::move(truth), truthPath = std::move(truthPath), nodeFile = std::move(nodeFile),
            warn = std::move(warn)](int nodes, std::uint64_t positionsDigest) {
        CheckTruthNetwork(truth, truthPath, nodeFile, nodes, positionsDigest, warn);
    };
}
