/*
 * Places a chart in a report section and, at design time, supplies its key, style and a small grid
 * of made-up values to the document's chart interface. The grid follows the definition, so the
 * definition has to be set before the grid is built. The chart interface and the style are given
 * the address of the member m_key, which ties them to this object's lifetime. Charts are read from
 * tagged records, from an older archive form or from the clipboard, each with a fixed reading
 * order, and join the report definition's chart list, which the destructor leaves.
 */
#include "analysis/chart/RDChartObject.h"

#include "analysis/chart/ChartSeriesNames.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartSampleGrid.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "platform/mfc/core/CException.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/GraphObject.h"

#include <algorithm>
#include <new>

IMPLEMENT_SERIAL(RDChartObject, RDAnalysisObject, 0)

namespace {

constexpr UINT DesignerCaption = 57344;
constexpr UINT CannotPasteAcrossReportsMessage = 17315;

// A string that cannot be loaded is no error: the fallback stands in for it, which for the sample
// grid's labels is an empty text.
CString loadText(uint32_t id, const char16_t* fallback)
{
    CSString text;
    if (!text.loadStringSafe(id))
        text = fallback;
    return CString(text.GetString());
}

} // namespace

RDChartObject::RDChartObject() = default;

RDChartObject::RDChartObject(RDSection* section, RDChartDefinition* definition)
    : RDAnalysisObject(section, definition)
{
    buildSampleGrid();
    // Called for its effect and not its result, since asking for the name may generate it. Without
    // a section no name is asked for here.
    if (section)
        static_cast<void>(getName());
    joinChartList();
}

RDChartObject::~RDChartObject()
{
    // Replaces the key address and size that finishLoading may have left with the style. m_key is
    // a member, so a deferred layout using the old address would reach a destroyed object.
    if (RDChartStyle* style = getStyle())
        style->deferLayout(nullptr, 0, 0);
    m_sampleGrid.reset();
    if (RDReportDefinition* report = getReportDefinition())
        report->removeChartObject(this);
}

// Without a report definition this silently does nothing. The default constructor does not join
// the list, so each loading path has to see to it.
void RDChartObject::joinChartList()
{
    if (RDReportDefinition* report = getReportDefinition())
        report->addChartObject(this);
}

// Null when there is no definition or when it is of another class, so callers test the result;
// getStyle passes that null on.
RDChartDefinition* RDChartObject::getChartDefinition() const
{
    return dynamic_cast<RDChartDefinition*>(getDefinition());
}

RDChartStyle* RDChartObject::getStyle() const
{
    RDChartDefinition* definition = getChartDefinition();
    return definition ? definition->getStyle() : nullptr;
}

bool RDChartObject::getClassId(CLSID& classId) const
{
    classId = CLSID_GraphObject;
    return true;
}

namespace {

constinit ProxyMakerSlot<RDChartObject::ProxyMaker> chartObjectProxyMaker;

} // namespace

RDChartObject::ProxyMaker RDChartObject::setProxyMaker(ProxyMaker maker)
{
    return chartObjectProxyMaker.set(maker);
}

CSProxy* RDChartObject::createProxy()
{
    return chartObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDChartObject::getNaturalSize(SIZE& size) const
{
    size = m_naturalSize;
    return true;
}

// The formula text wins when there is one; otherwise the string resource is used, and the literal
// word only if that resource cannot be loaded.
CString RDChartObject::getDescriptiveText() const
{
    CString text;
    if (getFormulaText(text))
        return text;
    return loadText(DescriptiveTextString, u"Chart");
}

uint32_t RDChartObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = context.makeFormattedChartObject(*this);
    // A null from the context is reported as lack of memory, the one failure this method knows.
    return out ? Status::Ok : ReportError(Status::MemoryFull);
}

void RDChartObject::refreshDefaultTexts()
{
    if (RDChartDefinition* definition = getChartDefinition())
        static_cast<void>(definition->updateDefaultTitles(nullptr, nullptr));
}

