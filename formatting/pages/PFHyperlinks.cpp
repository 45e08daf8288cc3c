/*
 * Turns a formatted object's link data into what its page records carry. The Decide functions work
 * on values passed in; the functions that take a formatted object first reduce it to a kind and a
 * PFBookmarkTexts through kindOf and bookmarkOf, then ask them. CommonHeaderFlags packs both
 * answers, with the object's placement state, into a byte of the form WriteCommonRecord takes,
 * whose 0x04 bit governs whether geometry follows. The record writers stop at the first non-zero
 * archive status and return it. Nothing is kept between calls.
 */
#include "formatting/pages/PFHyperlinks.h"

#include "formatting/pages/PFFormattedSection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

constexpr uint16_t ReportPartRecord = 107;
constexpr uint16_t ReportPartVersion = 0x900;
constexpr uint16_t PlaceholderRecord = 83;
constexpr uint16_t PageRecordVersion = 0x550;
constexpr uint32_t NoDefinition = 14593;
constexpr int32_t MaxPath = 260;

// Indexed by the kind's value, so the order must follow the PFHyperlinkKind constants; a new kind
// needs its name at the same position.
const char16_t* const KindNames[] = {u"RDHyperlinkWebsite", u"RDHyperlinkEmail", u"RDHyperlinkHtml",
    u"RDHyperlinkLumoraReport", u"RDHyperlinkWebsiteFieldValue", u"RDHyperlinkEmailFieldValue",
    u"RDHyperlinkUndefined", u"RDHyperlinkDrilldown", u"RDHyperlinkReportObject", u"RDHyperlinkMixed",
    u"RDHyperlinkReportObjectDisabled", u"RDHyperlinkReportObjectAbsolute", u"RDHyperlinkReportObjectRelative"};

CString number(int64_t value)
{
    return CString::FromUtf8(std::to_string(value));
}

bool beginsWithNoCase(const CString& text, const char16_t* prefix)
{
    const CString head(prefix);
    return text.GetLength() >= head.GetLength() && text.Left(head.GetLength()).CompareNoCase(prefix) == 0;
}

} // namespace

void PFHyperlinkInfo::clear()
{
    text = CString();
    secondText = CString();
    thirdText = CString();
    kind = flag = secondFlag = value = 0;
    centreX = centreY = NotSet;
}

const char16_t* PFHyperlinkKind::name(uint32_t kind)
{
    return kind < std::size(KindNames) ? KindNames[kind] : u"UNKNOWN";
}

CString MakeSubreportIdentifier(uint32_t areaKind, uint32_t areaOrdinal, bool header, uint32_t sectionNumber,
    int32_t x, int32_t y)
{
    // Area kind 3, ordinal 1, a header, section 0 at (240, 120) gives "SR_G_1_H_0_240_120". The
    // separators keep neighbouring numbers apart: without them 1 and 12 would read like 11 and 2.
    const char16_t* prefix = areaKind == 1 ? u"P_" : areaKind == 2 ? u"R_" : areaKind == 3 ? u"G_"
        : areaKind == 4                                                              ? u"D_"
                                                                                     : u"U_";
    CString text(u"SR_");
    text += prefix;
    text += number(areaOrdinal) + u"_";
    text += header ? u"H_" : u"F_";
    text += number(sectionNumber) + u"_";
    text += number(x) + u"_";
    text += number(y);
    return text;
}

CString MakeSubreportIdentifier(const RDReportObject& object)
{
    const RDSection* section = object.getSection();
    if (!section)
        return CString();
    const RDSectionCode& code = section->getSectionCode();
    const POINT at = object.getTopLeft();
    return MakeSubreportIdentifier(code.getKind(), code.getGroupIndex(), code.isHeader(), code.getNumber(), at.x,
        at.y);
}

