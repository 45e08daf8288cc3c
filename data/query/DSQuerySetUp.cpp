/*
 * Works out what one data source's query asks of the database server, and whether the server can
 * be relied on for sorting and record selection. refreshServerLists gathers the requested fields,
 * group fields and sort keys from the report definition; setUpQuery then hands them to a
 * DSQueryDefinition with a condition built from field ranges, so it must run second. Two flags
 * link the methods: gathering sort keys sets m_sortingIncomplete, which decideSortingOnServer
 * reads, and building the ranges sets m_selectionIncomplete, which decideSelectionOnServer reads.
 * A decision asked too early goes by the flag's former value.
 */
#include "data/query/DSQuerySetUp.h"
#include "data/ranges/CompiledSelectionRanges.h"
#include "data/ranges/DataSourceSelectionParameters.h"

#include "data/ranges/SelectionForServer.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IDispatch.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <memory>

namespace {

// Server capabilities.
constexpr int32_t CanPushDownSorting = 1;
constexpr int32_t CanPushDownSelection = 3;
constexpr int32_t CanDoSelectDistinct = 6;

// Compared with getValueType in sortCriteria, which uses -1 for a missing field so that none of
// these types matches.
constexpr int32_t QueryDateType = 9;
constexpr int32_t QueryTimeType = 10;
constexpr int32_t QueryDateTimeType = 15;
// A date-time grouped by each of its values.
constexpr int32_t QueryDateTimeOwnPeriod = 8;
// A group's sort direction: 2 and 3 end the server's sort keys, 0 gives an ascending key and other
// values a descending one.
constexpr int32_t QueryAscending = 0;
constexpr int32_t QueryOriginalOrder = 2;
constexpr int32_t QuerySpecifiedOrder = 3;
// Compared with the direction of a record sort field, where every other value sorts ascending.
constexpr int32_t QueryDescendingSort = 1;

constexpr uint32_t RecordSelectionKind = RDFieldDefinitionInterface::RecordSelection;
constexpr uint32_t ViewTimeSelectionKind = RDFieldDefinitionInterface::ViewTimeSelection;

// Matches on the field pointer alone, whatever the direction: sorting by the same field a second
// time, either way, cannot change the order.
bool containsField(const std::vector<DSSortCriterion>& criteria, const RDFieldDefinitionInterface* field)
{
    return std::any_of(criteria.begin(), criteria.end(),
        [&](const DSSortCriterion& criterion) { return criterion.field == field; });
}

bool hasFormulaText(const RDFieldDefinitionInterface* formula)
{
    return formula && !formula->getFormulaText().IsEmpty();
}

// Appends to what `out` already holds, so that callers can chain several kinds; fields with a use
// count of zero are left out.
void appendFieldsInUse(const RDFieldManagerInterface& fields, int32_t kind, std::vector<RDFieldDefinitionInterface*>& out)
{
    for (int32_t i = 0; i < fields.getNFields(kind); ++i) {
        RDFieldDefinitionInterface* field = fields.getField(kind, i);
        if (field && field->getUseCount() > 0)
            out.push_back(field);
    }
}

// The condition that a record of some named group of `group` meets: its
// groups' conditions joined by "or"; empty when the group keeps the
// records of no named group (together or each in its own group), or has
// no named groups.
CString namedGroupsCondition(const RDGroupOptions& group)
{
    const RDValueRangeList* named = group.getValueRangeList();
    if (group.getSortDirection() != QuerySpecifiedOrder || !named || named->getCount() == 0
        || group.isSpecifiedOthersTogether() || group.isSpecifiedOthersSeparate() || !group.getConditionField())
        return CString();
    CString text;
    for (int32_t i = 0; i < named->getCount(); ++i) {
        const RDValueRange* range = named->ranges.range(i);
        // One named group without a condition voids the whole text: an "or" made of the others
        // would shut out that group's records.
        if (!range || range->condition.IsEmpty())
            return CString();
        // The brackets keep each condition whole beside the "or": conditions a and b give "(a) or
        // (b)".
        text += (i ? u" or (" : u"(") + range->condition + u")";
    }
    return text;
}

} // namespace

DSQuerySetUp::DSQuerySetUp(RDReportDefinition& definition, uint16_t first, uint16_t last, int32_t rangeCount,
    DSServerCapabilities& server, DSSelectionFactory& factory)
    : m_definition(definition), m_first(first), m_last(last), m_rangeCount(rangeCount), m_server(server),
      m_factory(factory)
{
}

