#include "study/GeneratedStudy.h"

#include "generate/GenerateError.h"
#include "generate/NetworkGenerator.h"
#include "study/StudyError.h"

GeneratedStudy GenerateStudy(const GenerateOptions& generate, const NetworkOptions& options)
{
    GeneratedNetwork network;
    try {
        network = GenerateNetworkWithHoles(generate);
    } catch (const GenerateError& error) {
        throw StudyError("generate", error.what());
    }
    FieldTruth field{generate.Width, generate.Height, options.Range, network.Holes, generate.Seed, {}};
    return {StudyNetwork::FromPositions(std::move(network.Nodes), options, "generate"), std::move(field)};
}
