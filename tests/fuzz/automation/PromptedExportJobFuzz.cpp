// Reads arbitrary bytes as a job composed in the Export dialog: which
// library each part names, the format index, the two option blocks as a
// library made them and the texts their handles name; reads the job into
// an export option record, then builds the record's job again. Every field
// is read within its block and every handle is checked against the job's
// texts, so no input reads outside what it gave.
//
// Input: byte 0 picks the format library and byte 1 the destination
// library (from the tables' names, ours and one unknown); bytes 2 to 5 are
// the format index (little-endian); then for each block a 16-bit length and
// that many bytes; the rest is UTF-16 texts, each ended by a zero unit.
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportJobTable.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMPromptedExportTables.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* FormatNames[] = {u"xpflm", u"XRFRDEF", u"xpfdif", u"xpfwordw", u"xpfrec", u"xpfsepv",
    u"xpftext", u"xpfwks", u"xpfxls", u"xpfodbc", u"xpfhtml", u"xpfpdf", u"xpfrtf", u"xpfxml", u"xpfcsv",
    u"xpfxlsx", u"xpfother"};
constexpr const char16_t* DestinationNames[] = {
    u"xpddisk", u"XRDMAPI", u"xpdvim", u"xpdpost", u"xpdapp", u"xpdnotes", u"xpdother"};

// Takes `count` bytes from the input, fewer at its end.
std::vector<uint8_t> take(const uint8_t*& data, size_t& size, size_t count)
{
    const size_t taken = count < size ? count : size;
    std::vector<uint8_t> bytes(data, data + taken);
    data += taken;
    size -= taken;
    return bytes;
}

size_t takeLength(const uint8_t*& data, size_t& size)
{
    const std::vector<uint8_t> bytes = take(data, size, 2);
    return bytes.size() == 2 ? static_cast<size_t>(bytes[0] | bytes[1] << 8) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    CMExportJobOptions job;
    job.formatLibraryName = CString(FormatNames[data[0] % std::size(FormatNames)]);
    job.destinationLibraryName = CString(DestinationNames[data[1] % std::size(DestinationNames)]);
    job.formatIndex = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8
        | static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
    data += 6;
    size -= 6;
    std::vector<uint8_t> format = take(data, size, takeLength(data, size));
    std::vector<uint8_t> destination = take(data, size, takeLength(data, size));
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0) {
            (void)job.texts.add(CString(text.c_str()));
            text.clear();
        } else {
            text.push_back(unit);
        }
    }
    // The sizes are those the library gave, as the supervisor keeps them.
    job.formatOptions = format.empty() ? nullptr : format.data();
    job.formatOptionsSize = static_cast<uint16_t>(format.size());
    job.destinationOptions = destination.empty() ? nullptr : destination.data();
    job.destinationOptionsSize = static_cast<uint16_t>(destination.size());
    CMExportOptionRecord record;
    FillRecordFromPromptedFormat(job, record);
    FillRecordFromPromptedDestination(job, record);
    job.formatOptions = nullptr;
    job.destinationOptions = nullptr;
    CMExportJobOptions built;
    (void)BuildJobFormatPart(record, built);
    (void)BuildJobDestinationPart(record, built);
    FreeJobBlocks(built);
    return 0;
}
