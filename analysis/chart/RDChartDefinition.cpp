/*
 * Holds a chart's value grid and counted style and moves both to and from saved reports. The
 * record form writes the base's records and then the style between an opening and a closing
 * record; the archive form writes the same two parts in the same order. The version-0x500 form can
 * only be read: loadLegacyBase reads the common part and calls the virtual makeLegacyGrid, so each
 * chart class gets its own kind of grid, and the derived serialize then fills that grid. The grid
 * has to be in place before a detail chart's conditions are bound to it.
 */
#include "analysis/chart/RDChartDefinition.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionList.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/datasources/DSChartInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <cmath>
#include <new>

IMPLEMENT_SERIAL(RDChartDefinition, RDAnalysisObjectDefinition, 0)
IMPLEMENT_SERIAL(RDDetailChartDefinition, RDChartDefinition, 0)
IMPLEMENT_SERIAL(RDCrossTabChartDefinition, RDChartDefinition, 0)
IMPLEMENT_SERIAL(RDOlapGridChartDefinition, RDChartDefinition, 0)

namespace {

constexpr uint16_t RecordVersion = 0x700;
// An axis limit this close to 0 was never set.
constexpr double SmallestAxisLimit = 1e-14;
// Any other value of the word, 0 included, means that there is a second grouping.
constexpr uint16_t NoSecondGrouping = 0xFFFF;

// A version-0x500 part needs a loading archive and its version word.
uint32_t readLegacyVersion(CSArchive& archive, uint16_t expected)
{
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    return version == expected ? 0 : ReportError(Status::BadVersion);
}

} // namespace

// The grid goes in through the base's setter, so the style's conditions are not checked against it
// here; checkHighlighting does that when called.
RDChartDefinition::RDChartDefinition(RDReportDefinition* reportDefinition, RDValueGridDefinitionBase* valueGrid,
    RDChartStyle* style)
    : RDAnalysisObjectDefinition(reportDefinition)
{
    if (valueGrid)
        RDAnalysisObjectDefinition::setValueGridDefinition(valueGrid);
    setStyle(style);
}

// IMPLEMENT_SERIAL needs a constructor without arguments to create the object from an archive.
RDChartDefinition::RDChartDefinition() : RDAnalysisObjectDefinition(nullptr) {}

RDChartDefinition::~RDChartDefinition()
{
    setStyle(nullptr);
}

void RDChartDefinition::setStyle(RDChartStyle* style)
{
    if (style == m_style)
        return;
    // The new style is referenced first, and the old one is released only after m_style has
    // changed, so nothing reached from that release finds a pointer to a destroyed style.
    if (style)
        style->addReference();
    RDChartStyle* old = m_style;
    m_style = style;
    if (old)
        old->release();
}

uint32_t RDChartDefinition::store(CSRecordArchive& archive)
{
    // Checked before the opening record, so a chart without a style writes nothing.
    if (!m_style)
        return ReportError(Status::NotSupported);
    uint32_t status = archive.beginRecord(OpeningTag, RecordVersion, 4);
    status = status ? status : archive.endRecord();
    status = status ? status : RDAnalysisObjectDefinition::store(archive);
    status = status ? status : m_style->store(archive);
    status = status ? status : archive.beginRecord(ClosingTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDChartDefinition::loadChartRecords(CSRecordArchive& archive, uint32_t)
{
    // The caller has already begun the opening record; it is ended here before the base reads its
    // own records, in the order in which store wrote them.
    uint32_t status = archive.endRecordRead();
    status = status ? status : RDAnalysisObjectDefinition::loadRecord(archive);
    if (status)
        return status;
    RDChartStyle* style = nullptr;
    if ((status = RDChartStyle::loadStyleRecord(archive, style)))
        return status;
    // From here on the definition keeps the style, even when the closing record is not found and
    // an error is returned.
    setStyle(style);
    style->setOwner(getReportDefinition());
    // Binding needs the grid that the base loaded above.
    if (isDetailKind())
        style->bindHighlightingItems(getValueGridDefinition());
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if ((status = archive.findRecord(ClosingTag, version, RDChartStyle::StopTag, length)))
        return status;
    return archive.endRecordRead();
}

void RDChartDefinition::setValueGridDefinition(RDValueGridDefinitionBase* grid)
{
    RDAnalysisObjectDefinition::setValueGridDefinition(grid);
    // The base is called first so that the new grid is in place when the conditions are checked.
    // Taking the grid away with null leaves the conditions as they are.
    if (grid && m_style)
        m_style->validateHighlighting(grid);
}

uint32_t RDChartDefinition::loadLegacyValueGrid(CSArchive& archive)
{
    if (uint32_t status = RDAnalysisObjectDefinition::loadLegacyValueGrid(archive))
        return status;
    auto* style = new (std::nothrow) RDChartStyle(getReportDefinition());
    if (!style)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = style->readFromArchive(archive)) {
        // No reference has been taken yet, so the style is deleted directly; once setStyle has it,
        // it may only be let go by release. On this path the definition keeps the style it had.
        delete style;
        return status;
    }
    if (isDetailKind())
        style->bindHighlightingItems(getValueGridDefinition());
    setStyle(style);
    style->setOwner(getReportDefinition());
    return 0;
}

uint32_t RDChartDefinition::storeLegacyValueGrid(CSArchive& archive)
{
    if (!m_style)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDAnalysisObjectDefinition::storeLegacyValueGrid(archive))
        return status;
    return m_style->writeToArchive(archive);
}

