#pragma once
// Building the byte sequences that tests feed to readers.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testbytes {

// `head` followed by `tail`. Built into a vector reserved for both parts:
// a vector initialised from `head` and then extended makes g++ 12 at -O3
// warn of a copy past its end on the path where `tail` is empty.
inline std::vector<uint8_t> concatenated(std::initializer_list<uint8_t> head, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(head.size() + tail.size());
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A record archive record whose length takes one byte: the length-form flag
// with the tag's high bits, the tag's low byte, the length, then `content`
// (at most 255 bytes).
inline std::vector<uint8_t> shortRecord(uint16_t tag, const std::vector<uint8_t>& content)
{
    return concatenated({static_cast<uint8_t>(0x40 | (tag >> 8)), static_cast<uint8_t>(tag),
                            static_cast<uint8_t>(content.size())},
        content);
}

// `left` followed by `right`, so a test writes a file as a sum of its parts.
inline std::vector<uint8_t> operator+(std::vector<uint8_t> left, const std::vector<uint8_t>& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

} // namespace testbytes
