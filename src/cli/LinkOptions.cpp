/*
 * Declares the command-line options that choose and filter a network's links. Each option's
 * callback parses its text straight into the caller's variable, which must therefore outlive the
 * parsing of the command line. A parser's own error is turned into a CLI::ValidationError under
 * the option's name, so that it is reported as a bad command line.
 */
#include "cli/LinkOptions.h"

#include "cli/NumberChecks.h"

#include <string>

namespace {

std::string ModelHelp()
{
    return std::string("Which pairs are linked: udg (closer than the range), qudg:ALPHA[:P|linear] (closer than ALPHA "
                       "times the range always, from there to the range with chance P, 0.5 by default, or falling "
                       "linearly), lognormal:SIGMA[:ETA] (log-normal shadowing of SIGMA dB and path-loss exponent ETA, 3 "
                       "by default: chance one half at the range, searched out to where it falls below 1e-6, at most ") +
           "1000 ranges: SIGMA / ETA at most " + MostSigmaPerEta +
           "), or ranges:SPREAD (uneven radios: each node's range drawn uniformly from 1 - SPREAD to 1 + SPREAD "
           "times the range, 0 <= SPREAD < 1, and a pair linked when closer than the smaller of its two ranges)";
}

}  // namespace

CLI::Option* AddLinkOptions(CLI::App& command, LinkModel& links)
{
    CLI::Option* model =
        command
            .add_option_function<std::string>(
                "--links",
                [&links](const std::string& text) {
                    try {
                        // The parsed model replaces the whole of links, seed included. Keeping the
                        // seed across the assignment lets --links and --link-seed be handled in
                        // either order: after seed 7, "--links udg" still leaves seed 7.
                        const std::uint64_t seed = links.Seed;
                        links = ParseLinkModel(text);
                        links.Seed = seed;
                    } catch (const LinkModelError& error) {
                        throw CLI::ValidationError("--links", error.what());
                    }
                },
                ModelHelp())
            ->type_name("MODEL")
            ->default_str("udg");
    // The default shown is for the help text only; without the option, links.Seed keeps what the
    // caller put there.
    command
        .add_option_function<std::string>(
            "--link-seed", [&links](const std::string& text) { links.Seed = ParseSeed("--link-seed", text); },
            "Seed of the links' draws, 0 to 2^64 - 1: the same file and seed give the same links on every machine")
        ->type_name("UINT64")
        ->default_str("0");
    return model;
}

CLI::Option* AddLinkOptions(CLI::App& command, LinkModel& links, std::optional<std::string>& given)
{
    CLI::Option* model = AddLinkOptions(command, links);
    for (CLI::Option* option : {model, command.get_option("--link-seed")}) {
        const std::string name = option->get_name();
        // Runs as the option's value is checked, beside the callback that stores it. The name is
        // captured by value, because the loop's variable is gone by then.
        option->each([&given, name](const std::string&) {
            // The first name stays, so --links, declared first, wins over --link-seed.
            if (!given)
                given = name;
        });
    }
    return model;
}

CLI::Option* AddEdgeFilterOption(CLI::App& command, std::optional<LinkFilter>& filter, CLI::Option* edges)
{
    return command
        .add_option_function<std::string>(
            "--edge-filter",
            [&filter](const std::string& text) {
                try {
                    // Left unset when the option is absent, so the caller can tell no filter from
                    // a filter.
                    filter = ParseLinkFilter(text);
                } catch (const LinkFilterError& error) {
                    throw CLI::ValidationError("--edge-filter", error.what());
                }
            },
            "Keep only the links of --edges whose value in a column of the file passes a comparison: COLUMN, one of "
            "<, <=, >, >=, ==, and a number, such as 'prr>=0.9' or 'rssi>-80'")
        ->type_name("FILTER")
        ->needs(edges);
}
