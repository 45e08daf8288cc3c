/*
 * Carries the state of the report wizard between a text file and a report, in both directions. To
 * build, the state file is parsed, its tables join a new document, a ReportWizardInfo is filled
 * from it, and the builder's result is published as a new file. To print, a report is opened
 * read-only and read back into a ReportWizardInfo, which is described as a state and written to
 * standard output. Tables have to be in place before fields are looked up, and groups before the
 * chart that refers to them. The helpers return false at the first fault and leave its message in
 * the shared `error` string, which the two commands print.
 */
#include "tools/lumora/report/WizardStateCommands.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "automation/designer/ReportWizardInfo.h"
#include "database/interface/DBDataInterface.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/VRptWizChartPageModel.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDUseFieldDefinitionList.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/base/RegularFiles.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/ole/CSOleItem.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/ReportCommands.h"
#include "tools/lumora/report/WizardStateFile.h"
#include "tools/lumora/report/WizardStatePictures.h"
#include "tools/lumora/report/WizardStateTables.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Reports its own failure, so the caller can just return. An empty file counts as read and gives
// an empty text.
bool readStateFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportCommandError("%s: cannot be read", TerminalSafe(path).c_str());
        return false;
    }
    // One byte past the limit is enough for the reader to refuse it.
    text.resize(MaximumWizardStateBytes + 1);
    // A file shorter than the buffer puts the stream into a failed state, which is expected; the
    // number of bytes really read comes from gcount, and the text is cut to it.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// "TABLE.FIELD" of the report's database, made when the report has none.
bool findField(RDFieldManager& fields, const std::string& name, RDFieldDefinition*& field, std::string& error)
{
    field = nullptr;
    // A status other than zero means failure, and the pointer is tested as well. The library's
    // current error is cleared because the fault is passed on through `error`, and would otherwise
    // linger for a later call.
    if (fields.findOrCreateDatabaseFieldByName(CString::FromUtf8(name), field) || !field) {
        ClearCurrentError();
        error = "\"" + name + "\" is no field of the report's tables";
        return false;
    }
    return true;
}

// Has to run before any findField, since fields are found by the names of the report's tables.
bool addTables(const WizardStateFile& state, RDReportDefinition& definition, std::string& error)
{
    auto* data = dynamic_cast<DBDataInterface*>(definition.getDataInterface());
    if (!data) {
        error = "the report has no database";
        return false;
    }
    return AddWizardStateTables(state.tables, state.links, *data, error);
}

// The counterpart of describeSummary; a member added to one belongs in the other too. `second` may
// be null, for an operation that has no second field.
SummaryWizardInfo summaryFrom(const WizardStateSummary& summary, RDFieldDefinition* field, RDFieldDefinition* second)
{
    SummaryWizardInfo made;
    made.summary = field;
    made.operation = summary.operation;
    made.secondField = second;
    made.parameter = summary.parameter;
    made.sortState = summary.sort;
    made.firstSelection = static_cast<int16_t>(summary.grandTotal);
    return made;
}

// Appends to `to` in the order of the state. On failure the summaries already added stay there, so
// the caller has to give up the whole list.
bool summariesFrom(RDFieldManager& fields, const std::vector<WizardStateSummary>& from,
    std::vector<SummaryWizardInfo>& to, std::string& error)
{
    for (const WizardStateSummary& summary : from) {
        RDFieldDefinition* field = nullptr;
        RDFieldDefinition* second = nullptr;
        if (!findField(fields, summary.field, field, error))
            return false;
        // The second field is looked up only when the state names one, so an empty name is no
        // error and leaves the pointer null.
        if (!summary.secondField.empty() && !findField(fields, summary.secondField, second, error))
            return false;
        to.push_back(summaryFrom(summary, field, second));
    }
    return true;
}

// For a database field this gives the form that findField reads, such as "Orders.Amount", so a
// printed state can be used to build again. Other fields give their formula name, and a null
// pointer gives an empty text.
std::string fieldName(const RDFieldDefinition* field)
{
    if (!field)
        return std::string();
    if (const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(field))
        return (database->getTableName() + u"." + database->getShortName()).ToUtf8();
    return field->getFormulaName().ToUtf8();
}

// A connection text value may hold neither its own quote nor the entry
// separator: the state's paths could otherwise add entries of their own.
bool connectionValue(const std::string& value, const char* what, std::string& error)
{
    // connectionPart cuts a connection at every ';' without regard to quotes, so a value holding
    // one could not be read back whole either.
    if (value.empty() || value.find_first_of("\";") != std::string::npos) {
        error = std::string("the OLAP ") + what + " must be a file name without '\"' or ';'";
        return false;
    }
    return true;
}

