#include "automation/export/CMRecordExportAnswers.h"

#include "automation/export/CMExportJobTable.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/export/CMServedExportFormats.h"
#include "export/ExportLibraryNames.h"
#include "export/dialogs/RXExportDialog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

namespace {

using exportnames::sameNoCase;

// The string id of options no table row can give.
constexpr uint32_t InvalidExportOptions = 31416;

// The names an installed library of the row may have: the one that serves
// it, its "lmxf_" form and its "xpf"/"xpd" form.
struct RowLibrary {
    std::vector<std::u16string> names;
    uint32_t index = 0;
};

RowLibrary libraryOfRow(const CMExportJobRow& row, bool format)
{
    RowLibrary library;
    library.index = row.index;
    const std::u16string title = exportnames::fileTitle(row.libraryName);
    std::u16string served;
    uint32_t servedIndex = 0;
    if (format && FindServingExportFormat(title, row.index, served, servedIndex)) {
        library.names.push_back(served);
        library.index = servedIndex;
        return library;
    }
    const std::u16string rest = title.size() > 3 ? title.substr(3) : std::u16string();
    library.names.push_back((format ? u"xpf" : u"xpd") + rest);
    if (format)
        library.names.push_back(u"lmxf_" + rest);
    return library;
}

template <class Items> int32_t itemOf(const Items& items, const RowLibrary& library)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].item.number != library.index)
            continue;
        for (const std::u16string& name : library.names) {
            if (sameNoCase(items[i].item.libraryName, name))
                return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace

bool SelectRecordExportChoices(RXExportDialog& dialog, const CMExportOptionRecord& record, std::string& problem)
{
    const CMExportJobRow* format = FindFormatTypeRow(record.FormatType);
    const CMExportJobRow* destination = FindDestinationTypeRow(record.DestinationType);
    if (!format || !destination || format->type == 0 || destination->type == 0) {
        problem = "the options name no format or no destination to choose";
        return false;
    }
    const int32_t formatItem = itemOf(dialog.formatItems(), libraryOfRow(*format, true));
    if (formatItem < 0) {
        problem = "the Export dialog offers no library of FormatType " + std::to_string(record.FormatType) + " ("
            + ToUtf8(std::u16string(format->libraryName)) + ")";
        return false;
    }
    dialog.selectFormat(formatItem);
    const int32_t destinationItem = itemOf(dialog.destinationItems(), libraryOfRow(*destination, false));
    if (destinationItem < 0) {
        problem = "the Export dialog offers no library of DestinationType " + std::to_string(record.DestinationType)
            + " (" + ToUtf8(std::u16string(destination->libraryName)) + ")";
        return false;
    }
    dialog.selectDestination(destinationItem);
    return true;
}

uint32_t BuildRecordOptionBlocks(const CMExportOptionRecord& record, CMExportJobOptions& job,
    std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock)
{
    const CMJobPartResult format = BuildFormatBlockBytes(record, job.texts, formatBlock);
    const CMJobPartResult destination = BuildDestinationBlockBytes(record, job.texts, destinationBlock);
    if (format == CMJobPartResult::OutOfMemory || destination == CMJobPartResult::OutOfMemory)
        return ReportError(Status::MemoryFull);
    if (format != CMJobPartResult::Built || destination != CMJobPartResult::Built)
        return ReportError(InvalidExportOptions);
    return 0;
}
