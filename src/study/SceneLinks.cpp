/*
 * Gives a link model the scene's range regions, replacing whatever regions it carried before.
 */
#include "study/SceneLinks.h"

#include <utility>

LinkModel LinkModelInScene(LinkModel model, const std::optional<Scene>& scene)
{
    model.RangeRegions = scene ? scene->RangeRegions : std::vector<RangeRegion>{};
    return model;
}
