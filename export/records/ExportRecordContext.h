#pragma once
// What the record builders of one export share: the lists through which
// each font, field definition, field object and field format-info record
// is built once and handed out again with one more use, and the working
// state of the area and grid builders.
#include "export/records/ExportRecord.h"

#include "platform/mfc/core/CString.h"

#include <list>
#include <new>
#include <vector>

class RDReportObject;

// An entry of a shared-record list; it holds one use of its record.
class DistinctThing {
public:
    explicit DistinctThing(ExportSharedRecord* shared) : record(shared) {}
    virtual ~DistinctThing() { ExportSharedRecord::release(record); }
    DistinctThing(const DistinctThing&) = delete;
    DistinctThing& operator=(const DistinctThing&) = delete;
    // Whether `candidate` describes what the listed record describes.
    virtual uint16_t isSame(const ExportSharedRecord& candidate) const = 0;

    DistinctThing* next = nullptr;
    ExportSharedRecord* record = nullptr;
};

struct ExportRecordContext {
    ExportRecordContext() = default;
    ExportRecordContext(const ExportRecordContext&) = delete;
    ExportRecordContext& operator=(const ExportRecordContext&) = delete;
    // Destroys every entry, which releases the lists' uses.
    ~ExportRecordContext();

    DistinctThing* fonts = nullptr;
    DistinctThing* fieldDefinitions = nullptr;
    DistinctThing* fieldObjects = nullptr;
    DistinctThing* formatInfos = nullptr;
    // The first cross-tab or grid the older-report search found.
    RDReportObject* firstGrid = nullptr;
    uint16_t reportFooterFlag = 0;
    // The grid builders' working state.
    uint16_t summaryIndex = 0;
    uint32_t columnFlag = 1;
    std::vector<uint32_t> columnRightEdges;
    std::vector<uint16_t> columnWidths;
    std::vector<uint16_t> columnGridIndices;
    std::vector<uint16_t> columnSpare;
    uint32_t gridValue = 0;
    uint16_t gridWord = 0;
    uint32_t columnLefts[100] = {};
    uint16_t cellWidth = 0;
    uint32_t rowFlag = 1;
    std::vector<uint16_t> rowBottomEdges;
    std::vector<uint16_t> rowHeights;
    std::vector<uint16_t> rowGridIndices;
    uint16_t rowTops[100] = {};
    uint16_t cellHeight = 0;
    // Empties the seven column and row arrays of the grid builders.
    void emptyGridArrays()
    {
        columnRightEdges.clear();
        columnWidths.clear();
        columnGridIndices.clear();
        columnSpare.clear();
        rowBottomEdges.clear();
        rowHeights.clear();
        rowGridIndices.clear();
    }
    // Texts made for the job (grid cell headings), freed with the context.
    std::list<CString> jobStrings;
    // Not 0: the section-options records get the drill-down adjustment.
    uint16_t groupDepthLimit = 0;
    uint16_t groupHeaderAreasBuilt = 0;
    uint16_t groupFooterAreasBuilt = 0;
    uint16_t libraryVersion = 0x500;
    // Line-of-objects and older area records sorted by left position.
    uint16_t sortFlag = 0;
    // Records carry their XML tag records.
    uint16_t extendedDefinition = 0;
    // The format neither measures nor draws (XR_PRINTER_UNUSED): the report
    // record leaves the printer out and font records their realised height,
    // so that neither the print system nor the fonts are set up for it.
    bool printerUnused = false;
};

// The listed record that `candidate` is the same as, with one more use
// (the candidate is deleted); else the candidate with one use for the
// caller and, when an entry can be made, one for the list.
template <typename Entry> ExportSharedRecord* ShareExportRecord(DistinctThing*& head, ExportSharedRecord* candidate)
{
    for (DistinctThing* entry = head; entry; entry = entry->next) {
        if (entry->isSame(*candidate)) {
            delete candidate;
            entry->record->addUse();
            return entry->record;
        }
    }
    candidate->addUse();
    if (auto* entry = new (std::nothrow) Entry(candidate)) {
        candidate->addUse();
        entry->next = head;
        head = entry;
    }
    return candidate;
}