void RDChartObject::applyChartSettings()
{
    if (RDChartStyle* style = getStyle()) {
        style->pushToEngine();
        style->applySeriesLayout(getValueGridDefinition());
    }
}

bool RDChartObject::hasSpecialLayout() const
{
    const RDChartStyle* style = getStyle();
    return style && style->graphType == 11;
}

// ---- the sample grid ----

void RDChartObject::buildSampleGrid()
{
    // The old grid goes first, so each early return below leaves the chart with no grid, and
    // drawContent tries again at the next drawing. A grid is tied to the definition it was built
    // with, so it has to be rebuilt after setDefinition.
    m_sampleGrid.reset();
    RDAnalysisObjectDefinition* definition = getDefinition();
    const RDValueGridDefinitionBase* valueGrid = definition ? definition->getValueGridDefinition() : nullptr;
    if (!valueGrid)
        return;
    std::unique_ptr<RDChartSampleGrid> grid(new (std::nothrow) RDChartSampleGrid(definition));
    if (!grid)
        return;
    const auto dimensions = static_cast<int16_t>(valueGrid->getDimensionCount());
    int32_t summaries = 1;
    bool allRecords = false;
    // Only a detail definition is asked for its number of summaries; the other kinds count as
    // having one.
    if (const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(valueGrid)) {
        summaries = detail->getSummaryCount();
        allRecords = detail->getForAllRecords() != 0;
    }
    // Several dimensions or several summaries give four sample series, anything else one. A
    // definition with 2 dimensions gets 4 rows, one with 1 dimension and 1 summary gets 1, and a
    // detail chart for all records gets 1 however many summaries it has.
    const int32_t rows = (dimensions > 1 || summaries > 1) && !allRecords ? 4 : 1;
    for (int32_t i = 0; i < rows; ++i)
        grid->addRow(loadText(SampleRowLabelBase + static_cast<uint32_t>(i), u""));
    for (int32_t j = 0; j < SampleColumnCount; ++j)
        grid->addColumn(loadText(SampleColumnLabelBase + static_cast<uint32_t>(j), u""));
    // Row 0 starts at 100 and row 3 at 400, and each step to the right adds 100, so no two series
    // show the same value in a column.
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < SampleColumnCount; ++j)
            grid->setValue(i, j, (i + 1 + j) * 100.0);
    }
    m_sampleGrid = std::move(grid);
}

// Needs the definition in place, since the sample values and the style both come from it. Without
// a style, a document or a chart interface no layout is requested, and the result is still 0.
uint32_t RDChartObject::finishLoading()
{
    buildSampleGrid();
    RDChartStyle* style = getStyle();
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSChartInterface* bridge = document ? document->getChartInterface() : nullptr;
    if (style && bridge) {
        const SIZE size = getSize();
        // A read style lays its graph out when the graph is made.
        if (style->isGraphPending()) {
            style->deferLayout(&m_key, size.cx, size.cy);
            return 0;
        }
        // The pending flags go into this layout and are cleared after it. Left set, they would
        // make drawContent act on them again, such as bit 0x4, which fixes the axis title
        // location.
        bridge->layoutChart(&m_key, size.cx, size.cy, style->pendingLayout);
        style->pendingLayout = 0;
    }
    return 0;
}

// ---- the chart key ----

HRESULT RDChartObject::ChartKey::zero(int16_t* flag)
{
    if (!flag)
        return E_POINTER;
    *flag = 0;
    return S_OK;
}

HRESULT RDChartObject::ChartKey::checkDataPoint(int32_t* row, int32_t* column, int16_t* valid)
{
    // The sample values have no data points to check against.
    if (!row || !column)
        return E_POINTER;
    return zero(valid);
}

