// The nearest borders are shared among the threads; every thread count
// gives the same answers, and the same references.
#include "truth/FieldBorders.h"

#include "RandomScenes.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <random>

// The borders are built and queried once with one thread, then again with two, three and seven.
// Answers and references must be equal, not merely close.
TEST(FieldBordersThreads, EveryThreadCountGivesTheSameBorders)
{
    FieldTruth field;
    field.Geometry = RandomScene(SceneKind::Mixed, 77);
    field.Width = field.Geometry->Width;
    field.Height = field.Geometry->Height;
    field.Range = 4.0;
    field.Holes = {{7, 9, 3}};
    auto mask = std::make_shared<SceneMask>();
    mask->Width = field.Width;
    mask->Height = field.Height;
    // Fixed seeds make the scene and the mask the same on each run, so a difference can only come
    // from the threads.
    std::mt19937 random(78);
    std::bernoulli_distribution black(0.03);
    for (int i = 0; i < mask->Width * mask->Height; ++i)
        mask->Black.push_back(black(random) ? 1 : 0);
    field.Geometry->Mask = mask;
    std::vector<NodePosition> positions;
    for (int y = 0; y < field.Height; ++y)
        for (int x = 0; x < field.Width; ++x)
            positions.push_back({x, y});

    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const FieldBorders alone(field);
    const std::vector<int> nearestAlone = alone.NearestOf(positions);
    for (const int count : {2, 3, 7}) {
        omp_set_num_threads(count);
        // Built afresh after the count is set, so that construction and queries both run under it.
        const FieldBorders shared(field);
        EXPECT_EQ(shared.NearestOf(positions), nearestAlone) << count << " threads";
        // The loop below indexes both lists up to the size of `alone`, so a difference in size has
        // to stop the test here.
        ASSERT_EQ(shared.Borders().size(), alone.Borders().size());
        for (std::size_t b = 0; b < alone.Borders().size(); ++b)
            EXPECT_EQ(shared.Borders()[b].Reference, alone.Borders()[b].Reference) << count << " threads, border " << b;
    }
    // The setting outlasts this test: without this, later parallel regions would start with 7
    // threads.
    omp_set_num_threads(threads);
}
