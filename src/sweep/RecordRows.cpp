/*
 * Checks that table rows are the ones a plan record calls for. RowMismatch compares one row with
 * one job and words the first disagreement; CheckRowsOfRecord pairs rows with the record's jobs by
 * position and adds the file name and line. Both report the row's side first and the record's
 * second.
 */
#include "sweep/RecordRows.h"

#include "sweep/SweepCsv.h"

#include <stdexcept>

namespace {

std::string NetworkText(const std::string& degree, std::uint64_t seed)
{
    return "degree " + degree + " and seed " + std::to_string(seed);
}

std::string DetectorText(const std::string& detector)
{
    return detector.empty() ? std::string("no detector") : "the detector " + detector;
}

}  // namespace

std::optional<std::string> RowMismatch(const SweepRow& row, const SweepJob& job, const SweepPlan& plan)
{
    // Compared as the table writes them: a row read back has only four decimals of its target.
    const std::string target = SweepDegreeText(row.TargetDegree);
    const std::string planned = SweepDegreeText(job.TargetDegree);
    // The network's identity is checked first, so the detector message below can name the network
    // by the planned degree and seed.
    if (target != planned || row.Seed != job.Seed)
        return "the network of " + NetworkText(target, row.Seed) + " where the plan record has " +
               NetworkText(planned, job.Seed);
    // A plan without detectors expects an empty name in the row. Otherwise the job's detector is
    // an index into the plan's list, and at() throws if it lies outside.
    const std::string detector = plan.Detectors.empty() ? std::string() : plan.Detectors.at(job.Detector);
    if (row.Detector != detector)
        return "a row of " + DetectorText(row.Detector) + " where the plan record has " + DetectorText(detector) +
               " for the network of " + NetworkText(planned, job.Seed);
    const std::string links = SweepLinksText(plan.Links);
    // Empty link text stands for the unit disk on both sides, so the message spells it "udg"
    // rather than showing a blank.
    if (row.Links != links)
        return "a row linked by " + (row.Links.empty() ? std::string("udg") : row.Links) + " where the plan record has " +
               (links.empty() ? std::string("udg") : links);
    if (row.Borders.has_value() != plan.Borders)
        return std::string(plan.Borders ? "a row without the border columns where the plan record scores by border (--borders)"
                                        : "a row with border columns where the plan record does not score by border (--borders)");
    // A scene may choose the count: a fixed field's calibration, a grid's lattice.
    if (plan.Field.IsPlain() && row.Nodes != plan.Nodes)
        return "a network of " + std::to_string(row.Nodes) + " nodes where the plan record has " +
               std::to_string(plan.Nodes);
    return std::nullopt;
}

void CheckRowsOfRecord(const std::vector<SweepRow>& rows, const SweepRecord& record, const std::string& name)
{
    const std::vector<SweepJob> jobs = RecordJobs(record);
    // Stops at the shorter list, so a wrong row is reported by its line before the totals are
    // compared. A row lost from the middle usually shows up here, as the next one takes its place;
    // one lost from the end shows up in the count below.
    for (std::size_t k = 0; k < rows.size() && k < jobs.size(); ++k) {
        if (const std::optional<std::string> mismatch = RowMismatch(rows[k], jobs[k], record.Plan))
            throw std::runtime_error(name + ": line " + std::to_string(k + 2) + ": " + *mismatch);
    }
    if (rows.size() != jobs.size())
        throw std::runtime_error(name + ": " + std::to_string(rows.size()) + " " + record.Plan.RowNoun() +
                                 "s where its plan record has " + std::to_string(jobs.size()) + " (shard " +
                                 ShardsText(record) + ")");
}
