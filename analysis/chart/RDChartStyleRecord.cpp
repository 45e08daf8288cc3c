// Record 289: the chart style in the report file, and the engine graph
// saved and loaded beside it under the style's object number.
#include "analysis/chart/RDChartStyle.h"

#include "analysis/chart/ChartFontFaces.h"
#include "analysis/chart/RDChartCurveInfo.h"
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "report/datasources/DSChartInterface.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

using ChartFontFaces::faceOf;
using ChartFontFaces::FirstFaces;
using ChartFontFaces::LaterFaces;
using ChartFontFaces::setFace;
using ChartFontFaces::StyledFonts;

namespace {

// The graph of a style could not be written into the report file.
constexpr uint32_t GraphNotSavedString = 17555;
// A curve-information count that holds no entry.
constexpr int16_t EmptyCurveTail = -1;

// The titles that may carry the "Percentage of" prefix, with their slot in
// field 96 (slot 1 the subtitle and slots 3, 4 spare, always 0).
struct PrefixSlot {
    RDChartStyle::Title title;
    int32_t slot;
};
// store and readRecordBody both walk this table, so a slot has to mean the same title in each. The
// slots index an array of eight flags; the groups title, for instance, sets or tests
// prefixFlags[5]. Renumbering a slot would put the prefix back on the wrong title in reports
// already saved.
constexpr PrefixSlot PrefixSlots[] = {
    {RDChartStyle::TitleText, 0}, {RDChartStyle::FootnoteText, 2}, {RDChartStyle::GroupsTitleText, 5},
    {RDChartStyle::DataTitleText, 6}, {RDChartStyle::SeriesTitleText, 7},
};

// The text is loaded anew on each call, so a title read back gets the prefix as the running
// program words it, which need not be the wording it was saved with. The literal serves when the
// string cannot be loaded.
CString percentagePrefix()
{
    CSString text;
    if (!text.loadStringSafe(RDChartStyle::PercentagePrefixString))
        text = u"Percentage of";
    return CString(text.GetString());
}

// Whether the reader has come to the end of the record before a field
// that older files lack.
bool endsHere(CSRecordArchive& archive)
{
    // Only an exact 0 counts as the end. The question is asked between groups of fields, once the
    // status of the group before it has been tested.
    return archive.bytesLeftInRecord() == 0;
}

// The first write that fails sticks in status and turns the later calls into no-ops, so store can
// list its fields without a test after each. Code that writes to the archive directly has to test
// status first and put its own result there, as the alias loop does.
struct Writer {
    CSRecordArchive& archive;
    uint32_t status = 0;
    void packed(uint32_t value)
    {
        if (!status)
            status = archive.writePackedWord(value);
    }
    void shortValue(uint32_t value)
    {
        // Only the low 16 bits go out: -1 is written as 65535, and 65536 would be written as 0.
        if (!status)
            status = archive.writeWord(static_cast<uint16_t>(value));
    }
    void dword(uint32_t value)
    {
        if (!status)
            status = archive.writeDword(value);
    }
    void real(double value)
    {
        if (!status)
            status = archive.writeDouble(value);
    }
    void byte(uint8_t value)
    {
        if (!status)
            status = archive.writeByte(value);
    }
    void text(const CString& value)
    {
        if (!status)
            status = archive.writeString(value.GetString());
    }
};

// Mirror of Writer: after the first failure nothing more is read. A packed word or short that
// fails leaves its target as it was. count is handed to the archive with each read and never
// looked at here.
struct Reader {
    CSRecordArchive& archive;
    uint32_t status = 0;
    uint32_t count = 0;
    template <typename T> void packed(T& value)
    {
        // The value goes through a full 32-bit local and is then cast, so members of different
        // widths can share one reader.
        uint32_t read = 0;
        if (!status && !(status = archive.readPackedWord(read, count)))
            value = static_cast<T>(read);
    }
    template <typename T> void shortValue(T& value)
    {
        uint16_t read = 0;
        if (!status && !(status = archive.readWord(read, count)))
            value = static_cast<T>(read);
    }
    void dword(uint32_t& value)
    {
        if (!status)
            status = archive.readDword(value, count);
    }
    void real(double& value)
    {
        if (!status)
            status = archive.readDouble(value, count);
    }
    void byte(uint8_t& value)
    {
        if (!status)
            status = archive.readByte(value, count);
    }
    void text(CString& value)
    {
        if (!status)
            status = archive.readString(value, count);
    }
    void skipShorts(int32_t n)
    {
        uint16_t ignored = 0;
        for (int32_t i = 0; i < n; ++i)
            shortValue(ignored);
    }
    // A count of discarded entries of three shorts and a dword.
    void skipEntries(uint32_t limit)
    {
        uint16_t entries = 0;
        shortValue(entries);
        // The count is tested before the loop, so one above the limit is refused without reading
        // an entry. A count of 2 reads six shorts and two dwords; a count of 0 reads nothing more,
        // which is why store can write a plain zero in its place.
        if (!status && entries > limit)
            status = ReportError(Status::InvalidTlvRecord);
        for (uint32_t n = 0; n < entries && !status; ++n) {
            skipShorts(3);
            uint32_t ignored = 0;
            dword(ignored);
        }
    }
};

} // namespace