namespace {

// The first two tests can only refuse; after them the report-part flag chooses between two rules.
// Clear: only kind 8 is kept. Set: kinds 11 and 12 are kept whatever the bookmark's texts, and
// kind 8 needs a formula URI or an empty data context. So kind 8 with a plain URI and the data
// context "/a" is kept with the flag clear and not kept with it set.
bool decideStored(uint32_t kind, const PFBookmarkTexts& bookmark, const PFReportLinkSettings& settings)
{
    if (!bookmark.present || bookmark.empty || !settings.hasDefinition)
        return false;
    if (!settings.hasReportOptions || settings.forbidsLinkInfo)
        return false;
    if (!settings.reportPartFlag)
        return kind == PFHyperlinkKind::ReportObject;
    if (kind == PFHyperlinkKind::ReportObjectAbsolute || kind == PFHyperlinkKind::ReportObjectRelative)
        return true;
    if (kind == PFHyperlinkKind::ReportObject)
        return bookmark.uriIsFormula || bookmark.dataContext.IsEmpty();
    return false;
}

} // namespace

bool DecideHyperlinkInfoStoredInEpf(uint32_t kind, const PFBookmarkTexts& bookmark,
    const PFReportLinkSettings& settings, CString* entry)
{
    const bool answer = decideStored(kind, bookmark, settings);
    // With the flag clear, the caller's string is left as it was passed, so a caller that tests it
    // for emptiness must pass an empty one.
    if (entry && settings.reportPartFlag) {
        CString text(u"<hyperLinkType:");
        text += PFHyperlinkKind::name(kind);
        text += u">";
        if (bookmark.present && !bookmark.empty) {
            text += u"<isFormula:" + number(bookmark.uriIsFormula ? 1 : 0) + u">";
            text += u"<sReportURI:" + bookmark.uri + u">";
            text += u"<sDataContext:" + bookmark.dataContext + u">";
        } else {
            text += u"<Bookmark is EMPTY>";
        }
        text += u"<bIsHyperlinkInfoStoredInEpf:" + number(answer ? 1 : 0) + u">";
        *entry = text;
    }
    return answer;
}

uint32_t FillSubreportHotSpot(const PFFormattedReportObjectBase& object, PFHyperlinkInfo& info)
{
    // Cleared before the checks, so a failed call leaves an empty record and no details of an
    // earlier object.
    info.clear();
    const PFFormattedSection* section = object.getFormattedSection();
    if (!section || !section->section || !object.reportObject)
        return ReportError(14596);
    // The section the object prints in names the area.
    const RDSectionCode& code = section->section->getSectionCode();
    const POINT at = object.reportObject->getTopLeft();
    info.text = MakeSubreportIdentifier(code.getKind(), code.getGroupIndex(), code.isHeader(), code.getNumber(), at.x,
        at.y);
    // The object's position is relative to its section, so the section's offset is added. Halving
    // is in integers: x 100, width 51 and a section at 20 give 100 + 25 + 20 = 145.
    info.centreX = object.x + object.width / 2 + section->x;
    info.centreY = object.y + object.height / 2 + section->y;
    return 0;
}

bool DecideReportPartDrillDownStoredInEpf(uint32_t kind, const PFBookmarkTexts& bookmark)
{
    return bookmark.present && !bookmark.empty && kind == PFHyperlinkKind::Drilldown;
}

PFBookmarkTexts ReadBookmarkTexts(const RDReportObject& object)
{
    PFBookmarkTexts texts;
    const RDReportPartBookmark* bookmark = object.getReportPartBookmark();
    if (!bookmark)
        return texts;
    texts.present = true;
    texts.empty = bookmark->isEmpty();
    texts.uriIsFormula = bookmark->getReportURIFormula() != nullptr;
    texts.uri = bookmark->getReportURI();
    texts.objectName = bookmark->getReportObjectName();
    texts.dataContext = bookmark->getDataContext();
    return texts;
}

