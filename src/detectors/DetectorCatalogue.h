#pragma once

#include "detectors/Detector.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct HopProfileModel;

// A detector the programs know by name.
struct DetectorEntry {
    std::string Name;          // "degree"
    std::string Parameter;     // "τ", or empty for none
    std::string Default;       // the parameter's default, as written: "0.8"; empty when built in (a model)
    std::string Description;   // one sentence: the rule
    bool Scored = false;       // its verdicts carry a score, and a threshold curve can be drawn
    bool ReadsPositions = false;
};

// The built-in detectors: "cycles" (the Run) first, then the baselines.
const std::vector<DetectorEntry>& DetectorCatalogue();

// The name of the Run among the detectors.
inline constexpr std::string_view RunDetectorName = "cycles";

// A detector named on a command line or from a script: NAME or NAME:PARAMETER.
struct DetectorChoice {
    std::string Name;  // of the catalogue
    // The whole choice with its parameter, default or given, as the outputs
    // name it: "degree:0.8", "hop-extremes:4", "cycles"; "hop-profile" for
    // the shipped model, "hop-profile:PATH" for the model read from PATH.
    std::string Text;
    double Threshold = 0.0;  // degree, two-hop
    int Roots = 0;           // hop-extremes
    // hop-profile: the model, read when the choice was parsed.
    std::shared_ptr<const HopProfileModel> Model;

    bool IsRun() const { return Name == RunDetectorName; }
    // The name of its threshold curve. Choices that differ in their
    // threshold alone ("degree:0.7", "degree:0.9") cut the same scores and
    // share one, their Name; each hop-profile model scores its own way, so
    // its curve is named by the whole choice.
    std::string CurveName() const;
};

// A detector choice that names no detector, or a parameter it cannot take
// (for hop-profile, a model file that cannot be read: the model's message).
class DetectorChoiceError : public std::invalid_argument {
public:
    explicit DetectorChoiceError(const std::string& message, int systemError = 0)
        : std::invalid_argument(message), systemError_(systemError)
    {
    }
    // The errno of a model file that could not be opened or read; 0 otherwise.
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// Throws DetectorChoiceError saying what is wrong with `text` and which names
// there are. "hop-profile:PATH" reads the model file at PATH then and there.
DetectorChoice ParseDetectorChoice(std::string_view text);

// The detector of a baseline choice. Throws std::invalid_argument for the
// Run, which the study library judges on the network itself.
std::unique_ptr<Detector> MakeBaselineDetector(const DetectorChoice& choice);

// The shortest text that reads back as the same number: 0.8, 1, 0.75.
std::string ParameterText(double value);

// The most roots a component may get: each costs a breadth-first search.
inline constexpr int MostHopExtremeRoots = 1000;