bool DSQuerySetUp::reachesDetails() const
{
    // With two groups, a last level of 3 reaches the details and a last level of 2 does not.
    return m_last > m_definition.getNGroups();
}

// A range that reaches the details requests the database and SQL expression fields in use; one
// that stops at a group requests the condition fields of its levels and the summaries of the last
// one. The sort keys are gathered at the end, from the same definition. After an error the lists
// may be partly filled.
uint32_t DSQuerySetUp::refreshServerLists()
{
    m_requested.clear();
    m_groupFields.clear();
    const RDFieldManagerInterface* fields = m_definition.getFieldManager();
    const int32_t groups = m_definition.getNGroups();
    // Levels count from 1 but area pairs from 0, hence `level - 1` below. A range of 0 to 3 in a
    // report with two groups becomes levels 1 to 2.
    const uint16_t firstGroup = std::max<uint16_t>(m_first, 1);
    const uint16_t lastGroup = static_cast<uint16_t>(std::min<int32_t>(m_last, groups));
    if (reachesDetails()) {
        if (fields) {
            appendFieldsInUse(*fields, RDFieldDefinitionInterface::DatabaseKind, m_requested);
            appendFieldsInUse(*fields, RDFieldDefinitionInterface::SQLExpressionKind, m_requested);
        }
    } else {
        for (uint16_t level = firstGroup; level <= lastGroup; ++level) {
            const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(level - 1);
            if (!pair)
                return ReportError(Status::NotSupported);
            if (RDFieldDefinitionInterface* condition = pair->getGroupOptions().getConditionField())
                m_requested.push_back(condition);
        }
        if (fields) {
            for (int32_t i = 0; i < fields->getNFields(RDFieldDefinitionInterface::SummaryKind); ++i) {
                RDFieldDefinitionInterface* summary = fields->getField(RDFieldDefinitionInterface::SummaryKind, i);
                // Only summaries of the deepest level read are requested; those of outer levels
                // are left out even when in use.
                if (summary && summary->getUseCount() > 0 && summary->getGroupNumberOfSummary() == m_last)
                    m_requested.push_back(summary);
            }
        }
        // The pairs need no null test here: the loop above went over the same levels and returned
        // for a missing one.
        if (m_definition.getPerformGroupingOnServer() != 0) {
            for (uint16_t level = firstGroup; level <= lastGroup; ++level)
                if (RDFieldDefinitionInterface* condition =
                        m_definition.getGroupAreaPair(level - 1)->getGroupOptions().getConditionField())
                    m_groupFields.push_back(condition);
        }
    }
    return sortCriteria();
}