// Makes one condition on a dimension from the first of three sources that is present: group
// fields, then a parameter, then a member name. describeOlap chooses in the same order, and the
// two must stay in step.
bool olapConditionFrom(RDFieldManager& fields, RDOlapCubeInfo* cube, const WizardStateOlapCondition& described,
    RDOlapGridQualifyDimConditionList& conditions, std::string& error)
{
    const CString name = CString::FromUtf8(described.dimension);
    // The dimension is searched by its bracketed name as well: "Time" is also passed as "[Time]".
    const CString matching = CString(u"[") + name + CString(u"]");
    RDOlapDimensionFieldDefinition* dimension = nullptr;
    if (fields.findOrCreateDimensionField(cube, name, &matching, dimension) || !dimension) {
        ClearCurrentError();
        error = "the OLAP dimension \"" + described.dimension + "\" cannot be made";
        return false;
    }
    // The condition belongs to this pointer until the list has taken it, so that each early return
    // below destroys it.
    auto condition = std::make_unique<RDOlapGridQualifyDimCondition>();
    condition->setDimension(dimension);
    if (!described.fields.empty()) {
        RDUseFieldDefinitionList members;
        for (const std::string& field : described.fields) {
            RDFieldDefinition* found = nullptr;
            if (!findField(fields, field, found, error))
                return false;
            if (!members.add(found)) {
                error = "out of memory";
                return false;
            }
        }
        // The fields are first gathered in a local list and handed over in one step, so a field
        // that cannot be found leaves the condition without a partial list.
        if (!condition->setMemberFields(members)) {
            error = "out of memory";
            return false;
        }
    } else if (!described.parameter.empty()) {
        // The parameter is searched for and not made, unlike the database fields, so it must exist
        // in the report already.
        RDPromptingVarFieldDefinition* parameter =
            fields.findPromptingVarFieldByName(CString::FromUtf8(described.parameter));
        if (!parameter) {
            error = "\"" + described.parameter + "\" is no parameter of the report";
            return false;
        }
        condition->setParameterName(CString::FromUtf8(described.parameter));
        condition->setParameterField(parameter);
    } else if (!condition->setMemberName(CString::FromUtf8(described.member), 1)) {
        // This branch is also reached when the state gives neither fields nor a parameter, and
        // then stores whatever member name there is, even an empty one.
        error = "out of memory";
        return false;
    }
    if (!conditions.add(condition.get())) {
        error = "out of memory";
        return false;
    }
    // The list holds the condition from here on. Without the release it would be destroyed at the
    // return and the list would keep a dangling pointer.
    condition.release();
    return true;
}

bool olapReportFrom(const WizardStateOlap& described, RDReportDefinition& definition, RDFieldManager& fields,
    OlapReportWizardInfo& olap, std::string& error)
{
    // Both names are tested before the cube is listed, so a refused name leaves no cube entry
    // behind in the report.
    if (!connectionValue(described.cube, "cube", error) || !connectionValue(described.database, "database", error))
        return false;
    RDOLAPCubeManager* cubes = definition.getOlapCubeManager();
    const CString cubeFile = CString::FromUtf8(described.cube);
    const CString cubeName = CString::FromUtf8(described.name);
    // Here the result is true on success, the reverse of the status calls nearby, where zero is
    // success. The cube found or made comes back in `olap.cube`, which the code below uses without
    // a further test.
    if (!cubes || !cubes->findOrCreate(nullptr, nullptr,
            {u"LMOLAP", nullptr, nullptr, cubeFile.GetString(), cubeName.GetString(), nullptr, nullptr}, olap.cube)) {
        error = "the OLAP cube cannot be listed";
        return false;
    }
    // The state's file names are outside input: they are reached under the
    // rules of a report's own names, from the new report's folder.
    olap.cube->setNamedByReport(true);
    // A cube "sales.cub" with the database "sales" gives DATASOURCE="sales.cub";DATABASE="sales".
    // Both values are quoted, and connectionPart takes the same text apart again.
    const CString connection = CString::FromUtf8("DATASOURCE=\"" + described.cube + "\";DATABASE=\""
        + described.database + "\"");
    if (const uint32_t status = olap.cube->setPlainConnectionString(connection)) {
        ClearCurrentError();
        error = "the OLAP connection cannot be set (status " + std::to_string(status) + ")";
        return false;
    }
    for (const std::string& row : described.rows)
        olap.rowDimensions.push_back(CString::FromUtf8(row));
    for (const std::string& column : described.columns)
        olap.columnDimensions.push_back(CString::FromUtf8(column));
    // The cube must be set by now, because each condition makes its dimension field for that cube.
    for (const WizardStateOlapCondition& condition : described.conditions) {
        if (!olapConditionFrom(fields, olap.cube, condition, olap.conditions, error))
            return false;
    }
    return true;
}