CSObArray* RDChartDefinition::getHighlightingItems() const
{
    // An empty list gives null just as a missing style does. The list returned is the style's own,
    // so changes to it change the chart.
    return hasHighlightingItems() ? &m_style->getHighlightingItems() : nullptr;
}

bool RDChartDefinition::hasHighlightingItems() const
{
    return m_style && m_style->getHighlightingItemCount() > 0;
}

void RDChartDefinition::checkHighlighting()
{
    if (m_style)
        m_style->validateHighlighting(getValueGridDefinition());
}

void RDChartDefinition::replaceHighlightingItems(const HighlightingItemList* items)
{
    if (m_style)
        m_style->setHighlightingItems(items);
}

void RDChartDefinition::adjustForStyle(bool dropGroup)
{
    auto* grid = dynamic_cast<RDDetailValueGridDefinition*>(getValueGridDefinition());
    // The change applies only to a single pie over a detail grid with one group, two or more
    // summaries and no choice yet about all records.
    if (!grid || !m_style || !m_style->isSinglePieType() || !grid->isForAllRecordsUnset()
        || grid->getGroupCount() != 1 || grid->getSummaryCount() <= 1)
        return;
    bool summarized = false;
    // One summary with flag 0 is enough: flags 1, 0, 1 switch the grid to all records, while 1, 1,
    // 1 leave it alone.
    for (int32_t n = 0; n < grid->getSummaryCount(); ++n)
        summarized = summarized || grid->getSummarizeFlag(n) == 0;
    if (!summarized)
        return;
    grid->setForAllRecords(1);
    if (dropGroup)
        grid->removeGroup(0);
}

// ---- the version-0x500 form ----

uint32_t RDChartDefinition::makeLegacyGrid(RDReportDefinition* report, bool secondGrouping,
    RDFieldDefinition* summary, RDValueGridDefinitionBase*& grid)
{
    auto* made = new (std::nothrow) RDGroupValueGridDefinition(report);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setPendingGroupCount(secondGrouping ? 2 : 1);
    // The summary is null when its reference could not be read; the grid is then made without one.
    if (summary)
        made->addSummaryField(summary);
    grid = made;
    return 0;
}

