#pragma once

#include "sweep/SweepRecord.h"
#include "sweep/SweepRowsFile.h"
#include "sweep/SweepRun.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <vector>

// A sweep of one shard that keeps its rows in its folder as they come
// (SweepFolder.h names the files), so that an interrupted one goes on where
// it stopped and ends with the table an uninterrupted one writes.
class FolderSweep {
public:
    // A fresh sweep: removes the results of an earlier sweep in the folder
    // (SweepResultPaths), then writes the rows file's header and the record.
    // Throws SweepFolderError when the folder holds the rows of an unfinished
    // sweep, which a fresh one must not throw away, or a result that cannot
    // be removed.
    static FolderSweep Start(const std::filesystem::path& folder, const SweepRecord& record);

    // Goes on with the sweep in the folder, keeping the rows it has done (all
    // of them for a finished one). Throws SweepFolderError naming the folder
    // when it holds no record or one of another plan (DifferenceOfSweeps),
    // and std::runtime_error naming the line of a rows file no sweep of the
    // plan wrote. Removes the results its sweep cannot have written: all of
    // them beside an unfinished sweep's rows, a shard's plots and curve.
    static FolderSweep Resume(const std::filesystem::path& folder, const SweepRecord& record);

    // The rows done before.
    std::size_t DoneCount() const { return done_.size(); }

    // The networks of the shard whose every row was done before, and how
    // many networks the shard holds: with detectors a network has a row each.
    std::size_t DoneNetworks() const;
    std::size_t NetworkCount() const;

    // Runs the networks not yet done (RunSweep), appending each row to the
    // rows file as soon as it is done, and returns the shard's whole table
    // in grid order. `network` runs each network when given (a plan with
    // detectors other than the Run needs it).
    // Once `stop` is requested no network starts, and it throws SweepStopped
    // when the running ones are done and their rows appended.
    std::vector<SweepRow> Run(int threads, const SweepProgress& progress, const SweepNetworkRunner& network = {},
                              const SweepStop* stop = nullptr);

    // Removes the rows file, once the table is written.
    void Finish();

private:
    FolderSweep(std::filesystem::path folder, SweepRecord record, std::map<std::size_t, SweepRow> done);

    std::filesystem::path folder_;
    SweepRecord record_;
    std::map<std::size_t, SweepRow> done_;
    SweepRowsFile rows_;
};