// A picture the state names, read whole before anything is built; none
// for an empty name. The decoders bound what they allocate.
bool pictureFrom(const std::string& file, std::unique_ptr<OlePresentation::Picture>& picture, std::string& error)
{
    // No picture is a success: the pointer stays null, and the later steps take that as nothing to
    // place.
    if (file.empty())
        return true;
    const char* kind = nullptr;
    // The test for a regular file comes before the reader opens it. When `kind` is set it says
    // what the path is instead; otherwise the fault is an errno value for strerror.
    if (const int fault = CheckRegularFile(file.c_str(), kind)) {
        error = "picture " + file + ": " + (kind ? std::string("is ") + kind : std::string(std::strerror(fault)));
        return false;
    }
    // Read into an object of its own and moved to the caller at the end, so a failed read leaves
    // `picture` as it was.
    auto read = std::make_unique<OlePresentation::Picture>();
    if (const uint32_t status = CSOleItem::readPictureFile(CString::FromUtf8(file), *read)) {
        ClearCurrentError();
        error = "picture " + file + " cannot be read (status " + std::to_string(status) + ")";
        return false;
    }
    picture = std::move(read);
    return true;
}

bool picturesFrom(const WizardStateFile& state, ReportWizardInfo& info, std::string& error)
{
    if (!pictureFrom(state.pictures.reportHeader, info.reportHeaderContent.picture, error)
        || !pictureFrom(state.pictures.pageHeader, info.pageHeaderContent.picture, error)
        || !pictureFrom(state.pictures.details, info.detailContent.picture, error)
        || !pictureFrom(state.pageHeaderPicture, info.pageHeaderPicture, error))
        return false;
    // There must be one content per group of the state, because the loop writes to them by the
    // group's index.
    info.groupContents.resize(state.groups.size());
    for (size_t g = 0; g < state.groups.size(); ++g) {
        if (!pictureFrom(state.groups[g].picture, info.groupContents[g].picture, error))
            return false;
    }
    return true;
}

// An area's text in the text object's own font, a paragraph a line; none
// for an empty text.
bool textFrom(const std::string& value, RDReportDefinition& definition, WizardAreaContent& content,
    std::string& error)
{
    // An empty text leaves the content without a text object, which textOf turns back into an
    // empty text.
    if (value.empty())
        return true;
    std::unique_ptr<RDTextDefinition> text(new (std::nothrow) RDTextDefinition);
    auto* paragraph = new (std::nothrow) RDParagraph(&definition);
    // insertParagraph takes over the paragraph when it succeeds. In each of the failing cases the
    // paragraph is still owned here and has to be deleted; deleting null does nothing, so a failed
    // allocation needs no test of its own.
    if (!text || !paragraph || !text->insertParagraph(paragraph, -1)) {
        delete paragraph;
        error = "out of memory";
        return false;
    }
    if (const uint32_t status = text->appendTextWithFont(CString::FromUtf8(value), nullptr, 0, 0, true)) {
        ClearCurrentError();
        error = "the text \"" + value + "\" cannot be made (status " + std::to_string(status) + ")";
        return false;
    }
    // Ownership passes to the content; before this point the unique_ptr cleans up after a failed
    // append.
    content.setText(text.release());
    return true;
}

bool textsFrom(const WizardStateFile& state, RDReportDefinition& definition, ReportWizardInfo& info,
    std::string& error)
{
    if (!textFrom(state.texts.reportHeader, definition, info.reportHeaderContent, error)
        || !textFrom(state.texts.pageHeader, definition, info.pageHeaderContent, error)
        || !textFrom(state.texts.details, definition, info.detailContent, error))
        return false;
    // picturesFrom has already given the list this size, so the call changes nothing then and the
    // pictures stay. It keeps the loop valid if the texts are ever filled first.
    info.groupContents.resize(state.groups.size());
    for (size_t g = 0; g < state.groups.size(); ++g) {
        if (!textFrom(state.groups[g].text, definition, info.groupContents[g], error))
            return false;
    }
    return true;
}

// Gives the plain text of an area, or an empty text where the area has none. Fonts and other
// formatting are not carried into the state.
std::string textOf(const WizardAreaContent& content)
{
    CString text;
    if (content.getText())
        content.getText()->getPlainText(text, true);
    return text.ToUtf8();
}

// Serves both sides of the cross-tab; `rows` picks the side. The groupings go in one by one, so
// their order in the state is their order in the cross-tab.
bool groupingsFrom(RDFieldManager& fields, const std::vector<WizardStateGrouping>& groupings, bool rows,
    CrossTabDescription& crossTab, std::string& error)
{
    for (const WizardStateGrouping& grouping : groupings) {
        RDFieldDefinition* field = nullptr;
        if (!findField(fields, grouping.field, field, error))
            return false;
        const RDGroupOptions options(field, 0, grouping.direction);
        const uint32_t status = rows ? crossTab.addRowGroup(options, 0xFFFFFFFF, CString())
                                     : crossTab.addColumnGroup(options, 0xFFFFFFFF, CString());
        if (status) {
            ClearCurrentError();
            error = "out of memory";
            return false;
        }
    }
    return true;
}

