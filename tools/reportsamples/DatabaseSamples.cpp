/*
 * Builds sample reports over the sample SQLite database by adding tables, fields, groups,
 * formulas, charts, a map, cross-tabs, pictures and linked subreports to the definition of a
 * document the caller passes in. BuildOrdersByCountry is the base that the cross-tab and chart
 * builders run first and then extend, while the product and customer builders start from the
 * document as it comes. Tables are added before fields are looked up by name, and the first
 * failing status is returned at once, with what was added until then left in the document. The
 * database path is shared by the whole process, and the query engine has to be installed before a
 * builder connects.
 */
#include "tools/reportsamples/DatabaseSamples.h"
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "commands/parameters/RDAlertEditing.h"

#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/pictures/PictureCropScale.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDBurstingField.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/data/ReportTables.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/PictureSamples.h"
#include "tools/reportsamples/SampleValueForms.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

const char16_t* const SampleAmountFormula
    = u"{order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount})";
// The name in {?Year} has to match the parameter field that BuildOrdersByCountry adds before it
// sets this text.
const char16_t* const SampleYearSelection = u"Year({orders.order_date}) = {?Year}";
const char16_t* const SampleLargeCountryAlert = u"Large country";

// Puts the grid and a new style into a chart definition, and that into a chart object that
// `section` takes. Null titles leave the chart its automatic texts. The chart is 5760 wide and
// 2880 high, so with a top of 120 it ends at 3000; the section is not made taller here, which is
// left to a later fitSectionsToObjects.
uint32_t AddSampleBarChart(RDReportDefinition& definition, RDSection* section,
    std::unique_ptr<RDValueGridDefinitionBase> grid, int32_t top, bool appendGroup, const SampleChartTitles* titles)
{
    auto* style = new (std::nothrow) RDChartStyle(&definition);
    if (!style)
        return ReportError(Status::MemoryFull);
    style->graphType = 0;
    style->graphSubtype = 0;
    // The defaults depend on the type and subtype, so those are set first; titles and value labels
    // come afterwards, where the defaults cannot overwrite them.
    style->applyTypeDefaults();
    style->appendGroupName = appendGroup ? 1 : 0;
    if (titles) {
        // Texts of their own, which the automatic ones no longer replace.
        style->setTitle(titles->title);
        style->setGroupsTitle(titles->groupsTitle);
        style->setDataTitle(titles->dataTitle);
        for (RDChartStyle::Title which :
            {RDChartStyle::TitleText, RDChartStyle::GroupsTitleText, RDChartStyle::DataTitleText})
            style->setTitleByDefault(which, 0);
        if (titles->valueLabels) {
            // Values shown, number format 2: two decimals.
            style->dataPoint = 2;
            style->dataValueNumberFormat = 2;
        }
    }
    auto* chartDefinition = new (std::nothrow) RDChartDefinition(&definition, grid.release(), style);
    if (!chartDefinition) {
        // The style is a plain pointer until a chart definition holds it, so it is deleted by hand
        // when there is none.
        delete style;
        return ReportError(Status::MemoryFull);
    }
    std::unique_ptr<RDChartObject> chart(new (std::nothrow) RDChartObject(section, chartDefinition));
    if (!chart) {
        // The definition is given up through its reference count and not by delete: one reference
        // is taken so that the release has one to drop.
        chartDefinition->addReference();
        chartDefinition->release();
        return ReportError(Status::MemoryFull);
    }
    chart->setBounds(RECT{0, top, 5760, top + 2880});
    // Until the section has accepted the chart the unique_ptr owns it, so a refusal frees it on
    // return.
    if (section->addObject(chart.get()) == 0)
        return ReportError(Status::MemoryFull);
    // From here the section owns the chart. The default texts are refreshed only now, when the
    // chart has its definition and its place in the section; texts marked above as not default
    // keep what the caller gave.
    chart.release()->refreshDefaultTexts();
    return Status::Ok;
}

