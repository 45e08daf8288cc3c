#pragma once
// The job of an export built from the export option record: FormatType
// picks the format library, the format index in it and the format block;
// DestinationType the destination library, its index and the destination
// block. The two tables are data (FormatTypeRows, DestinationTypeRows);
// the blocks are laid out field by field, packed little-endian, each
// starting with its 16-bit size (CMExportJobOptions.h says how texts go).
//
// Two rows differ from the oldest form of these tables on purpose: the
// HTML formats 26, 25, 24 and 32 take indexes 0, 1, 2 and 3 and the report
// formats 1 and 33 indexes 0 and 1, so that a job built from FormatType
// and the FormatType a prompt reads back from its index agree both ways;
// and the data interchange library has the one name "XRFDIF.DLL" that a
// FormatType put gives it too.
#include "automation/export/CMExportJobOptions.h"

#include <cstdint>
#include <vector>

struct CMExportOptionRecord;

// Which block a format or destination row builds.
enum class CMExportBlockKind : uint8_t {
    None,
    NumberAndDate,
    SeparatedValues,
    PaginatedText,
    RichTextPageRange,
    WordPageRange,
    PdfPageRange,
    Excel,
    Odbc,
    Html,
    Xml,
    Disk,
    Mapi,
    Vim,
    Exchange,
    Application,
    LotusDomino,
};

struct CMExportJobRow {
    int32_t type = 0;
    // Empty: the type names no library (FormatType 0, DestinationType 0).
    const char16_t* libraryName = u"";
    uint32_t index = 0;
    CMExportBlockKind block = CMExportBlockKind::None;
};

// The row of a FormatType (0 to 38 but 15, 16 and 17) or DestinationType
// (0 to 6); null for any other value.
const CMExportJobRow* FindFormatTypeRow(int32_t formatType);
const CMExportJobRow* FindDestinationTypeRow(int32_t destinationType);

// The size in bytes of a block of `kind` (0 for None).
uint16_t ExportBlockSize(CMExportBlockKind kind);

enum class CMJobPartResult { Built, Invalid, OutOfMemory };

// The format part of `job` from the record's FormatType: library name,
// index and block (its texts into job.texts). FormatType 0 leaves the
// part as the caller prepared it. Invalid for a type outside the table and
// for a page range that cannot be given (a first or last page outside 0 to
// 65535 while not every page is exported: the block holds 16 bits, and a
// cut number would export other pages than asked).
CMJobPartResult BuildJobFormatPart(const CMExportOptionRecord& record, CMExportJobOptions& job);
// The destination part from DestinationType; 0 leaves it as prepared.
CMJobPartResult BuildJobDestinationPart(const CMExportOptionRecord& record, CMExportJobOptions& job);

// The block of the record's FormatType (or DestinationType) as bytes, its
// texts added to `texts`: what a library's prompt answers when it takes
// the record's values. Empty for a type without a block.
CMJobPartResult BuildFormatBlockBytes(
    const CMExportOptionRecord& record, CMExportJobTexts& texts, std::vector<uint8_t>& bytes);
CMJobPartResult BuildDestinationBlockBytes(
    const CMExportOptionRecord& record, CMExportJobTexts& texts, std::vector<uint8_t>& bytes);

// Frees the blocks BuildJobFormatPart and BuildJobDestinationPart made,
// clears both pointers and wipes the job's texts (passwords among them).
void FreeJobBlocks(CMExportJobOptions& job);
