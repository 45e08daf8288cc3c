/*
 * Sets a report's record selection and explains, as lines of text, how much of the grouping and
 * selection the server can take over. The explanation first builds the server's field-range tree,
 * because the grouping analysis needs to know whether that tree covers the whole selection. It
 * then builds a second tree from the parsed formula alone, with the statement it would send, and
 * last reads the ranges of the compiled formula, so the three can be compared. Failures travel as
 * nonzero status codes, and lines appended before a failure stay in the caller's list.
 */
#include "tools/lumora/data/QueryExplain.h"

#include "data/grouping/DSGroupByAnalysis.h"
#include "data/query/DSQuerySetUp.h"
#include "data/query/DatabaseQueryDefinition.h"
#include "data/ranges/CompiledSelectionRanges.h"
#include "data/ranges/DataSourceSelectionParameters.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// The command reads the report as it is: no data of its own, one data set
// of every level, the selection's tree as the server takes it.
class CommandGroupByManager : public DSGroupByManager {
public:
    // The flag must already be known here, since the analysis reads it back through
    // canPushDownSelection; the manager itself never works it out.
    CommandGroupByManager(RDReportDefinition& definition, bool selectionWhole)
        : m_definition(definition), m_selectionWhole(selectionWhole)
    {
        (void)m_dataSets.setSingleRange(static_cast<uint16_t>(definition.getNGroups()));
    }
    RDReportDefinition* getDefinition() const override { return &m_definition; }
    bool isSubreportDocument() const override { return false; }
    bool usesDummyValues() const override { return false; }
    bool isOverrideGroupBy() const override { return false; }
    bool isAnalysisNeeded() const override { return true; }
    bool isSelectionMarkedForServerGrouping() const override { return false; }
    // The analysis is asked for afresh on each run, and the compile and clean-up hooks below do
    // nothing, so explaining a report changes none of its state through this manager.
    void clearAnalysisNeeded() override {}
    void fixPrintDateAndTime() override {}
    uint32_t compileFormulas() override { return Status::Ok; }
    uint32_t resolveSqlExpressions() override { return Status::Ok; }
    bool holdsOnlyLoadedData() const override { return false; }
    // Answering true without a test lets the analysis go on to its other reasons.
    uint32_t testConnectionKind(bool& answer) override
    {
        answer = true;
        return Status::Ok;
    }
    uint32_t canPushDownSelection(bool& whole) override
    {
        whole = m_selectionWhole;
        return Status::Ok;
    }
    // These two members are the manager's own; the ranges printed come from the separate result
    // argument of the analysis.
    DSGroupLevelRanges& dataSetRanges() override { return m_dataSets; }
    DSGroupLevelRanges& formattingRanges() override { return m_formatting; }
    int32_t getDataSetCount() const override { return 1; }
    void setOnlyDataSetLevels(uint16_t, uint16_t) override {}
    void dropDataSourcesFrom(uint16_t) override {}

private:
    RDReportDefinition& m_definition;
    bool m_selectionWhole;
    DSGroupLevelRanges m_dataSets;
    DSGroupLevelRanges m_formatting;
};

// Ranges from 0 to 2 and from 3 to 4 give "(0, 2) (3, 4)"; no ranges give an empty text.
std::string rangesText(const DSGroupLevelRanges& ranges)
{
    std::string text;
    for (int32_t i = 0; i < ranges.getSize(); ++i)
        text += (i ? " (" : "(") + std::to_string(ranges.getFirstLevel(i)) + ", "
            + std::to_string(ranges.getLastLevel(i)) + ")";
    return text;
}

uint32_t giveSelection(RDReportDefinition& definition, const std::string& text)
{
    RDFieldDefinitionInterface* selection = definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    // A report without a record selection gets a new formula field, which must be attached to the
    // definition before its text is set, so that later lookups through the definition find it.
    if (!selection) {
        // The cast gives null for another kind of field manager, or for none, and then no field
        // can be created.
        auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
        RDFormulaFieldDefinition* made = nullptr;
        if (!fields)
            return ReportError(Status::NotSupported);
        if (const uint32_t status =
                fields->createFormulaField(u"Record Selection", made, RDFieldDefinitionInterface::RecordSelection))
            return status;
        definition.setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, made);
        selection = made;
    }
    selection->setFormulaText(CString::FromUtf8(text), 0);
    return Status::Ok;
}

void appendLines(const std::string& text, const std::string& indent, std::vector<std::string>& lines)
{
    // A final newline adds no extra line, but an empty line inside the text is kept as the indent
    // alone: "a\n\nb" gives three lines and "a\n" one.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(indent + text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

} // namespace