namespace {

using Field = RDFieldDefinition;

// Being local to the function, the path is built at its first use, whatever the order in which
// other static objects are made. The reference lets SetSampleDatabasePath replace the value in
// place for every later connection and picture read.
std::string& databasePath()
{
    static std::string path = LUMORA_SAMPLE_DATABASE;
    return path;
}

// Null when the definition has no field manager or one of another class. A builder that runs after
// a successful BuildOrdersByCountry may use the result unchecked, since that function has already
// refused such a definition.
RDFieldManager* fieldsOf(RDReportDefinition& definition)
{
    return dynamic_cast<RDFieldManager*>(definition.getFieldManager());
}

// The class is tested through the runtime class information first, which is what makes the
// static_cast valid; a missing or different data interface gives null.
DBDataInterface* dataOf(RDReportDefinition& definition)
{
    RDDataInterfaceBase* data = definition.getDataInterface();
    return data && data->IsKindOf(RUNTIME_CLASS(DBDataInterface)) ? static_cast<DBDataInterface*>(data) : nullptr;
}

// The tables, in this order, each linked to those before it by its foreign
// keys, as `lumora add-table DATABASE TABLE...` adds them.
uint32_t addTables(RDReportDefinition& definition, std::initializer_list<const char16_t*> names)
{
    DBDataInterface* data = dataOf(definition);
    if (!data)
        return ReportError(Status::NotSupported);
    // The engine session comes from the report's own data interface, and the one connection made
    // from it serves all the names below.
    ComPtr<IQEEngine> engine;
    data->getEngineSession(engine);
    if (!engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEConnection> connection;
    std::string label;
    if (const uint32_t status = ConnectToDatabase(engine.get(), databasePath(), connection, label))
        return status;
    for (const char16_t* name : names) {
        AddedReportTable added;
        if (const uint32_t status = AddLinkedReportTable(*data, connection.get(), name, added))
            return status;
        // A table the database lacks comes back with a good status and this flag set, so it needs
        // a test of its own. Tables added before it stay in the report.
        if (added.missing)
            return ReportError(Status::NotSupported);
    }
    return Status::Ok;
}

// The database field "table.field" of the report.
uint32_t databaseField(RDReportDefinition& definition, const char16_t* name, RDFieldDefinition*& field)
{
    // The lookup by name can create the field, so asking twice for the same name, as the builders
    // on top of BuildOrdersByCountry do, is no error. The table has to be in the report already.
    RDFieldManager* fields = fieldsOf(definition);
    if (!fields)
        return ReportError(Status::NotSupported);
    return fields->findOrCreateDatabaseFieldByName(name, field);
}

// The next group, inside those there are, on `field`.
uint32_t addGroup(RDReportDefinition& definition, RDFieldDefinition* field, RDGroupAreaPair*& group)
{
    // The index of the new group is the number of groups so far: the first call makes group 0, the
    // outermost, the second makes group 1 inside it. The order of the calls is therefore the
    // nesting of the report.
    const auto index = static_cast<uint16_t>(definition.getNGroups());
    auto pair = std::unique_ptr<RDGroupAreaPair>(new (std::nothrow) RDGroupAreaPair(index, &definition));
    if (!pair)
        return ReportError(Status::MemoryFull);
    pair->setGroupOptions(RDGroupOptions(field, 0, 0));
    if (!definition.insertGroupAreaPair(pair.get()))
        return ReportError(Status::MemoryFull);
    // `group` is set only once the definition has taken the pair; on every failure above the
    // unique_ptr frees the pair and the caller's pointer stays as it was.
    group = pair.release();
    return Status::Ok;
}

// The width of a column of the sample database in the samples' font: the
// names as wide as the longest of them ("Sun-dried Tomatoes", "Copper
// Kettle Delicatessen") with room to spare, the rest an inch.
int32_t columnWidth(const RDFieldDefinition& field)
{
    // The short name is compared without its table, so a company or product_name column gets the
    // same width whichever table it comes from.
    const CString column = field.getShortName();
    if (column == u"product_name")
        return 2160;
    if (column == u"company")
        return 2880;
    return 1440;
}

// A field object of each named database field across `section`, an eighth
// of an inch between them.
uint32_t placeDatabaseFields(RDReportDefinition& definition, RDSection* section,
    std::initializer_list<const char16_t*> names, int32_t left)
{
    // The position moves on by each width plus 120. From 0, order_id, order_date, product_name and
    // quantity stand at 0, 1560, 3120 and 5400, the last ending at 6840, which leaves the place at
    // 7800 free for Amount.
    for (const char16_t* name : names) {
        RDFieldDefinition* field = nullptr;
        if (const uint32_t status = databaseField(definition, name, field))
            return status;
        RDFieldObject* object = nullptr;
        if (const uint32_t status = PlaceSampleField(definition, section, field, left, 0x000000, object))
            return status;
        const int32_t width = columnWidth(*field);
        // The size is set after placing, so that the width used for the step below is the width
        // the object really has.
        object->setSize(SIZE{width, 240});
        left += width + 120;
    }
    return Status::Ok;
}

// The sum of Amount and the count of order lines in the footer of `pair`.
uint32_t placeTotals(RDReportDefinition& definition, RDAreaPair* pair, RDFieldDefinition* amount,
    RDFieldDefinition* counted)
{
    // Not checked for null: the only caller, BuildOrdersByCountry, has made sure of the field
    // manager before it comes here.
    RDFieldManager* fields = fieldsOf(definition);
    RDSummaryFieldDefinition* sum = nullptr;
    RDSummaryFieldDefinition* count = nullptr;
    // The summaries belong to `pair`, so the same code gives totals per customer, per country or
    // for the whole report, depending on the pair passed. Both are created before either is
    // placed.
    if (const uint32_t status = fields->createSummaryField(pair, amount, RDSummaryFieldDefinition::SumOperation,
            nullptr, 0, sum, 0, 0, 0))
        return status;
    if (const uint32_t status = fields->createSummaryField(pair, counted, RDSummaryFieldDefinition::CountOperation,
            nullptr, 0, count, 0, 0, 0))
        return status;
    RDSection* footer = SampleFirstSection(pair, false);
    RDFieldObject* object = nullptr;
    // The count stands at SampleQuantityLeft and the sum at 7800, the same left edge as Amount in
    // the details, so that the totals line up under their column.
    if (const uint32_t status = PlaceSampleField(definition, footer, count, SampleQuantityLeft, 0x000000, object))
        return status;
    return PlaceSampleField(definition, footer, sum, 7800, 0x000000, object);
}

// A new section at the end of `area`.
uint32_t appendSection(RDReportDefinition& definition, RDAreaPair& pair, bool header, RDSection*& section)
{
    // Sections are numbered from 0, so the present count is the index just after the last one: in
    // an area with two sections the new one gets 2.
    RDArea* area = pair.getArea(header);
    section = area ? pair.createSection(header, static_cast<uint16_t>(area->getSectionCount())) : nullptr;
    if (!section)
        return ReportError(Status::MemoryFull);
    // A refused section is still owned here. It is deleted and the caller's pointer cleared, so
    // that nothing is placed in it afterwards.
    if (const uint32_t status = definition.insertSection(section)) {
        delete section;
        section = nullptr;
        return status;
    }
    return Status::Ok;
}

// A chart of the sum of Amount by the groups of `byGroup`, in `section`.
uint32_t addGroupSumChart(RDReportDefinition& definition, RDSection* section, RDGroupAreaPair* byGroup,
    RDFieldDefinition* amount, bool appendGroup, const SampleChartTitles* titles)
{
    // The chart needs both parts to agree: a sum kept per group of `byGroup`, and a grid grouped
    // by the options of that same group. The sum is a field of the chart's own and is not shown as
    // a field object in any section.
    RDFieldManager* fields = fieldsOf(definition);
    if (!fields || !byGroup)
        return ReportError(Status::NotSupported);
    RDSummaryFieldDefinition* sum = nullptr;
    if (const uint32_t status = fields->createSummaryField(byGroup, amount, RDSummaryFieldDefinition::SumOperation,
            nullptr, 0, sum, 0, 0, 0))
        return status;
    std::unique_ptr<RDGroupValueGridDefinition> grid(new (std::nothrow) RDGroupValueGridDefinition(&definition));
    if (!grid)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = grid->addGroup(byGroup->getGroupOptions()))
        return status;
    grid->addSummaryField(sum);
    // The chart starts at 120, so it ends at 3000 in its section.
    return AddSampleBarChart(definition, section, std::move(grid), 120, appendGroup, titles);
}

// A bar chart of the amount summed by country, in a section of its own
// after the grand totals at the end of the report footer, so that no other
// section moves or changes.
uint32_t addCountryChart(RDReportDefinition& definition, RDGroupAreaPair* byCountry, RDFieldDefinition* amount)
{
    // The section is created first and the chart then goes into it; a failure of the chart leaves
    // the empty section in the report.
    RDAreaPair* reportPair = SamplePairOfKind(definition, RDAreaPairCode::ReportKind);
    RDSection* footer = nullptr;
    if (!reportPair)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = appendSection(definition, *reportPair, false, footer))
        return status;
    // Its automatic titles name the sum and the country it is drawn by.
    return addGroupSumChart(definition, footer, byCountry, amount, false, nullptr);
}

