#include "detectors/HopProfileModel.h"

#include "detectors/ShippedHopProfileText.h"

const HopProfileModel& ShippedHopProfileModel()
{
    // Read on first use, once whatever the threads: a function's static is initialised once.
    static const HopProfileModel model = ReadHopProfileModel(ShippedHopProfileModelText(), "hop-profile.model");
    return model;
}