CString ResolveHyperlinkText(const CString& text, uint32_t kind, const CString& reportPath)
{
    if (text.IsEmpty() || kind != PFHyperlinkKind::Html || text[0] != u'.' || reportPath.IsEmpty())
        return text;
    namespace fs = std::filesystem;
    std::string link = text.ToUtf8();
    // std::filesystem does not split at a backslash on every platform, and an unsplit "..\" would
    // not be folded.
    std::replace(link.begin(), link.end(), '\\', '/');
    const fs::path folder = fs::path(reportPath.ToUtf8()).parent_path().lexically_normal();
    if (folder.empty() || !folder.is_absolute())
        return text;
    // Folding is lexical, so the files need not exist. With the report /r/a/s.rpt, "./img/x.html"
    // becomes /r/a/img/x.html, relative part img/x.html, and is returned; "../x.html" becomes
    // /r/x.html, whose relative part begins with "..", and the text comes back as given.
    const fs::path joined = (folder / link).lexically_normal();
    // Inside the folder means the folder's parts are a prefix of the
    // joined path's and something follows them.
    const fs::path relative = joined.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".")
        return text;
    const CString resolved = CString::FromUtf8(joined.string());
    if (resolved.GetLength() > MaxPath)
        return text;
    return resolved;
}

CString ToolTipTextForArchive(bool isFormula, const CString& value, const CString& formulaText,
    const CString& objectName)
{
    if (!isFormula)
        return CString();
    CString text = value.IsEmpty() ? formulaText : value;
    if (text.str() == objectName.str())
        return CString();
    return text;
}

// Begins and ends no record itself; that is left to the caller.
uint32_t WriteCommonRecord(CSRecordArchive& archive, uint8_t flags, uint32_t formatIndex, uint32_t borderIndex,
    uint32_t objectIndex, RECT geometry)
{
    if (const uint32_t status = archive.writeByte(flags))
        return status;
    if (const uint32_t status = archive.writePackedWord(formatIndex))
        return status;
    if (const uint32_t status = archive.writePackedWord(borderIndex))
        return status;
    if (const uint32_t status = archive.writePackedWord(objectIndex))
        return status;
    // The flags byte goes out first, so a reader can tell from it whether four more numbers
    // follow.
    if ((flags & PFCommonHeader::GeometryWritten) == 0)
        return 0;
    int32_t top = geometry.top;
    int32_t height = geometry.bottom - geometry.top;
    // Raising the top to 0 shortens the height by the same amount, so the bottom edge stays: top
    // -30 and bottom 200 give height 230, then 200.
    if (top < 1) {
        height += top;
        top = 0;
    }
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.left)))
        return status;
    if (const uint32_t status = archive.writePackedLong(top))
        return status;
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.right - geometry.left)))
        return status;
    // An object wholly above 0 ends up with a negative height, as top -50 and bottom -10 give 40 -
    // 50 = -10, and is written with height 0.
    return archive.writePackedLong(std::max(height, 0));
}

uint32_t WriteReportPartRecord(CSRecordArchive& archive, const PFBookmarkTexts& bookmark,
    const PFReportLinkSettings& settings)
{
    if (!settings.hasDefinition)
        return ReportError(NoDefinition);
    CString uri = bookmark.uri;
    static constexpr char16_t RepositoryScheme[] = u"lxruid:///";
    constexpr int32_t SchemeLength = 10;
    if (settings.reportPartFlag && beginsWithNoCase(uri, RepositoryScheme) && settings.clusterOf) {
        CString cluster;
        if (settings.clusterOf(uri.Mid(SchemeLength), cluster))
            uri = CString(u"lxcuid:///") + cluster;
    }
    if (const uint32_t status = archive.beginRecord(ReportPartRecord, ReportPartVersion, 2))
        return status;
    if (const uint32_t status = archive.writeString(uri))
        return status;
    if (const uint32_t status = archive.writeString(bookmark.objectName))
        return status;
    if (const uint32_t status = archive.writeString(bookmark.dataContext))
        return status;
    return archive.endRecord();
}

uint32_t WriteObjectReportPartRecord(CSRecordArchive& archive, const RDReportObject* object,
    const PFReportLinkSettings& settings)
{
    // Having nothing to write counts as success here; testing the definition first keeps
    // WriteReportPartRecord from reporting 14593 for it.
    if (!object || !settings.hasDefinition || !object->hasReportPartBookmark())
        return 0;
    return WriteReportPartRecord(archive, ReadBookmarkTexts(*object), settings);
}

