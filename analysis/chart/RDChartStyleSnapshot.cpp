// The chart style's snapshot form on a legacy archive: the clipboard, the
// designer's snapshots and the chart instances use it. 32-bit settings
// travel as their low 16 bits; the font weights and sizes travel inside the
// graph bytes. The titles are written as they are.
#include "analysis/chart/RDChartStyle.h"

#include "analysis/chart/ChartFontFaces.h"
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/datasources/DSChartInterface.h"
#include "report/definition/RDReportDefinition.h"

#include <new>
#include <vector>

using ChartFontFaces::faceOf;
using ChartFontFaces::FirstFaces;
using ChartFontFaces::LaterFaces;
using ChartFontFaces::setFace;

namespace {

// Works by a sticky status: the first failing write silences the rest, and writeSnapshot returns
// that status at its end.
struct SnapshotWriter {
    CSArchive& archive;
    uint32_t status = 0;
    void word(uint32_t value)
    {
        // A setting above 65535 loses its upper half: 70000 is written as 4464.
        if (!status)
            status = archive.writeWordSafe(static_cast<uint16_t>(value));
    }
    void dword(uint32_t value)
    {
        if (!status)
            status = archive.writeDwordSafe(value);
    }
    void real(double value)
    {
        if (!status)
            status = archive.writeDoubleSafe(value);
    }
    void byte(uint8_t value)
    {
        if (!status)
            status = archive.writeByteSafe(value);
    }
    void text(const CString& value)
    {
        if (!status)
            status = archive.writeStringSafe(value);
    }
};

// Reads stop at the first failure in the same way, so one test of status covers a whole run of
// fields. It has to be tested before a value just read is used as a size or a count.
struct SnapshotReader {
    CSArchive& archive;
    uint32_t status = 0;
    template <typename T> void word(T& value)
    {
        // On a failed read the target keeps its old value. On success a 32-bit target is replaced
        // as a whole, so its upper half becomes 0.
        uint16_t read = 0;
        if (!status && !(status = archive.readWordSafe(read)))
            value = static_cast<T>(read);
    }
    void dword(uint32_t& value)
    {
        if (!status)
            status = archive.readDwordSafe(value);
    }
    void real(double& value)
    {
        if (!status)
            status = archive.readDoubleSafe(value);
    }
    void byte(uint8_t& value)
    {
        if (!status)
            status = archive.readByteSafe(value);
    }
    void text(CString& value)
    {
        if (!status)
            status = archive.readStringSafe(value);
    }
};

} // namespace

// The public form always carries the graph; writeSnapshot can leave it out.
uint32_t RDChartStyle::writeToArchive(CSArchive& archive)
{
    return writeSnapshot(archive, true);
}

