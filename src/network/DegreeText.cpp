/*
 * Turns a quotient into decimal text by letting std::to_chars round it to 15 significant digits
 * and then laying out those digits by hand. The exponent alone decides between scientific and
 * fixed-point form, and the caller's separator goes in where a point is needed.
 */
#include "network/DegreeText.h"

#include <charconv>
#include <cstdlib>

std::string FormatGeneral(long double value, std::string_view decimalSeparator)
{
    if (value == 0)
        return "0";
    std::string sign;
    if (value < 0) {
        sign = "-";
        value = -value;
    }
    // d.dddddddddddddde±x: the 15 significant digits and the exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = sign;
    // Judged after rounding: 999999999999999.9 becomes 1.00000000000000e+15 and so is written
    // 1E15.
    if (exponent < -5 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += std::string(decimalSeparator) + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    // 0.00065 has digits 65 and exponent -4, so three zeros follow the separator.
    if (exponent < 0)
        return out + "0" + std::string(decimalSeparator) + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // 12.5 has digits 125 and exponent 1, so two digits stand before the separator; 1200 has only
    // the digits 12 and is filled up with zeros.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + std::string(decimalSeparator) + digits.substr(whole);
}

std::string AverageDegreeText(double degreeSum, int nodeCount, std::string_view decimalSeparator)
{
    return FormatGeneral(static_cast<long double>(degreeSum) / static_cast<long double>(nodeCount), decimalSeparator);
}
