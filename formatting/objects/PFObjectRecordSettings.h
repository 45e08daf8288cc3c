#pragma once
// What the field and text objects of a page read while they are formatted
// and written: the page's value-format options, the indexes of the shared
// formats in the page being written, the designer's shrink option for
// textual objects, and the seam through which an interpreted string (RTF,
// HTML) is imported into a text definition.
//
// The writer of a page hands its shared lists through PFObjectRecordIndexes
// (PFEncapsulatedPageLists); without one, as in tests of a single record,
// every index is 0.
#include "formatting/pages/PFHyperlinks.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSRecordArchive;
class PFFormattedReportObjectBase;

class RDAdornmentTypeInstance;
class RDLineInGridObjectInfo;
class RDFontColourInstance;
class RDReportObject;
class RDReportObjectFormatInstance;
class RDTextDefinition;
class RDUseCountedFormat;
class LogicalFont;

namespace EPValueFormatType {
constexpr uint32_t lmIncludeFieldValues = 0x01;
constexpr uint32_t lmIncludeHiddenFields = 0x02;
constexpr uint32_t lmAllowComplexFieldFormatting = 0x04;
// Strings carry their byte count, except inside the records of field and
// text objects, which keep bare strings.
constexpr uint32_t ArchiveCheckOff = 0x20;
} // namespace EPValueFormatType

class PFObjectRecordIndexes {
public:
    virtual ~PFObjectRecordIndexes() = default;
    virtual uint32_t getObjectFormatIndex(const RDReportObjectFormatInstance* format) = 0;
    virtual uint32_t getAdornmentIndex(const RDAdornmentTypeInstance* border) = 0;
    virtual uint32_t getDrawingObjectIndex(const RDReportObject* object) = 0;
    virtual uint32_t getFieldFormatIndex(const RDUseCountedFormat* format) = 0;
    virtual uint32_t getFontColourIndex(const RDFontColourInstance* fontColour) = 0;
    // Registration before the records are written (the shared lists grow).
    virtual void addFontColour(const RDFontColourInstance*) {}
    virtual void addFieldFormat(const RDUseCountedFormat*) {}
    virtual void addGridLineType(const RDLineInGridObjectInfo&) {}
    // What an object inside another (a grid's cell or label) names in its
    // record.
    virtual void addDrawingObject(const RDReportObject*) {}
    virtual void addObjectFormat(const RDReportObjectFormatInstance*) {}
    virtual void addAdornment(const RDAdornmentTypeInstance*) {}
    // The index of a registered grid line type; false when it was not
    // registered.
    virtual bool findGridLineType(const RDLineInGridObjectInfo&, uint32_t& index)
    {
        index = 0;
        return false;
    }
    // A grid row or column number, or a text's line number, of `record`: a
    // packed word here; a page's
    // lists write it wide when the page asks for it, and fail naming the
    // record and field when it cannot be written.
    [[nodiscard]] virtual uint32_t writeNumber(CSRecordArchive& archive, uint32_t value, uint16_t record,
        const char16_t* field);
};

// A row, column or line number of `record` through the installed indexes;
// a packed word without any.
[[nodiscard]] uint32_t WriteRecordNumber(CSRecordArchive& archive, uint32_t value, uint16_t record,
    const char16_t* field);
// The grid place of a record (row, then column) through the installed
// indexes; packed words without any.
[[nodiscard]] uint32_t WriteGridPlace(CSRecordArchive& archive, const uint32_t* place, uint16_t record);

// The common record of `object` through the installed indexes: its
// continuation and visibility flags, format, border and drawing-object
// indexes, and its geometry moved by the offsets.
[[nodiscard]] uint32_t WriteObjectCommonRecord(CSRecordArchive& archive, const PFFormattedReportObjectBase& object,
    int32_t xOffset, int32_t yOffset);

struct PFObjectRecordSettings {
    uint32_t valueFormat = 0;
    PFObjectRecordIndexes* indexes = nullptr;
    // The report's file, for relative links.
    CString reportPath;
    PFReportLinkSettings links;
};

// The settings of the page being written; none gives options 0 and indexes 0.
const PFObjectRecordSettings& CurrentObjectRecordSettings();
// Installs the settings for the pages that follow (none: the defaults);
// the caller keeps them alive while they are installed.
void SetObjectRecordSettings(const PFObjectRecordSettings* settings);

// The designer's "TextualObjectsCanShrink": a can-grow string or text
// object also shrinks to its text.
bool TextualObjectsCanShrink();
void SetTextualObjectsCanShrink(bool canShrink);

// Imports `text` as `interpretation` (1 RTF, 2 HTML) into the empty
// `definition`, the field's font and colour the default of what the markup
// does not set. A status; on failure the caller takes the text as plain.
using PFTextImporter = uint32_t (*)(RDTextDefinition& definition, const CString& text, int32_t interpretation,
    LogicalFont* font, uint32_t colour);
// The runtime's RTF and HTML import (objects/text/TextImport.h).
[[nodiscard]] uint32_t ImportInterpretedText(RDTextDefinition& definition, const CString& text,
    int32_t interpretation, LogicalFont* font, uint32_t colour);
// The import in use: one a test installs, else ImportInterpretedText
// (installing none restores it).
void InstallTextImporter(PFTextImporter importer);
PFTextImporter InstalledTextImporter();
