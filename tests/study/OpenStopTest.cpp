// A network opened with a stop: whichever way its links come (found under
// the unit disk or another model, given, read from a link file, found for
// a node file's nodes), a requested stop ends the Open with WorkStopped,
// and a stop not requested leaves the links as they are without one.
#include "model/WorkStop.h"
#include "network/LinkModel.h"
#include "study/StudyNetwork.h"
#include "support/NodeFileText.h"
#include "support/RandomPositions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<NodePosition> Seeded() { return UniformPositions(37, 800, 300); }

// Each link once, as a link file lists them.
std::string LinkFileText(const std::vector<std::pair<int, int>>& links)
{
    std::ostringstream text;
    text << "source,target\n";
    for (const auto& [a, b] : links)
        text << a << ',' << b << '\n';
    return text.str();
}

// How a case opens the network, with the options it is given.
using Open = std::function<StudyNetwork(const TempDir&, NetworkOptions)>;

struct OpenCase {
    const char* Name;
    Open Opening;

    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }
};

StudyNetwork UnitDisk(const TempDir&, NetworkOptions options)
{
    return StudyNetwork::FromPositions(Seeded(), options);
}

StudyNetwork UnderModel(const TempDir&, NetworkOptions options)
{
    options.Links = ParseLinkModel("qudg:0.6");
    return StudyNetwork::FromPositions(Seeded(), options);
}

StudyNetwork Given(const TempDir&, NetworkOptions options)
{
    options.GivenLinks = StudyNetwork::FromPositions(Seeded()).Edges();
    return StudyNetwork::FromPositions(Seeded(), options);
}

StudyNetwork FromLinkFile(const TempDir& folder, NetworkOptions options)
{
    options.LinkFile = folder.Write("links.csv", LinkFileText(StudyNetwork::FromPositions(Seeded()).Edges()));
    return StudyNetwork::FromPositions(Seeded(), options);
}

StudyNetwork FromNodeFile(const TempDir& folder, NetworkOptions options)
{
    return StudyNetwork::FromFile(folder.Write("nodes.txt", NodeFileText(Seeded())), options);
}

const OpenCase OpenCases[] = {
    {"UnitDisk", UnitDisk},       {"UnderModel", UnderModel},     {"Given", Given},
    {"FromLinkFile", FromLinkFile}, {"FromNodeFile", FromNodeFile},
};

class OpenStop : public testing::TestWithParam<OpenCase> {};

}  // namespace

TEST_P(OpenStop, RequestedThrowsInsteadOfANetwork)
{
    const TempDir folder;
    WorkStop stop;
    stop.Request();
    NetworkOptions options;
    options.Stop = &stop;
    EXPECT_THROW(GetParam().Opening(folder, options), WorkStopped);
}

TEST_P(OpenStop, NotRequestedChangesNoLink)
{
    const TempDir folder;
    const StudyNetwork without = GetParam().Opening(folder, {});
    WorkStop stop;
    NetworkOptions options;
    options.Stop = &stop;
    const StudyNetwork with = GetParam().Opening(folder, options);
    EXPECT_GT(without.EdgeCount(), 0u);
    EXPECT_EQ(with.Edges(), without.Edges());
    EXPECT_EQ(with.AverageDegreeText(), without.AverageDegreeText());
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenStop, testing::ValuesIn(OpenCases),
                         [](const testing::TestParamInfo<OpenCase>& c) { return std::string(c.param.Name); });