namespace {

// The ranges the record selection's compiled form gives, beside the
// server's tree, read with the parameter values the run has. A formula
// naming a parameter without values is not read: the reader would see the
// parameter's empty value.
uint32_t explainCompiledRanges(RDReportDefinition& definition, const DSDataSourceParameters* parameters,
    std::vector<std::string>& lines)
{
    CompiledSelectionRanges* reader = GetCompiledSelectionRanges();
    RDFieldDefinitionInterface* selection = definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    // Without a reader or a selection text there is nothing to compare, so no line is added and
    // the explanation still succeeds.
    if (!reader || !selection || selection->getFormulaText().IsEmpty())
        return Status::Ok;
    DataSourceSelectionParameters values(parameters);
    // Parameters without values are a normal case when explaining a query, so this is told as a
    // line and not returned as a failure.
    if (!values.givesEveryParameterOf(*selection)) {
        lines.push_back("from the compiled selection: not read (it names parameters without values)");
        return Status::Ok;
    }
    DatabaseFieldRangeTree compiled;
    bool ok = false;
    if (const uint32_t status = reader->rangesFromCompiledFormula(selection, &values, compiled, ok, false))
        return status;
    const std::string described = compiled.describe();
    // A false ok means the formula could not be read, which differs from "none": there it was read
    // but gave no range.
    lines.push_back("from the compiled selection: "
        + (!ok ? std::string("not read") : described.empty() ? std::string("none") : described));
    return Status::Ok;
}

// The statement the parsed selection's tree would send, its values written
// in, so that its records can be set beside those of the one sent.
uint32_t explainParsedStatement(DSQuerySetUp& parsedSetUp, DBDataInterface& data, std::vector<std::string>& lines)
{
    // The set-up is the one whose tree the caller has just described, so the statement belongs to
    // that tree. Its server lists are refreshed before the query is set up from them.
    if (const uint32_t status = parsedSetUp.refreshServerLists())
        return status;
    DBDatabaseQuery query(&data);
    // The definition writes into the query, which is why the texts are taken from the query once
    // setUpQuery has succeeded.
    DatabaseQueryDefinition definition(data, query);
    bool nothingRequested = false;
    bool neverTrue = false;
    if (const uint32_t status = parsedSetUp.setUpQuery(definition, nothingRequested, neverTrue))
        return status;
    // A set-up that requests nothing has no statement to show; that is a success without a line.
    if (nothingRequested)
        return Status::Ok;
    CStringArray texts;
    if (const uint32_t status = query.getSqlTextsWithValues(texts))
        return status;
    // One query can give several texts, and each gets its own line.
    for (int32_t at = 0; at < texts.GetSize(); ++at)
        lines.push_back("  its statement: " + texts.GetAt(at).ToUtf8());
    return Status::Ok;
}

} // namespace

uint32_t GiveReportSelection(RDReportDefinition& definition, const std::string* selection)
{
    // A null pointer keeps the report's own formula, while an empty string replaces its text with
    // nothing, after which the compile below is skipped.
    if (selection)
        if (const uint32_t status = giveSelection(definition, *selection))
            return status;
    // Looked up again after the change, because the field may only just have been created.
    RDFieldDefinitionInterface* recordSelection
        = definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    if (recordSelection && !recordSelection->getFormulaText().IsEmpty())
        return recordSelection->compile();
    return Status::Ok;
}

uint32_t ExplainReportQuery(RDReportDefinition& definition, DBDataInterface& data,
    const DSDataSourceParameters* parameters, std::vector<std::string>& lines)
{
    DataInterfaceCapabilities server(data);
    DataInterfaceSelectionFactory factory(data);
    // The detail level comes right after the groups: with three groups it is 4, and the set-up
    // spans levels 0 to 4.
    const uint16_t detail = static_cast<uint16_t>(definition.getNGroups() + 1);
    DSQuerySetUp setUp(definition, 0, detail, 1, server, factory);
    setUp.setParameterValues(parameters);
    DatabaseFieldRangeTree tree;
    // This has to come before the manager is made: whether the selection is incomplete is taken
    // from the set-up once it has built the tree.
    if (const uint32_t status = setUp.buildServerFieldRanges(tree))
        return status;
    CommandGroupByManager manager(definition, !setUp.isSelectionIncomplete());
    DSGroupByTrace trace;
    const DSGroupByAnalysisContext context = DSGroupByAnalysisContext::build(definition);
    DSGroupLevelRanges ranges;
    if (const uint32_t status = AnalyzeGroupByPushDown(manager, context, false, ranges, trace))
        return status;
    lines.push_back("grouping on the server:");
    appendLines(trace.describe(), "  ", lines);
    lines.push_back("  data-set ranges: " + rangesText(ranges));
    DSGroupByTrace formatting;
    // The same analysis runs a second time with its flag set, for the formatting ranges. Only the
    // ranges are printed from it; its trace is filled but not shown.
    DSGroupLevelRanges formattingRanges;
    if (const uint32_t status = AnalyzeGroupByPushDown(manager, context, true, formattingRanges, formatting))
        return status;
    lines.push_back("  formatting ranges: " + rangesText(formattingRanges));
    const std::string described = tree.describe();
    lines.push_back("selection on the server: " + (described.empty() ? std::string("none") : described));
    // An always false tree is told first and alone, since with no record passing there is no
    // superset to mention.
    if (tree.isAlwaysFalse())
        lines.push_back("  no record passes the selection");
    else if (setUp.isSelectionIncomplete())
        lines.push_back("  the selection is not complete there: the server's records are a superset");
    // The tree of the parsed texts alone, which the server's is never
    // looser than.
    DSQuerySetUp parsedSetUp(definition, 0, detail, 1, server, factory);
    // A separate set-up keeps the compiled ranges out of this tree without disturbing the first
    // one. They must be switched off before the build, or the two trees could not show what the
    // compiled form adds.
    parsedSetUp.setParameterValues(parameters);
    parsedSetUp.useCompiledRanges(false);
    DatabaseFieldRangeTree parsed;
    if (const uint32_t status = parsedSetUp.buildServerFieldRanges(parsed))
        return status;
    const std::string parsedText = parsed.describe();
    lines.push_back("from the parsed selection: " + (parsedText.empty() ? std::string("none") : parsedText));
    if (const uint32_t status = explainParsedStatement(parsedSetUp, data, lines))
        return status;
    // Comes last and gives the final status, so a failure here still leaves all the earlier lines
    // in the list.
    return explainCompiledRanges(definition, parameters, lines);
}
