#pragma once

#include "model/NetworkDisplay.h"
#include "model/RecordedEllipse.h"

#include <string>
#include <utility>
#include <vector>

// The display of a study without a window: it keeps, when asked, the memo
// lines and the drawing calls, in order, for the reports and pictures made
// afterwards. There is nothing to repaint, so messages are not pumped,
// and the node list is not kept: its rows only repeat the file.
class StudyDisplay : public NetworkDisplay {
public:
    explicit StudyDisplay(bool keepDrawing = true, bool keepMemo = true) : keepDrawing_(keepDrawing), keepMemo_(keepMemo) {}

    void SetPenColour(PenColour colour) override { pen_ = colour; }
    void SetBrushStyle(BrushStyle style) override { brush_ = style; }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override;

    void AddListRow(const std::string&, const std::string&, const std::string&) override {}
    void AddMemoLine(const std::string& line) override
    {
        if (keepMemo_)
            memo_.push_back(line);
    }

    // There is no caption to show.
    void AppendToCaption(const std::string&) override {}
    std::string DecimalSeparator() const override { return "."; }

    void ProcessMessages() override {}

    const std::vector<std::string>& MemoLines() const { return memo_; }
    const std::vector<RecordedEllipse>& Ellipses() const { return ellipses_; }
    std::vector<std::string> TakeMemoLines() { return std::move(memo_); }
    std::vector<RecordedEllipse> TakeEllipses() { return std::move(ellipses_); }

private:
    bool keepDrawing_;
    bool keepMemo_;
    // A fresh canvas draws with a black pen and a solid brush.
    PenColour pen_ = PenColour::Black;
    BrushStyle brush_ = BrushStyle::Solid;
    std::vector<std::string> memo_;
    std::vector<RecordedEllipse> ellipses_;
};