// The order of the writes is the file format, and readRecordBody follows it step for step. Later
// fields are found by whether bytes are left, so a new field belongs after the last one and an
// existing one cannot be moved or dropped. Saving may also change the style: unless the record
// goes back as read, its graph is made and an object number is taken.
uint32_t RDChartStyle::store(CSRecordArchive& archive)
{
    // The graph is saved through the bridge in the middle of the record, so without a bridge the
    // call ends before anything is written.
    DSChartInterface* bridge = getBridge();
    if (!bridge)
        return ReportError(Status::NotSupported);
    // Unchanged since it was read and its graph never made: the record and
    // the graph's bytes go back as read, under the number read. Else the
    // graph is made before any field is written, since making it reads the
    // graph's settings into the style.
    const bool asRead = m_graphPending && m_keptGraphRead && isUnchangedSinceRead();
    if (!asRead)
        (void)getGraphHandle();
    // The prefix of an automatic percentage title is written cut and
    // flagged; the style keeps the whole text.
    const CString prefix = percentagePrefix();
    CString written[TitleCount];
    uint16_t prefixFlags[8] = {};
    for (int32_t n = 0; n < TitleCount; ++n)
        written[n] = m_titles[n];
    for (const PrefixSlot& slot : PrefixSlots) {
        const CString& text = m_titles[slot.title];
        // Find returning 0 means that the title starts with the prefix. With the 13 characters of
        // "Percentage of", an automatic data title "Percentage of Sales" is written as " Sales"
        // and prefixFlags[6] becomes 1. A title not marked as automatic goes out whole, even if it
        // starts with the same words.
        if (m_titleByDefault[slot.title] && !prefix.IsEmpty() && text.Find(prefix.GetString()) == 0) {
            written[slot.title] = text.Mid(prefix.GetLength());
            prefixFlags[slot.slot] = 1;
        }
    }
    // The number has to be settled before the fields go out, being both a field of the record and
    // the key of the graph's stream.
    if (!asRead)
        takeObjectNumber();
    Writer out{archive};
    out.status = archive.beginRecord(RecordTag, RecordVersion, 4);
    out.packed(graphType);
    out.packed(graphSubtype);
    out.text(written[TitleText]);
    out.text(written[SubTitleText]);
    out.text(written[FootnoteText]);
    // Two empty strings fill the places of the spare slots 3 and 4; the reader takes them and
    // drops them.
    out.text(CString());
    out.text(CString());
    out.text(written[GroupsTitleText]);
    out.text(written[DataTitleText]);
    out.text(written[SeriesTitleText]);
    for (Font font : FirstFaces)
        out.text(faceOf(m_fonts[font]));
    out.shortValue(enableShowLegend);
    out.packed(legendPosition);
    out.shortValue(graphDirection);
    out.packed(m_barSize);
    // The reader makes the same test on the graphType it has just read. The type must therefore
    // come earlier in the record, and these two fields must be present for exactly the same types,
    // or each later field is read from the wrong place.
    if (isGraphTypeCode3or4()) {
        out.packed(m_pieSize);
        out.packed(sliceDetachment);
    }
    out.packed(m_markerSize);
    out.packed(markerShape);
    out.packed(groupAxisGridline);
    out.packed(seriesAxisGridline);
    out.packed(dataAxisGridline);
    out.packed(data2AxisGridline);
    for (double value : {minDataAxisValue, maxDataAxisValue, minData2AxisValue, maxData2AxisValue,
             minSeriesAxisValue, maxSeriesAxisValue})
        out.real(value);
    out.packed(dataAxisNumberFormat);
    out.packed(data2AxisNumberFormat);
    out.packed(seriesAxisNumberFormat);
    out.packed(autoRangeDataAxis);
    out.packed(autoRangeData2Axis);
    out.packed(autoRangeSeriesAxis);
    out.packed(dataAxisDivisionMethod);
    out.packed(data2AxisDivisionMethod);
    out.packed(seriesAxisDivisionMethod);
    out.dword(dataAxisDivisionNumber);
    out.dword(data2AxisDivisionNumber);
    out.dword(seriesAxisDivisionNumber);
    out.packed(graphColour);
    // A 4 is folded to 3 here and again on reading, so a style that holds 4 comes back with 3.
    out.packed(dataPoint == 4 ? 3 : dataPoint);
    out.packed(dataValueNumberFormat);
    if (isGraphTypeCode5or6())
        out.packed(viewingAngle);
    out.dword(m_objectNumber);
    // After a failed field the graph stream is left alone, so no stream is saved for a record that
    // broke off before it.
    if (out.status)
        return out.status;
    uint8_t identity[16] = {};
    archive.getInitVector(identity);
    if (asRead) {
        if (!bridge->saveGraphStreamBytes(m_document, m_objectNumber, identity, m_keptGraph))
            return ReportError(GraphNotSavedString);
    } else {
        // The bridge calls below take no graph handle and work on the current graph, so this one
        // has to come first.
        bridge->setCurrentGraph(getGraphHandle());
        // The stream is to hold the graph this record describes: styles
        // change without their graphs, and loading reads the stream's graph
        // back into the style.
        bridge->applyStyle(*this);
        bridge->pushFontsAndTitles(*this);
        bridge->applyLegendFont(*this);
        if (!bridge->saveGraphStream(m_document, m_objectNumber, identity))
            return ReportError(GraphNotSavedString);
    }
    // The reader takes these eleven zeros as eight ignored shorts, two entry counts of 0 and one
    // more ignored short: 8 + 1 + 1 + 1. A nonzero value in the ninth or tenth place would make it
    // skip entries that were not written.
    for (int32_t n = 0; n < 11; ++n)
        out.shortValue(0);
    for (Font font : LaterFaces)
        out.text(faceOf(m_fonts[font]));
    // The character sets of all fonts go first and their pitch bytes follow as a second run. The
    // snapshot form pairs the two bytes font by font instead, so the loops of the two forms cannot
    // be shared.
    for (const LOGFONTW& font : m_fonts)
        out.byte(font.lfCharSet);
    for (const LOGFONTW& font : m_fonts)
        out.byte(font.lfPitchAndFamily);
    out.shortValue(m_pieSizeWord);
    out.shortValue(m_barSizePercent);
    out.shortValue(m_markerSizeValue);
    for (Font font : StyledFonts) {
        out.shortValue(static_cast<uint32_t>(m_fonts[font].lfWeight));
        // The italic flag of the group title font takes a short where the other fonts use a byte,
        // and the reader makes the same exception. Evening this out would shift all that follows
        // by a byte.
        if (font == GroupTitleFont)
            out.shortValue(m_fonts[font].lfItalic);
        else
            out.byte(m_fonts[font].lfItalic);
        out.byte(m_fonts[font].lfUnderline);
        out.byte(m_fonts[font].lfStrikeOut);
    }
    out.shortValue(m_titleByDefault[TitleText]);
    out.shortValue(m_titleByDefault[SubTitleText]);
    out.shortValue(m_titleByDefault[FootnoteText]);
    out.shortValue(appendGroupName);
    out.shortValue(0);
    out.shortValue(m_titleByDefault[GroupsTitleText]);
    out.shortValue(m_titleByDefault[DataTitleText]);
    out.shortValue(m_titleByDefault[SeriesTitleText]);
    // This zero is an entry count, unlike the one after appendGroupName: the reader calls
    // skipEntries here and finds nothing to skip.
    out.shortValue(0);
    out.packed(legendLayout);
    out.packed(enableAutoScaleDataAxis);
    out.packed(enableAutoScaleData2Axis);
    out.packed(enableAutoScaleSeriesAxis);
    out.shortValue(engineOptionWord);
    for (uint16_t flag : prefixFlags)
        out.shortValue(flag);
    out.shortValue(reserved72);
    if (!out.status)
        out.status = archive.writeLong(static_cast<int32_t>(m_legendAliases.size()));
    // The count written above and this loop both come from m_legendAliases, so they agree. Each
    // alias writes itself, and its failure stops the rest through out.status.
    for (const auto& entry : m_legendAliases) {
        if (!out.status)
            out.status = entry.second->store(archive);
    }
    out.dword(static_cast<uint32_t>(m_highlightingItems->getSize()));
    for (int32_t n = 0; n < m_highlightingItems->getSize() && !out.status; ++n)
        out.status = m_highlightingItems->item(n)->store(archive);
    out.dword(static_cast<uint32_t>(m_savedSeriesColours.size()));
    for (uint32_t colour : m_savedSeriesColours)
        out.dword(colour);
    // An empty curve tail (a negative count), so that readers of the curve
    // tail read past what follows it: the transparent background flag.
    out.shortValue(static_cast<uint16_t>(EmptyCurveTail));
    out.shortValue(transparentBackground);
    // The record is closed only when every field went out; otherwise the first failure is
    // returned.
    return out.status ? out.status : archive.endRecord();
}