uint32_t WritePlaceholderRecord(CSRecordArchive& archive, RECT geometry, const CString& name)
{
    if (const uint32_t status = archive.beginRecord(PlaceholderRecord, PageRecordVersion, 2))
        return status;
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.left)))
        return status;
    // Unlike in WriteCommonRecord, the top is written as it is: -30 stays -30, and the height is
    // not shortened.
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.top)))
        return status;
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.right - geometry.left)))
        return status;
    if (const uint32_t status = archive.writePackedLong(static_cast<int32_t>(geometry.bottom - geometry.top)))
        return status;
    if (const uint32_t status = archive.writeString(name))
        return status;
    return archive.endRecord();
}

namespace {

// An object without a format counts as Undefined, which neither decision accepts.
uint32_t kindOf(const PFFormattedReportObjectBase& object)
{
    return object.getObjectFormat() ? object.getObjectFormat()->getHyperlinkKindValue() : PFHyperlinkKind::Undefined;
}

PFBookmarkTexts bookmarkOf(const PFFormattedReportObjectBase& object)
{
    return object.reportObject ? ReadBookmarkTexts(*object.reportObject) : PFBookmarkTexts{};
}

} // namespace

bool IsHyperlinkInfoStoredInEpf(const PFFormattedReportObjectBase& object, const PFReportLinkSettings& settings,
    CSLog* log)
{
    CString entry;
    const bool answer = DecideHyperlinkInfoStoredInEpf(kindOf(object), bookmarkOf(object), settings, &entry);
    // The entry stays empty while the report-part flag is clear, so nothing is logged then, even
    // with a log.
    if (log && !entry.IsEmpty())
        DiagnosticLogger(*log).writeOnce(u"HyperlinkInfoStoredInEpf diagnostics", u"HyperlinkDiagnosticsLogEntry",
            entry);
    return answer;
}

bool IsReportPartDrillDownStoredInEpf(const PFFormattedReportObjectBase& object, CSLog* log)
{
    const PFBookmarkTexts bookmark = bookmarkOf(object);
    // Returns before the log is touched, so the drill-down answer is logged only for an object
    // with a non-empty bookmark.
    if (!bookmark.present || bookmark.empty)
        return false;
    const bool answer = DecideReportPartDrillDownStoredInEpf(kindOf(object), bookmark);
    if (log)
        DiagnosticLogger(*log).writeOnce(u"ReportPartDrillDownStoredInEpf diagnostics",
            u"ReportPartDrillDownStoredInEpf", number(answer ? 1 : 0));
    return answer;
}

uint8_t CommonHeaderFlags(const PFFormattedReportObjectBase& object, const PFReportLinkSettings& settings)
{
    uint8_t flags = 0;
    if (object.continuedFromPreviousPage)
        flags |= PFCommonHeader::ContinuedFromPreviousPage;
    if (object.continuesOnNextPage)
        flags |= PFCommonHeader::ContinuesOnNextPage;
    if (const RDReportObject* reportObject = object.reportObject) {
        const POINT at = reportObject->getTopLeft();
        const SIZE size = reportObject->getSize();
        // Geometry is flagged only when the placed position or size departs from the report
        // object's own, or when that object has instance values. Without a report object the bit
        // stays clear.
        if (object.x != at.x || object.y != at.y || object.width != size.cx || object.height != size.cy
            || reportObject->hasInstanceValues())
            flags |= PFCommonHeader::GeometryWritten;
    }
    if (object.isVisible())
        flags |= PFCommonHeader::Visible;
    // Passing no log keeps the building of a header from adding diagnostic entries. This bit and
    // the next exclude each other for one kind: the first needs kind 8, 11 or 12, the second kind
    // 7.
    if (IsHyperlinkInfoStoredInEpf(object, settings, nullptr))
        flags |= PFCommonHeader::HyperlinkInfoStored;
    if (IsReportPartDrillDownStoredInEpf(object, nullptr))
        flags |= PFCommonHeader::ReportPartDrillDownStored;
    return flags;
}