// Collects the leading run of group and record sort keys that the server can apply, and stops at
// the first it cannot, since going on without that key would give another order. The keys found
// before the stop stay in m_sortCriteria and setUpQuery still passes them on; m_sortingIncomplete
// tells that they are not the whole order.
uint32_t DSQuerySetUp::sortCriteria()
{
    m_sortCriteria.clear();
    m_sortingIncomplete = false;
    const RDReportOptions& options = m_definition.getReportOptions();
    if (options.getUseIndexForSpeed() == 0) {
        m_sortingIncomplete = true;
        return Status::Ok;
    }
    const bool datesConverted = options.getConvertDateTimeType() == RDReportOptions::DateTimeToDate;
    const int32_t groups = m_definition.getNGroups();
    const uint16_t firstGroup = std::max<uint16_t>(m_first, 1);
    const uint16_t lastGroup = static_cast<uint16_t>(std::min<int32_t>(m_last, groups));
    const int32_t recordSorts = m_definition.getNRecordSortFields();
    bool groupKeysComplete = true;
    for (uint16_t level = firstGroup; level <= lastGroup && groupKeysComplete; ++level) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(level - 1);
        if (!pair)
            return ReportError(Status::NotSupported);
        const RDGroupOptions& group = pair->getGroupOptions();
        RDFieldDefinitionInterface* field = group.getConditionField();
        const int32_t direction = group.getSortDirection();
        const int32_t type = field ? field->getValueType() : -1;
        const bool lastLevel = level == lastGroup;
        // The test for a missing field comes first because the later ones call the field. When
        // date-times are converted to dates, a date field passes only as the very last key: a
        // single date group is kept with no record sorts, but ends the keys when there is one.
        const bool endsKeys = !field || direction == QuerySpecifiedOrder || direction == QueryOriginalOrder
            || field->isFormulaField() || ((type == QueryDateType || type == QueryTimeType) && group.getCondition() != 0)
            || (type == QueryDateTimeType && group.getCondition() != QueryDateTimeOwnPeriod)
            || (type == QueryDateType && datesConverted && !(lastLevel && recordSorts == 0));
        if (endsKeys) {
            m_sortingIncomplete = true;
            groupKeysComplete = false;
            break;
        }
        // A repeated field adds no order. Groups on A, B, A give the keys A, B and stay complete;
        // groups on A, A, B stop at the second A, and as B was never looked at the sorting is
        // incomplete.
        if (containsField(m_sortCriteria, field)) {
            if (!lastLevel)
                m_sortingIncomplete = true;
            groupKeysComplete = lastLevel;
            break;
        }
        m_sortCriteria.push_back({field, direction == QueryAscending});
    }
    // Record sorts order records within the innermost group, so they may only follow a complete
    // run of group keys, and only where details are read.
    if (!reachesDetails() || !groupKeysComplete)
        return Status::Ok;
    for (int32_t i = 0; i < recordSorts; ++i) {
        const RDSortField* sort = m_definition.getRecordSortField(i);
        RDFieldDefinitionInterface* field = sort ? sort->getField() : nullptr;
        const bool last = i + 1 == recordSorts;
        // The same rule as for groups: a converted date is accepted only as the last sort field,
        // because no key may follow it.
        if (!field || field->isFormulaField()
            || (field->getValueType() == QueryDateType && datesConverted && !last)) {
            m_sortingIncomplete = true;
            return Status::Ok;
        }
        // A repeated field ends the keys without harm when it is the last; otherwise the sorts
        // after it are not collected and the order is incomplete.
        if (containsField(m_sortCriteria, field)) {
            if (!last)
                m_sortingIncomplete = true;
            return Status::Ok;
        }
        m_sortCriteria.push_back({field, sort->getDirection() != QueryDescendingSort});
    }
    return Status::Ok;
}

// Needs the sort keys of refreshServerLists. The answer starts as false, so each early return with
// Ok means that the records cannot be counted on to come sorted.
uint32_t DSQuerySetUp::decideSortingOnServer(bool& onServer)
{
    onServer = false;
    const int32_t groups = m_definition.getNGroups();
    // Starts as true so that a report without groups passes; a missing area pair makes it false.
    bool onlyOriginalOrder = true;
    for (int32_t i = 0; i < groups && onlyOriginalOrder; ++i) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(i);
        onlyOriginalOrder = pair && pair->getGroupOptions().getSortDirection() == QueryOriginalOrder;
    }
    // Records in the order they come need no sorting of the server.
    if (m_definition.getNRecordSortFields() == 0 && onlyOriginalOrder) {
        onServer = true;
        return Status::Ok;
    }
    // With nulls turned into default values, the place the server gives to nulls need not be the
    // place of the default value in the order.
    if (m_sortingIncomplete || m_definition.getReportOptions().getConvertNullFieldToDefault() != 0)
        return Status::Ok;
    uint16_t flag = 0;
    if (const uint32_t status = m_server.getServerCapability(CanPushDownSorting, flag))
        return status;
    if (flag == 0)
        return Status::Ok;
    // Even a server that can sort may be kept from it by the tables of this query.
    bool prevent = false;
    if (const uint32_t status = m_server.tablesPreventSorting(prevent))
        return status;
    onServer = !prevent;
    return Status::Ok;
}

// Goes by m_selectionIncomplete as the last buildServerFieldRanges left it, so it is to be asked
// after the tree is built. An incomplete tree lets through records that the selection rejects,
// which rules the server out at once.
uint32_t DSQuerySetUp::decideSelectionOnServer(bool& onServer)
{
    onServer = false;
    if (m_selectionIncomplete)
        return Status::Ok;
    if (!hasFormulaText(m_definition.getSelectionFormula(RecordSelectionKind))
        && !hasFormulaText(m_definition.getSelectionFormula(ViewTimeSelectionKind))) {
        onServer = true;
        return Status::Ok;
    }
    uint16_t flag = 0;
    if (const uint32_t status = m_server.getServerCapability(CanPushDownSelection, flag))
        return status;
    // With one range the records come one by one and the reading pass
    // evaluates the selection itself (the server's condition only thins
    // them out); only data sets that read group records, which no one can
    // select again, rely on the server.
    onServer = flag != 0 && m_rangeCount > 1;
    return Status::Ok;
}