// readFromArchive has to take the fields in exactly this order. The form holds no version and no
// end marks, so a field added, moved or resized on one side only makes all that follows
// unreadable. The graph travels inline as a byte count and its bytes, so no object number is
// needed.
uint32_t RDChartStyle::writeSnapshot(CSArchive& archive, bool withGraph)
{
    SnapshotWriter out{archive};
    out.word(graphType);
    out.word(graphSubtype);
    // The titles go out in the order of the array, without the two spare strings that the report
    // record keeps between them.
    for (const CString& title : m_titles)
        out.text(title);
    for (Font font : FirstFaces)
        out.text(faceOf(m_fonts[font]));
    out.word(enableShowLegend);
    out.word(legendPosition);
    out.word(graphDirection);
    out.word(m_barSize);
    // Written only for these graph types, as decided by the graphType already in the snapshot; the
    // reader repeats the test on the value it has read.
    if (isGraphTypeCode3or4()) {
        out.word(m_pieSize);
        out.word(sliceDetachment);
    }
    out.word(m_markerSize);
    out.word(markerShape);
    for (uint32_t line : {groupAxisGridline, seriesAxisGridline, dataAxisGridline, data2AxisGridline})
        out.word(line);
    for (double value : {minDataAxisValue, maxDataAxisValue, minData2AxisValue, maxData2AxisValue,
             minSeriesAxisValue, maxSeriesAxisValue})
        out.real(value);
    for (uint32_t format : {dataAxisNumberFormat, data2AxisNumberFormat, seriesAxisNumberFormat})
        out.word(format);
    for (uint32_t flag : {autoRangeDataAxis, autoRangeData2Axis, autoRangeSeriesAxis})
        out.word(flag);
    for (uint32_t method : {dataAxisDivisionMethod, data2AxisDivisionMethod, seriesAxisDivisionMethod})
        out.word(method);
    for (uint32_t number : {dataAxisDivisionNumber, data2AxisDivisionNumber, seriesAxisDivisionNumber})
        out.dword(number);
    out.word(graphColour);
    out.word(dataPoint);
    out.word(dataValueNumberFormat);
    if (isGraphTypeCode5or6())
        out.word(viewingAngle);
    std::vector<uint8_t> bytes;
    // Without the graph the bridge is not even asked for, and bytes stays empty.
    if (DSChartInterface* bridge = withGraph ? getBridge() : nullptr) {
        bridge->setCurrentGraph(getGraphHandle());
        // A graph that cannot be saved is not an error: its bytes are cleared, a size of 0 goes
        // out and the rest of the snapshot follows as usual.
        if (!bridge->saveGraphToMemory(bytes))
            bytes.clear();
    }
    out.dword(static_cast<uint32_t>(bytes.size()));
    for (uint8_t byte : bytes)
        out.byte(byte);
    for (Font font : LaterFaces)
        out.text(faceOf(m_fonts[font]));
    // Two bytes per font, character set and then pitch, unlike the report record with its two
    // separate runs.
    for (const LOGFONTW& font : m_fonts) {
        out.byte(font.lfCharSet);
        out.byte(font.lfPitchAndFamily);
    }
    out.word(m_pieSizeWord);
    out.word(m_barSizePercent);
    out.word(m_markerSizeValue);
    for (uint16_t flag : m_titleByDefault)
        out.word(flag);
    out.word(legendLayout);
    for (uint32_t flag : {enableAutoScaleDataAxis, enableAutoScaleData2Axis, enableAutoScaleSeriesAxis})
        out.word(flag);
    out.word(engineOptionWord);
    out.word(reserved72);
    // The count comes ahead of the entries, and both are taken from the same map, so the reader
    // knows how many aliases to expect.
    if (!out.status)
        out.status = archive.writeLongSafe(static_cast<int32_t>(m_legendAliases.size()));
    for (const auto& entry : m_legendAliases) {
        if (!out.status)
            out.status = entry.second->writeToArchive(archive);
    }
    out.dword(static_cast<uint32_t>(m_highlightingItems->getSize()));
    for (int32_t n = 0; n < m_highlightingItems->getSize() && !out.status; ++n)
        out.status = m_highlightingItems->item(n)->storeLegacy(archive);
    out.dword(static_cast<uint32_t>(m_savedSeriesColours.size()));
    for (uint32_t colour : m_savedSeriesColours)
        out.dword(colour);
    return out.status;
}