// A map of the amount summed by country, in a section of its own after
// the chart's, its regions coloured by the ranges of the sums.
uint32_t addCountryMap(RDReportDefinition& definition, RDGroupAreaPair* byCountry, RDFieldDefinition* country,
    RDFieldDefinition* amount)
{
    RDFieldManager* fields = fieldsOf(definition);
    RDAreaPair* reportPair = SamplePairOfKind(definition, RDAreaPairCode::ReportKind);
    RDArea* footerArea = reportPair ? reportPair->getArea(false) : nullptr;
    if (!fields || !footerArea || !byCountry)
        return ReportError(Status::NotSupported);
    // Taken from the count at the time of the call, the index puts this section behind the chart's
    // only because BuildOrdersByCountry adds the chart first.
    RDSection* footer = reportPair->createSection(false, static_cast<uint16_t>(footerArea->getSectionCount()));
    if (!footer)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = definition.insertSection(footer)) {
        delete footer;
        return status;
    }
    RDSummaryFieldDefinition* sum = nullptr;
    if (const uint32_t status = fields->createSummaryField(byCountry, amount, RDSummaryFieldDefinition::SumOperation,
            nullptr, 0, sum, 0, 0, 0))
        return status;
    // As in the chart, the grid is grouped by the options of the group the sum belongs to; here
    // the country field goes to the map definition as well, besides the grid.
    std::unique_ptr<RDGroupValueGridDefinition> grid(new (std::nothrow) RDGroupValueGridDefinition(&definition));
    if (!grid)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = grid->addGroup(byCountry->getGroupOptions()))
        return status;
    grid->addSummaryField(sum);
    auto* style = new (std::nothrow) RDMapStyle();
    if (!style)
        return ReportError(Status::MemoryFull);
    // A title above the map, and a legend that says what its colours
    // stand for.
    style->styleText = u"Amount by country";
    // The legend's own texts need both switches set here, one for the panel and one for the use of
    // the two texts that follow.
    style->panelShown = 1;
    style->panelTextsUsed = 1;
    style->panelText1 = u"Amount";
    style->panelText2 = u"Order lines by country";
    auto* mapDefinition = new (std::nothrow) RDMapDefinition(&definition, grid.release(), country, style);
    if (!mapDefinition) {
        // As long as no map definition holds the style, it has to be deleted by hand.
        delete style;
        return ReportError(Status::MemoryFull);
    }
    std::unique_ptr<RDMapObject> map(new (std::nothrow) RDMapObject(footer, mapDefinition));
    if (!map) {
        mapDefinition->addReference();
        mapDefinition->release();
        return ReportError(Status::MemoryFull);
    }
    // The map takes three quarters of the width beside its legend and covers
    // that part: as wide as the sample geography's 460 by 340 units, no
    // country is cut.
    map->setBounds(RECT{0, 120, 7800, 120 + 4320});
    if (footer->addObject(map.get()) == 0)
        return ReportError(Status::MemoryFull);
    // The section owns the map from here, so the unique_ptr must let go of it or the map would be
    // deleted twice.
    map.release();
    return Status::Ok;
}

// The page header: the report's title at the left, the print date and
// "Page N of M" at the right.
uint32_t addPageHeader(RDReportDefinition& definition)
{
    // The pair and the section are looked up in one step and tested together with the two managers
    // below, before anything is added, so a report without a page header is left unchanged.
    RDSection* header = SampleFirstSection(SamplePairOfKind(definition, RDAreaPairCode::PageKind), true);
    RDFieldManager* fields = fieldsOf(definition);
    FontManager* fonts = definition.getFontManager();
    if (!header || !fields || !fonts)
        return ReportError(Status::NotSupported);
    LogicalFont* font = fonts->getFont(CString(u"Liberation Sans"), 0x20, 2, 280, 0, 0, 0, 700);
    RDTextObject* made = nullptr;
    if (const uint32_t status = CreateTextObject(made, header, CString(u"Orders by country"), font, 0x00800000))
        return status;
    // The new text object is owned here until the header accepts it, so that a refusal does not
    // leave it behind.
    std::unique_ptr<RDTextObject> title(made);
    title->setBounds(RECT{0, 0, 4320, 360});
    if (header->addObject(title.get()) < 0)
        return ReportError(Status::MemoryFull);
    title.release();
    struct Special {
        uint32_t kind;
        int32_t left;
        int32_t width;
    };
    // The date runs from 6240 to 7680 and the page number from 7800 to 9960, 120 apart and clear
    // of the title, which ends at 4320.
    for (const Special special : {Special{RDSpecialVarFieldDefinition::PrintDate, 6240, 1440},
             Special{RDSpecialVarFieldDefinition::PageNOfM, 7800, 2160}}) {
        RDSpecialVarFieldDefinition* field = nullptr;
        if (const uint32_t status = fields->getSpecialField(special.kind, field))
            return status;
        RDFieldObject* object = nullptr;
        if (const uint32_t status = PlaceSampleField(definition, header, field, special.left, 0x000000, object))
            return status;
        // With a top of 60 and a bottom of 300, each field has 60 above and below it within the
        // title's height of 360.
        object->setBounds(RECT{special.left, 60, special.left + special.width, 300});
    }
    return Status::Ok;
}

// Every section of the report as tall as its objects reach at least, so
// that each prints at its own fixed height.
void fitSectionsToObjects(RDReportDefinition& definition)
{
    // Sections only grow: the starting value is the present height, so one that is already tall
    // enough, or holds no objects, keeps it. A section whose lowest object ends at 4440, as the
    // map's does, becomes at least 4440 high. Objects placed after this call are not counted, so
    // it has to run last, and again when sections are added later.
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        int32_t bottom = section->getHeight();
        for (int32_t k = 0; k < section->getObjectCount(); ++k)
            if (const RDReportObject* object = section->getObject(k))
                bottom = std::max(bottom, static_cast<int32_t>(object->getOuterBounds().bottom));
        if (bottom > section->getHeight())
            section->setHeight(bottom);
    }
}

// The first product's picture, as the database holds it.
uint32_t firstProductPicture(std::vector<uint8_t>& picture)
{
    // On failure the vector is left empty, never with bytes of an earlier call.
    picture.clear();
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    uint32_t status = Status::Ok;
    // The conditions run from left to right and stop at the first that fails, so the statement is
    // stepped only when it was prepared, and the column read only when there is a row. The test
    // for a blob also turns away a first product whose picture is NULL.
    if (sqlite3_open_v2(databasePath().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(database, "SELECT picture FROM products ORDER BY product_id LIMIT 1", -1, &statement,
               nullptr)
            != SQLITE_OK
        || sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_type(statement, 0) != SQLITE_BLOB) {
        status = ReportError(Status::NotSupported);
    } else {
        // SQLite owns these bytes and takes them back when the statement is finalized, so they are
        // copied into the vector before that.
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, 0));
        picture.assign(bytes, bytes + sqlite3_column_bytes(statement, 0));
    }
    // Both calls run on every path. SQLite accepts a null statement here, and a connection has to
    // be closed even when opening it failed. The statement goes first, since sqlite3_close refuses
    // a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return status;
}

} // namespace

