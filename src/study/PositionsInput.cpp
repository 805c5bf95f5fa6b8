/*
 * Reads positions from a file or standard input and turns the reader's fault into a StudyError,
 * where a nonzero errno marks the input unreadable and zero marks bad data.
 */
#include "study/PositionsInput.h"

#include "model/Errors.h"
#include "study/StudyError.h"

std::vector<NodePosition> ReadPositions(const std::string& file, std::istream& standardInput, IgnoredTail* tail)
{
    try {
        return file == "-" ? ReadNodeStream(standardInput, "(standard input)", tail) : ReadNodeFile(file, tail);
    } catch (const NodeFileError& error) {
        throw StudyError(file, error.what(), error.Errno() != 0 ? FaultKind::Unreadable : FaultKind::BadData);
    }
}