// Fills a style that already exists, so its lists are emptied before they are refilled. A failure
// part way leaves the fields read so far in place; the caller gets a status and a style that is
// part old and part new.
uint32_t RDChartStyle::readFromArchive(CSArchive& archive)
{
    SnapshotReader in{archive};
    in.word(graphType);
    in.word(graphSubtype);
    for (CString& title : m_titles)
        in.text(title);
    for (Font font : FirstFaces) {
        CString face;
        in.text(face);
        setFace(m_fonts[font], face);
    }
    in.word(enableShowLegend);
    in.word(legendPosition);
    in.word(graphDirection);
    in.word(m_barSize);
    if (isGraphTypeCode3or4()) {
        in.word(m_pieSize);
        in.word(sliceDetachment);
    }
    in.word(m_markerSize);
    in.word(markerShape);
    for (uint32_t* line : {&groupAxisGridline, &seriesAxisGridline, &dataAxisGridline, &data2AxisGridline})
        in.word(*line);
    for (double* value : {&minDataAxisValue, &maxDataAxisValue, &minData2AxisValue, &maxData2AxisValue,
             &minSeriesAxisValue, &maxSeriesAxisValue})
        in.real(*value);
    for (uint32_t* format : {&dataAxisNumberFormat, &data2AxisNumberFormat, &seriesAxisNumberFormat})
        in.word(*format);
    for (uint16_t* flag : {&autoRangeDataAxis, &autoRangeData2Axis, &autoRangeSeriesAxis})
        in.word(*flag);
    for (uint32_t* method : {&dataAxisDivisionMethod, &data2AxisDivisionMethod, &seriesAxisDivisionMethod})
        in.word(*method);
    for (uint32_t* number : {&dataAxisDivisionNumber, &data2AxisDivisionNumber, &seriesAxisDivisionNumber})
        in.dword(*number);
    in.word(graphColour);
    in.word(dataPoint);
    in.word(dataValueNumberFormat);
    if (isGraphTypeCode5or6())
        in.word(viewingAngle);
    uint32_t size = 0;
    in.dword(size);
    // The size is tested before the buffer is made, so a damaged snapshot cannot ask for more than
    // MostGraphBytes. Running out of memory below that limit is turned into a status instead of an
    // exception.
    if (!in.status && size > MostGraphBytes)
        in.status = ReportError(Status::InvalidTlvRecord);
    std::vector<uint8_t> bytes;
    if (!in.status) {
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            in.status = ReportError(Status::MemoryFull);
        }
    }
    for (uint8_t& byte : bytes)
        in.byte(byte);
    // Returning here keeps a cut-off graph away from the engine, since the bytes are loaded only
    // after all of them have been read.
    if (in.status)
        return in.status;
    if (DSChartInterface* bridge = getBridge()) {
        // The load and the template call both act on the current graph, so it is chosen first.
        bridge->setCurrentGraph(getGraphHandle());
        // If the bytes do not load, a template for the type, subtype and colour stands in. Those
        // three fields must therefore have been read by now, and the snapshot still counts as
        // good.
        if (!bridge->loadGraphFromMemory(bytes.data(), size))
            bridge->loadTemplateForType(graphType, graphSubtype, graphColour);
        // Taken from the graph as it now stands, whether it came from the bytes or from the
        // template.
        engineStateWord = bridge->getEngineStateWord();
    }
    for (Font font : LaterFaces) {
        CString face;
        in.text(face);
        setFace(m_fonts[font], face);
    }
    // Same pairing as in writeSnapshot: one font's two bytes, then the next font's.
    for (LOGFONTW& font : m_fonts) {
        in.byte(font.lfCharSet);
        in.byte(font.lfPitchAndFamily);
    }
    in.word(m_pieSizeWord);
    in.word(m_barSizePercent);
    in.word(m_markerSizeValue);
    for (uint16_t& flag : m_titleByDefault)
        in.word(flag);
    in.word(legendLayout);
    for (uint16_t* flag : {&enableAutoScaleDataAxis, &enableAutoScaleData2Axis, &enableAutoScaleSeriesAxis})
        in.word(*flag);
    in.word(engineOptionWord);
    in.word(reserved72);
    int32_t aliases = 0;
    if (!in.status)
        in.status = archive.readLongSafe(aliases);
    if (!in.status && (aliases < 0 || static_cast<uint32_t>(aliases) > MostLegendAliases))
        in.status = ReportError(Status::InvalidTlvRecord);
    // The old aliases go even when the count was refused, so an error here leaves the style
    // without any.
    m_legendAliases.clear();
    for (int32_t n = 0; n < aliases && !in.status; ++n) {
        auto alias = std::unique_ptr<RDChartLegendAlias>(new (std::nothrow) RDChartLegendAlias(CString()));
        if (!alias)
            return ReportError(Status::MemoryFull);
        in.status = alias->readFromArchive(archive);
        if (!in.status)
            addLegendAlias(std::move(alias));
    }
    uint32_t items = 0;
    in.dword(items);
    if (!in.status && items > MostHighlightingItems)
        in.status = ReportError(Status::InvalidTlvRecord);
    m_highlightingItems->deleteAll();
    // A style without a report passes null for the field manager, and the lookup below then finds
    // no section either.
    RDFieldManagerInterface* fields = m_reportDefinition ? m_reportDefinition->getFieldManager() : nullptr;
    RDReportDefinition* report = m_reportDefinition;
    // A summary's field is found in the header section of its group level.
    const auto sectionOfLevel = [report](int32_t level) -> RDSection* {
        RDAreaPair* pair = report ? report->getAreaPairByLevel(level) : nullptr;
        RDArea* header = pair ? pair->getHeaderArea() : nullptr;
        return header ? header->getSection(0) : nullptr;
    };
    for (uint32_t n = 0; n < items && !in.status; ++n) {
        ChartHighlightingItem* item = nullptr;
        in.status = ChartHighlightingItem::loadChartHighlightingItemLegacy(archive, item, fields, sectionOfLevel);
        // A refused item still belongs to this loop and is deleted; an accepted one belongs to the
        // list.
        if (!in.status && item && !m_highlightingItems->add(item)) {
            delete item;
            in.status = ReportError(Status::MemoryFull);
        }
    }
    uint32_t colours = 0;
    in.dword(colours);
    // An oversized count sets the status, which also keeps the loop below from running; the old
    // colours are cleared all the same.
    if (!in.status && colours > MostSavedColours)
        in.status = ReportError(Status::InvalidTlvRecord);
    m_savedSeriesColours.clear();
    for (uint32_t n = 0; n < colours && !in.status; ++n) {
        uint32_t colour = 0;
        in.dword(colour);
        if (!in.status)
            m_savedSeriesColours.push_back(colour);
    }
    return in.status;
}