// The three key interfaces are answered with the same pointer, as COM identity requires for
// IUnknown. The series names are a separate member object, but a reference to it is counted by the
// same keyAddRef. A null `object` gives E_INVALIDARG here, where the other methods give E_POINTER
// for a null output.
HRESULT RDChartObject::keyQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (iid == IID_IUnknown || iid == IID_IAnalyzerKey || iid == IID_IChartKey) {
        *object = static_cast<IChartKey*>(&m_key);
        keyAddRef();
        return S_OK;
    }
    if (iid == IID_IChartSeriesNames) {
        *object = static_cast<IChartSeriesNames*>(&m_seriesNames);
        keyAddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// An empty name comes back as a null BSTR with S_OK. By COM convention a null BSTR is an empty
// string, so a caller must not take it for a failure.
HRESULT RDChartObject::getSeriesSummaryName(int32_t row, BSTR* name)
{
    if (!name)
        return E_POINTER;
    const RDChartDefinition* definition = getChartDefinition();
    const CString text = ChartSeriesSummaryName(definition ? definition->getValueGridDefinition() : nullptr, row);
    *name = text.IsEmpty() ? nullptr : SysAllocString(text.GetString());
    return S_OK;
}

// Compares addresses and not content: two charts with equal settings have different keys, and a
// null key gives 0.
HRESULT RDChartObject::isSameKey(IAnalyzerKey* key, int16_t* same)
{
    if (!same)
        return E_POINTER;
    *same = key == static_cast<IAnalyzerKey*>(&m_key) ? 1 : 0;
    return S_OK;
}

// Unlike getSeriesSummaryName, this allocates a string even for an empty text or without a style.
// Null therefore means that memory ran out, and it is thrown instead of returned.
HRESULT RDChartObject::getSubTitleText(BSTR* text)
{
    if (!text)
        return E_POINTER;
    const RDChartStyle* style = getStyle();
    *text = SysAllocString(style ? style->getTitle(RDChartStyle::SubTitleText).GetString() : u"");
    if (!*text)
        AfxThrowMemoryException();
    return S_OK;
}

// Asks the definition the sample grid was built with, not the one the chart holds now. Without a
// grid or a value-grid definition the answer stays 0, which getDimensions treats as more than one
// series.
HRESULT RDChartObject::hasSingleSeries(int32_t* single)
{
    if (!single)
        return E_POINTER;
    *single = 0;
    RDAnalysisObjectDefinition* definition = m_sampleGrid ? m_sampleGrid->getAnalysisDefinition() : nullptr;
    const RDValueGridDefinitionBase* valueGrid = definition ? definition->getValueGridDefinition() : nullptr;
    if (valueGrid)
        *single = static_cast<int16_t>(valueGrid->hasSingleSeries() ? 1 : 0);
    return S_OK;
}

// Starts from the sample grid's size, or 0 by 0 without a grid, and lets the graph type override
// it. With a grid of 4 rows, graph type 13 or 7 reports 2 rows and type 9 reports 3, while the
// columns stay as they are. For type codes 3 and 4, other than multiple pies, the rows stay and
// the columns drop to 1 unless there is a single series.
HRESULT RDChartObject::getDimensions(int32_t* rows, int32_t* columns)
{
    if (!rows || !columns)
        return E_POINTER;
    *rows = m_sampleGrid ? static_cast<uint16_t>(m_sampleGrid->rowCount()) : 0;
    *columns = m_sampleGrid ? static_cast<uint16_t>(m_sampleGrid->columnCount()) : 0;
    int32_t single = 0;
    static_cast<void>(hasSingleSeries(&single));
    const RDChartStyle* style = getStyle();
    if (!style)
        return S_OK;
    if (style->isGraphTypeCode3or4() && !style->isMultiplePieType()) {
        if (single == 0)
            *columns = 1;
        return S_OK;
    }
    if (style->graphType == 13 || style->graphType == 7)
        *rows = 2;
    else if (style->graphType == 9)
        *rows = 3;
    return S_OK;
}

// The added reference does not transfer ownership: m_sampleGrid still holds the grid, and
// buildSampleGrid destroys it whatever the count, so the pointer should not be kept across a
// rebuild.
HRESULT RDChartObject::getValueGrid(IDSValueGrid** grid)
{
    if (!grid)
        return E_POINTER;
    *grid = m_sampleGrid.get();
    if (*grid)
        (*grid)->AddRef();
    return S_OK;
}

HRESULT RDChartObject::getChartStyle(IChartStyle** style)
{
    if (!style)
        return E_POINTER;
    *style = getStyle();
    if (*style)
        (*style)->AddRef();
    return S_OK;
}

HRESULT RDChartObject::getKeySize(int32_t* width, int32_t* height)
{
    if (!width || !height)
        return E_POINTER;
    const SIZE size = getSize();
    *width = size.cx;
    *height = size.cy;
    return S_OK;
}

// The last indexes are inclusive: 4 rows give a last row of 3. A dimension of 0 gives -1, so an
// empty range shows as a last index below the first. The graph type's overrides apply here too, as
// the size comes from getDimensions.
HRESULT RDChartObject::getDataRange(int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow, int32_t* lastColumn)
{
    if (!firstRow || !firstColumn || !lastRow || !lastColumn)
        return E_POINTER;
    int32_t rows = 0;
    int32_t columns = 0;
    static_cast<void>(getDimensions(&rows, &columns));
    *firstRow = 0;
    *firstColumn = 0;
    *lastRow = rows - 1;
    *lastColumn = columns - 1;
    return S_OK;
}

// ---- records ----

uint32_t RDChartObject::storeRecord(CSRecordArchive& archive)
{
    // Each step runs only while the status is 0, so the first failure skips the rest and is what
    // the caller gets. loadFromRecords reads the base part and then the natural size, and must
    // keep that order.
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2);
    status = status ? status : RDAnalysisObject::storeRecord(archive);
    status = status ? status : archive.writePackedPair(m_naturalSize.cx, m_naturalSize.cy);
    return status ? status : archive.endRecord();
}

