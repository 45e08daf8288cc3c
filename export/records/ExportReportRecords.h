#pragma once
// The root of the records a format library is told the report by: the
// report record (of the main report or of a subreport's document) with its
// sort, multi-column and area records; an area record with its group or
// detail record, sections and area link; a subreport object's kind record.
//
// The report record copies these model values where the layout leaves
// them to the model: at 18 the document's report kind (0 columnar, 1
// mailing label, 2 multi-column; 3 for an older library's grid report), at
// 46 the definition's compatibility flag, at 98 and 102 its text
// compatibility and report object switch words, at 114 and 116 its XML
// option and text.
#include "export/records/ExportRecord.h"

#include "platform/mfc/core/CString.h"

#include <memory>

class RDAreaPair;
class RDReportDocument;
class RDSubreportObject;
struct ExportRecordContext;

// The name the caller gives a main report's record: the document's title,
// else "Untitled".
CString ExportReportName(const RDReportDocument& document);

// Pair kinds of the area link: page 0, report 1, group 2, details 3.
uint16_t ExportAreaPairKindOf(const RDAreaPair& pair);
// Area kinds: report header 0, page header 1, group header 2, details 3,
// group footer 4, page footer 6, report footer 7.
uint16_t ExportAreaKindOf(const RDAreaPair& pair, bool header);

// A group pair's number (from 1), condition field record and options. 0,
// 5 for a pair of another kind, 2 when memory runs out.
[[nodiscard]] uint32_t CreateGroupRecord(
    std::unique_ptr<ExportRecord>& out, const RDAreaPair* pair, ExportRecordContext& context);
// The header (or footer) area of a pair: its kind, group or detail record,
// options (drill-down adjusted), sections, link and tags.
[[nodiscard]] uint32_t CreateAreaRecord(
    std::unique_ptr<ExportRecord>& out, const RDAreaPair* pair, bool header, ExportRecordContext& context);
// The main report's record under `name`. 0, 5 for a document without a
// definition, 2 when memory runs out.
[[nodiscard]] uint32_t CreateReportRecord(std::unique_ptr<ExportRecord>& out, const RDReportDocument* document,
    const CString& name, ExportRecordContext& context);
// The record of a subreport's own document: no name, the subreport's name
// for the path, an empty comment, no printer; two more older-version
// entries for libraries below 0x500.
[[nodiscard]] uint32_t CreateSubreportReportRecord(
    std::unique_ptr<ExportRecord>& out, const RDSubreportObject* subreport, ExportRecordContext& context);
// The subreport object's kind record: its document's report record (not
// on demand), the on-demand flag, the caption's font (on demand).
[[nodiscard]] uint32_t CreateSubreportRecord(
    std::unique_ptr<ExportRecord>& out, const RDSubreportObject* subreport, ExportRecordContext& context);
