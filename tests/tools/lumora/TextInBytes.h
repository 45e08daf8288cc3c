#pragma once
// Whether bytes that the program wrote (a file, its output) hold a text in
// UTF-8 or in UTF-16 (little-endian), for the tests that check that a
// password is never saved or echoed.
#include "platform/base/Utf.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

inline bool holdsText(const std::vector<uint8_t>& bytes, const std::string& text)
{
    std::vector<uint8_t> units;
    for (char16_t unit : FromUtf8(text)) {
        units.push_back(static_cast<uint8_t>(unit));
        units.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end()
        || std::search(bytes.begin(), bytes.end(), units.begin(), units.end()) != bytes.end();
}

inline bool holdsText(const std::string& bytes, const std::string& text)
{
    return holdsText(std::vector<uint8_t>(bytes.begin(), bytes.end()), text);
}