// The end record is written with or without a definition, because loadFromRecords uses it as the
// limit of its search for the definition and expects it to close the chart.
uint32_t RDChartObject::storeAfterPlacement(CSRecordArchive& archive)
{
    if (RDChartDefinition* definition = getChartDefinition()) {
        if (uint32_t status = definition->store(archive))
            return status;
    }
    uint32_t status = archive.beginRecord(EndRecordTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

// Starts inside the chart's own record, which the caller has already opened: the base part and
// natural size, then the placement, then the definition's records and the closing record.
uint32_t RDChartObject::loadFromRecords(CSRecordArchive& archive, RDSection* section)
{
    uint32_t bytesRead = 0;
    uint32_t status = RDAnalysisObject::loadRecord(archive, bytesRead);
    int32_t width = 0;
    int32_t height = 0;
    status = status ? status : archive.readPackedPair(width, height, bytesRead);
    status = status ? status : archive.endRecordRead();
    status = status ? status : loadPlacement(archive, section);
    if (status)
        return status;
    m_naturalSize = SIZE{width, height};
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    status = archive.findRecord(RDChartDefinition::OpeningTag, version, EndRecordTag, length);
    if (status == Status::TslvRecordNotFound) {
        // A chart stored without its definition: record 181 still closes it,
        // so that the next object is read from its own record.
        version = RecordVersion;
        status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length);
        status = status ? status : archive.endRecordRead();
        if (!status)
            joinChartList();
        return status;
    }
    if (status)
        return status;
    // Until setDefinition receives it, the new definition belongs to this function, so each
    // failure from here on deletes it before returning.
    auto* definition = new (std::nothrow) RDChartDefinition();
    if (!definition)
        return ReportError(Status::MemoryFull);
    if ((status = definition->loadChartRecords(archive, length))) {
        delete definition;
        return status;
    }
    version = RecordVersion;
    status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length);
    status = status ? status : archive.endRecordRead();
    if (status) {
        delete definition;
        return status;
    }
    // The definition goes in first, since finishLoading builds the sample grid and finds the style
    // through it. A chart whose records failed to load does not reach this point and is not added
    // to the list.
    setDefinition(definition);
    takeSectionAreaPair();
    joinChartList();
    return finishLoading();
}

