/*
 * Brings cube member names that the report stores as text in line with what the OLAP server
 * returns. The report-wide updates pick grids by the kind of their cube; for Essbase, slicer
 * members are rebound first, charts before the grid's own conditions, and group conditions are
 * rewritten last. Group rewriting looks members up through the grid's bound view, while chart
 * binding opens a separate one. A flag kept by the report decides whether the group rewriting runs
 * at all.
 */
#include "analysis/olapview/OlapReportUpdates.h"

#include "analysis/object/RDAnalysisObject.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapLevelNames.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <new>
#include <string>

namespace {

RDOlapGridObject* owningOlapGrid(const RDOlapGridDefinition& definition)
{
    return dynamic_cast<RDOlapGridObject*>(definition.getOwner());
}

RDOlapGridDefinition* olapGridDefinitionAt(const RDReportDefinition& report, int32_t i)
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(report.getOlapGridObjectAt(i));
    return grid ? grid->getOlapGridDefinition() : nullptr;
}

// A slicer condition with report fields tied to it, or row or column
// parameters.
bool gridHasParameters(RDOlapGridDefinition& definition)
{
    if (definition.usesParameters())
        return true;
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        const RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (condition && condition->getMemberFields().getSize() > 0)
            return true;
    }
    return false;
}

// The first OLAP grid of the report, in list order, that `test` accepts
// with its cube; none when none does. 14596 for a grid before it that has
// no cube.
template <typename Test>
uint32_t findOlapGrid(const RDReportDefinition& report, RDOlapGridDefinition*& found, Test test)
{
    // Cleared first, so that Ok with a null result means no grid was accepted.
    found = nullptr;
    for (int32_t i = 0; i < report.getOlapGridObjectCount(); ++i) {
        RDOlapGridDefinition* definition = olapGridDefinitionAt(report, i);
        const RDOlapCubeInfo* cube = definition ? definition->getCubeInfo() : nullptr;
        // The cube is also null for an object that is no OLAP grid or has no definition, so such
        // an entry ends the search in the same way, even when a later grid would be accepted.
        if (!cube)
            return ReportError(Status::NotSupported);
        if (test(*definition, *cube)) {
            found = definition;
            return Status::Ok;
        }
    }
    return Status::Ok;
}

bool tableNamedAfter(const CString& table, const CString& name)
{
    CString safe;
    MakeOlapSafeName(name, safe);
    // The empty-name test matters because an empty table name would otherwise equal an empty
    // dimension name.
    return !name.IsEmpty() && (table == name || table == safe);
}

// The condition text of one named group rewritten to the server's member
// text; the copy of the old range when the text holds no separator.
uint32_t rewriteMemberRange(const RDValueRange& range, char16_t separator, bool essbase, IOlapMemberCollection* members,
    const CString& formulaForm, RDValueRangeList& made)
{
    const std::u16string text(range.condition.GetString());
    const size_t at = text.find(separator);
    if (at == std::u16string::npos)
        return made.addRange(range.name, range.condition) ? Status::Ok : ReportError(Status::MemoryFull);
    // Cuts the member name out of the quoted literal. For OLE DB the bracket belongs to the name:
    // {T.F} = "[Time].[1997]" gives [Time].[1997]" here. For Essbase the separator is the opening
    // quote and is skipped: {T.F} = "East" gives East". The pop_back below then drops the closing
    // quote in both cases.
    std::u16string name = text.substr(essbase ? at + 1 : at);
    if (!name.empty())
        name.pop_back();
    ComPtr<IOlapMember> member;
    BSTR identifier = nullptr;
    if (FAILED(members->getMember(name.c_str(), member.out())) || !member
        || FAILED(member->getIdentifier(&identifier))) {
        // One exit serves all three failures: identifier starts as null, and SysFreeString accepts
        // null.
        SysFreeString(identifier);
        return ReportError(OlapStatus::OpenCubeFailed);
    }
    // The text has to be copied out before the string is freed, since the condition below is built
    // from it.
    const CString memberText(identifier ? identifier : u"");
    SysFreeString(identifier);
    // The left side is taken afresh from the field, and the member text is quoted again. A form of
    // {T.Year, Level 1} and a member [Time].[1997] give {T.Year, Level 1} = "[Time].[1997]".
    const CString condition = formulaForm + CString(u" = ") + QuoteFormulaText(memberText);
    return made.addRange(range.name, condition) ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t rewriteMemberGroup(RDGroupAreaPair& pair, const RDFieldDefinitionInterface& field, char16_t separator,
    bool essbase, IOlapMemberCollection* members)
{
    const RDGroupOptions& options = pair.getGroupOptions();
    const RDValueRangeList* ranges = options.getValueRangeList();
    // Only groups in specified order with a list of named groups hold member texts; any other
    // group is left alone and counts as done.
    if (options.getSortDirection() != RDGroupOptions::SpecifiedOrder || !ranges)
        return Status::Ok;
    // The new list is built aside and reaches the pair only after every range succeeded. If the
    // third of five members fails, this group keeps all five old conditions, while groups handled
    // earlier in the same update keep their new ones.
    RDValueRangeList made;
    // This setting belongs to the list and not to its ranges, so the loop below would not carry it
    // over.
    made.othersOption = ranges->othersOption;
    const CString formulaForm = field.getFormulaForm();
    for (int32_t r = 0; r < ranges->getCount(); ++r) {
        if (const uint32_t status = rewriteMemberRange(*ranges->ranges.range(r), separator, essbase, members, formulaForm, made))
            return status;
    }
    RDGroupOptions changed(options);
    changed.setValueRangeList(&made);
    pair.setGroupOptions(changed);
    return Status::Ok;
}

} // namespace

