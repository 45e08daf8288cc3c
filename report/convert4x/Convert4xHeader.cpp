/*
 * Turns the header item into a Convert4xHeader. Read4xHeader peeks at tag and length, reads the
 * value, brings it to one fixed size and then copies groups of fields, the stored length deciding
 * which groups count. The version range is not applied while reading; isVersionAccepted tests the
 * filled header separately.
 */
#include "report/convert4x/Convert4xHeader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xItems.h"

#include <algorithm>

using namespace convert4x;

bool Convert4xHeader::isVersionAccepted() const
{
    const uint16_t major = versionMajor();
    const uint16_t minor = versionMinor();
    // The minor number matters only at the two ends: 0.7 fails here, 1.0 passes on its major
    // alone, and 10.6 fails the next test.
    const bool atLeastFirst = major > 0 || minor >= 8;
    const bool atMostLast = major < 10 || (major == 10 && minor <= 5);
    return atLeastFirst && atMostLast;
}

uint32_t Read4xHeader(TLVDescriptor& items, Convert4xHeader& header)
{
    uint16_t tag = 0;
    uint16_t length = 0;
    if (const uint32_t status = TLVPeek(items, tag, length))
        return status;
    if (tag != Tag::Header || !Convert4xHeader::isAcceptedLength(length))
        return ReportError(Status::InvalidTlvRecord);
    Bytes bytes;
    if (const uint32_t status = readItemOf(items, Tag::Header, bytes))
        return status;
    // Padding to 65 bytes keeps the copies below within the vector for every accepted length.
    // Because padding looks like stored zeros, the tests below use length and not bytes.size().
    bytes.resize(Convert4xHeader::LargestLength, 0);
    header = Convert4xHeader();
    std::copy_n(bytes.begin(), 5, header.versionRecord.begin());
    std::copy_n(bytes.begin() + 5, 5, header.fileVersion.begin());
    header.areaCount = wordAt(bytes, 10);
    header.groupCount = wordAt(bytes, 12);
    header.recordSortCount = wordAt(bytes, 14);
    // Each field is taken only when the stored length holds it; the rest
    // keep their defaults.
    const auto holds = [length](size_t end) { return length >= end; };
    if (holds(18))
        header.groupSortCount = wordAt(bytes, 16);
    if (holds(22)) {
        header.lineCount = wordAt(bytes, 18);
        header.boxCount = wordAt(bytes, 20);
    }
    if (holds(26))
        header.reserved = dwordAt(bytes, 22);
    // With a stored length of 26 this block is skipped, so savedDataPresent stays 1 and savedDate
    // stays 0xFFFFFFFF; the padding would have made both 0.
    if (holds(55)) {
        header.savedDataPresent = wordAt(bytes, 26);
        header.savedRecordCountWord = wordAt(bytes, 28);
        header.savedLayoutWord = wordAt(bytes, 30);
        header.secondSavedBlockPresent = wordAt(bytes, 32);
        std::copy_n(bytes.begin() + 34, 5, header.savedDataVersion.begin());
        header.savedDate = dwordAt(bytes, 39);
        header.savedTime = dwordAt(bytes, 43);
        header.savedDataParameter1 = wordAt(bytes, 47);
        header.savedDataParameter2 = wordAt(bytes, 49);
        header.savedDataParameter3 = dwordAt(bytes, 51);
    }
    if (holds(59)) {
        header.firstTrailingFieldCount = wordAt(bytes, 55);
        header.secondTrailingFieldCount = wordAt(bytes, 57);
    }
    if (holds(63))
        header.thirdSavedBlockSize = dwordAt(bytes, 59);
    if (holds(65))
        header.reserved2 = wordAt(bytes, 63);
    return Status::Ok;
}
