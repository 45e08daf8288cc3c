#pragma once
// The controls of a data report design turned into report objects: labels
// into text objects, text boxes into database field objects, functions
// into field objects of summary formulas, lines and shapes into line and
// box objects, images into OLE objects holding their pictures (a red box
// in the place of a picture that cannot be had). Position, size, font,
// colours, border, background, alignment and visibility carry over. A
// control that cannot be converted is logged and the import goes on; only
// a label that cannot be made ends it.
#include "database/designimport/DataEnvironmentInfo.h"
#include "database/designimport/DataReportInfo.h"
#include "database/designimport/DesignImportLimits.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FontManager;
class ImportLog;
class RDFieldDefinitionInterface;
class RDFieldManager;
class RDReportDefinition;
class RDReportDocument;
class RDSection;

// What the import hands each control.
struct DataReportImportState {
    RDReportDocument& document;
    RDReportDefinition& definition;
    RDFieldManager& fields;
    FontManager* fonts = nullptr;
    const DataEnvironmentInfo& environment;
    CString designPath;
    ImportLog& log;
    // What the import's pictures may still copy.
    uint64_t pictureBytesLeft = DesignImportLimits::MaxPictureBytesPerImport;
};

// The control as an object of `section`; 0 when the import goes on.
[[nodiscard]] uint32_t ImportDataReportControl(DataReportImportState& state, const DataReportSection& designSection,
    const DataReportControl& control, RDSection* section);

// The font height in twips of a design's point size: its whole points only
// (8.5 points give 160 twips, as the designer's reports were laid out).
int32_t DesignFontHeight(double points);
// The report's horizontal alignment of a design Alignment (left for values
// the design does not define).
int32_t DesignAlignment(int32_t alignment);
// The report's line style of a design BorderStyle (single lines for values
// the design does not define).
int32_t DesignLineStyle(int32_t borderStyle);
// HIMETRIC to twips, as the picture extent is converted.
int32_t DesignTwipsFromHiMetric(int32_t himetric);
// The crop of each side of a picture of `picture` twips shown in a control
// of `width` x `height`: 95% of half the difference, truncated.
SIZE DesignPictureCrop(SIZE picture, int32_t width, int32_t height);
// The formula of a function control: its summary of `field`, written with
// the field's own formula form; empty for a FunctionType without one or a
// field whose name would not stand as one name in a formula.
CString DesignFunctionFormula(int32_t functionType, const RDFieldDefinitionInterface& field);
