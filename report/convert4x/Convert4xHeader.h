#pragma once
// The header item (0x1000) of a 4.x report: counts of what follows, the
// file version and the description of the saved data.
#include <array>
#include <cstdint>

class TLVDescriptor;

struct Convert4xHeader {
    std::array<uint8_t, 5> versionRecord {};
    // Major, minor (little-endian words) and a third byte.
    std::array<uint8_t, 5> fileVersion {};
    uint16_t areaCount = 0;
    uint16_t groupCount = 0;
    uint16_t recordSortCount = 0;
    uint16_t groupSortCount = 0;
    uint16_t lineCount = 0;
    uint16_t boxCount = 0;
    uint32_t reserved = 0;
    uint16_t savedDataPresent = 1;
    uint16_t savedRecordCountWord = 0;
    uint16_t savedLayoutWord = 0;
    uint16_t secondSavedBlockPresent = 0;
    std::array<uint8_t, 5> savedDataVersion {};
    // Day number; 0xFFFFFFFF: no date.
    uint32_t savedDate = 0xFFFFFFFF;
    uint32_t savedTime = 0;
    uint16_t savedDataParameter1 = 0;
    uint16_t savedDataParameter2 = 0;
    uint32_t savedDataParameter3 = 0;
    uint16_t firstTrailingFieldCount = 0;
    uint16_t secondTrailingFieldCount = 0;
    uint32_t thirdSavedBlockSize = 0;
    uint16_t reserved2 = 0;

    uint16_t versionMajor() const { return static_cast<uint16_t>(fileVersion[0] | fileVersion[1] << 8); }
    uint16_t versionMinor() const { return static_cast<uint16_t>(fileVersion[2] | fileVersion[3] << 8); }
    // 0.8 to 10.5, major first.
    bool isVersionAccepted() const;

    // The longest header; of the shorter lengths only 16, 18, 22, 26, 55,
    // 59 and 63 are accepted, and the fields past them keep the defaults
    // above. A longer header is read up to this length.
    static constexpr uint16_t LargestLength = 65;
    static constexpr bool isAcceptedLength(uint16_t length)
    {
        return length >= LargestLength || length == 16 || length == 18 || length == 22 || length == 26
            || length == 55 || length == 59 || length == 63;
    }
};

// Reads the header item; 14563 for another tag or a length not accepted.
[[nodiscard]] uint32_t Read4xHeader(TLVDescriptor& items, Convert4xHeader& header);