// A local static is initialized once even when several threads arrive together, so the engine and
// the data interface's maker are installed by the first call and later calls do nothing. The
// builders do not call this themselves.
void InstallSampleDatabaseLayer()
{
    static const bool installed = [] {
        InstallSqliteQueryEngine();
        DBDataInterface::installMaker();
        return true;
    }();
    (void)installed;
}

// Affects the tables and pictures read from now on; a report that has already been built is not
// touched.
void SetSampleDatabasePath(const std::string& path)
{
    databasePath() = path;
}

// Gives a reference to the shared path itself, so a caller that keeps it sees later changes; copy
// it to hold on to the present value.
const std::string& GetSampleDatabasePath()
{
    return databasePath();
}

namespace {

// The date grouping's conditions that take one group a year, a month.
constexpr int32_t Annually = 7;
// Together with Annually it is passed as the period of addAmountCrossTab, which treats every value
// other than Annually as one headed by month and year.
constexpr int32_t Monthly = 4;

// In `header`, a cross-tab of the sum of Amount by `rows` and the order
// date by `period`.
uint32_t addAmountCrossTab(RDReportDefinition& definition, RDSection* header,
    std::initializer_list<RDFieldDefinition*> rows, int32_t period, RDFieldDefinition* amount)
{
    // The order date is looked up before the cross-tab is created, so a report without the orders
    // table fails without having gained anything.
    RDFieldDefinition* orderDate = nullptr;
    if (const uint32_t status = databaseField(definition, u"orders.order_date", orderDate))
        return status;
    if (!header)
        return ReportError(Status::NotSupported);
    // The cross-tab is created for `header` but added to it only at the very end, so each failure
    // on the way frees it and leaves the section without a half-made grid.
    std::unique_ptr<RDCrossTabObject> crossTab(RDCrossTabObject::createCrossTab(header));
    if (!crossTab)
        return ReportError(Status::MemoryFull);
    // A reference into the cross-tab, valid as long as that lives; it is not used after the
    // cross-tab is handed to the section.
    RDCrossTabDefinition& grid = *crossTab->getCrossTabDefinition();
    for (RDFieldDefinition* row : rows)
        if (const uint32_t status = grid.addRowGrouping(row))
            return status;
    // Each row's heading as wide as the names it shows.
    int32_t level = 0;
    // The row groupings have the order of `rows`, so counting along gives each its own heading:
    // with country and company, level 0 is the country and level 1 the company. The heading is
    // only widened, to at least 1440 and 2880 here, and this comes before the layout because the
    // layout works from the widths.
    for (RDFieldDefinition* row : rows) {
        if (RDReportObject* rowHeading = grid.getRowGroupingAt(level++)->getHeading())
            rowHeading->setWidth(std::max(rowHeading->getWidth(), columnWidth(*row)));
    }
    if (const uint32_t status = grid.addColumnGrouping(orderDate))
        return status;
    // Only one column grouping is added, so it has index 0. The condition has to be set before the
    // layout, since it decides whether the dates fall into years or months.
    grid.getColumnGroupCondition(0)->setCondition(period);
    if (const uint32_t status = grid.addSummary(amount, 0, nullptr, 0, 0, 0))
        return status;
    crossTab->setTopLeft(POINT{0, 120});
    crossTab->layout();
    // Laid out, then placed: the cells and their summaries move to where
    // the sizes put them, each summary inside its cell's margins, as a
    // grid the designer places. Pages take a summary's place in its cell
    // from here; unplaced, it stood at the cell's corner, above the text
    // line of the row's heading.
    crossTab->positionGroups();
    // The order dates head their columns as the period they stand for.
    auto* heading = dynamic_cast<RDFieldObject*>(grid.getColumnGroupingAt(0)->getHeading());
    RDFieldFormat* format = heading && heading->getDesignFieldFormat() ? heading->getDesignFieldFormat()->asFieldFormat()
                                                                       : nullptr;
    if (format && format->isComplete())
        SetSampleValueForm(*format, period == Annually ? SampleValueForm::Year : SampleValueForm::MonthAndYear);
    // The cross-tab starts at 120, and adding 240 to its height leaves another 120 below it: a
    // grid 1000 high needs a section of 1240. A section that is taller already keeps its height.
    header->setHeight(std::max(header->getHeight(), crossTab->getHeight() + 240));
    // Handed over as the last step, when the height of the cross-tab has been read and nothing can
    // fail any more.
    header->addObject(crossTab.release());
    return 0;
}

// The alert on the country group's total of Amount, checked once per
// country, its message naming the country.
uint32_t addLargeCountryAlert(RDReportDefinition& definition, RDFormulaFieldDefinition& amount)
{
    // An alert's formulas are compiled as they are added, by the formula
    // language, also where the sample is built in a process that has not
    // installed it; they are judged by what the formulas they use read, so
    // Amount is compiled first, and against the report's groups.
    FormulaLanguageServices language;
    // Puts back the services that were installed before on every way out, early returns included.
    // It is declared after `language` and so destroyed before it, which means that the global
    // pointer never refers to a destroyed object.
    struct Installed {
        FormulaServices* previous;
        ~Installed() { SetFormulaServices(previous); }
    } installed{SetFormulaServices(&language)};
    if (const uint32_t status = amount.compile())
        return status;
    RDReportDocument* document = definition.getDocument();
    // The document's formula interface has to exist before the alert is added; a definition
    // without a document cannot have one and is refused.
    if (const uint32_t status = document ? document->createDefaultFormulaInterface() : ReportError(Status::NotSupported))
        return status;
    // The second argument makes this the sum for one country, not the whole report, so it needs
    // the country group to exist. The condition below compares exactly this sum with
    // SampleLargeCountryAmount, and an amount equal to the limit does not raise the alert.
    const CString total = u"Sum({@Amount}, {customers.country})";
    RDAlertSettings alert;
    alert.name = SampleLargeCountryAlert;
    alert.message = u"A country over the amount";
    alert.enabled = 1;
    alert.conditionText = total + u" > " + CString::FromUtf8(std::to_string(SampleLargeCountryAmount));
    // A formula, not a plain text: for a customer in France it gives "France is over the amount".
    // The plain text in `message` is separate from it.
    alert.messageText = u"{customers.country} + \" is over the amount\"";
    return AddReportAlert(definition, alert, nullptr);
}

} // namespace

