/*
 * Tells which model judged under each file-backed detector text, by hashing the model's canonical
 * text.
 */
#include "study/DetectorModels.h"

#include "detectors/HopProfileModel.h"

#include <xxhash.h>

#include <cstdio>

std::map<std::string, std::string> DetectorModelDigests(std::span<const DetectorChoice> detectors)
{
    std::map<std::string, std::string> digests;
    for (const DetectorChoice& choice : detectors) {
        if (!choice.Model || choice.Text == choice.Name)
            continue;
        const std::string text = HopProfileModelText(*choice.Model);
        // Room for sixteen digits and the terminating zero; the padding keeps a small hash's
        // leading zeros.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(XXH3_64bits(text.data(), text.size())));
        digests[choice.Text] = digest;
    }
    return digests;
}