// Builds a separate tree for each condition and joins them under one "or", which then goes under
// the "and" of `tree`. With a selection S and alerts on x > 5 and y < 3 the result is S and (x > 5
// or y < 3). Alerts without condition text are passed over; if none has any, `tree` stays as it
// was.
uint32_t DSQuerySetUp::addTriggeredAlertRanges(DatabaseFieldRangeTree& tree, FLFormulaInterface& fallback)
{
    // A record shown for the alerts triggered some one of them.
    auto either = std::make_unique<FieldRangeNode>();
    either->kind = FieldRangeNodeKind::Or;
    size_t conditions = 0;
    for (const RDReportAlert* alert : m_triggeredAlerts) {
        RDFieldDefinitionInterface* condition = alert ? alert->getConditionFormula() : nullptr;
        if (!hasFormulaText(condition))
            continue;
        DatabaseFieldRangeTree ranges;
        if (const uint32_t status = addSelectionRanges(ranges, condition->getFormulaText(), condition, condition,
                fallback))
            return status;
        ++conditions;
        FieldRangeNodePtr root;
        if (!ranges.detachRoot(root)) {
            // A condition that restricts nothing: neither does the "or".
            root = std::make_unique<FieldRangeNode>();
            root->kind = FieldRangeNodeKind::Unrestricted;
        }
        AddFieldRangeChild(*either, std::move(root));
    }
    if (conditions == 0)
        return Status::Ok;
    FieldRangeNodePtr merged;
    // A lone condition goes in without the "or" around it, so that a server that takes no "or"
    // does not lose it in the cut.
    if (either->children.size() == 1)
        merged = std::move(either->children.front());
    else
        merged = std::move(either);
    return tree.mergeUnderAnd(std::move(merged));
}

// Takes the text through parsing, simplification and rewriting to field ranges, and merges these
// into `tree`. Both rewriting steps must come before buildFromParseTree, which would otherwise
// meet calls and parameters in place of constants. `formula` is null for text put together from
// named groups.
uint32_t DSQuerySetUp::addSelectionRanges(DatabaseFieldRangeTree& tree, const CString& text,
    RDFieldDefinitionInterface* formula, RDFieldDefinitionInterface* context, FLFormulaInterface& fallback)
{
    // The formula's own environment is preferred; `fallback` serves text without a formula and
    // formulas for which none is found.
    FLFormulaInterface* own = formula ? FindFormulaEnvironment(*formula) : nullptr;
    FLFormulaParser parser(own ? own : &fallback);
    if (!parser.init())
        return ReportError(Status::MemoryFull);
    FLNodePtr parsed;
    const uint32_t syntax = formula ? formula->getSyntax() : 0;
    if (const uint32_t status = parser.parseText(text, syntax, formula, parsed))
        return status;
    // Constant date and time calls, and signs, become the constants that
    // ranges compare with.
    if (parsed && context)
        simplifySelectionTree(parsed, context);
    // Parameters as their values, and the years and months of dates as
    // ranges of the dates: comparisons the server can be given.
    if (const uint32_t status = RewriteSelectionForServer(parsed, m_parameters))
        return status;
    DatabaseFieldRangeTree ranges;
    bool fully = false;
    if (const uint32_t status = ranges.buildFromParseTree(parsed.get(), fully))
        return status;
    // Raised here but not lowered: all selections of one tree share the flag, and one part that
    // the ranges cannot express makes the whole incomplete. buildServerFieldRanges resets it.
    if (!fully)
        m_selectionIncomplete = true;
    if (const uint32_t status = takeTighterCompiledRanges(ranges, parsed.get(), formula))
        return status;
    // Without a root the text restricts nothing, and `tree` keeps what it had.
    FieldRangeNodePtr root;
    if (ranges.detachRoot(root))
        return tree.mergeUnderAnd(std::move(root));
    return Status::Ok;
}

