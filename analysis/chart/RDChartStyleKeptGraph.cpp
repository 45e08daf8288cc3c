// A read chart style's graph, made when first needed: reading a report
// keeps the stored graph's bytes, so that opening, listing or saving a
// report unchanged loads no chart engine.
#include "analysis/chart/RDChartStyle.h"

#include "analysis/chart/ChartFontFaces.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/nls/Locale.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <string>

using ChartFontFaces::faceOf;
using ChartFontFaces::LaterFaces;
using ChartFontFaces::setFace;
using ChartFontFaces::StyledFonts;

namespace {

constexpr const char16_t* WarningCaption = u"Lumora Reports";
constexpr uint16_t JapaneseLanguage = 0x11;

} // namespace

uint32_t RDChartStyle::keepGraphStream(CSRecordArchive& archive)
{
    DSChartInterface* bridge = getBridge();
    if (!bridge)
        return ReportError(Status::NotSupported);
    uint8_t identity[16] = {};
    archive.getInitVector(identity);
    // Chart streams are always written enciphered, so they are read so.
    m_keptGraphRead = bridge->readGraphStreamBytes(m_document, m_objectNumber, 1, identity, m_keptGraph);
    if (!m_keptGraphRead)
        m_keptGraph.clear();
    m_graphPending = true;
    pendingLayout = 3;
    return 0;
}

void RDChartStyle::makeKeptGraph()
{
    if (!m_graphPending)
        return;
    m_graphPending = false;
    DSChartInterface* bridge = getBridge();
    if (!bridge || createGraph())
        return;
    // A change made before the graph existed outlasts the graph's settings.
    const bool changed = !isUnchangedSinceRead();
    RDChartStyle chosen;
    if (changed)
        chosen.copySettings(*this);
    // Asked for in the middle of another's work on the bridge: its key and
    // graph are put back.
    IChartKey* key = bridge->getChartKey();
    const ChartGraphHandle current = bridge->getCurrentGraph();
    bridge->setCurrentGraph(getGraphHandle());
    const bool graphRead =
        m_keptGraphRead && bridge->loadGraphBytes(m_keptGraph.data(), static_cast<uint32_t>(m_keptGraph.size()));
    m_keptGraph = {};
    if (!graphRead) {
        // The chart stays readable: it is drawn from its family's template.
        const CString text = u"A chart's stored graph could not be read; the chart is drawn from its template.";
        const std::string number = std::to_string(m_objectNumber);
        WriteDiagnosticEvent(u"ChartGraphReplaced", {{u"objectNumber", CString(std::u16string(number.begin(), number.end()))}});
        MessageBoxW(nullptr, text.GetString(), WarningCaption, MB_OK | MB_ICONEXCLAMATION);
        bridge->loadTemplateForType(graphType, graphSubtype, graphColour);
    }
    engineStateWord = bridge->getEngineStateWord();
    if (graphType == KeepEngineGraph)
        bridge->readGraphType(graphType, graphSubtype);
    readFontsKeepingRecord(*bridge);
    if ((GetUserDefaultLangID() & 0x3FF) == JapaneseLanguage)
        bridge->pushFontsAndTitles(*this);
    bridge->setLegendShown(enableShowLegend != 0);
    if (m_document && m_document->getVersionMajor() < 8)
        bridge->fixOldGraphAttributes();
    if (graphRead)
        readLoadedGraph();
    pushDataPointSetting();
    if (changed) {
        // The record holds no font sizes: those stay the graph's.
        LONG heights[FontCount];
        for (int32_t n = 0; n < FontCount; ++n)
            heights[n] = m_fonts[n].lfHeight;
        copySettings(chosen);
        for (int32_t n = 0; n < FontCount; ++n)
            m_fonts[n].lfHeight = heights[n];
        pushToEngine();
    }
    if (m_layoutKey) {
        bridge->layoutChart(m_layoutKey, m_layoutWidth, m_layoutHeight, pendingLayout);
        pendingLayout = 0;
        m_layoutKey = nullptr;
    }
    (void)bridge->setChartKey(key);
    bridge->setCurrentGraph(current);
}

void RDChartStyle::readFontsKeepingRecord(DSChartInterface& bridge)
{
    // The graph's fonts are read as the record's first fields were; the
    // record's later font fields were read over them.
    LOGFONTW record[FontCount];
    std::copy(std::begin(m_fonts), std::end(m_fonts), std::begin(record));
    bridge.readFontsIntoStyle(*this);
    if (m_recordFontParts < 1)
        return;
    for (Font font : LaterFaces)
        setFace(m_fonts[font], faceOf(record[font]));
    for (int32_t n = 0; n < FontCount; ++n) {
        m_fonts[n].lfCharSet = record[n].lfCharSet;
        m_fonts[n].lfPitchAndFamily = record[n].lfPitchAndFamily;
    }
    if (m_recordFontParts < 2)
        return;
    for (Font font : StyledFonts) {
        m_fonts[font].lfWeight = record[font].lfWeight;
        m_fonts[font].lfItalic = record[font].lfItalic;
        m_fonts[font].lfUnderline = record[font].lfUnderline;
        m_fonts[font].lfStrikeOut = record[font].lfStrikeOut;
    }
}

void RDChartStyle::readLoadedGraph()
{
    DSChartInterface* bridge = getBridge();
    if (!bridge)
        return;
    // A style being read belongs to no chart yet, so no chart's key (and
    // its subtitle) applies to the reading.
    (void)bridge->setChartKey(nullptr);
    bridge->setCurrentGraph(getGraphHandle());
    bridge->readStyle(*this);
}

std::vector<uint8_t> RDChartStyle::settingsImage()
{
    CSMemFile file(1024);
    {
        CSArchive archive(&file, CArchive::store, 4096);
        if (writeSnapshot(archive, false) || RecordFormat::closeArchive(archive))
            return {};
    }
    const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
    return std::vector<uint8_t>(file.data(), file.data() + length);
}

bool RDChartStyle::isUnchangedSinceRead()
{
    return !m_settingsAsRead.empty() && settingsImage() == m_settingsAsRead;
}