// The steps depend on each other: tables, then fields, then the groups on them, then the formula,
// the parameter and the selection that names it, and only then the objects, the charts and the
// alert that use them all. The document should be a fresh one, since groups and fields are added
// to those that are there.
uint32_t BuildOrdersByCountry(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    RDFieldManager* fields = definition ? fieldsOf(*definition) : nullptr;
    if (!fields)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addTables(*definition, {u"orders", u"order_lines", u"customers", u"products"}))
        return status;

    RDFieldDefinition* country = nullptr;
    RDFieldDefinition* company = nullptr;
    RDFieldDefinition* line = nullptr;
    // Each pair holds a name and the address of one of the pointers above, so that one loop fills
    // all three. The first two become groups, and the line number is what the totals count.
    for (auto [name, field] : {std::pair{u"customers.country", &country}, std::pair{u"customers.company", &company},
             std::pair{u"order_lines.line_number", &line}}) {
        if (const uint32_t status = databaseField(*definition, name, *field))
            return status;
    }
    // Country is added first and is therefore the outer group, number 0, with company inside it as
    // number 1. BuildOrdersCountryCrossTab and BuildOrdersCountryCharts fetch the groups by these
    // numbers.
    RDGroupAreaPair* byCountry = nullptr;
    RDGroupAreaPair* byCustomer = nullptr;
    if (const uint32_t status = addGroup(*definition, country, byCountry))
        return status;
    if (const uint32_t status = addGroup(*definition, company, byCustomer))
        return status;

    RDFormulaFieldDefinition* amount = nullptr;
    if (const uint32_t status = fields->createFormulaField(u"Amount", amount, Field::ReportFormula))
        return status;
    // Only the text is set here; the formula is compiled later, in addLargeCountryAlert, when the
    // groups exist. The name Amount is what the other builders find the field by.
    amount->setFormulaText(SampleAmountFormula, 0);

    auto* year = new (std::nothrow) RDPromptingVarFieldDefinition(fields, u"Year", 1, Field::NumberType);
    // The manager owns the parameter only if it accepts it. When the allocation itself failed the
    // delete gets null and does nothing.
    if (!year || !fields->addField(year)) {
        delete year;
        return ReportError(Status::MemoryFull);
    }
    year->setPromptText(u"Orders of the year");
    RDPromptingVarFieldDefinition::Value defaultYear;
    // A year of 2020, for example, is stored as 202000. Without the factor the default would be
    // read as 20.2 and select no orders.
    defaultYear.isNull = false;
    // Numbers are kept in their raw form, a hundred times their value.
    defaultYear.number = SampleDefaultYear * 100.0;
    if (const uint32_t status = year->addDefaultValue(defaultYear, u""))
        return status;

    constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
    RDFieldDefinitionInterface* selection = definition->getSelectionFormula(RecordSelection);
    // A definition may come with a selection formula or without one; an existing one is reused,
    // and the text set below replaces whatever it held.
    if (!selection) {
        if (const uint32_t status = definition->createEmptySelectionFormula(RecordSelection))
            return status;
        selection = definition->getSelectionFormula(RecordSelection);
    }
    selection->setFormulaText(SampleYearSelection, 0);

    // The group names in their headers, the order lines in the details,
    // the totals in the group footers and the report footer.
    for (uint16_t level : {uint16_t(0), uint16_t(1)}) {
        RDGroupNameFieldDefinition* name = nullptr;
        if (const uint32_t status = fields->getGroupNameField(0, level, name))
            return status;
        RDFieldObject* object = nullptr;
        RDSection* header = SampleFirstSection(level == 0 ? byCountry : byCustomer, true);
        if (const uint32_t status = PlaceSampleField(*definition, header, name, level * 360, 0x800000, object))
            return status;
        // As wide as the longest company's name, which no group name cuts.
        object->setSize(SIZE{4320, 240});
    }
    RDSection* detail = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    if (const uint32_t status = placeDatabaseFields(*definition, detail,
            {u"orders.order_id", u"orders.order_date", u"products.product_name", u"order_lines.quantity"}, 0))
        return status;
    RDFieldObject* object = nullptr;
    if (const uint32_t status = PlaceSampleField(*definition, detail, amount, 7800, 0x000000, object))
        return status;
    // The casts give the three pointers one common type, without which the braced list has no
    // element type to deduce. For each pair the same count and sum are placed in its first footer
    // section.
    for (RDAreaPair* pair : {static_cast<RDAreaPair*>(byCustomer), static_cast<RDAreaPair*>(byCountry),
             SamplePairOfKind(*definition, RDAreaPairCode::ReportKind)}) {
        if (const uint32_t status = placeTotals(*definition, pair, amount, line))
            return status;
    }
    // The chart comes before the map because each goes into a new last section of the report
    // footer: the totals stay in the first, the chart follows, then the map.
    if (const uint32_t status = addCountryChart(*definition, byCountry, amount))
        return status;
    if (const uint32_t status = addCountryMap(*definition, byCountry, country, amount))
        return status;
    if (const uint32_t status = addPageHeader(*definition))
        return status;
    // Added late, since the alert's condition sums Amount per country and so needs the formula and
    // the country group in place.
    if (const uint32_t status = addLargeCountryAlert(*definition, *amount))
        return status;
    // By now every object has been placed, including those in the two new footer sections, whose
    // heights depend on this call.
    fitSectionsToObjects(*definition);
    return Status::Ok;
}

