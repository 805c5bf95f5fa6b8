#pragma once

// Marks a button handler as running for as long as the scope lives, however
// the handler ends. The handlers pump window messages, so without it a click
// in the middle of an Open or a Run would start a second operation on the
// network the first one is still reading or building.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }

    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};
