// Reads arbitrary bytes as the export libraries' records: the whole input
// as the disk destination's encoded options, and, cut into blocks, as an
// object table whose records are read as a destination record and as an
// output item list. Every handle, count and offset comes from the input;
// the readers must refuse what does not fit, never read past a block.
// The root is also applied as each format and display record a library
// may hand back.
#include "engines/exportlibs/disk/DiskOptions.h"
#include "export/ExportDestinationRecords.h"
#include "export/records/ExportFormatRecords.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr size_t MaxBlocks = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string path;
    if (exportlibs::DecodeDiskOptions(data, static_cast<uint32_t>(size), path)) {
        // What decodes encodes to the same bytes.
        const std::vector<uint8_t> again = exportlibs::EncodeDiskOptions(path);
        if (again.size() > size || exportlibs::ReadField(data, static_cast<uint32_t>(size), 0, 2) != again.size())
            std::abort();
    }
    if (size < 2)
        return 0;
    // Byte 0: the root handle; then blocks, each a length byte and that
    // many bytes, copied so that a read past one is seen.
    const uint32_t root = data[0];
    std::vector<std::vector<uint8_t>> copies;
    size_t at = 1;
    while (at < size && copies.size() < MaxBlocks) {
        const size_t length = data[at++];
        const size_t take = length < size - at ? length : size - at;
        copies.emplace_back(data + at, data + at + take);
        at += take;
    }
    std::vector<XRBlock> blocks;
    for (const std::vector<uint8_t>& copy : copies)
        blocks.push_back({copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size())});
    const XRObjectTable table{static_cast<uint32_t>(blocks.size()), blocks.data(), 0, nullptr};
    uint32_t formatIndex = 0;
    std::u16string reportName;
    std::vector<exportlibs::ItemDescriptionView> descriptions;
    (void)exportlibs::ReadDestinationRecord(&table, root, formatIndex, reportName, descriptions);
    RDNumericFieldFormatInstance number;
    RDBooleanFieldFormatInstance boolean;
    RDDateFieldFormatInstance date;
    RDTimeFieldFormatInstance time;
    RDDateTimeFieldFormatInstance dateTime;
    RDStringFieldFormatInstance string;
    (void)ApplyNumberFormatRecord(&table, root, number, NumberRecordTarget::FieldElement);
    (void)ApplyBooleanFormatRecord(&table, root, boolean);
    (void)ApplyDateFormatRecord(&table, root, date);
    (void)ApplyTimeFormatRecord(&table, root, time);
    (void)ApplyDateTimeFormatRecord(&table, root, dateTime);
    (void)ApplyStringFormatRecord(&table, root, string);
    (void)ApplyNumberDisplayRecord(&table, root, number);
    (void)ApplyBooleanDisplayRecord(&table, root, boolean);
    (void)ApplyDateDisplayRecord(&table, root, date);
    (void)ApplyStringDisplayRecord(&table, root, string);
    std::vector<OutputItemStrings> items;
    if (ReadOutputItems(&table, root, items)) {
        exportlibs::TableBuilder built;
        uint32_t record = 0;
        if (CreateDestinationRecord(built, &record, 1, 2, items, u"/tmp", DestinationReportTexts{u"r.rpt", u"", nullptr})
            != XR_OK)
            std::abort();
        // The engine's own records read back whole.
        if (!exportlibs::ReadDestinationRecord(built.table(), record, formatIndex, reportName, descriptions)
            || descriptions.size() != items.size())
            std::abort();
    }
    return 0;
}