// The cross-tab a new one's options start from, as the cross-tab page seeds
// it, with the state's groupings and summaries.
bool crossTabFrom(const WizardStateCrossTab& described, RDReportDefinition& definition, RDFieldManager& fields,
    CrossTabDescription& crossTab, std::string& error)
{
    // A cross-tab is created in a section, so the first section of the report header is looked up,
    // with each step guarded. A report without one ends in the error below instead of a null
    // access.
    RDAreaPair* report = definition.getReportAreaPair();
    RDArea* header = report ? report->getHeaderArea() : nullptr;
    RDSection* section = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    // The seed serves to fill the description and is destroyed when the function returns; nothing
    // may keep a pointer to it.
    const std::unique_ptr<RDCrossTabObject> seed(section ? RDCrossTabObject::createCrossTab(section) : nullptr);
    if (!seed || seed->fillDescription(crossTab)) {
        ClearCurrentError();
        error = "a cross-tab cannot be made";
        return false;
    }
    // Has to stand between the seeding and the groupings: earlier there would be nothing to clear,
    // and later it could drop what the state has added.
    crossTab.clear();
    if (!groupingsFrom(fields, described.rows, true, crossTab, error)
        || !groupingsFrom(fields, described.columns, false, crossTab, error))
        return false;
    std::vector<SummaryWizardInfo> summaries;
    if (!summariesFrom(fields, described.summaries, summaries, error))
        return false;
    // Of each summary the fields, the operation and the parameter are copied. The sort and the
    // grand total have no place in a cross-tab entry and are left out.
    for (const SummaryWizardInfo& summary : summaries) {
        CrossTabDescription::SummaryEntry entry;
        entry.field = summary.summary;
        entry.operation = summary.operation;
        entry.n = summary.parameter;
        entry.secondField = summary.secondField;
        if (crossTab.addSummary(entry)) {
            ClearCurrentError();
            error = "out of memory";
            return false;
        }
    }
    return true;
}

// The chart as the chart pages store it: the data of its kind, the style
// of its type and its title.
bool chartFrom(const WizardStateChart& described, RDReportDefinition& definition, ReportWizardInfo& info,
    std::string& error)
{
    ChartWizardInfo& chart = info.chart;
    // The number of groups is itself allowed: with two groups 2 passes and 3 is refused. The test
    // needs info.groups to be filled already.
    if (described.placementGroup > static_cast<int32_t>(info.groups.size())) {
        error = "the chart's placement group " + std::to_string(described.placementGroup) + " is no group";
        return false;
    }
    const bool crossTab = described.data == "crossTab";
    if (crossTab && info.kind != ReportWizardInfo::CrossTabKind) {
        error = "a cross-tab chart needs kind 6";
        return false;
    }
    chart.placementGroup = static_cast<int16_t>(described.placementGroup);
    chart.inHeader = static_cast<int16_t>(described.inHeader);
    chart.onChangeOfGroup = static_cast<int16_t>(described.onChangeOfGroup);
    chart.secondGroup = static_cast<int16_t>(described.secondGroup);
    chart.summaryIndex = static_cast<int16_t>(described.summaryIndex);
    // What counts as a second group depends on the data: for a cross-tab chart any subdivide other
    // than 0, for a group chart an onChangeOfGroup of exactly 1.
    const bool twoGroups = crossTab ? described.subdivide != 0 : described.onChangeOfGroup == 1;
    if (!VRptWizChartPageModel::storeChartStyle(info, described.type, twoGroups)) {
        error = "out of memory";
        return false;
    }
    // The automatic title is stored empty; describeChart later compares the two titles to tell a
    // title of the user's from an automatic one.
    VRptWizChartPageModel::storeTitle(chart, CString::FromUtf8(described.title), CString());
    if (crossTab) {
        // The allocation does not throw, so the settings are made only on a real object, and a
        // null pointer falls through to the common test below that serves both kinds.
        auto* data = new (std::nothrow) RDCrossTabValueGridDefinition(&definition);
        if (data) {
            data->setSummaryIndex(static_cast<uint16_t>(described.summaryIndex));
            data->setLayout(static_cast<uint32_t>(described.layout));
            data->setSubdivide(static_cast<uint16_t>(described.subdivide));
        }
        chart.chartDefinition = data;
    } else {
        chart.chartDefinition = new (std::nothrow) RDGroupValueGridDefinition(&definition);
    }
    if (!chart.chartDefinition) {
        error = "out of memory";
        return false;
    }
    return true;
}

