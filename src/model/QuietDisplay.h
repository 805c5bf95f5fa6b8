#pragma once

#include "model/NetworkDisplay.h"

// A display that shows nothing: for work without a window, where only the
// network's state is wanted.
class QuietDisplay : public NetworkDisplay {
public:
    void SetPenColour(PenColour) override {}
    void SetBrushStyle(BrushStyle) override {}
    void Ellipse(std::int64_t, std::int64_t, std::int64_t, std::int64_t) override {}
    void AddListRow(const std::string&, const std::string&, const std::string&) override {}
    void AddMemoLine(const std::string&) override {}
    void AppendToCaption(const std::string&) override {}
    void ProcessMessages() override {}
};