// Leaves `ranges` alone and answers Ok whenever the compiled form cannot serve: compiled ranges
// set off, no reader, no formula, a formula not compiled, or a parameter without values.
uint32_t DSQuerySetUp::takeTighterCompiledRanges(DatabaseFieldRangeTree& ranges, const FLParseTreeNode* parsed,
    RDFieldDefinitionInterface* formula)
{
    CompiledSelectionRanges* reader = m_compiledRanges ? GetCompiledSelectionRanges() : nullptr;
    DataSourceSelectionParameters parameters(m_parameters);
    if (!reader || !formula || !formula->isCompiled() || !parameters.givesEveryParameterOf(*formula))
        return Status::Ok;
    DatabaseFieldRangeTree compiled;
    bool ok = false;
    if (const uint32_t status = reader->rangesFromCompiledFormula(formula, &parameters, compiled, ok, false))
        return status;
    if (!ok)
        return Status::Ok;
    // Compared as the server takes them: a tighter tree may lose more in
    // the cut (an "or" the server cannot take) than a looser one.
    DatabaseFieldRangeTree parsedCut;
    // Not looked at afterwards, as the caller has already recorded it for the same parse tree. A
    // second tree is built because the cut changes it, while `ranges` must stay uncut for the
    // merge with the other selections.
    bool fully = false;
    if (const uint32_t status = parsedCut.buildFromParseTree(parsed, fully))
        return status;
    bool parsedReduced = false;
    bool compiledReduced = false;
    if (const uint32_t status = parsedCut.adaptToServer(m_server, parsedReduced))
        return status;
    if (const uint32_t status = compiled.adaptToServer(m_server, compiledReduced))
        return status;
    // The compiled ranges must be strictly tighter. Compiled x > 5 implies parsed x > 0 but not
    // the reverse, so it is taken; equal ranges, or ranges that merely overlap, keep the parsed
    // tree.
    if (!compiled.implies(parsedCut) || parsedCut.implies(compiled))
        return Status::Ok;
    // What the parsed ranges expressed the tighter ones express too; what
    // the cut took from them the final cut no longer sees.
    if (parsedReduced)
        m_selectionIncomplete = true;
    ranges.clear();
    FieldRangeNodePtr root;
    if (compiled.detachRoot(root))
        return ranges.mergeUnderAnd(std::move(root));
    return Status::Ok;
}

// Merges the record selection, named group conditions, view-time selection and alert conditions
// under one "and", and only then cuts the tree to the server and simplifies it. The tree and
// m_selectionIncomplete are reset first, so repeated calls do not pile up.
uint32_t DSQuerySetUp::buildServerFieldRanges(DatabaseFieldRangeTree& tree)
{
    m_selectionIncomplete = false;
    tree.clear();
    if (m_definition.getReportOptions().getUseIndexForSpeed() == 0)
        return Status::Ok;
    const RDFieldManagerInterface* fields = m_definition.getFieldManager();
    FieldManagerFormulaInterface environment(fields);
    RDFieldDefinitionInterface* recordSelection = m_definition.getSelectionFormula(RecordSelectionKind);
    if (hasFormulaText(recordSelection))
        if (const uint32_t status = addSelectionRanges(tree, recordSelection->getFormulaText(), recordSelection,
                recordSelection, environment))
            return status;
    // A group of named groups that discards the records of no group reads
    // only the records its groups' conditions select.
    const int32_t groups = m_definition.getNGroups();
    const uint16_t lastGroup = static_cast<uint16_t>(std::min<int32_t>(m_last, groups));
    for (uint16_t level = std::max<uint16_t>(m_first, 1); level <= lastGroup; ++level) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(level - 1);
        // Skipped here, though refreshServerLists reports it: leaving out a restriction lets more
        // records through, not fewer.
        if (!pair)
            continue;
        // This text has no formula behind it, so it is parsed with `environment` and syntax 0, and
        // compiled ranges do not apply.
        const CString text = namedGroupsCondition(pair->getGroupOptions());
        if (!text.IsEmpty())
            if (const uint32_t status = addSelectionRanges(tree, text, nullptr,
                    pair->getGroupOptions().getConditionField(), environment))
                return status;
    }
    RDFieldDefinitionInterface* viewTime = m_definition.getSelectionFormula(ViewTimeSelectionKind);
    if (hasFormulaText(viewTime))
        if (const uint32_t status = addSelectionRanges(tree, viewTime->getFormulaText(), viewTime, viewTime,
                environment))
            return status;
    // Before the cut, so that an "or" the server cannot take goes too.
    if (const uint32_t status = addTriggeredAlertRanges(tree, environment))
        return status;
    bool reduced = false;
    if (const uint32_t status = tree.adaptToServer(m_server, reduced))
        return status;
    if (reduced)
        m_selectionIncomplete = true;
    return tree.simplify();
}