// The way back of summaryFrom. A missing second field becomes an empty name, which summariesFrom
// then skips.
WizardStateSummary describeSummary(const SummaryWizardInfo& summary)
{
    WizardStateSummary described;
    described.field = fieldName(summary.summary);
    described.operation = summary.operation;
    described.secondField = fieldName(summary.secondField);
    described.parameter = summary.parameter;
    described.sort = summary.sortState;
    described.grandTotal = summary.firstSelection;
    return described;
}

void describeCrossTab(const CrossTabDescription& crossTab, WizardStateFile& state)
{
    // A report without row groups, column groups and summaries has no cross-tab as far as the
    // state is concerned.
    state.hasCrossTab = !crossTab.rowGroups.empty() || !crossTab.columnGroups.empty()
        || !crossTab.summarizedFields.empty();
    // Runs the same loop over two pairs of source and target, rows to rows and columns to columns,
    // so both sides are described alike. The targets are pointers into `state`, which is thus
    // changed directly.
    for (const auto& [from, to] : {std::pair{&crossTab.rowGroups, &state.crossTab.rows},
             std::pair{&crossTab.columnGroups, &state.crossTab.columns}}) {
        for (const std::unique_ptr<CrossTabDescription::GroupEntry>& entry : *from) {
            to->push_back({fieldName(dynamic_cast<const RDFieldDefinition*>(entry->options.getConditionField())),
                entry->options.getSortDirection()});
        }
    }
    // Sort and grand total keep the defaults of WizardStateSummary, because a cross-tab entry
    // holds neither.
    for (const CrossTabDescription::SummaryEntry& entry : crossTab.summarizedFields) {
        WizardStateSummary summary;
        summary.field = fieldName(entry.field);
        summary.operation = entry.operation;
        summary.secondField = fieldName(entry.secondField);
        summary.parameter = entry.n;
        state.crossTab.summaries.push_back(std::move(summary));
    }
}

