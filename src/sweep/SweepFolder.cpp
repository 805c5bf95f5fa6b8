#include "sweep/SweepFolder.h"

#include "output/AtomicFile.h"
#include "sweep/SweepCsv.h"

#include <fstream>

namespace fs = std::filesystem;

fs::path SweepRecordPath(const fs::path& folder) { return folder / "sweep-plan.json"; }
fs::path SweepRowsPath(const fs::path& folder) { return folder / "sweep-rows.csv"; }
fs::path SweepTablePath(const fs::path& folder) { return folder / "sweep.csv"; }

SweepRecord ReadFolderRecord(const fs::path& folder)
{
    std::error_code error;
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
    if (fs::exists(SweepRowsPath(folder), error))
        throw SweepFolderError(folder.string(), "holds an unfinished sweep (" + SweepRowsPath(folder).filename().string() +
                                                    "): finish it with sweep --resume first");
    const fs::path path = SweepTablePath(folder);
    if (fs::is_directory(path, error))
        throw SweepFolderError(path.string(), "is a folder, not a sweep table");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw SweepFolderError(path.string(), "cannot open the sweep table");
    return ReadSweepCsv(file, path.string());
}