// Stops at the first failing status and leaves `query` partly filled, so a query is fit to run
// only after Ok with nothingRequested false. The fields go in before the tables and links, which
// an implementation may derive from them.
uint32_t DSQuerySetUp::setUpQuery(DSQueryDefinition& query, bool& nothingRequested, bool& neverTrue)
{
    nothingRequested = false;
    neverTrue = false;
    // On this path the query is not even started, and m_tree and m_selectionIncomplete keep what
    // the last build left in them.
    if (m_requested.empty()) {
        nothingRequested = true;
        return Status::Ok;
    }
    if (const uint32_t status = query.start())
        return status;
    for (RDFieldDefinitionInterface* field : m_requested)
        if (const uint32_t status = query.addResultField(field))
            return status;
    for (const DSSortCriterion& criterion : m_sortCriteria)
        if (const uint32_t status = query.addSortField(criterion.field, criterion.ascending))
            return status;
    for (RDFieldDefinitionInterface* field : m_groupFields)
        if (const uint32_t status = query.addGroupField(field))
            return status;
    if (const uint32_t status = buildServerFieldRanges(m_tree))
        return status;
    // A selection no record passes still goes to the server, as the term
    // that selects nothing: the query must never read every record for it.
    neverTrue = m_tree.isAlwaysFalse();
    // May still be null after buildCondition succeeds; the query then gets no condition.
    IDispatch* condition = nullptr;
    if (const uint32_t status = m_tree.buildCondition(m_factory, condition))
        return status;
    if (condition) {
        const uint32_t status = query.setCondition(condition);
        // Released before the status is examined, so that the reference is given back on failure
        // too.
        condition->Release();
        if (status)
            return status;
    }
    if (const uint32_t status = query.addTablesAndLinks())
        return status;
    // A data source that stops at a group has only group conditions and summaries among its result
    // fields; the database and SQL expression fields in use are therefore passed separately.
    if (!reachesDetails()) {
        const RDFieldManagerInterface* fields = m_definition.getFieldManager();
        std::vector<RDFieldDefinitionInterface*> summarised;
        if (fields) {
            appendFieldsInUse(*fields, RDFieldDefinitionInterface::DatabaseKind, summarised);
            appendFieldsInUse(*fields, RDFieldDefinitionInterface::SQLExpressionKind, summarised);
        }
        for (RDFieldDefinitionInterface* field : summarised)
            if (const uint32_t status = query.addSummarisedField(field))
                return status;
    }
    if (m_definition.getReportOptions().getEnableSelectDistinctRecords() != 0) {
        uint16_t distinct = 0;
        if (const uint32_t status = m_server.getServerCapability(CanDoSelectDistinct, distinct))
            return status;
        // A server without this capability is no error: the query simply goes on without the
        // distinct setting.
        if (distinct)
            if (const uint32_t status = query.setDistinct(true))
                return status;
    }
    const int32_t groups = m_definition.getNGroups();
    // Needs at least one group sort field and covers the groups from the outermost on, whatever
    // levels this data source reads. The first group without a pair or condition field ends the
    // loop, so groups inside it get no descriptor.
    for (int32_t group = 0; group < groups && m_definition.getNGroupSortFields() > 0; ++group) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group);
        if (!pair || !pair->getGroupOptions().getConditionField())
            break;
        const RDGroupOptions& options = pair->getGroupOptions();
        DSQueryDefinition::GroupTopN descriptor;
        descriptor.condition = options.getConditionField();
        for (int32_t i = 0; i < m_definition.getNGroupSortFields(); ++i) {
            const RDSortField* sort = m_definition.getGroupSortField(i);
            RDFieldDefinitionInterface* field = sort ? sort->getField() : nullptr;
            // Summaries number their groups from 1 while `group` counts from 0. The first match
            // wins; without one, sortSummary stays null.
            if (field && field->getGroupNumberOfSummary() == group + 1) {
                descriptor.sortSummary = field;
                descriptor.ascending = sort->getDirection() == 1;
                break;
            }
        }
        // A count takes precedence over a percentage: a top N of 5 with 25 percent gives count 5
        // and percentage 0, while a top N of 0 with 25 percent gives count -1 and percentage 25.
        descriptor.count = options.getTopN() > 0 ? options.getTopN() : -1;
        if (options.getTopN() < 1 && options.getTopNPercent() > 0)
            descriptor.percentage = static_cast<float>(options.getTopNPercent());
        descriptor.othersOption = options.getDiscardOthers();
        descriptor.noTies = options.getTopNWord() == 0 ? 1 : 0;
        if (const uint32_t status = query.addGroupTopN(descriptor))
            return status;
    }
    return Status::Ok;
}
