#pragma once
// The font record of something drawn with a font: the font as the
// platform's logical font, its colour, size and the text of the colour's
// condition formula; shared within an export by object (or element),
// font, colour and formula.
#include "export/records/ExportRecordContext.h"

class LogicalFont;
class RDFontColourInstance;
class RDParagraphElement;
class RDReportObject;

class ExportFontRecord : public ExportSharedRecord {
public:
    ExportFontRecord();
    // Writes the font's logical font and its size; the height is the realised
    // cell height, or 0 without `realisedHeight` (the font is then not
    // realised).
    void setFont(const LogicalFont* made, bool realisedHeight = true);

    const LogicalFont* font = nullptr;
    const RDReportObject* object = nullptr;
    const RDParagraphElement* element = nullptr;
};

class DistinctFontInfo : public DistinctThing {
public:
    using DistinctThing::DistinctThing;
    uint16_t isSame(const ExportSharedRecord& candidate) const override;
};

// The shared font record (out: one use for the caller): 0, 2 when memory
// runs out, 5 when the object has no font of this kind; out is null then.
// A field object's font and colour format, a text object's element's (its
// new-object text font and colour 0xFFFFFF without an element).
[[nodiscard]] uint32_t GetObjectFontRecord(ExportFontRecord*& out, const RDReportObject* object,
    const RDParagraphElement* element, ExportRecordContext& context);
// A field object's, else a subreport object's caption font.
[[nodiscard]] uint32_t GetFieldOrSubreportFontRecord(
    ExportFontRecord*& out, const RDReportObject* object, ExportRecordContext& context);
// A text element's, or the new-object text font without one.
[[nodiscard]] uint32_t GetTextElementFontRecord(ExportFontRecord*& out, const RDParagraphElement* element,
    const RDReportObject* object, ExportRecordContext& context);
// A field element's; 5 without an element.
[[nodiscard]] uint32_t GetFieldElementFontRecord(
    ExportFontRecord*& out, const RDParagraphElement* element, ExportRecordContext& context);

// The supervisor's own record: colour 0xFFFFFF, size 200, one use.
[[nodiscard]] uint32_t CreateSupervisorFontRecord(ExportFontRecord*& out);
// Refills a record from a computed font and colour: font, colour, size.
uint32_t FillFontRecord(ExportFontRecord& record, const RDFontColourInstance& computed);
