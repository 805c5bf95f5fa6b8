#pragma once

#include "model/NetworkDisplay.h"
#include "model/RecordedEllipse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The display of the tests: it draws nothing and remembers every call, in
// order, with the pen and brush in force after it.
class RecordingDisplay : public NetworkDisplay {
public:
    enum class Kind { Pen, Brush, Ellipse, Row, Memo, Caption, Pump };

    struct Call {
        Kind What = Kind::Pump;
        PenColour Pen = PenColour::Black;
        BrushStyle Brush = BrushStyle::Solid;
        std::int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        std::string Text;  // memo line, text added to the caption, or row caption
        std::string RowX;
        std::string RowY;
        friend bool operator==(const Call&, const Call&) = default;
    };

    struct Row {
        std::string Caption, X, Y;
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit RecordingDisplay(std::string caption = "Tarvolen", std::string separator = ".")
        : caption_(std::move(caption)), separator_(std::move(separator))
    {
    }

    void SetPenColour(PenColour colour) override
    {
        pen_ = colour;
        Record(Kind::Pen);
    }
    void SetBrushStyle(BrushStyle style) override
    {
        brush_ = style;
        Record(Kind::Brush);
    }
    void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) override
    {
        Call& call = Record(Kind::Ellipse);
        call.X1 = x1;
        call.Y1 = y1;
        call.X2 = x2;
        call.Y2 = y2;
    }
    void AddListRow(const std::string& caption, const std::string& x, const std::string& y) override
    {
        Call& call = Record(Kind::Row);
        call.Text = caption;
        call.RowX = x;
        call.RowY = y;
    }
    void AddMemoLine(const std::string& line) override { Record(Kind::Memo).Text = line; }
    void AppendToCaption(const std::string& text) override
    {
        caption_ += text;
        Record(Kind::Caption).Text = text;
    }
    // The caption it started with and everything added since.
    const std::string& Caption() const { return caption_; }
    std::string DecimalSeparator() const override { return separator_; }
    void ProcessMessages() override { Record(Kind::Pump); }

    std::size_t Count(Kind kind) const;
    std::size_t Pumps() const { return Count(Kind::Pump); }
    std::vector<std::string> MemoLines() const;
    std::vector<Row> Rows() const;
    std::vector<RecordedEllipse> Ellipses() const;
    void Clear() { Calls.clear(); }

    std::vector<Call> Calls;

private:
    // A new call, with the pen and brush in force after it.
    Call& Record(Kind kind)
    {
        Call& call = Calls.emplace_back();
        call.What = kind;
        call.Pen = pen_;
        call.Brush = brush_;
        return call;
    }

    std::string caption_;
    std::string separator_;
    PenColour pen_ = PenColour::Black;
    BrushStyle brush_ = BrushStyle::Solid;
};