// Adds one cross-tab of all the selected orders to the report header, with a row per country and a
// column per year. The height of that section is set by addAmountCrossTab, so the sections need no
// second fitting.
uint32_t BuildOrdersCrossTab(RDReportDocument& document)
{
    if (const uint32_t status = BuildOrdersByCountry(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    RDFieldDefinition* country = nullptr;
    if (const uint32_t status = databaseField(definition, u"customers.country", country))
        return status;
    // The field manager was checked by BuildOrdersByCountry, which also created Amount, so the
    // formula is fetched by name here and not made anew.
    RDFormulaFieldDefinition* amount = fieldsOf(definition)->findFormulaFieldByName(u"Amount");
    if (!amount)
        return ReportError(Status::NotSupported);
    RDSection* header = SampleFirstSection(SamplePairOfKind(definition, RDAreaPairCode::ReportKind), true);
    return addAmountCrossTab(definition, header, {country}, Annually, amount);
}

// The larger form of BuildOrdersCrossTab: two row levels and a column per month instead of one
// level and a column per year.
uint32_t BuildOrdersCrossTabGrown(RDReportDocument& document)
{
    if (const uint32_t status = BuildOrdersByCountry(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    RDFieldDefinition* country = nullptr;
    RDFieldDefinition* company = nullptr;
    if (const uint32_t status = databaseField(definition, u"customers.country", country))
        return status;
    if (const uint32_t status = databaseField(definition, u"customers.company", company))
        return status;
    RDFormulaFieldDefinition* amount = fieldsOf(definition)->findFormulaFieldByName(u"Amount");
    if (!amount)
        return ReportError(Status::NotSupported);
    RDSection* header = SampleFirstSection(SamplePairOfKind(definition, RDAreaPairCode::ReportKind), true);
    // The order of the list is the order of the levels, so companies stand inside their country.
    // The heading columns are widened to at least 1440 and 2880 in turn.
    return addAmountCrossTab(definition, header, {country, company}, Monthly, amount);
}

// Places the cross-tab in the header of the country group, so it stands there once per country;
// its rows are the companies, as the country is already given by the group.
uint32_t BuildOrdersCountryCrossTab(RDReportDocument& document)
{
    if (const uint32_t status = BuildOrdersByCountry(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    RDFieldDefinition* company = nullptr;
    if (const uint32_t status = databaseField(definition, u"customers.company", company))
        return status;
    RDFormulaFieldDefinition* amount = fieldsOf(definition)->findFormulaFieldByName(u"Amount");
    // Group 0 is fetched below, so at least one group has to exist.
    if (!amount || definition.getNGroups() < 1)
        return ReportError(Status::NotSupported);
    return addAmountCrossTab(
        definition, SampleFirstSection(definition.getGroupAreaPair(0), true), {company}, Annually, amount);
}

// The same grid as in the report header, but placed in the detail section beside the order line's
// fields, with products as its rows.
uint32_t BuildOrdersDetailCrossTab(RDReportDocument& document)
{
    if (const uint32_t status = BuildOrdersByCountry(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    RDFieldDefinition* product = nullptr;
    if (const uint32_t status = databaseField(definition, u"products.product_name", product))
        return status;
    RDFormulaFieldDefinition* amount = fieldsOf(definition)->findFormulaFieldByName(u"Amount");
    if (!amount)
        return ReportError(Status::NotSupported);
    RDSection* detail = SampleFirstSection(SamplePairOfKind(definition, RDAreaPairCode::DetailKind), true);
    return addAmountCrossTab(definition, detail, {product}, Annually, amount);
}

// Extends BuildOrdersCountryCrossTab with two charts in the country header: one of the customer
// group's sums, one drawn from the cross-tab itself. The header then has three sections, the
// cross-tab's first.
uint32_t BuildOrdersCountryCharts(RDReportDocument& document)
{
    if (const uint32_t status = BuildOrdersCountryCrossTab(document))
        return status;
    RDReportDefinition& definition = *document.getReportDefinition();
    RDFormulaFieldDefinition* amount = fieldsOf(definition)->findFormulaFieldByName(u"Amount");
    RDGroupAreaPair* byCountry = definition.getGroupAreaPair(0);
    RDGroupAreaPair* byCustomer = definition.getGroupAreaPair(1);
    RDSection* header = byCountry ? SampleFirstSection(byCountry, true) : nullptr;
    RDCrossTabObject* crossTab = nullptr;
    // The builder before this one returns no pointer to its cross-tab, so the first one in the
    // header's first section is looked for. A null header ends the loop at once.
    for (int32_t i = 0; header && !crossTab && i < header->getObjectCount(); ++i)
        crossTab = dynamic_cast<RDCrossTabObject*>(header->getObject(i));
    // The country group needs no test of its own: a cross-tab can only have been found in its
    // header, so it is not null here.
    if (!amount || !byCustomer || !crossTab)
        return ReportError(Status::NotSupported);
    // Each chart in a section of its own below the cross-tab's.
    RDSection* groupChart = nullptr;
    if (const uint32_t status = appendSection(definition, *byCountry, true, groupChart))
        return status;
    static constexpr SampleChartTitles byCustomerTitles{u"Amount by customer", u"Customer", u"Amount", true};
    // Grouped by customer though it stands in the country header, so that it compares the
    // customers and not the countries.
    if (const uint32_t status = addGroupSumChart(definition, groupChart, byCustomer, amount, true, &byCustomerTitles))
        return status;
    RDSection* crossTabChart = nullptr;
    if (const uint32_t status = appendSection(definition, *byCountry, true, crossTabChart))
        return status;
    // This grid takes its values from the cross-tab object, which the header owns, instead of a
    // summary field made for the chart as in addGroupSumChart.
    std::unique_ptr<RDValueGridDefinitionBase> grid(
        new (std::nothrow) RDCrossTabValueGridDefinition(&definition, crossTab, 0, 0, 0));
    if (!grid)
        return ReportError(Status::MemoryFull);
    static constexpr SampleChartTitles crossTabTitles{u"Customer totals of the cross-tab", u"Customer", u"Amount"};
    if (const uint32_t status
        = AddSampleBarChart(definition, crossTabChart, std::move(grid), 120, true, &crossTabTitles))
        return status;
    // The earlier fitting ran before these two sections existed, so it is repeated; sections that
    // already fit are not changed by it.
    fitSectionsToObjects(definition);
    return Status::Ok;
}

// Shows a product per detail section with its picture. Unlike the order samples it has no groups,
// formulas or selection.
uint32_t BuildProductPictures(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addTables(*definition, {u"products"}))
        return status;
    RDSection* detail = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    if (!detail)
        return ReportError(Status::NotSupported);
    // Set by hand, so no fitting follows: the picture ends at 540, which leaves 60 below it.
    detail->setHeight(600);
    if (const uint32_t status = placeDatabaseFields(*definition, detail,
            {u"products.product_id", u"products.product_name", u"products.category", u"products.discontinued"}, 0))
        return status;

    RDFieldDefinition* picture = nullptr;
    if (const uint32_t status = databaseField(*definition, u"products.picture", picture))
        return status;
    std::vector<uint8_t> bytes;
    if (const uint32_t status = firstProductPicture(bytes))
        return status;
    // The picture object works with a global memory block, so the bytes are copied into one; the
    // vector can go afterwards.
    HGLOBAL block = GlobalBlockOf(bytes.data(), bytes.size());
    if (!block)
        return ReportError(Status::MemoryFull);
    auto blob = std::unique_ptr<RDBlobFieldObject>(new (std::nothrow) RDBlobFieldObject(detail, picture));
    // No object has the block yet, so it must be freed here. Once setPicture has been given the
    // block, this function no longer frees it.
    if (!blob) {
        GlobalFree(block);
        return ReportError(Status::MemoryFull);
    }
    // The designer shows the saved picture, the first product's, until the
    // records are read.
    blob->setPicture(block);
    // The frame is 480 by 480, from 60 to 540, at SamplePictureLeft.
    blob->setPictureGeometry(SIZE{480, 480}, PictureCropScale{}, RECT{SamplePictureLeft, 60, SamplePictureLeft + 480, 540});
    detail->addObject(blob.release());
    return Status::Ok;
}

namespace {

// The record selection of an orders subreport: the orders of the customer
// its parameter names.
const char16_t* const CustomerOrdersSelection = u"{orders.customer_id} = {?Pm-customers.customer_id}";

// A subreport named `name` of the customer's orders in `section`, its
// parameter linked to the main report's {customers.customer_id}.
uint32_t addOrdersSubreport(RDReportDefinition& definition, RDSection* section, const char16_t* name,
    RDFieldDefinition* customerId, bool onDemand = false)
{
    // Builds the child document first, complete with its table, parameter, selection and fields,
    // and only then the object in `section` that refers to it. `customerId` is a field of the main
    // report and must not be null, since its value type is read for the parameter.
    RDReportDocument* main = definition.getDocument();
    if (!main || !section)
        return ReportError(Status::NotSupported);
    auto* child = new (std::nothrow) RDReportDocument(main, 0);
    if (!child)
        return ReportError(Status::MemoryFull);
    if (!child->OnNewDocument())
        return ReportError(Status::NotSupported);
    child->setSubreportName(name);
    RDReportDefinition* orders = child->getReportDefinition();
    RDFieldManager* fields = orders ? fieldsOf(*orders) : nullptr;
    if (!fields)
        return ReportError(Status::NotSupported);
    // A new sub-document has no database side of its own until it is given one.
    if (!orders->getDataInterface()) {
        if (const uint32_t status = orders->createDataInterface())
            return status;
    }
    // The child has its own definition and so its own tables; the main report's customers table is
    // not visible in it, which is why the customer arrives as a parameter.
    if (const uint32_t status = addTables(*orders, {u"orders"}))
        return status;
    // The name has to be the one CustomerOrdersSelection uses after the question mark. The type is
    // copied from the main field, so that the comparison with the linked value is between equal
    // types.
    auto* parameter = new (std::nothrow)
        RDPromptingVarFieldDefinition(fields, u"Pm-customers.customer_id", 1, customerId->getValueType());
    if (!parameter || !fields->addField(parameter)) {
        delete parameter;
        return ReportError(Status::MemoryFull);
    }
    // Marks the parameter as made by a link, which takes its value from the main report, in
    // contrast to Year in BuildOrdersByCountry, which has a prompt text and a default.
    parameter->setLinkCreated(1);
    constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
    if (!orders->getSelectionFormula(RecordSelection)) {
        if (const uint32_t status = orders->createEmptySelectionFormula(RecordSelection))
            return status;
    }
    orders->getSelectionFormula(RecordSelection)->setFormulaText(CustomerOrdersSelection, 0);
    RDFieldDefinition* orderCustomer = nullptr;
    if (const uint32_t status = databaseField(*orders, u"orders.customer_id", orderCustomer))
        return status;
    // The saved orders are indexed by customer, the field the selection picks by.
    auto bursting = std::unique_ptr<RDBurstingField>(new (std::nothrow) RDBurstingField(orderCustomer));
    if (!bursting || !orders->insertBurstingField(0, bursting.get()))
        return ReportError(Status::MemoryFull);
    // Inserted at index 0, the field now belongs to the child's definition.
    bursting.release();
    // Each order shows its number, its date and its freight.
    RDSection* orderDetail = SampleFirstSection(SamplePairOfKind(*orders, RDAreaPairCode::DetailKind), true);
    if (!orderDetail)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = placeDatabaseFields(*orders, orderDetail,
            {u"orders.order_id", u"orders.order_date", u"orders.freight"}, 0))
        return status;
    // The child's sections are fitted here because the call in the main builder goes through the
    // main report's sections only.
    fitSectionsToObjects(*orders);

    auto links = std::unique_ptr<RDSubreportPromptingVarLinkObject>(new (std::nothrow) RDSubreportPromptingVarLinkObject);
    // Joins three fields: the child's parameter, the main field that supplies its value, and the
    // child's field that is compared with it.
    if (!links || !links->addLink(parameter, customerId, orderCustomer, -1))
        return ReportError(Status::MemoryFull);
    // The object knows its child by number, which is why the child document has to exist before
    // it.
    auto* subreport = new (std::nothrow) RDSubreportObject(section, child->getNumber(), nullptr, 0x00800000);
    if (!subreport)
        return ReportError(Status::MemoryFull);
    // The frame is 280 high, from 20 to 300, so in the details it asks for a section of at least
    // 300.
    subreport->setBounds(RECT{SampleSubreportLeft, 20, SampleSubreportLeft + 4800, 300});
    subreport->setLinks(links.release());
    subreport->setOnDemand(onDemand);
    if (section->addObject(subreport) < 0) {
        delete subreport;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

} // namespace

// One line per customer, with a subreport on demand at its right and a logo in the report header.
// It differs from BuildCustomerOrders in the `true` passed for on demand and in having no second
// subreport.
uint32_t BuildCustomerOrdersOnDemand(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || !fieldsOf(*definition))
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addTables(*definition, {u"customers"}))
        return status;
    RDSection* header = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::ReportKind), true);
    RDSection* detail = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    if (!header || !detail)
        return ReportError(Status::NotSupported);
    // The logo takes 4320 by 720, from 60 to 780; the fitting at the end gives the header the
    // height for it.
    if (const uint32_t status = AddMetafileLogo(*header, u"Lumora Traders", RECT{0, 60, 4320, 780}))
        return status;
    if (const uint32_t status = placeDatabaseFields(*definition, detail,
            {u"customers.customer_id", u"customers.company", u"customers.country"}, 0))
        return status;
    RDFieldDefinition* customerId = nullptr;
    if (const uint32_t status = databaseField(*definition, u"customers.customer_id", customerId))
        return status;
    if (const uint32_t status = addOrdersSubreport(*definition, detail, u"Orders of the customer", customerId, true))
        return status;
    fitSectionsToObjects(*definition);
    return Status::Ok;
}

namespace {

// A formula field `name` of `text` in `definition`, shown at `left` in
// `section` in `form`.
uint32_t placeFormula(RDReportDefinition& definition, RDSection* section, const char16_t* name, const char16_t* text,
    int32_t left, SampleValueForm form = SampleValueForm::Kept)
{
    // Creates the formula in the definition passed, so with a child's definition the field belongs
    // to the subreport. The section must come from the same definition.
    RDFieldManager* fields = fieldsOf(definition);
    if (!fields || !section)
        return ReportError(Status::NotSupported);
    RDFormulaFieldDefinition* formula = nullptr;
    if (const uint32_t status = fields->createFormulaField(name, formula, Field::ReportFormula))
        return status;
    formula->setFormulaText(text, 0);
    RDFieldObject* object = nullptr;
    if (const uint32_t status = PlaceSampleField(definition, section, formula, left, 0x000000, object))
        return status;
    // The default form, Kept, is passed on like any other, so callers whose formula returns text
    // need not name one.
    if (RDFieldFormat* format = object->getDesignFieldFormat()->asFieldFormat())
        SetSampleValueForm(*format, form);
    return Status::Ok;
}

} // namespace

// Customer 7 with a company name of 12 characters gets 7 * 1000 + 12 = 7012. The number depends on
// both fields, so a mark carried over from another customer would show. Shared makes the variable
// visible to the subreport, and the last term is the value the field prints.
const char16_t* const SampleCustomerMarkFormula = u"WhilePrintingRecords; "
                                                  u"Shared NumberVar customerMark := "
                                                  u"{customers.customer_id} * 1000 + Length({customers.company}); "
                                                  u"customerMark";
// Picks the customers whose number is 24 or less, 24 included.
const char16_t* const SampleSharedCustomersSelection = u"{customers.customer_id} <= 24";
// Declares the variable without setting it and so reads what the main report left: a mark of 7012
// prints as "Mark 7012". The 0 and the empty separator keep decimals and thousands marks out. The
// name has to match the one in SampleCustomerMarkFormula.
const char16_t* const SampleMarkShownFormula = u"WhilePrintingRecords; Shared NumberVar customerMark; "
                                               u"\"Mark \" & ToText(customerMark, 0, \"\")";
// The way back: the subreport sets this variable from its own orders, and
// SampleOrderCountShownFormula reads it under the same name in the main report.
const char16_t* const SampleOrderCountFormula = u"WhilePrintingRecords; "
                                                u"Shared NumberVar orderCount := Count({orders.order_id}); "
                                                u"orderCount";
// The count is per employee because of its second argument, which needs a group on that field in
// the subreport. For employee 3 with 5 orders the text is "Employee 3 orders 5".
const char16_t* const SampleEmployeeOrdersFormula = u"\"Employee \" & ToText({orders.employee_id}, 0, \"\") & "
                                                    u"\" orders \" & "
                                                    u"ToText(Count({orders.order_id}, {orders.employee_id}), 0, \"\")";
const char16_t* const SampleOrderCountShownFormula = u"WhilePrintingRecords; Shared NumberVar orderCount; "
                                                     u"\"Orders \" & ToText(orderCount, 0, \"\")";

// Shows values passing both ways between the main report and a subreport. The customer's group
// header sets the mark, the subreport in the details prints it in its own header and sets the
// order count in its footer, and the group footer prints that count. The sections chosen below
// give this order, so a formula moved to another section may read a value that is not yet set.
uint32_t BuildCustomerOrdersShared(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || !fieldsOf(*definition))
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addTables(*definition, {u"customers"}))
        return status;
    RDFieldDefinition* customerId = nullptr;
    if (const uint32_t status = databaseField(*definition, u"customers.customer_id", customerId))
        return status;
    RDGroupAreaPair* byCustomer = nullptr;
    if (const uint32_t status = addGroup(*definition, customerId, byCustomer))
        return status;
    RDSection* header = SampleFirstSection(byCustomer, true);
    if (const uint32_t status = placeDatabaseFields(*definition, header, {u"customers.company"}, 0))
        return status;
    // The company field is 2880 wide from 0, so the mark at 4800 stands clear of it.
    if (const uint32_t status = placeFormula(*definition, header, u"Customer mark", SampleCustomerMarkFormula, 4800,
            SampleValueForm::Identifier))
        return status;
    RDSection* detail = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    if (const uint32_t status = placeDatabaseFields(*definition, detail, {u"customers.customer_id"}, 0))
        return status;
    if (const uint32_t status = addOrdersSubreport(*definition, detail, u"Orders with the mark", customerId))
        return status;
    // The first customers are enough to show the hand-over on a few pages.
    constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
    if (!definition->getSelectionFormula(RecordSelection)) {
        if (const uint32_t status = definition->createEmptySelectionFormula(RecordSelection))
            return status;
    }
    definition->getSelectionFormula(RecordSelection)->setFormulaText(SampleSharedCustomersSelection, 0);
    // addOrdersSubreport returns only a status, so the subreport is fetched as the last object of
    // the detail section. Nothing may be added to that section between that call and this line.
    auto* subreport = detail ? dynamic_cast<RDSubreportObject*>(detail->getObject(detail->getObjectCount() - 1))
                             : nullptr;
    RDReportDocument* child = subreport ? subreport->getSubreportDocument() : nullptr;
    RDReportDefinition* orders = child ? child->getReportDefinition() : nullptr;
    if (!orders)
        return ReportError(Status::NotSupported);
    RDSection* ordersHeader = SampleFirstSection(SamplePairOfKind(*orders, RDAreaPairCode::ReportKind), true);
    if (const uint32_t status = placeFormula(*orders, ordersHeader, u"Mark shown", SampleMarkShownFormula, 0))
        return status;
    // The count goes into the report footer of the subreport, the last part of it, and covers all
    // of its orders.
    RDSection* ordersFooter = SampleFirstSection(SamplePairOfKind(*orders, RDAreaPairCode::ReportKind), false);
    if (const uint32_t status = placeFormula(*orders, ordersFooter, u"Order count", SampleOrderCountFormula, 0,
            SampleValueForm::WholeNumber))
        return status;
    // The customer's orders by the employee who took them, each
    // employee's count in the group's footer.
    RDFieldDefinition* employee = nullptr;
    // Looked up in the child's definition, which holds the orders table; the main report has only
    // customers.
    if (const uint32_t status = databaseField(*orders, u"orders.employee_id", employee))
        return status;
    RDGroupAreaPair* byEmployee = nullptr;
    if (const uint32_t status = addGroup(*orders, employee, byEmployee))
        return status;
    if (const uint32_t status = placeFormula(*orders, SampleFirstSection(byEmployee, false), u"Employee orders",
            SampleEmployeeOrdersFormula, 0))
        return status;
    // The group footer follows the details that hold the subreport, so it
    // reads what the customer's subreport set.
    RDSection* footer = SampleFirstSection(byCustomer, false);
    if (const uint32_t status
        = placeFormula(*definition, footer, u"Order count shown", SampleOrderCountShownFormula, 0))
        return status;
    // addOrdersSubreport fitted the child before the two formulas and the employee group were
    // added, so the child is fitted again here.
    fitSectionsToObjects(*orders);
    fitSectionsToObjects(*definition);
    return Status::Ok;
}

// Places two subreports with the same link to the customer: one in the details, which stands by
// each customer, and one in the report footer, which comes once at the end.
uint32_t BuildCustomerOrders(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || !fieldsOf(*definition))
        return ReportError(Status::NotSupported);
    if (const uint32_t status = addTables(*definition, {u"customers"}))
        return status;
    // From 0 the three fields stand at 0, 1560 and 4560, the last one ending at 6000.
    RDSection* detail = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::DetailKind), true);
    if (const uint32_t status = placeDatabaseFields(*definition, detail,
            {u"customers.customer_id", u"customers.company", u"customers.country"}, 0))
        return status;
    RDFieldDefinition* customerId = nullptr;
    if (const uint32_t status = databaseField(*definition, u"customers.customer_id", customerId))
        return status;
    if (const uint32_t status = addOrdersSubreport(*definition, detail, u"Orders", customerId))
        return status;
    RDSection* footer = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::ReportKind), false);
    // Each call creates a child document of its own, so the two subreports share no fields,
    // selection or sections.
    if (const uint32_t status = addOrdersSubreport(*definition, footer, u"Last customer's orders", customerId))
        return status;
    fitSectionsToObjects(*definition);
    return Status::Ok;
}
