#pragma once

#include <cstdint>
#include <string>

enum class PenColour { Black, Red };
enum class BrushStyle { Solid, BDiagonal };

// What the network operations need of the window: a canvas, the node list,
// the memo, the caption and the message pump. The Qt window, the headless
// command and the tests each implement it.
class NetworkDisplay {
public:
    virtual ~NetworkDisplay() = default;

    virtual void SetPenColour(PenColour colour) = 0;
    virtual void SetBrushStyle(BrushStyle style) = 0;
    // An ellipse inside the rectangle spanned by the two corners, the right
    // and bottom edges excluded. 64-bit so that X + 2 never overflows.
    virtual void Ellipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) = 0;

    virtual void AddListRow(const std::string& caption, const std::string& x, const std::string& y) = 0;
    virtual void AddMemoLine(const std::string& line) = 0;

    // Adds `text` to the end of the caption; how the caption is kept is the display's business.
    virtual void AppendToCaption(const std::string& text) = 0;
    // The user's decimal separator, for the average degree.
    virtual std::string DecimalSeparator() const { return "."; }

    // Lets the window handle what is pending (repaints, clicks) once.
    virtual void ProcessMessages() = 0;
};