CString QuoteFormulaText(const CString& text)
{
    std::u16string quoted = u"\"";
    // A quote inside the text is written twice, so it cannot end the literal early: say "hi"
    // becomes "say ""hi""".
    for (const char16_t c : std::u16string(text.GetString())) {
        quoted += c;
        if (c == u'"')
            quoted += c;
    }
    quoted += u'"';
    return CString(quoted.c_str());
}

bool FieldBelongsToQualifyDimension(const RDOlapGridQualifyDimCondition* condition,
    const RDFieldDefinitionInterface* field)
{
    if (!condition || !field)
        return false;
    const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(field->asFieldDefinition());
    // Find returns a negative index when the text is absent, so a database field that is not a
    // level field is turned away before any names are compared.
    if (!database || field->getFormulaForm().Find(u", Level ") < 0)
        return false;
    const CString& table = database->getTableName();
    // The names stored in the condition are tried first; the server's dimension is read only when
    // neither fits.
    if (tableNamedAfter(table, condition->getDimensionFirstName()) || tableNamedAfter(table, condition->getDimensionPreferredName()))
        return true;
    ComPtr<IUnknown> server = ComPtr<IUnknown>::adopt(condition->getServerDimension());
    auto dimension = ComPtr<IOlapDimension>::query(server.get(), IID_IOlapDimension);
    CString text;
    // A dimension whose text cannot be read counts as no match, not as an error, so the caller
    // simply goes on to its next condition.
    return dimension && GetOlapSubobjectText(dimension.get(), text) == Status::Ok && tableNamedAfter(table, text);
}

