#pragma once

#include "sweep/SweepRecord.h"
#include "sweep/SweepRow.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The files of a sweep folder:
//   sweep-plan.json  the plan record, written before the first network runs
//   sweep-rows.csv   the rows so far while the sweep runs, removed at its end
//   sweep.csv        the table in grid order, once every network is done
// and the plots the command draws beside them.
std::filesystem::path SweepRecordPath(const std::filesystem::path& folder);
std::filesystem::path SweepRowsPath(const std::filesystem::path& folder);
std::filesystem::path SweepTablePath(const std::filesystem::path& folder);

// sweep.png and sweep.svg: the plot of a sweep of the whole grid, or of a merge.
std::vector<std::filesystem::path> SweepPlotPaths(const std::filesystem::path& folder);

// curve.csv, curve.png and curve.svg: a threshold curve's table and plots.
std::vector<std::filesystem::path> CurvePaths(const std::filesystem::path& folder);

// What a sweep writes once its networks are done: the table, the plots and a curve's files.
std::vector<std::filesystem::path> SweepResultPaths(const std::filesystem::path& folder);

// A folder, or a file in it, that a sweep or a merge cannot use as asked.
class SweepFolderError : public std::runtime_error {
public:
    SweepFolderError(std::string path, const std::string& reason) : std::runtime_error(reason), path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Throws SweepFolderError naming the folder when there is no such folder or
// it holds no record (a sweep of a version before plan records, or no sweep
// at all), and std::runtime_error naming the record when it is damaged.
SweepRecord ReadFolderRecord(const std::filesystem::path& folder);

// Written whole or not at all. Throw OutputError naming the file.
void WriteFolderRecord(const std::filesystem::path& folder, const SweepRecord& record);
void WriteFolderTable(const std::filesystem::path& folder, const std::vector<SweepRow>& rows);

// Removes those of the files that are there, so that a folder never holds
// the results of one plan beside the record of another. Throws
// SweepFolderError naming a file that cannot be removed.
void RemoveSweepFiles(const std::vector<std::filesystem::path>& files);

// The folder's finished table. Throws SweepFolderError when the sweep is
// unfinished (its rows file is there) or the table cannot be opened, and
// std::runtime_error naming the table's line when it is not a sweep.csv.
std::vector<SweepRow> ReadFolderTable(const std::filesystem::path& folder);