// The value of `key` in a connection text the state made or a report keeps
// ("KEY=VALUE" or "KEY=\"VALUE\"", entries apart by ';'); empty without it.
std::string connectionPart(const std::string& connection, const std::string& key)
{
    // Walks the entries from left to right and returns the first match. For
    // DATASOURCE="a.cub";DATABASE="b" and the key DATABASE it passes over the first entry and
    // returns b without its quotes. Keys are compared without regard to case.
    size_t at = 0;
    while (at < connection.size()) {
        size_t end = connection.find(';', at);
        if (end == std::string::npos)
            end = connection.size();
        const std::string entry = connection.substr(at, end - at);
        const size_t equals = entry.find('=');
        if (equals != std::string::npos && strcasecmp(entry.substr(0, equals).c_str(), key.c_str()) == 0) {
            std::string value = entry.substr(equals + 1);
            // The length test keeps a value that is a single quote from being taken as both the
            // opening and the closing one, where size() - 2 would wrap round.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        // After the last entry this lies past the end of the text, which ends the loop.
        at = end + 1;
    }
    return std::string();
}

// An empty result means that the condition has no usable dimension, and describeOlap skips such a
// condition.
std::string dimensionNameOf(const RDOlapGridQualifyDimCondition& condition)
{
    const auto* dimension = dynamic_cast<const RDOlapDimensionFieldDefinition*>(condition.getDimension());
    return dimension ? dimension->getDimensionName().ToUtf8() : std::string();
}

// The OLAP part of a report built from an OLAP state: the first grid's cube
// and layout, and one condition per dimension from the grids' conditions
// (a dimension tied to group fields stands only in its group's grid).
void describeOlap(const RDReportDefinition& definition, WizardStateFile& state)
{
    for (int32_t i = 0; i < definition.getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(definition.getOlapGridObjectAt(i));
        RDOlapGridDefinition* described = grid ? grid->getOlapGridDefinition() : nullptr;
        const RDOlapCubeInfo* cube = described ? described->getCubeInfo() : nullptr;
        // Grids without a definition or a cube are passed over, so "the first grid" below means
        // the first one that has a cube.
        if (!cube)
            continue;
        // The cube, its names and the rows and columns are taken once. Later grids add nothing but
        // conditions on dimensions that are not listed yet.
        if (!state.hasOlap) {
            state.hasOlap = true;
            const std::string connection = cube->getPlainConnectionString().ToUtf8();
            // The cube file as the state named it (from the report's folder),
            // which the cube keeps as its server's name; its connection has
            // it found already.
            const BSTR server = cube->getText(RDOlapCubeInfo::ServerName);
            // The server's name is preferred to the connection for the reason above; an empty or
            // absent one falls back on the DATASOURCE entry.
            state.olap.cube = server && *server ? CString(server).ToUtf8() : connectionPart(connection, "DATASOURCE");
            state.olap.database = connectionPart(connection, "DATABASE");
            const BSTR name = cube->getText(RDOlapCubeInfo::DatabaseName);
            state.olap.name = name ? CString(name).ToUtf8() : std::string();
            for (const CString& row : described->getDimensionRunNames(true))
                state.olap.rows.push_back(row.ToUtf8());
            for (const CString& column : described->getDimensionRunNames(false))
                state.olap.columns.push_back(column.ToUtf8());
        }
        const RDOlapGridQualifyDimConditionList& conditions = described->getQualifyDimConditions();
        for (int32_t c = 0; c < conditions.getSize(); ++c) {
            const RDOlapGridQualifyDimCondition* condition = conditions.condition(c);
            WizardStateOlapCondition made;
            made.dimension = condition ? dimensionNameOf(*condition) : std::string();
            const auto same = [&made](const WizardStateOlapCondition& listed) {
                return listed.dimension == made.dimension;
            };
            // The first condition on a dimension wins and later ones are dropped. A null condition
            // has an empty name and is skipped here too, which is what makes the use of
            // `condition` below valid.
            if (made.dimension.empty()
                || std::any_of(state.olap.conditions.begin(), state.olap.conditions.end(), same))
                continue;
            const RDDependencyUseFieldDefinitionList& fields = condition->getMemberFields();
            for (int32_t f = 0; f < fields.getSize(); ++f)
                made.fields.push_back(fieldName(dynamic_cast<const RDFieldDefinition*>(fields.field(f))));
            // At most one of fields, parameter and member is written, in the order in which
            // olapConditionFrom looks for them.
            if (made.fields.empty() && condition->usesParameter())
                made.parameter = condition->getParameterName().ToUtf8();
            else if (made.fields.empty())
                made.member = condition->getMemberName().ToUtf8();
            state.olap.conditions.push_back(std::move(made));
        }
    }
}

// A group or cross-tab chart the report has, as the chart pages would store
// it. A chart of an OLAP grid or an advanced chart is read back and kept by
// a rebuild, but a state describes only group and cross-tab charts.
void describeChart(const ReportWizardInfo& info, WizardStateFile& state)
{
    const ChartWizardInfo& chart = info.chart;
    const auto* crossTab = dynamic_cast<const RDCrossTabValueGridDefinition*>(chart.chartDefinition);
    // Leaves hasChart unset for a chart that is not placed or not included, or whose data is
    // neither cross-tab nor group. Both casts give null for a null definition, so a missing one
    // ends here as well.
    if (!chart.willBePlaced() || !chart.include
        || (!crossTab && !dynamic_cast<const RDGroupValueGridDefinition*>(chart.chartDefinition)))
        return;
    // Starting from NoChart means that a style which readStyle does not recognise leaves the state
    // without a chart.
    int32_t type = VRptWizChartPageModel::NoChart;
    CString title;
    CString automaticTitle;
    VRptWizChartPageModel::readStyle(chart, type, title, automaticTitle);
    if (type == VRptWizChartPageModel::NoChart)
        return;
    state.hasChart = true;
    WizardStateChart& described = state.chart;
    described.data = crossTab ? "crossTab" : "group";
    described.type = type;
    // An automatic title is left empty in the state, so that a rebuild does not turn it into a
    // fixed one.
    if (title != automaticTitle)
        described.title = title.ToUtf8();
    described.placementGroup = chart.placementGroup;
    described.inHeader = chart.inHeader;
    described.onChangeOfGroup = chart.onChangeOfGroup;
    described.secondGroup = chart.secondGroup;
    // For a cross-tab chart the index is read from its definition, where chartFrom puts it. Layout
    // and subdivide exist only there, so a group chart writes 0 for both.
    described.summaryIndex = crossTab ? crossTab->getSummaryIndex() : chart.summaryIndex;
    described.layout = crossTab ? static_cast<int32_t>(crossTab->getStoredLayout()) : 0;
    described.subdivide = crossTab ? crossTab->getSubdivide() : 0;
}

// The pictures read back, each written as a new file of the folder that
// the state names; a report with pictures needs a folder for them.
bool describePictures(const ReportWizardInfo& info, const std::string& folder, WizardStatePictureFiles& files,
    WizardStateFile& state, std::string& error)
{
    // Each row holds a picture, the place in the state for its path and the base name of its file.
    // The places are pointers into `state`, so its groups must not be added to or removed until
    // the loop below is done.
    std::vector<std::tuple<const OlePresentation::Picture*, std::string*, std::string>> pictures = {
        {info.reportHeaderContent.picture.get(), &state.pictures.reportHeader, "reportHeader"},
        {info.pageHeaderContent.picture.get(), &state.pictures.pageHeader, "pageHeader"},
        {info.detailContent.picture.get(), &state.pictures.details, "details"},
        {info.pageHeaderPicture.get(), &state.pageHeaderPicture, "pageHeaderPicture"}};
    // Stops at the shorter of the two lists, as a report may have fewer contents than groups. File
    // names count from 1: the group at index 0 is written as "group1".
    for (size_t g = 0; g < state.groups.size() && g < info.groupContents.size(); ++g)
        pictures.emplace_back(info.groupContents[g].picture.get(), &state.groups[g].picture,
            "group" + std::to_string(g + 1));
    for (const auto& [picture, path, name] : pictures) {
        if (!picture)
            continue;
        // Tested only at a picture that exists, so a report without pictures can be printed
        // without naming a folder.
        if (folder.empty()) {
            error = "the report has pictures: --pictures DIR names the folder to write them into";
            return false;
        }
        if (!files.write(*picture, name, *path, error))
            return false;
    }
    return true;
}

} // namespace

