/*
 * Supplies what the statistics categories share for building rows: resourceText fetches display
 * texts, unsignedText and unsignedLongText turn numbers into text, formatByteSize picks a unit and
 * makeInUseNote words the note. addItem stores the finished texts as one item in m_items, and
 * addRow wraps it for rows that may be lost. A row is therefore text fixed at the moment it was
 * added.
 */
#include "report/statistics/RDPerformanceStatsCategory.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"

#include <new>

IMPLEMENT_DYNAMIC(RDPerformanceStatsItem, CSObject)
IMPLEMENT_DYNAMIC(RDPerformanceStatsItemList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDPerformanceStatsCategory, CSObject)
IMPLEMENT_DYNAMIC(RDPerformanceStatsCategoryList, CSObjectArray)

namespace {

constexpr uint32_t ByteUnit = 26044;
constexpr uint32_t BytesUnit = 26045;
constexpr uint32_t KilobytesUnit = 25977;
constexpr uint32_t MegabytesUnit = 26057;
constexpr uint32_t NoneInUseNote = 25996;
constexpr uint32_t OnlySomeInUseNote = 25997;
constexpr uint32_t OneMegabyte = 0x100000;
constexpr uint32_t OneKilobyte = 0x400;
// The longest note, terminator included.
constexpr size_t MessageTextSize = 256;

} // namespace

// Both limits are exclusive and the shifts round down: 1024 stays 1024 bytes, 1025 becomes 1 KB,
// 1048576 is still 1024 KB and 1048577 becomes 1 MB. Zero takes the last branch.
uint32_t RDPerformanceStatsCategory::formatByteSize(uint32_t bytes, CString& units) const
{
    if (bytes == 1) {
        units = resourceText(ByteUnit);
        return 1;
    }
    if (bytes > OneMegabyte) {
        units = resourceText(MegabytesUnit);
        return bytes >> 20;
    }
    if (bytes > OneKilobyte) {
        units = resourceText(KilobytesUnit);
        return bytes >> 10;
    }
    units = resourceText(BytesUnit);
    return bytes;
}

uint32_t RDPerformanceStatsCategory::addItem(const CString& name, const CString& value, const CString& units,
    const CString& note)
{
    auto* item = new (std::nothrow) RDPerformanceStatsItem(name, value, units, note);
    // The item belongs to m_items only once add succeeds, so until then it must be deleted here.
    // After a failed allocation item is null and the delete does nothing.
    if (!item || !m_items.add(item)) {
        delete item;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

void RDPerformanceStatsCategory::addRow(uint32_t nameId, const CString& value, const CString& units,
    const CString& note)
{
    // A row that cannot be had is dropped; its status stays in the error chain.
    (void)addItem(resourceText(nameId), value, units, note);
}

void RDPerformanceStatsCategory::makeInUseNote(CString& note, uint16_t total, uint16_t inUse)
{
    note.Empty();
    // A total of 0 also ends here with an empty note, because 0 in use already reaches it.
    if (inUse >= total)
        return;
    if (inUse == 0) {
        note = resourceText(NoneInUseNote);
        return;
    }
    const CString format = resourceText(OnlySomeInUseNote);
    const CString count = unsignedText(inUse);
    const MessageArgument arguments[] = {count};
    char16_t text[MessageTextSize];
    // note was emptied at the start, so it stays empty when the text cannot be formatted.
    if (FormatMessageText(text, MessageTextSize, format.GetString(), arguments))
        note = text;
}

CString RDPerformanceStatsCategory::unsignedText(uint16_t value)
{
    CSString text;
    text.formatUnsigned(value, false, 0);
    return text;
}

CString RDPerformanceStatsCategory::unsignedLongText(uint32_t value)
{
    CSString text;
    text.formatUnsignedLong(value, false, 0);
    return text;
}

CString RDPerformanceStatsCategory::resourceText(uint32_t id)
{
    // Unlike the safe loaders, a text that cannot be had for want of
    // memory throws rather than showing as empty.
    CString text;
    text.LoadString(id);
    return text;
}