// Reads the part common to the version-0x500 charts. The values must be taken in exactly this
// order, and a failure leaves the definition partly filled.
uint32_t RDChartDefinition::loadLegacyBase(CSArchive& archive)
{
    if (uint32_t status = readLegacyVersion(archive, LegacyVersion))
        return status;
    RDReportDefinition* report = RecordFormat::reportDefinition(archive);
    auto* style = new (std::nothrow) RDChartStyle(report);
    if (!style)
        return ReportError(Status::MemoryFull);
    // Handed over at once, so the early returns below do not leak the style.
    setStyle(style);
    uint32_t objectNumber = 0;
    uint16_t ignored = 0;
    uint16_t secondGrouping = 0;
    int16_t oldType = 0;
    int16_t layout = 0;
    uint32_t status = archive.readDwordSafe(objectNumber);
    // This word is not used but has to be read to reach the next one.
    status = status ? status : archive.readWordSafe(ignored);
    status = status ? status : archive.readWordSafe(secondGrouping);
    status = status ? status : archive.readShortSafe(oldType);
    // An old type code without a match ends the loading here, before the layout is read.
    status = status ? status : RDChartStyle::mapLegacyGraphType(oldType, style->graphType, style->graphSubtype);
    status = status ? status : archive.readShortSafe(layout);
    if (status)
        return status;
    style->setObjectNumber(objectNumber);
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    // Without a document or chart interface this step is skipped, and the style keeps the mapped
    // type with its initial settings.
    if (DSChartInterface* bridge = document ? document->getChartInterface() : nullptr) {
        bridge->setCurrentGraph(style->getGraphHandle());
        const uint8_t identity[16] = {};
        if (bridge->loadGraphStream(document, objectNumber, 0, 0, identity)) {
            bridge->fixOldGraphAttributes();
            bridge->readStyle(*style);
        } else {
            // When the stored graph cannot be loaded, the template of the mapped type takes its
            // place and loading goes on.
            bridge->loadTemplateForType(style->graphType, style->graphSubtype, style->graphColour);
        }
    }
    // Set after the graph's settings were read, so that these values hold whatever the graph
    // contained.
    style->enableAutoScaleDataAxis = style->enableAutoScaleData2Axis = style->enableAutoScaleSeriesAxis = 1;
    double minimum = 0;
    double maximum = 0;
    status = archive.readDoubleSafe(minimum);
    status = status ? status : archive.readDoubleSafe(maximum);
    if (status)
        return status;
    // A stored 0 leaves the style's limit untouched, while -5 is taken over because the test uses
    // the absolute value.
    if (std::fabs(minimum) > SmallestAxisLimit)
        style->minDataAxisValue = minimum;
    if (std::fabs(maximum) > SmallestAxisLimit)
        style->maxDataAxisValue = maximum;
    CObject* read = nullptr;
    // An unreadable field does not stop the loading; the chart just loses its summary.
    if (archive.readObjectReferenceSafe(RUNTIME_CLASS(RDFieldDefinition), read))
        read = nullptr;
    RDValueGridDefinitionBase* grid = nullptr;
    if ((status = makeLegacyGrid(report, secondGrouping != NoSecondGrouping, static_cast<RDFieldDefinition*>(read),
             grid)))
        return status;
    // The derived serialize functions get their grid from here, so it must be set before this
    // function returns.
    setValueGridDefinition(grid);
    // The cast by way of int32_t keeps the sign bits: a stored -1 becomes 0xFFFFFFFF, not 0xFFFF.
    grid->setLayout(static_cast<uint32_t>(static_cast<int32_t>(layout)));
    // The default marks are cleared for all titles before the stored texts are set.
    for (int32_t n = 0; n < RDChartStyle::TitleCount; ++n)
        style->setTitleByDefault(static_cast<RDChartStyle::Title>(n), 0);
    // All eight texts are read to keep the archive's position, but those at index 5 and 7 are
    // dropped; the data title is at index 6.
    CString texts[8];
    for (CString& text : texts) {
        if ((status = archive.readStringSafe(text)))
            return status;
    }
    style->setTitle(texts[0]);
    style->setSubTitle(texts[1]);
    style->setFootnote(texts[2]);
    style->setSeriesTitle(texts[3]);
    style->setGroupsTitle(texts[4]);
    style->setDataTitle(texts[6]);
    return 0;
}

uint32_t RDChartDefinition::serialize(CSArchive& archive)
{
    return loadLegacyBase(archive);
}

uint32_t RDDetailChartDefinition::makeLegacyGrid(RDReportDefinition* report, bool, RDFieldDefinition*,
    RDValueGridDefinitionBase*& grid)
{
    // Neither the second grouping nor the summary is used: the detail chart's fields follow in its
    // own part of the archive.
    grid = new (std::nothrow) RDDetailValueGridDefinition(report);
    return grid ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDDetailChartDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyBase(archive))
        return status;
    if (uint32_t status = readLegacyVersion(archive, LegacyVersion))
        return status;
    // The grid was made by this class's makeLegacyGrid during loadLegacyBase, so the cast is
    // expected to succeed; the test below covers the other case.
    auto* grid = dynamic_cast<RDDetailValueGridDefinition*>(getValueGridDefinition());
    CObject* groupField = nullptr;
    uint32_t status = archive.readObjectReferenceSafe(RUNTIME_CLASS(RDFieldDefinition), groupField);
    RDFieldDefinitionList fields;
    status = status ? status : fields.serializeReferences(archive, RUNTIME_CLASS(RDFieldDefinition));
    if (status || !grid)
        return status ? status : ReportError(Status::NotSupported);
    grid->setLegacyGroupField(static_cast<RDFieldDefinition*>(groupField));
    for (int32_t n = 0; n < fields.getSize(); ++n) {
        if (!grid->addLegacyField(fields.field(n)))
            return ReportError(Status::MemoryFull);
    }
    // A single pie of several fields shows them side by side over all records.
    if (getStyle()->isSinglePieType() && fields.getSize() > 1) {
        grid->setForAllRecords(1);
        // Takes back the group field set above, which therefore has to be set before this point.
        grid->setLegacyGroupField(nullptr);
    }
    return 0;
}

