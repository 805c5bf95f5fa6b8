/*
 * Generates a network in its field and opens it under the link model fitted to the scene, changing
 * only a copy of the caller's options.
 */
#include "study/GeneratedStudy.h"

#include "study/SceneChoice.h"
#include "study/SceneLinks.h"

GeneratedStudy GenerateStudy(const GenerateOptions& generate, const NetworkOptions& options,
                             const std::optional<Scene>& scene)
{
    FieldNetwork made = GenerateInField(generate, scene, options.Range);
    NetworkOptions opening = options;
    opening.Links = LinkModelInScene(options.Links, scene);
    return {StudyNetwork::FromPositions(std::move(made.Network.Nodes), opening, "generate"), std::move(made.Field)};
}
