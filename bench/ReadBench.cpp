/*
 * Times ParseNodeText on text already in memory, so neither making the network nor reading a file
 * counts, and reports the bytes parsed per second.
 */
#include "BenchNetworks.h"
#include "network/NodeFileReader.h"

#include <benchmark/benchmark.h>

static void ReadNodeText(benchmark::State& state)
{
    const std::string& text = BenchNodeText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNodeText(text, "bench.txt"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadNodeText)->Arg(1500)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