uint32_t UpdateOlapGroupConditions(RDOlapGridDefinition& definition)
{
    RDOlapGridObject* grid = owningOlapGrid(definition);
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    const RDOlapCubeInfo* cube = definition.getCubeInfo();
    if (!report || !cube)
        return ReportError(Status::NotSupported);
    const bool oleDb = cube->isOleDbForOlap();
    const bool essbase = cube->isEssbaseServer();
    // Taken after the report and cube checks, so a call that fails those leaves the flag for a
    // later one. With the flag not set, the result is Ok whatever the kind of cube.
    if (!report->takeOlapGroupUpdateFlag())
        return Status::Ok;
    if (!oleDb && !essbase)
        return ReportError(Status::NotSupported);
    // The character that marks where the member name starts inside a stored condition: the bracket
    // opening a member path for OLE DB, the quote opening the literal for Essbase.
    const char16_t separator = oleDb ? u'[' : u'"';
    ComPtr<IOlapView> view = GetOlapGridView(definition);
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t g = report->getNGroups() - 1; g >= 0; --g) {
        RDGroupAreaPair* pair = report->getGroupAreaPair(g);
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        // Groups on formulas or other fields without a database table cannot belong to a cube
        // dimension.
        if (!field || !field->isDatabaseField())
            continue;
        for (int32_t c = 0; c < conditions.getSize(); ++c) {
            const RDOlapGridQualifyDimCondition* condition = conditions.condition(c);
            if (!FieldBelongsToQualifyDimension(condition, field))
                continue;
            ComPtr<IOlapDimension> dimension;
            if (const uint32_t status = FindOlapViewDimension(view.get(), condition->getDimensionPreferredName(), dimension))
                return status;
            // The lookup can succeed without finding anything, so the pointer is tested apart from
            // the status.
            if (!dimension)
                return ReportError(OlapStatus::MetaDataFailed);
            ComPtr<IOlapMemberCollection> members;
            if (FAILED(dimension->getMembers(members.out())) || !members)
                return ReportError(OlapStatus::OpenCubeFailed);
            if (const uint32_t status = rewriteMemberGroup(*pair, *field, separator, essbase, members.get()))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t UpdateReportOlapGroupConditions(RDReportDefinition* report)
{
    if (!report)
        return ReportError(Status::NotSupported);
    RDOlapGridDefinition* found = nullptr;
    // Only the first accepted grid is used, and the group update then goes by that grid's slicer
    // conditions. A report with no such grid has nothing to do and returns Ok.
    if (const uint32_t status = findOlapGrid(*report, found, [](RDOlapGridDefinition& definition, const RDOlapCubeInfo& cube) {
            return cube.isOleDbForOlap8() && gridHasParameters(definition);
        }))
        return status;
    return found ? UpdateOlapGroupConditions(*found) : Status::Ok;
}

uint32_t UpdateEssbaseGrids(RDReportDefinition* report)
{
    if (!report)
        return ReportError(Status::NotSupported);
    uint32_t rebound = Status::Ok;
    RDOlapGridDefinition* found = nullptr;
    // The search serves as a walk over all grids here: the test accepts a grid only when rebinding
    // failed, which stops the walk. With three Essbase grids and a failure on the second, the
    // third is not rebound and no group condition is touched.
    if (const uint32_t status = findOlapGrid(*report, found, [&](RDOlapGridDefinition& definition, const RDOlapCubeInfo& cube) {
            if (cube.isEssbaseServer())
                rebound = RebindEssbaseSlicerMembers(definition);
            return rebound != Status::Ok;
        }))
        return status;
    // Stopping on an accepted grid also returns Ok from the search, so the failure has to be read
    // from the captured status.
    if (rebound)
        return rebound;
    // A second pass, because the first one ends without an accepted grid when all went well. It
    // starts only after every Essbase grid was rebound.
    if (const uint32_t status = findOlapGrid(*report, found, [](RDOlapGridDefinition& definition, const RDOlapCubeInfo& cube) {
            return cube.isEssbaseServer() && gridHasParameters(definition);
        }))
        return status;
    return found ? UpdateOlapGroupConditions(*found) : Status::Ok;
}

uint32_t RebindEssbaseSlicerMembers(RDOlapGridDefinition& definition)
{
    ComPtr<IOlapView> view = GetOlapGridView(definition);
    RDOlapGridObject* grid = owningOlapGrid(definition);
    RDReportDefinition* report = grid ? grid->getReportDefinition() : nullptr;
    // A report can only come from a grid, so this one test covers both pointers, and the grid may
    // be dereferenced below.
    if (!report)
        return ReportError(Status::NotSupported);
    // Charts come first; when one fails, the grid's own conditions have not been changed yet.
    if (const uint32_t status = UpdateOlapChartsOfGrid(*report, *grid))
        return status;
    RDOlapGridQualifyDimConditionList& conditions = definition.getQualifyDimConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (!condition)
            continue;
        ComPtr<IOlapDimension> dimension;
        // The status is dropped because a failed lookup and a missing dimension are reported
        // alike, through the empty pointer below.
        static_cast<void>(FindOlapViewDimension(view.get(), condition->getDimensionPreferredName(), dimension));
        if (!dimension)
            return ReportError(OlapStatus::MetaDataFailed);
        // One member that cannot be applied again does not stop the others.
        if (condition->getMemberFlags() == 0)
            static_cast<void>(ApplyEssbaseSlicerMember(*condition, dimension.get()));
    }
    return Status::Ok;
}

uint32_t UpdateOlapChartsOfGrid(RDReportDefinition& report, RDOlapGridObject& grid)
{
    const RDSectionList& sections = report.getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        // A null section ends the inner loop at once, so it needs no separate test.
        for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
            auto* analysis = dynamic_cast<RDAnalysisObject*>(section->getObject(o));
            auto* valueGrid =
                analysis ? dynamic_cast<RDOlapValueGridDefinition*>(analysis->getValueGridDefinition()) : nullptr;
            // The value grid knows its source as a grid object of the base type, so the comparison
            // is made on the base class pointer. Charts based on another grid are passed over.
            if (!valueGrid || valueGrid->getGridObject() != static_cast<RDGridObject*>(&grid))
                continue;
            if (const uint32_t status = BindOlapChartSlicerMembers(*valueGrid))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t BindOlapChartSlicerMembers(RDOlapValueGridDefinition& valueGrid)
{
    auto* grid = dynamic_cast<RDOlapGridObject*>(valueGrid.getGridObject());
    RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
    RDOlapCubeInfo* cube = definition ? definition->getCubeInfo() : nullptr;
    if (!cube)
        return ReportError(Status::NotSupported);
    // The change mark is tested first so that it is cleared on every call, Essbase included; with
    // the operands swapped, an Essbase chart would keep its mark. For other servers a first call
    // with the mark set goes on to bind, and the next one returns Ok here unless the chart was
    // marked again.
    if (!valueGrid.testAndClearChanged() && !cube->isEssbaseServer())
        return Status::Ok;
    // Held until the function returns, so the connection outlasts the work on the cube opened from
    // it.
    ComPtr<IUnknown> connection;
    if (const uint32_t status = cube->connect(connection.out()))
        return status;
    ComPtr<IUnknown> opened;
    cube->getCube(opened.out());
    if (!opened)
        return ReportError(OlapStatus::OpenCubeFailed);
    ComPtr<IOlapView> view;
    // Applying a slicer member changes the current member of a dimension. Done on a separate view,
    // this leaves the selections in the grid's own view as they are.
    if (const uint32_t status = CreateOlapQueryView(view))
        return status;
    if (const uint32_t status = AttachOlapViewSource(opened.get(), view.get()))
        return status;
    const RDOlapGridQualifyDimConditionList& conditions = valueGrid.getConditions();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        RDOlapGridQualifyDimCondition* condition = conditions.condition(i);
        if (!condition)
            continue;
        ComPtr<IOlapDimension> dimension;
        if (const uint32_t status = FindOlapViewDimension(view.get(), condition->getDimensionPreferredName(), dimension))
            return status;
        if (!dimension)
            return ReportError(OlapStatus::MetaDataFailed);
        // Unlike the rebinding of a grid's own conditions, the first member that fails ends the
        // work here; conditions before it have already been applied.
        if (const uint32_t status = ApplySlicerMember(*condition, dimension.get(), *cube))
            return status;
    }
    return Status::Ok;
}

uint32_t ReplaceValueRangesForName(const CString& name, const CString& condition, RDValueRangeList& ranges)
{
    const CString quoted = QuoteFormulaText(name);
    bool replaced = false;
    for (int32_t r = 0; r < ranges.getCount(); ++r) {
        RDValueRange* range = ranges.ranges.range(r);
        // The search starts at index 1, so a hit is at least 1 and anything lower means absent.
        // The quotes are part of the search text: East is found in {T.F} = "East" but not in {T.F}
        // = "Eastern".
        if (!range || range->condition.Find(quoted.GetString(), 1) < 1)
            continue;
        // The range keeps its own name, which may differ from the name searched for; only the
        // condition is new.
        auto* made = new (std::nothrow) RDValueRange(range->name, condition);
        if (!made)
            return ReportError(Status::MemoryFull);
        // The new range takes the slot before the old one is deleted, so the list at no time
        // points to a freed range. The count stays the same, and the loop can go on to replace
        // further matches.
        ranges.ranges.setAt(r, made);
        delete range;
        replaced = true;
    }
    if (replaced)
        return Status::Ok;
    auto* made = new (std::nothrow) RDValueRange(name, condition);
    // Until the insert succeeds the new range belongs to this function, so it is deleted on
    // failure; when the allocation itself failed, deleting null does nothing.
    if (!made || !ranges.ranges.insertAt(made, 0)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