// Fills `info` from the state for a document whose tables are in place already. On false it is
// left partly filled and must not be built from.
bool FillWizardInfo(const WizardStateFile& state, RDReportDocument& document, ReportWizardInfo& info,
    std::string& error)
{
    RDReportDefinition* definition = document.getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields) {
        error = "the report has no fields";
        return false;
    }
    // Only the pointer is kept, so the document has to outlive `info`.
    info.document = &document;
    info.kind = state.kind;
    info.style = state.style;
    info.showDetails = static_cast<int16_t>(state.showDetails);
    for (const std::string& name : state.fields) {
        RDFieldDefinition* field = nullptr;
        if (!findField(*fields, name, field, error))
            return false;
        info.fields.push_back(field);
    }
    for (const WizardStateGroup& group : state.groups) {
        RDFieldDefinition* field = nullptr;
        if (!findField(*fields, group.field, field, error))
            return false;
        // The group is complete with its summaries before it joins the list, so a failure among
        // them adds no half-made group.
        auto made = std::make_unique<GroupWizardInfo>(RDGroupOptions(field, 0, group.direction));
        made->showSections = static_cast<int16_t>(group.showSections);
        if (!summariesFrom(*fields, group.summaries, made->summaries, error))
            return false;
        info.groups.push_back(std::move(made));
    }
    if (!picturesFrom(state, info, error) || !textsFrom(state, *definition, info, error))
        return false;
    if (state.hasCrossTab && !crossTabFrom(state.crossTab, *definition, *fields, info.crossTab, error))
        return false;
    // Must follow the groups and the kind, because chartFrom checks the placement group against
    // the one and a cross-tab chart against the other.
    if (state.hasChart && !chartFrom(state.chart, *definition, info, error))
        return false;
    if (state.hasOlap) {
        // Made only for a state with an OLAP part, so a null pointer tells that there is none.
        info.olapReport = std::make_unique<OlapReportWizardInfo>();
        if (!olapReportFrom(state.olap, *definition, *fields, *info.olapReport, error))
            return false;
    }
    // Without a label part the layout keeps the values that ReportWizardInfo starts with.
    if (state.hasLabel) {
        info.labelLayout.detailWidth = state.label.width;
        info.labelLayout.detailHeight = state.label.height;
        info.labelLayout.horizontalGap = state.label.horizontalGap;
        info.labelLayout.verticalGap = state.label.verticalGap;
        info.labelLayout.printingDirection = state.label.direction;
    }
    return true;
}

// Describes what `info` holds. The tables, the links and the paths of the pictures are not filled
// here; PrintWizardState adds them, since they come from the data interface and from files being
// written.
WizardStateFile DescribeWizardInfo(const ReportWizardInfo& info)
{
    WizardStateFile state;
    state.kind = info.kind;
    state.style = info.style;
    state.showDetails = info.showDetails;
    for (const RDFieldDefinition* field : info.fields)
        state.fields.push_back(fieldName(field));
    for (const std::unique_ptr<GroupWizardInfo>& group : info.groups) {
        WizardStateGroup described;
        described.field = fieldName(dynamic_cast<const RDFieldDefinition*>(group->getOptions().getConditionField()));
        described.direction = group->getOptions().getSortDirection();
        described.showSections = group->showSections;
        for (const SummaryWizardInfo& summary : group->summaries)
            described.summaries.push_back(describeSummary(summary));
        // The number of groups described so far is the index of this one, so it must be read
        // before the group is added. A group without content gets an empty text.
        const size_t g = state.groups.size();
        described.text = g < info.groupContents.size() ? textOf(info.groupContents[g]) : std::string();
        state.groups.push_back(std::move(described));
    }
    state.texts = {textOf(info.reportHeaderContent), textOf(info.pageHeaderContent), textOf(info.detailContent)};
    for (const SummaryWizardInfo& summary : info.summaries)
        state.summaries.push_back(describeSummary(summary));
    describeCrossTab(info.crossTab, state);
    describeChart(info, state);
    const RDReportDefinition* definition = info.document ? info.document->getReportDefinition() : nullptr;
    // The OLAP part is read from the grids of the report itself and not from `info`, so without a
    // document it is left out.
    if (info.kind == ReportWizardInfo::OlapKind && definition)
        describeOlap(*definition, state);
    if (info.kind == ReportWizardInfo::MailingLabelKind) {
        state.hasLabel = true;
        state.label = {info.labelLayout.detailWidth, info.labelLayout.detailHeight, info.labelLayout.horizontalGap,
            info.labelLayout.verticalGap, info.labelLayout.printingDirection};
    }
    return state;
}