uint32_t RDCrossTabChartDefinition::makeLegacyGrid(RDReportDefinition* report, bool secondGrouping,
    RDFieldDefinition*, RDValueGridDefinitionBase*& grid)
{
    auto* made = new (std::nothrow) RDCrossTabValueGridDefinition(report);
    if (!made)
        return ReportError(Status::MemoryFull);
    // ChartSeriesSummaryName reads this flag later: a subdivided cross-tab grid gets no summary
    // name.
    made->setSubdivide(secondGrouping ? 1 : 0);
    grid = made;
    return 0;
}

uint32_t RDCrossTabChartDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyBase(archive))
        return status;
    if (uint32_t status = readLegacyVersion(archive, LegacyVersion))
        return status;
    CObject* crossTab = nullptr;
    // A failed reference ends the loading here, unlike in the OLAP chart, which goes on without
    // its grid object.
    if (uint32_t status = archive.readObjectReferenceSafe(RUNTIME_CLASS(RDGridObject), crossTab))
        return status;
    if (auto* grid = dynamic_cast<RDCrossTabValueGridDefinition*>(getValueGridDefinition()))
        grid->setGridObject(static_cast<RDGridObject*>(crossTab));
    return 0;
}

uint32_t RDOlapGridChartDefinition::makeLegacyGrid(RDReportDefinition* report, bool secondGrouping,
    RDFieldDefinition*, RDValueGridDefinitionBase*& grid)
{
    auto* made = new (std::nothrow) RDOlapValueGridDefinition(report);
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setSecondDimension(secondGrouping ? 1 : 0);
    grid = made;
    return 0;
}

uint32_t RDOlapGridChartDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = loadLegacyBase(archive))
        return status;
    if (uint32_t status = readLegacyVersion(archive, LegacyVersion))
        return status;
    CObject* gridObject = nullptr;
    if (archive.readObjectReferenceSafe(RUNTIME_CLASS(RDGridObject), gridObject))
        gridObject = nullptr;
    // A second part with a version word of its own follows; only 0x501 is accepted.
    if (uint32_t status = readLegacyVersion(archive, 0x501))
        return status;
    RDOlapGridQualifyDimConditionList conditions;
    int16_t option = 0;
    CSStringArray texts;
    uint32_t status = conditions.serializeOwned(archive, RUNTIME_CLASS(RDOlapGridQualifyDimCondition));
    status = status ? status : archive.readShortSafe(option);
    status = status ? status : texts.serialize(archive);
    auto* grid = dynamic_cast<RDOlapValueGridDefinition*>(getValueGridDefinition());
    if (!status && !grid)
        status = ReportError(Status::NotSupported);
    // The list still owns the conditions read so far, so they are destroyed before leaving. A grid
    // of the wrong kind takes this way out too.
    if (status) {
        conditions.destroyAll();
        return status;
    }
    grid->setGridObject(static_cast<RDGridObject*>(gridObject));
    grid->setOption(static_cast<uint32_t>(static_cast<int32_t>(option)));
    // Replaces what makeLegacyGrid set from the second grouping word: a chart loaded this way
    // always has its second dimension on.
    grid->setSecondDimension(1);
    // The grid takes each condition with its text; one it cannot take is
    // destroyed by it.
    for (int32_t n = 0; n < conditions.getSize(); ++n) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(n);
        // The lists may differ in length: with 3 conditions and 2 texts, the third condition gets
        // an empty text.
        const CString text = n < texts.getSize() ? texts.getAt(n) : CString();
        static_cast<void>(grid->addCondition(condition, text));
    }
    // The conditions now belong to the grid or are gone, so the list is emptied without destroying
    // them a second time.
    static_cast<void>(conditions.setSize(0));
    return 0;
}