// `object` is null after any failure. The half-read chart is then destroyed here, so its
// destructor may ask the report definition to remove a chart that was never added.
uint32_t RDChartObject::createFromRecords(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    std::unique_ptr<RDChartObject> made(new (std::nothrow) RDChartObject());
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadFromRecords(archive, section))
        return status;
    object = made.release();
    return 0;
}

// Reads the older archive form only; storing through this method is refused with NotSupported. The
// order is the graphic object's part, a version word that must equal LegacyVersion, the
// definition, then the natural size.
uint32_t RDChartObject::serialize(CSArchive& archive)
{
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDGraphicObject::serialize(archive))
        return status;
    uint16_t version = 0;
    // When the version word cannot be read, the chart still joins the list before the failure is
    // returned, although it has no definition from this archive.
    if (uint32_t status = archive.readWordSafe(version)) {
        joinChartList();
        return status;
    }
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    CObject* read = nullptr;
    // The requested runtime class is what makes the static_cast below valid: the archive is asked
    // for this class of object.
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDChartDefinition), read))
        return status;
    setDefinition(static_cast<RDChartDefinition*>(read));
    // Sends resolveAfterLoad through refreshFieldFormat, which does the placement and title work
    // that loading from records does not need.
    m_readFromLegacy = true;
    if (uint32_t status = archive.readSizeSafe(m_naturalSize))
        return status;
    RDReportDefinition* report = getReportDefinition();
    if (!report)
        return ReportError(Status::NotSupported);
    report->addChartObject(this);
    return 0;
}

uint32_t RDChartObject::resolveAfterLoad()
{
    // Once only: the move into the report area may bring the chart before
    // the report's loop again.
    if (m_resolvedAfterLoad)
        return 0;
    m_resolvedAfterLoad = true;
    if (m_readFromLegacy)
        return refreshFieldFormat();
    RDAnalysisObjectDefinition* definition = getDefinition();
    // A failure to resolve is kept and returned at the end; the sample grid is rebuilt in either
    // case.
    const uint32_t status = definition ? definition->resolveReferences() : 0;
    // The groups a stored value grid names are known only now.
    buildSampleGrid();
    return status;
}

// Completes a chart read from the older archive form, once the sections and fields it refers to
// are loaded. It settles the area first and resolves the references after that, then adjusts the
// graph, joins the chart list and renews the default titles.
uint32_t RDChartObject::refreshFieldFormat()
{
    RDSection* section = getSection();
    if (!section)
        return ReportError(Status::NotSupported);
    RDAreaPair* pair = section->getAreaPair();
    // A chart in a page header or footer is moved to the report's own area; one anywhere else
    // stays and takes the area pair of its section.
    if (pair && pair->getKind() == RDAreaPairCode::PageKind) {
        if (uint32_t status = moveToReportArea(section))
            return status;
    } else {
        takeSectionAreaPair();
    }
    RDAnalysisObjectDefinition* definition = getDefinition();
    // The status is only returned at the end, so an unresolved reference does not keep the chart
    // out of the list or without its default titles.
    const uint32_t status = definition ? definition->resolveReferences() : 0;
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    if (!document)
        return ReportError(Status::NotSupported);
    RDChartStyle* style = getStyle();
    const RDValueGridDefinitionBase* valueGrid = getValueGridDefinition();
    // Applies only to documents of major version 7, and there only to single-series charts of
    // graph types 0, 5 and 6. The graph must be made current first, because the attribute call
    // names no graph.
    if (document->getVersionMajor() == 7 && style && valueGrid && valueGrid->hasSingleSeries()
        && (style->graphType == 0 || style->graphType == 5 || style->graphType == 6)) {
        if (DSChartInterface* bridge = document->getChartInterface()) {
            bridge->setCurrentGraph(style->getGraphHandle());
            bridge->setLegacySeriesAttribute();
        }
    }
    report->addChartObject(this);
    RDChartDefinition* chart = getChartDefinition();
    if (!chart)
        return ReportError(Status::NotSupported);
    static_cast<void>(chart->updateDefaultTitles(nullptr, nullptr));
    return status;
}

