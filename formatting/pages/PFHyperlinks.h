#pragma once
// What every formatted object shares about links and its page records:
// the hot-spot record, the hyperlink kinds and their names, the identifier
// of a subreport object, whether link information travels inside an
// encapsulated page (with the diagnostic entry that says why), relative
// HTML links, tool tips, and the common header, report-part record (107)
// and placeholder record (83).
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>

class CSLog;
class CSRecordArchive;
class PFFormattedReportObjectBase;
class RDReportObject;

// The hot spot getHyperlinkText fills.
struct PFHyperlinkInfo {
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);

    CString text;
    uint32_t kind = 0;
    uint32_t flag = 0;
    CString secondText;
    uint32_t secondFlag = 0;
    uint32_t value = 0;
    CString thirdText;
    int32_t centreX = NotSet;
    int32_t centreY = NotSet;

    // The empty record: no texts, the four values 0, the centre not set.
    void clear();
};

namespace PFHyperlinkKind {
constexpr uint32_t Website = 0;
constexpr uint32_t Email = 1;
constexpr uint32_t Html = 2;
constexpr uint32_t Report = 3;
constexpr uint32_t WebsiteFieldValue = 4;
constexpr uint32_t EmailFieldValue = 5;
constexpr uint32_t Undefined = 6;
constexpr uint32_t Drilldown = 7;
constexpr uint32_t ReportObject = 8;
constexpr uint32_t Mixed = 9;
constexpr uint32_t ReportObjectDisabled = 10;
constexpr uint32_t ReportObjectAbsolute = 11;
constexpr uint32_t ReportObjectRelative = 12;
// The diagnostic name of a kind; "UNKNOWN" past the table.
const char16_t* name(uint32_t kind);
} // namespace PFHyperlinkKind

// "SR_" + area prefix (P_, R_, G_, D_, else U_) + the area's ordinal + "_"
// + H_ or F_ + the section number + "_" + x + "_" + y.
CString MakeSubreportIdentifier(uint32_t areaKind, uint32_t areaOrdinal, bool header, uint32_t sectionNumber,
    int32_t x, int32_t y);
// The same for `object` from its section and position; empty when it lies
// in no section.
CString MakeSubreportIdentifier(const RDReportObject& object);

// The hot spot of a subreport object: its identifier and its centre on
// the page; kind and flag 0. 14596 when the object lies in no formatted
// section or the section shows no report section.
[[nodiscard]] uint32_t FillSubreportHotSpot(const PFFormattedReportObjectBase& object, PFHyperlinkInfo& info);

// What the report gives the link decisions, beside the object format's
// kind and the report object's bookmark.
struct PFReportLinkSettings {
    bool hasDefinition = true;
    bool hasReportOptions = true;
    // The report options forbid keeping link information in pages.
    bool forbidsLinkInfo = false;
    // The report links its parts to a repository.
    bool reportPartFlag = false;
    // The cluster id of a repository id; false when the map has none.
    std::function<bool(const CString& repositoryId, CString& clusterId)> clusterOf;
};

// The bookmark as the decisions read it.
struct PFBookmarkTexts {
    bool present = false;
    bool empty = true;
    bool uriIsFormula = false;
    CString uri;
    CString objectName;
    CString dataContext;
};

// Whether the link information is kept in the page; `entry`, when given,
// receives the diagnostic text (only when the report-part flag is set).
bool DecideHyperlinkInfoStoredInEpf(uint32_t kind, const PFBookmarkTexts& bookmark,
    const PFReportLinkSettings& settings, CString* entry);
// Whether a report-part drill-down is kept: a non-empty bookmark and kind 7.
bool DecideReportPartDrillDownStoredInEpf(uint32_t kind, const PFBookmarkTexts& bookmark);
// The bookmark of `object` in that form.
PFBookmarkTexts ReadBookmarkTexts(const RDReportObject& object);

// A relative HTML link (kind 2, beginning with ".") resolved against the
// folder of `reportPath` (a file path; empty for a report never saved):
// the joined path canonicalised ("." and ".." folded) when it stays inside
// that folder and fits 260 characters; otherwise, or for other links, the
// text as given. A link that leaves the folder is never made a full path.
CString ResolveHyperlinkText(const CString& text, uint32_t kind, const CString& reportPath);

// The tool tip for the page: empty unless the format's tool tip is a
// formula; then its value, or the formula's text when that is empty; a
// text equal to the object's name becomes empty.
CString ToolTipTextForArchive(bool isFormula, const CString& value, const CString& formulaText,
    const CString& objectName);

// Flag bits of the common header.
namespace PFCommonHeader {
constexpr uint8_t ContinuedFromPreviousPage = 0x01;
constexpr uint8_t ContinuesOnNextPage = 0x02;
constexpr uint8_t GeometryWritten = 0x04;
constexpr uint8_t Visible = 0x08;
constexpr uint8_t HyperlinkInfoStored = 0x10;
constexpr uint8_t ReportPartDrillDownStored = 0x20;
} // namespace PFCommonHeader

// The header each object record begins with: the flags, the format,
// border and drawing-object indexes, and with 0x04 the geometry (a y below
// 1 written as 0 and taken off the height). The archive's status.
[[nodiscard]] uint32_t WriteCommonRecord(CSRecordArchive& archive, uint8_t flags, uint32_t formatIndex,
    uint32_t borderIndex, uint32_t objectIndex, RECT geometry);
// Record 107: the URI (a repository id rewritten to its cluster id when the
// report-part flag is set and the map knows it), the object name and the
// data context. 14593 without a definition.
[[nodiscard]] uint32_t WriteReportPartRecord(CSRecordArchive& archive, const PFBookmarkTexts& bookmark,
    const PFReportLinkSettings& settings);
// Record 107 of an object's record: only for a report object whose
// bookmark is in use, and only when the report has a definition; nothing
// (0) otherwise.
[[nodiscard]] uint32_t WriteObjectReportPartRecord(CSRecordArchive& archive, const RDReportObject* object,
    const PFReportLinkSettings& settings);
// Record 83: position, size and the report object's name.
[[nodiscard]] uint32_t WritePlaceholderRecord(CSRecordArchive& archive, RECT geometry, const CString& name);

// The decisions for `object`: its format's kind and its report object's
// bookmark. With a log, the link entry is written under "HyperlinkInfo-
// StoredInEpf diagnostics" (when the report-part flag is set) and the
// drill-down answer under "ReportPartDrillDownStoredInEpf diagnostics".
bool IsHyperlinkInfoStoredInEpf(const PFFormattedReportObjectBase& object, const PFReportLinkSettings& settings,
    CSLog* log);
bool IsReportPartDrillDownStoredInEpf(const PFFormattedReportObjectBase& object, CSLog* log);

// The flag byte of `object`'s common header under `settings`.
uint8_t CommonHeaderFlags(const PFFormattedReportObjectBase& object, const PFReportLinkSettings& settings);