// On success the caller owns the new style. On failure style stays null and the half-read object
// is deleted here.
uint32_t RDChartStyle::loadStyleRecord(CSRecordArchive& archive, RDChartStyle*& style)
{
    style = nullptr;
    auto* made = new (std::nothrow) RDChartStyle();
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setOwner(RecordFormat::reportDefinition(archive));
    // The graph itself is made when first needed (RDChartStyleKeptGraph.cpp).
    uint32_t status = made->getBridge() ? 0 : Status::NotSupported;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    // Each step runs only while status is 0, so a missing bridge fails before the record is even
    // looked for.
    status = status ? status : archive.findRecord(RecordTag, version, StopTag, length);
    status = status ? status : made->readRecordBody(archive, length);
    if (status) {
        delete made;
        return status;
    }
    style = made;
    return 0;
}

// The length goes unused, because endsHere asks the archive how much is left. All fields up to the
// object number are required; after it the record may stop at any endsHere test, and finish closes
// it there. Fields past that point keep the values the style was made with, except where they are
// set explicitly.
uint32_t RDChartStyle::readRecordBody(CSRecordArchive& archive, uint32_t)
{
    Reader in{archive};
    // A short record ends before these flags, and its titles must then count as not automatic,
    // whatever the new style started with.
    std::fill(std::begin(m_titleByDefault), std::end(m_titleByDefault), uint16_t{0});
    CString ignored;
    in.packed(graphType);
    in.packed(graphSubtype);
    in.text(m_titles[TitleText]);
    in.text(m_titles[SubTitleText]);
    in.text(m_titles[FootnoteText]);
    in.text(ignored);
    in.text(ignored);
    in.text(m_titles[GroupsTitleText]);
    in.text(m_titles[DataTitleText]);
    in.text(m_titles[SeriesTitleText]);
    for (Font font : FirstFaces) {
        CString face;
        in.text(face);
        if (!in.status)
            setFace(m_fonts[font], face);
    }
    in.shortValue(enableShowLegend);
    in.packed(legendPosition);
    in.shortValue(graphDirection);
    in.packed(m_barSize);
    if (isGraphTypeCode3or4()) {
        uint32_t storedPieSize = 0;
        // The stored size is read only to keep the position in the record; its value is dropped.
        in.packed(storedPieSize);
        // Field 87 carries the size the engine takes; until it is read the
        // word's value stands.
        m_pieSize = m_pieSizeWord;
        in.packed(sliceDetachment);
    }
    in.packed(m_markerSize);
    in.packed(markerShape);
    in.packed(groupAxisGridline);
    in.packed(seriesAxisGridline);
    in.packed(dataAxisGridline);
    in.packed(data2AxisGridline);
    in.real(minDataAxisValue);
    in.real(maxDataAxisValue);
    in.real(minData2AxisValue);
    in.real(maxData2AxisValue);
    in.real(minSeriesAxisValue);
    in.real(maxSeriesAxisValue);
    in.packed(dataAxisNumberFormat);
    in.packed(data2AxisNumberFormat);
    in.packed(seriesAxisNumberFormat);
    in.packed(autoRangeDataAxis);
    in.packed(autoRangeData2Axis);
    in.packed(autoRangeSeriesAxis);
    in.packed(dataAxisDivisionMethod);
    in.packed(data2AxisDivisionMethod);
    in.packed(seriesAxisDivisionMethod);
    in.dword(dataAxisDivisionNumber);
    in.dword(data2AxisDivisionNumber);
    in.dword(seriesAxisDivisionNumber);
    // A division number of 0 is raised to 1, so a loaded style does not hold 0 divisions; a 5
    // stays 5.
    for (uint32_t* number : {&dataAxisDivisionNumber, &data2AxisDivisionNumber, &seriesAxisDivisionNumber}) {
        if (*number == 0)
            *number = 1;
    }
    in.packed(graphColour);
    in.packed(dataPoint);
    if (dataPoint == 4)
        dataPoint = 3;
    in.packed(dataValueNumberFormat);
    if (isGraphTypeCode5or6())
        in.packed(viewingAngle);
    in.dword(m_objectNumber);
    // A failure up to here returns without finish, so no settings image is taken and the record is
    // not closed.
    if (in.status)
        return in.status;
    // The stream is fetched once the object number is known, at the same point of the record where
    // store saves it.
    if (uint32_t status = keepGraphStream(archive))
        return status;

    // Each ending after the graph goes through here, complete or short. beforeAutoScale marks the
    // records that stop ahead of the three auto-scale fields, which then count as switched on.
    const auto finish = [&](bool beforeAutoScale) -> uint32_t {
        if (beforeAutoScale)
            enableAutoScaleDataAxis = enableAutoScaleData2Axis = enableAutoScaleSeriesAxis = 1;
        if (in.status)
            return in.status;
        // The image has to be taken before makeKeptGraph, since making a graph reads its settings
        // into the style. Taken later, it would hold the graph's values instead of the record's.
        m_settingsAsRead = settingsImage();
        // The family of such a style is only known from its graph.
        if (graphType == KeepEngineGraph)
            makeKeptGraph();
        return archive.endRecordRead();
    };
    // From here on the fields come in groups, and a record may end after any of them. One that
    // stops right after the object number still loads, with auto-scaling on and the character sets
    // the style was made with.
    if (endsHere(archive))
        return finish(true);
    in.skipShorts(8);
    in.skipEntries(MostLegacyEntries);
    in.skipEntries(MostLegacyEntries);
    in.skipShorts(1);
    if (in.status || endsHere(archive))
        return finish(true);
    for (Font font : LaterFaces) {
        CString face;
        in.text(face);
        if (!in.status)
            setFace(m_fonts[font], face);
    }
    for (LOGFONTW& font : m_fonts)
        in.byte(font.lfCharSet);
    for (LOGFONTW& font : m_fonts)
        in.byte(font.lfPitchAndFamily);
    // A 1 says that the record held character sets and pitch; the 2 set further down adds weight,
    // italic, underline and strikeout.
    m_recordFontParts = 1;
    if (in.status || endsHere(archive))
        return finish(true);
    in.shortValue(m_pieSizeWord);
    m_pieSize = m_pieSizeWord;
    in.shortValue(m_barSizePercent);
    in.shortValue(m_markerSizeValue);
    if (in.status || endsHere(archive))
        return finish(true);
    for (Font font : StyledFonts) {
        uint16_t weight = 0;
        in.shortValue(weight);
        m_fonts[font].lfWeight = weight;
        if (font == GroupTitleFont) {
            uint16_t italic = 0;
            in.shortValue(italic);
            m_fonts[font].lfItalic = static_cast<BYTE>(italic);
        } else {
            in.byte(m_fonts[font].lfItalic);
        }
        in.byte(m_fonts[font].lfUnderline);
        in.byte(m_fonts[font].lfStrikeOut);
    }
    m_recordFontParts = 2;
    if (in.status || endsHere(archive))
        return finish(true);
    in.shortValue(m_titleByDefault[TitleText]);
    in.shortValue(m_titleByDefault[SubTitleText]);
    in.shortValue(m_titleByDefault[FootnoteText]);
    in.shortValue(appendGroupName);
    in.skipShorts(1);
    in.shortValue(m_titleByDefault[GroupsTitleText]);
    in.shortValue(m_titleByDefault[DataTitleText]);
    in.shortValue(m_titleByDefault[SeriesTitleText]);
    if (in.status || endsHere(archive))
        return finish(true);
    // Counterpart of the single zero that store writes after the title flags.
    in.skipEntries(MostLegacyEntries);
    enableAutoScaleDataAxis = enableAutoScaleData2Axis = enableAutoScaleSeriesAxis = 1;
    if (in.status || endsHere(archive))
        return finish(true);
    in.packed(legendLayout);
    in.packed(enableAutoScaleDataAxis);
    in.packed(enableAutoScaleData2Axis);
    in.packed(enableAutoScaleSeriesAxis);
    if (in.status || endsHere(archive))
        return finish(false);
    in.shortValue(engineOptionWord);
    if (in.status || endsHere(archive))
        return finish(false);
    uint16_t prefixFlags[8] = {};
    for (uint16_t& flag : prefixFlags)
        in.shortValue(flag);
    if (in.status)
        return finish(false);
    const CString prefix = percentagePrefix();
    for (const PrefixSlot& slot : PrefixSlots) {
        // Undoes the cut made by store: " Sales" with a 1 in slot 6 becomes "Percentage of Sales"
        // again. Values other than 1 count as no flag, and slots 1, 3 and 4 are read without being
        // used.
        if (prefixFlags[slot.slot] == 1)
            m_titles[slot.title] = prefix + m_titles[slot.title];
    }
    if (endsHere(archive))
        return finish(false);
    in.shortValue(reserved72);
    if (in.status || endsHere(archive))
        return finish(false);
    int32_t aliases = 0;
    if (!in.status)
        in.status = archive.readLong(aliases, in.count);
    // The sign is tested before the cast to unsigned, and both tests come before the loop, so a
    // damaged count builds no alias.
    if (!in.status && (aliases < 0 || static_cast<uint32_t>(aliases) > MostLegendAliases))
        in.status = ReportError(Status::InvalidTlvRecord);
    for (int32_t n = 0; n < aliases && !in.status; ++n) {
        // The alias starts with an empty text and is filled by loadRecord. Only one that loaded in
        // full reaches addLegendAlias; a failed one is freed by its unique_ptr.
        auto alias = std::unique_ptr<RDChartLegendAlias>(new (std::nothrow) RDChartLegendAlias(CString()));
        if (!alias) {
            in.status = ReportError(Status::MemoryFull);
            break;
        }
        in.status = alias->loadRecord(archive, in.count);
        if (!in.status)
            addLegendAlias(std::move(alias));
    }
    if (in.status || endsHere(archive))
        return finish(false);
    uint32_t items = 0;
    in.dword(items);
    if (!in.status && items > MostHighlightingItems)
        in.status = ReportError(Status::InvalidTlvRecord);
    for (uint32_t n = 0; n < items && !in.status; ++n) {
        // Charts of earlier builds hold field-object items: both forms read.
        ChartHighlightingItem* item = nullptr;
        in.status = ChartHighlightingItem::loadChartHighlightingItemRecord(archive, item);
        // The list owns the item only once add has succeeded, so a refused item is deleted here. A
        // null item with a good status is simply passed over.
        if (!in.status && item && !m_highlightingItems->add(item)) {
            delete item;
            in.status = ReportError(Status::MemoryFull);
        }
    }
    if (in.status || endsHere(archive))
        return finish(false);
    uint32_t colours = 0;
    in.dword(colours);
    if (!in.status && colours > MostSavedColours)
        in.status = ReportError(Status::InvalidTlvRecord);
    m_savedSeriesColours.clear();
    for (uint32_t n = 0; n < colours && !in.status; ++n) {
        uint32_t colour = 0;
        in.dword(colour);
        if (!in.status)
            m_savedSeriesColours.push_back(colour);
    }
    // Curve information that a chart's record may end with is read past;
    // records of this build write an empty one before the flag.
    if (!in.status && !endsHere(archive))
        in.status = readChartCurveTail(archive);
    if (!in.status && !endsHere(archive))
        in.shortValue(transparentBackground);
    // Any nonzero value becomes 1, and this happens before finish takes the settings image.
    transparentBackground = transparentBackground ? 1 : 0;
    return finish(false);
}
