/*
 * Builds its answers by a fresh scan of Calls, in call order, so results taken earlier survive
 * Clear().
 */
#include "support/RecordingDisplay.h"

#include <algorithm>

std::size_t RecordingDisplay::Count(Kind kind) const
{
    return static_cast<std::size_t>(std::count_if(Calls.begin(), Calls.end(), [kind](const Call& c) { return c.What == kind; }));
}

std::vector<std::string> RecordingDisplay::MemoLines() const
{
    std::vector<std::string> lines;
    for (const Call& c : Calls)
        if (c.What == Kind::Memo)
            lines.push_back(c.Text);
    return lines;
}

std::vector<RecordingDisplay::Row> RecordingDisplay::Rows() const
{
    std::vector<Row> rows;
    for (const Call& c : Calls)
        if (c.What == Kind::Row)
            rows.push_back({c.Text, c.RowX, c.RowY});
    return rows;
}

// Pen and brush come from the call itself, where Record() stored them, so a later change leaves
// earlier ellipses alone. Clear() does not reset the current pen and brush, which carry over to
// the next ones.
std::vector<RecordedEllipse> RecordingDisplay::Ellipses() const
{
    std::vector<RecordedEllipse> ellipses;
    for (const Call& c : Calls)
        if (c.What == Kind::Ellipse)
            ellipses.push_back({c.Pen, c.Brush, c.X1, c.Y1, c.X2, c.Y2});
    return ellipses;
}
