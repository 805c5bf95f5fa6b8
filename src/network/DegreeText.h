#pragma once

#include <string>
#include <string_view>

// The label before the average degree; the colon is full width (U+FF1A).
inline constexpr std::string_view AverageDegreeLabel = "Average Degree\xEF\xBC\x9A ";

// General format with 15 significant digits: fixed-point from 0.00001 up to
// below 1e15, no trailing zeros, no separator for a whole value; scientific
// ("6.5E-6", "1.5E15") outside that span.
std::string FormatGeneral(long double value, std::string_view decimalSeparator);

// DegreeSum / NodeCount in extended precision, as text; the count must not be 0.
std::string AverageDegreeText(double degreeSum, int nodeCount, std::string_view decimalSeparator);

// The average degree of an opened network: the sum of the degrees, its value
// and its text as the memo shows it.
struct AverageDegree {
    double DegreeSum = 0.0;
    double Value = 0.0;
    std::string Text;
};
