/*
 * Names the files of a sweep folder and reads, writes and removes them. The path functions only
 * join names and never touch the disk. Writers fill an AtomicFile and commit it last, while
 * readers look at the state of the folder before they parse, so that the message names the real
 * obstacle. The rows file doubles as the sign of an unfinished sweep.
 */
#include "sweep/SweepFolder.h"

#include "output/AtomicFile.h"
#include "sweep/SweepCsv.h"

#include <fstream>

namespace fs = std::filesystem;

fs::path SweepRecordPath(const fs::path& folder) { return folder / "sweep-plan.json"; }
fs::path SweepRowsPath(const fs::path& folder) { return folder / "sweep-rows.csv"; }
fs::path SweepTablePath(const fs::path& folder) { return folder / "sweep.csv"; }

std::vector<fs::path> SweepPlotPaths(const fs::path& folder) { return {folder / "sweep.png", folder / "sweep.svg"}; }

std::vector<fs::path> CurvePaths(const fs::path& folder)
{
    return {folder / "curve.csv", folder / "curve.png", folder / "curve.svg"};
}

std::vector<fs::path> SweepResultPaths(const fs::path& folder)
{
    // Neither the plan record nor the rows file is in this list, so removing the results leaves
    // both in place.
    std::vector<fs::path> paths{SweepTablePath(folder)};
    for (const std::vector<fs::path>& more : {SweepPlotPaths(folder), CurvePaths(folder)})
        paths.insert(paths.end(), more.begin(), more.end());
    return paths;
}

void RemoveSweepFiles(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files) {
        // The status is that of a link itself, so a link to a folder is removed like a file. The
        // check is needed because fs::remove would delete an empty folder.
        std::error_code error;
        // A folder in the way is no result of a sweep: the write will refuse it.
        if (fs::is_directory(fs::symlink_status(file, error)))
            continue;
        // A file that is not there is no error. The first failure ends the loop, with the files
        // before it already gone.
        fs::remove(file, error);
        if (error)
            throw SweepFolderError(file.string(), "cannot remove the file of an earlier sweep: " + error.message());
    }
}

SweepRecord ReadFolderRecord(const fs::path& folder)
{
    std::error_code error;
    // With an error code a failed lookup counts as no folder instead of throwing a filesystem
    // error.
    if (!fs::is_directory(folder, error))
        throw SweepFolderError(folder.string(), "no such folder");
    const fs::path path = SweepRecordPath(folder);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw SweepFolderError(folder.string(), "holds no plan record (" + path.filename().string() +
                                                    "): a sweep of a version before plan records, or no sweep");
    return ReadSweepRecord(file, path.string());
}

void WriteFolderRecord(const fs::path& folder, const SweepRecord& record)
{
    AtomicFile file(SweepRecordPath(folder).string());
    WriteSweepRecord(file.Stream(), record);
    // Reached only when the record was written without an exception.
    file.Commit();
}

void WriteFolderTable(const fs::path& folder, const std::vector<SweepRow>& rows)
{
    AtomicFile file(SweepTablePath(folder).string());
    WriteSweepCsv(file.Stream(), rows);
    file.Commit();
}

std::vector<SweepRow> ReadFolderTable(const fs::path& folder)
{
    std::error_code error;
    // Asked before the table is opened, so a sweep.csv lying beside the rows file is not taken for
    // the result.
    if (fs::exists(SweepRowsPath(folder), error))
        throw SweepFolderError(folder.string(), "holds an unfinished sweep (" + SweepRowsPath(folder).filename().string() +
                                                    "): finish it with sweep --resume first");
    const fs::path path = SweepTablePath(folder);
    // Some systems open a folder as a stream and fail only on reading, so it is refused
    // beforehand.
    if (fs::is_directory(path, error))
        throw SweepFolderError(path.string(), "is a folder, not a sweep table");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw SweepFolderError(path.string(), "cannot open the sweep table");
    return ReadSweepCsv(file, path.string());
}