// Keeps the horizontal position and sets the top to 0 in the last section of the report header or
// footer. The checks for a target come before the chart is taken out of its section, so a
// NotSupported result leaves it where it was.
uint32_t RDChartObject::moveToReportArea(RDSection* section)
{
    const POINT topLeft = getTopLeft();
    RDReportDefinition* report = getReportDefinition();
    RDAreaPair* reportPair = report ? report->getReportAreaPair() : nullptr;
    if (!section || !reportPair)
        return ReportError(Status::NotSupported);
    // A footer chart goes to the report footer and a header chart to the report header; a section
    // without an area counts as header.
    const bool fromFooter = section->getArea() && !section->getArea()->isHeader();
    RDArea* target = reportPair->getArea(fromFooter);
    if (!target || target->getSectionCount() == 0)
        return ReportError(Status::NotSupported);
    RDSection* into = target->getSection(target->getSectionCount() - 1);
    const int32_t height = getHeight();
    section->removeObject(this);
    if (into->addObject(this) == 0)
        return ReportError(Status::MemoryFull);
    setTopLeft(POINT{topLeft.x, 0});
    // The section grows to hold the chart but never shrinks: a chart 500 high makes a section of
    // 300 into 500, while a section of 800 stays at 800.
    into->setHeight(std::max(into->getHeight(), height));
    return 0;
}

uint32_t RDChartObject::storeDescriptionRecord(CSRecordArchive& archive)
{
    // Each value-grid kind has one bit of its own, from 0x01 to 0x08; a chart without a known kind
    // is written as 0.
    uint8_t kind = 0;
    switch (getValueGridKind()) {
    case RDValueGridDefinitionBase::GroupKind:
        kind = 0x01;
        break;
    case RDValueGridDefinitionBase::CrossTabKind:
        kind = 0x02;
        break;
    case RDValueGridDefinitionBase::DetailKind:
        kind = 0x04;
        break;
    case RDValueGridDefinitionBase::OlapKind:
        kind = 0x08;
        break;
    default:
        break;
    }
    uint32_t status = archive.beginRecord(DescriptionTag, DescriptionVersion, 2);
    status = status ? status : RDReportObject::writeLayout(archive);
    status = status ? status : archive.writeByte(kind);
    status = status ? status : archive.writeString(getDescriptiveText().GetString());
    status = status ? status : archive.writeString(getName().GetString());
    return status ? status : archive.endRecord();
}

uint32_t RDChartObject::writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const
{
    // Naming the object may generate its name: the record is the object's own.
    return const_cast<RDChartObject*>(this)->storeDescriptionRecord(archive);
}

// ---- the clipboard form ----

CString RDChartObject::sourceReportText() const
{
    return RDGridObject::reportToken(getReportDefinition());
}

// Writes the clipboard form: the graphic object's part, the value grid, the natural size, the
// instances and last the report token. loadLegacyForPaste reads in the same order, so a change to
// one needs the same change in the other.
uint32_t RDChartObject::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDGraphicObject::storeLegacy(archive))
        return status;
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    // Detaches the current key from the chart interface before anything of the definition is
    // stored.
    if (DSChartInterface* bridge = document ? document->getChartInterface() : nullptr)
        static_cast<void>(bridge->setChartKey(nullptr));
    RDChartDefinition* definition = getChartDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (uint32_t status = definition->storeLegacyValueGrid(archive))
        return status;
    static_cast<void>(archive.writePairSafe(m_naturalSize.cx, m_naturalSize.cy));
    static_cast<void>(storeInstances(archive));
    return archive.writeStringSafe(sourceReportText());
}