int NewReportFromWizardState(const std::string& file, const std::string& statePath)
{
    struct stat existing {};
    // lstat looks at the name itself and does not follow a link, so a symbolic link whose target
    // is missing counts as existing too. The test comes first, before any work is done for a file
    // that could not be written.
    if (::lstat(file.c_str(), &existing) == 0) {
        ReportCommandError("%s exists already; new never replaces a file", TerminalSafe(file).c_str());
        return 1;
    }
    std::string text;
    if (!readStateFile(statePath, text))
        return 1;
    WizardStateFile state;
    std::string error;
    // The state is parsed before the host is started, so a faulty file is reported without a
    // document ever being made.
    if (!ReadWizardStateFile(text, state, error)) {
        ReportCommandError("%s: %s", TerminalSafe(statePath).c_str(), TerminalSafe(error).c_str());
        return 1;
    }
    // Declared before the document, so that it is destroyed after it; the same order holds in
    // PrintWizardState.
    ReportHost host;
    // The report is built in a document of its own and written only when
    // the whole build succeeded: a failed build leaves nothing behind.
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (!document->OnNewDocument()) {
        ReportWriteFailure(file, document->getLastOpenOrSaveStatus(), "", document->getNewStorageResult());
        return 1;
    }
    RDReportDefinition& definition = *document->getReportDefinition();
    // An OLAP state's cube names its files from the new report's folder, as
    // the saved report's cube will.
    if (RDOLAPCubeManager* cubes = definition.getOlapCubeManager())
        cubes->setReportPath(CString::FromUtf8(file));
    ReportWizardInfo info;
    // The || runs the tables first and skips the filling when they fail, which is what the field
    // lookups in FillWizardInfo rely on.
    if (!addTables(state, definition, error) || !FillWizardInfo(state, *document, info, error)) {
        ReportCommandError("%s: %s", TerminalSafe(statePath).c_str(), TerminalSafe(error).c_str());
        return 1;
    }
    info.accepted = 1;
    ReportWizardBuilder builder(*document, definition);
    if (const uint32_t status = builder.build(info)) {
        ReportCommandError("%s: the report cannot be built from this state (status %u)",
            TerminalSafe(statePath).c_str(), status);
        return 1;
    }
    // Reached only after a complete build; its result is the exit code of the command.
    return PublishNewReport(*document, file);
}

// Prints the state to standard output and messages through the error reports, so the output can be
// redirected into a file and used to build a report again.
int PrintWizardState(const std::string& file, const std::string& picturesFolder)
{
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // Opened read-only, as nothing is changed in the report; a status other than zero means that
    // it did not open.
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    const RDReportDefinition* definition = document->getReportDefinition();
    if (!definition) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(file).c_str());
        return 1;
    }
    ReportWizardInfo info;
    // A report that records no wizard kind gives 0 and is treated as a standard one. The kind also
    // decides later whether the OLAP or label part is described.
    info.kind = definition->getCreationWizardKind() ? definition->getCreationWizardKind() : ReportWizardInfo::StandardKind;
    if (!info.readFromReport(document.get())) {
        ReportCommandError("%s: the report cannot be read back", TerminalSafe(file).c_str());
        return 1;
    }
    // Has to come before DescribeWizardInfo, which copies the summaries out of the groups.
    info.collectGroupSummaries();
    WizardStateFile state = DescribeWizardInfo(info);
    std::string error;
    const auto* data = dynamic_cast<const DBDataInterface*>(definition->getDataInterface());
    WizardStatePictureFiles pictures(picturesFolder);
    // A report whose data interface is no DBDataInterface is printed without tables and links
    // instead of failing.
    if ((data && !DescribeWizardStateTables(*data, state.tables, state.links, error))
        || !describePictures(info, picturesFolder, pictures, state, error)) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), TerminalSafe(error).c_str());
        return 1;
    }
    const std::string text = WriteWizardStateFile(state);
    // fputs may leave the text in a buffer, so a full disk can show up as late as the flush; both
    // results are checked before the command counts as successful.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return 1;
    // Called only when the state that names the picture files has been written out; each failing
    // path above returns without reaching it.
    pictures.keep();
    return 0;
}
