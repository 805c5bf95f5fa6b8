#pragma once

#include <chrono>
#include <functional>
#include <optional>

// When the window is next brought up to date while an Open or a Run pumps
// messages: the first pump, then at most once per frame interval. An Open
// pumps once per node; bringing the list and the drawing up to date at every
// one of those pumps would cost a relayout of every row and a repaint per
// node, while a screen shows no more than one picture per frame anyway.
//
// The interval grows with what bringing the window up to date costs (the
// list's relayout grows with its rows), so that the repaints take no more
// than a fixed share of a long operation.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // The shortest gap between two frames: a 60 Hz screen's frame.
    static constexpr Clock::duration MinimumInterval = std::chrono::milliseconds(16);
    // A frame that took t waits at least CostFactor * t before the next one.
    static constexpr int CostFactor = 4;

    explicit FramePacer(Now now = &Clock::now);

    // Whether the window is to be brought up to date now.
    bool Due();
    // Tells that the frame Due() granted is over; its cost sets the next gap.
    void FrameDone();

private:
    Now now_;
    std::optional<Clock::time_point> frameStart_;
    std::optional<Clock::time_point> nextFrame_;
};