// The definition is made for the report being pasted into, so a section is required. Failures of
// the value grid, the size or the token comparison show the message box and return a status; a
// token that cannot be read returns its status without one.
uint32_t RDChartObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    static_cast<void>(RDGraphicObject::loadLegacyForPaste(archive, source, section));
    joinChartList();
    if (!section)
        return ReportError(Status::NotSupported);
    auto* definition = new (std::nothrow) RDChartDefinition(section->getReportDefinition(), nullptr, nullptr);
    if (!definition)
        return ReportError(Status::MemoryFull);
    const auto refuse = [](uint32_t status) {
        // Under the designer's caption: a box without a caption is not shown.
        static_cast<void>(MessageBoxFromResources(DesignerCaption, CannotPasteAcrossReportsMessage, MB_OK));
        return status;
    };
    if (uint32_t status = definition->loadLegacyValueGrid(archive)) {
        delete definition;
        return refuse(status);
    }
    // From here on the chart holds the definition, so the later failures return without deleting
    // it.
    setDefinition(definition);
    takeSectionAreaPair();
    if (uint32_t status = archive.readSizeSafe(m_naturalSize))
        return refuse(status);
    static_cast<void>(restoreInstances(archive));
    CString stored;
    // The chart already belongs to the receiving report, so sourceReportText gives that report's
    // token, and the two match only when copy and paste happen in the same open report.
    if (uint32_t status = archive.readStringSafe(stored))
        return status;
    // The token names the open report the chart was copied from: a chart of
    // another report refers to its fields and groups.
    if (stored.IsEmpty() || stored != sourceReportText())
        return refuse(Status::UserCancelled);
    buildSampleGrid();
    return 0;
}

// ---- the design view ----

void RDChartObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t)
{
    // Covers charts that were loaded without a sample grid or whose last build gave none.
    if (!m_sampleGrid)
        buildSampleGrid();
    RDChartStyle* style = getStyle();
    RDReportDefinition* report = getReportDefinition();
    RDReportDocument* document = report ? report->getDocument() : nullptr;
    DSChartInterface* bridge = document ? document->getChartInterface() : nullptr;
    if (!style || !bridge)
        return;
    const POINT topLeft = getTopLeft();
    const SIZE size = getSize();
    // The offset moves the rectangle without changing its size: a chart at (100, 50) of 300 by
    // 200, drawn with offset (20, 10), covers 120, 60 to 420, 260.
    const RECT rectangle{topLeft.x + dx, topLeft.y + dy, topLeft.x + dx + size.cx, topLeft.y + dy + size.cy};
    // The graph and the key have to be set before the calls below, since drawChart takes neither
    // and works on what is current.
    bridge->setCurrentGraph(style->getGraphHandle());
    static_cast<void>(bridge->setChartKey(&m_key));
    if (style->pendingLayout & 0x4)
        bridge->fixAxisTitleLocation(port, rectangle, *style);
    static_cast<void>(bridge->drawChart());
    // Cleared only after the axis titles have been fixed and the chart drawn, so the pending work
    // is done at one drawing and not repeated at the next.
    if (style->pendingLayout != 0)
        style->pendingLayout = 0;
    bridge->paintChart(port, rectangle);
}

// ---- the kind ----

namespace {

// Gives a bare chart without section, definition or sample grid, or null when memory runs out;
// loading has to supply the rest.
RDReportObject* makeChartObject()
{
    return new (std::nothrow) RDChartObject;
}

} // namespace

// Registers the record tag twice: with a maker for an empty chart and its runtime class, and with
// the reader that builds a whole chart from its records. Chart records depend on this having run
// before a report is read.
void installChartObjectKind()
{
    RDReportObjectKinds::installMaker(RDChartObject::RecordTag, makeChartObject, RUNTIME_CLASS(RDChartObject));
    RDReportObjectKinds::installRecordReader(RDChartObject::RecordTag, RDChartObject::createFromRecords);
}
