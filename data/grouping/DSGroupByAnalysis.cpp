/*
 * Works out which group levels the data sets must read and which ones formatting needs, so that
 * grouping can be left to the server where the details are not required. AnalyzeGrouping prepares
 * the formulas, builds a DSGroupByAnalysisContext and runs the analyzer for the data sets (unless
 * the connection test rules that out) and then for formatting. The first result reaches the
 * manager through ApplyDataSetRanges, the second is written into it directly. Level 0 is the whole
 * report, 1 to n are the groups and n + 1 is the details. Rules can raise the required level but
 * not lower it, and both runs record their raises in one DSGroupByTrace.
 */
#include "data/grouping/DSGroupByAnalysis.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "report/formulas/FormulaVariableUse.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>

namespace {

// Wraps the failure of the formulas' compilation and the SQL expressions.
constexpr uint32_t GroupAnalysisFailed = 29706;

constexpr int32_t BooleanValueType = 8;
// Special variables.
constexpr uint32_t RecordNumberKind = 6;
constexpr uint32_t GroupNumberKind = 8;
// Summary operations the server can compute per group.
constexpr int32_t SumOperation = 0;
constexpr int32_t MaximumOperation = 4;
constexpr int32_t MinimumOperation = 5;
constexpr int32_t CountOperation = 6;
// Group sort directions.
constexpr int32_t GroupByOriginalOrder = 2;
constexpr int32_t GroupBySpecifiedOrder = 3;

bool isPrintTime(const RDFieldDefinitionInterface& field)
{
    return field.isWhilePrintingRecords();
}

// The group level of a summary (0 a grand total); -1 for a summary of no
// group (a cross-tab's or a detail chart's).
int32_t summaryLevel(const RDFieldDefinitionInterface& summary)
{
    return summary.getGroupNumberOfSummary();
}

// The level at which a running total's condition fires. An area pair gives its own level, with
// negative values taken as 0; without one the group number counts from 0, so group number 1 gives
// level 2.
uint16_t conditionLevel(const RDRTotalConditionRef& condition)
{
    if (const RDAreaPair* pair = condition.getAreaPair())
        return static_cast<uint16_t>(std::max(pair->getLevel(), 0));
    return static_cast<uint16_t>(condition.getGroupNumber() + 1);
}

// One analysis run. It keeps references to the manager, the context and the trace, so all three
// must outlive it, and m_level carries the state from rule to rule: a rule calls require with the
// level it needs and the highest demand wins. Construct a new one for each run.
class Analyzer {
public:
    // Dereferences the manager's definition, so the manager must have one; AnalyzeGrouping checks
    // this before it gets here.
    Analyzer(DSGroupByManager& manager, const DSGroupByAnalysisContext& context, bool forFormatting,
        DSGroupByTrace& trace)
        : m_manager(manager), m_definition(*manager.getDefinition()), m_context(context), m_d(context.detailLevel),
          m_formatting(forFormatting), m_trace(trace)
    {
    }

    void run(DSGroupLevelRanges& out);

private:
    // Raises the level and traces the reason. A demand at or below the current level changes
    // nothing and leaves no trace, so the trace shows just the steps that had an effect. The cap
    // keeps the level within the detail level: with 2 groups the cap is 3, and a demand for 5
    // gives 3.
    void require(uint16_t level, const char* reason, const RDFieldDefinitionInterface* field)
    {
        if (level <= m_level)
            return;
        m_level = std::min(level, m_d);
        m_trace.raise(m_level, reason, field);
    }
    // Once this is false no rule can raise the level further, which is why the loops over
    // formulas, alerts and sort fields test it and stop early.
    bool belowDetail() const { return m_level < m_d; }
    // The group whose condition field `field` is: its level, 0 for none.
    uint16_t conditionGroupLevel(const RDFieldDefinitionInterface* field) const
    {
        // The position in this list gives the level, so the field at index 1 belongs to group 2.
        // Groups without a condition field hold a null entry there, which keeps the later
        // positions right.
        const auto& fields = m_context.groupConditionFields;
        const auto found = std::find(fields.begin(), fields.end(), field);
        return found == fields.end() ? 0 : static_cast<uint16_t>(found - fields.begin() + 1);
    }
    // A column can be had from a grouped read only if it is the condition field of a group that is
    // read. With the level at 1, the condition field of group 2 raises it to 2; a column that no
    // group is based on needs the details.
    void columnRules(const RDFieldDefinitionInterface& field)
    {
        const uint16_t group = conditionGroupLevel(&field);
        if (!group)
            require(m_d, "Reference to field from details", &field);
        else if (m_level < group)
            require(group, "Reference to field from lower grouping level", &field);
    }
    void runningTotalRule(const RDFieldDefinitionInterface& field, uint16_t passed);
    void analyse(const RDFieldDefinitionInterface* field, bool recursion);
    void analyseList(const std::vector<RDFieldDefinitionInterface*>& formulas, bool recursion)
    {
        for (const RDFieldDefinitionInterface* formula : formulas) {
            if (!belowDetail())
                return;
            analyse(formula, recursion);
        }
    }
    void groupRules(uint16_t group);
    void levelAnalysis(uint16_t previous);
    void sharedVariableRule();
    uint16_t firstVisibleLevel() const;

    DSGroupByManager& m_manager;
    const RDReportDefinition& m_definition;
    const DSGroupByAnalysisContext& m_context;
    uint16_t m_d;
    // Chooses between the two rule sets: false for what the data sets must read, true for what
    // formatting needs. Many rules on columns, summaries and groups apply only when it is false.
    bool m_formatting;
    DSGroupByTrace& m_trace;
    // The deepest level required so far. It grows during the run, and levelAnalysis relies on
    // that: its loop bound moves while it is running.
    uint16_t m_level = 0;
};

// A running total can do without detail records only if it evaluates on change of a group and
// resets either not at all or on change of a group. It then needs the deeper of the two levels:
// evaluating on group 2 and resetting on group 1 requires level 2. Every other combination, and a
// field that is not a running total definition, requires `passed`.
void Analyzer::runningTotalRule(const RDFieldDefinitionInterface& field, uint16_t passed)
{
    const auto* total = dynamic_cast<const RDRunningTotalFieldDefinition*>(&field);
    const RDRTotalConditionRef* evaluate = total ? total->getEvaluateCondition() : nullptr;
    const RDRTotalConditionRef* reset = total ? total->getResetCondition() : nullptr;
    const uint32_t resetKind = reset ? reset->getConditionKind() : RDRTotalConditionRef::NoCondition;
    if (evaluate && evaluate->getConditionKind() == RDRTotalConditionRef::OnChangeOfGroup
        && (resetKind == RDRTotalConditionRef::NoCondition || resetKind == RDRTotalConditionRef::OnChangeOfGroup)) {
        if (reset && resetKind == RDRTotalConditionRef::OnChangeOfGroup)
            require(conditionLevel(*reset), "Running total resets on change of group", &field);
        require(conditionLevel(*evaluate), "Running total evaluates on change of group", &field);
        return;
    }
    require(passed, "Running total needs detail level records", &field);
}

// Applies the rules for the field's kind, then, with `recursion`, those for the fields it refers
// to directly. The nested calls pass false, so the walk goes one step deep and cannot loop on
// fields that refer to each other. Null fields and fields not in use demand nothing.
void Analyzer::analyse(const RDFieldDefinitionInterface* field, bool recursion)
{
    if (!field || field->getUseCount() == 0)
        return;
    // The summary test here and in the column branch sends a field that answers to both kinds on
    // to the later branches, where the summary rules are.
    if (field->isFormulaField() && !field->isSummaryField()) {
        if (!isPrintTime(*field)) {
            if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field)) {
                // The variable must be seen at the deepest level where some formula assigns it,
                // otherwise this formula would read a value from before those assignments.
                // Print-time formulas are exempt from this and from the user function rule.
                for (const auto& variable : formula->getReferencedVariables()) {
                    const auto found = variable ? m_context.variableLevels.find(variable->getName())
                                                : m_context.variableLevels.end();
                    if (found != m_context.variableLevels.end() && found->second > m_level)
                        require(found->second, "Refers to formula variable that is modified at lower level", field);
                }
                for (const uint16_t function : formula->getUserFunctionIds()) {
                    // A function number past the end of the table has no recorded level and raises
                    // nothing.
                    if (function < m_context.userFunctionLevels.size()
                        && m_context.userFunctionLevels[function] > m_level)
                        require(m_context.userFunctionLevels[function], "Formula has UFL with side effects", field);
                }
            }
        }
    } else if (field->isDatabaseField() && !field->isSummaryField()) {
        if (!m_formatting && !isPrintTime(*field)) {
            columnRules(*field);
            // Checked in addition to the column rules: a boolean field that is the condition of
            // group 1 passes them at level 1 and still requires the details here.
            if (field->getValueType() == BooleanValueType)
                require(m_d, "Can't do group by on boolean or bit fields", field);
        }
    } else if (field->isSpecialVarField()) {
        if (field->getSpecialVarKind() == GroupNumberKind)
            require(static_cast<uint16_t>(m_d - 1), "Reference to GroupN special var field", field);
        else if (field->getSpecialVarKind() == RecordNumberKind)
            require(m_d, "Reference to RecordN special var field", field);
    } else if (field->isGroupNameField()) {
        const int32_t group = field->getGroupNumberOfName();
        // The group index counts from 0, so the name of the second group (index 1) asks for level
        // 2. A negative index asks for nothing.
        if (!m_formatting && group >= 0 && group + 1 > m_level)
            require(static_cast<uint16_t>(group + 1), "Reference to group name field at lower level", field);
    } else if (field->isSQLExpressionField()) {
        if (!m_formatting)
            columnRules(*field);
    } else if (field->isRunningTotalField()) {
        runningTotalRule(*field, m_d);
    } else if (field->isSummaryField()) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
        const RDFieldDefinition* summarized = summary ? summary->getSummarizedField() : nullptr;
        const int32_t group = summaryLevel(*field);
        if (!m_formatting) {
            // A negative level means the summary belongs to no group, so no group level could
            // supply it and the detail records are needed.
            if (group < 0)
                require(m_d, "Crosstab or detail chart", field);
            if (summarized && summarized->isFormulaField())
                require(m_d, "Summarizing a formula", field);
            if (summarized && summarized->getValueType() == BooleanValueType)
                require(m_d, "Summarizing a boolean field", field);
            // A field that is not a summary definition gets -1, which matches none of the four
            // operations and so falls back to the details.
            const int32_t operation = summary ? summary->getOperation() : -1;
            if (operation != SumOperation && operation != MaximumOperation && operation != MinimumOperation
                && operation != CountOperation)
                require(m_d, "Summary operation not supported", field);
            if (group > m_level)
                require(static_cast<uint16_t>(group), "Summary refers to inner group", field);
        } else if (group < 0 && summarized) {
            if (summarized->isFormulaField() && isPrintTime(*summarized))
                require(m_d, "Print time Formula used in Crosstab or detail chart", field);
            else if (summarized->isRunningTotalField())
                runningTotalRule(*summarized, m_d);
        }
    }
    if (!recursion || !belowDetail())
        return;
    for (int32_t i = 0; i < field->getNReferencedFields() && belowDetail(); ++i)
        analyse(field->getReferencedField(i), false);
}

// Whether the server can form this group. `group` is the level, counted from 1, while the
// definition's index counts from 0. A missing condition field, a formula as condition, original
// order or specified order each require the details at once, and the remaining checks are then
// pointless.
void Analyzer::groupRules(uint16_t group)
{
    const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group - 1);
    const RDFieldDefinitionInterface* condition = pair ? pair->getGroupOptions().getConditionField() : nullptr;
    if (!condition) {
        require(m_d, "Grouping on null conditionfield", nullptr);
        return;
    }
    if (condition->isFormulaField()) {
        require(m_d, "Grouping on a formula", condition);
        return;
    }
    const int32_t direction = pair->getGroupOptions().getSortDirection();
    if (direction == GroupByOriginalOrder) {
        require(m_d, "Original order group", condition);
        return;
    }
    if (direction == GroupBySpecifiedOrder) {
        require(m_d, "Specified value group", condition);
        return;
    }
    for (int32_t i = 0; i < m_definition.getNGroupSortFields() && belowDetail(); ++i) {
        const RDSortField* sort = m_definition.getGroupSortField(i);
        const RDFieldDefinitionInterface* field = sort ? sort->getField() : nullptr;
        // Summaries of groups deeper than the current level are passed over for now. The list is
        // scanned again for each further level, so such a summary is examined once the level has
        // reached its group.
        if (field && field->isSummaryField() && summaryLevel(*field) >= 0 && summaryLevel(*field) <= m_level) {
            const bool formatting = m_formatting;
            m_formatting = false;
            analyse(field, true);
            m_formatting = formatting;
        }
    }
}

// Applies the rules to the levels from `previous` up to the required one. A rule may raise m_level
// while the loop runs, and the loop then takes in the new levels too: starting at level 1, a raise
// to 3 while k is 1 makes it go on through 2 and 3. Level 0 has no group, so the group rules start
// at 1.
void Analyzer::levelAnalysis(uint16_t previous)
{
    for (uint16_t k = previous; k <= m_level; ++k) {
        if (!m_formatting && k >= 1)
            groupRules(k);
        if (!belowDetail())
            return;
        if (k < m_context.levelFormulas.size())
            analyseList(m_context.levelFormulas[k], false);
        if (!belowDetail() || k + 1 > m_level)
            return;
    }
}

// For subreports: a formula below the level reached would not be evaluated for each record if the
// read stopped there, and a shared variable it refers to could end up different. One such formula
// is enough to require the details, so the search stops at the first.
void Analyzer::sharedVariableRule()
{
    for (uint16_t k = m_d; k > m_level; --k) {
        if (k >= m_context.levelFormulas.size())
            continue;
        for (const RDFieldDefinitionInterface* field : m_context.levelFormulas[k]) {
            const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
            if (!formula)
                continue;
            for (const auto& variable : formula->getReferencedVariables()) {
                if (variable && variable->getScope() == 0) {
                    require(m_d, "Shared variable used in subreport", field);
                    return;
                }
            }
        }
    }
}

// The deepest group with a header or footer that is not hidden, searched from the innermost group
// outwards. With 3 groups where group 3 is hidden entirely and the footer of group 2 shows, the
// result is 2. It is 0 when no group shows.
uint16_t Analyzer::firstVisibleLevel() const
{
    for (int32_t group = m_definition.getNGroups(); group >= 1; --group) {
        const RDGroupAreaPair* pair = m_definition.getGroupAreaPair(group - 1);
        if (!pair)
            continue;
        const RDArea* header = pair->getHeaderArea();
        const RDArea* footer = pair->getFooterArea();
        if ((header && !header->isHidden()) || (footer && !footer->isHidden()))
            return static_cast<uint16_t>(group);
    }
    return 0;
}

// Fills `out` with ranges that all begin at level 0, each ending deeper than the one before and
// the last at the detail level. Whatever `out` held before is discarded.
void Analyzer::run(DSGroupLevelRanges& out)
{
    m_trace.log("Analyzing report for group by");
    m_trace.log("Analyzing for formatting", m_formatting ? 1 : 0);
    if (m_manager.isOverrideGroupBy())
        m_trace.log("Override group-by flag is set");
    out.setSize(0);
    const uint16_t visible = firstVisibleLevel();
    m_trace.log("First visible level", visible);
    // With no visible group the analysis still starts at level 1. In a report without groups that
    // is already the detail level, so the single range 0 to 1 results.
    m_level = visible ? visible : 1;
    // Dummy values force all levels in both runs, the override flag only in the run for the data
    // sets.
    if (m_manager.usesDummyValues() || (m_manager.isOverrideGroupBy() && !m_formatting))
        m_level = m_d;
    const RDAreaPair* detail = m_definition.getDetailArea();
    const bool detailVisible = detail && !detail->isHidden();
    if (m_formatting && detailVisible && m_level < m_d) {
        m_level = m_d;
        m_trace.log("Details section is visible (require all levels)");
    }
    if (m_level >= m_d) {
        out.addPair(0, m_level);
        return;
    }
    bool selectionRules = true;
    if (!m_formatting) {
        const bool groupingOff = m_definition.getPerformGroupingOnServer() == 0;
        const bool nullsToDefault = m_definition.getReportOptions().getConvertNullFieldToDefault() != 0;
        if (groupingOff) {
            m_trace.log("User selected not to group on server");
            require(m_d, "Grouping on server turned off", nullptr);
        }
        if (nullsToDefault) {
            m_trace.log("Converting null to default prevents group-by");
            require(m_d, "Converting null to default prevents group-by", nullptr);
        }
        if (!groupingOff && !nullsToDefault) {
            m_trace.log("Database not capable of group-by");
            bool whole = false;
            // A failed test counts the same as a selection that can be pushed down only in part:
            // the details are read and the error is cleared, so that it does not surface as the
            // failure of a later step.
            if (m_manager.canPushDownSelection(whole) != Status::Ok || !whole) {
                ClearCurrentError();
                require(m_d, "Selection too complex to push down",
                    m_definition.getSelectionFormula(RDFieldDefinitionInterface::RecordSelection));
            }
        } else {
            selectionRules = false;
        }
    }
    if (selectionRules && belowDetail()) {
        analyse(m_definition.getSelectionFormula(RDFieldDefinitionInterface::GroupSelection), true);
        // The bursting fields are the report distributor's; a report here
        // has none.
        analyseList(m_context.preReadingFormulas, false);
    }
    for (int32_t i = 0; belowDetail() && i < m_definition.getNReportAlerts(false); ++i) {
        const RDReportAlert* alert = m_definition.getReportAlert(i, false);
        if (!alert || !alert->isEnabled())
            continue;
        analyse(alert->getConditionFormula(), true);
        if (belowDetail())
            analyse(alert->getMessageFormula(), true);
    }
    uint16_t previous = 0;
    // Each round settles one range, then moves one level deeper and starts again. With 3 groups
    // (detail level 4) and a start at 1, a rule that asks for 3 in the first round gives 0 to 3
    // and then 0 to 4; without any raise the ranges end at 1, 2, 3 and 4. At the detail level the
    // rules are skipped and the last range is added.
    while (m_level <= m_d) {
        if (belowDetail()) {
            // Reached only in the run for the data sets, because visible details have already
            // ended the formatting run above.
            if (detailVisible && m_d < m_context.levelFormulas.size())
                analyseList(m_context.levelFormulas[m_d], false);
            if (belowDetail())
                levelAnalysis(previous);
            if (belowDetail() && m_manager.isSubreportDocument())
                sharedVariableRule();
        }
        out.addPair(0, m_level);
        ++m_level;
        // The levels above this one went through levelAnalysis in earlier rounds, so the next
        // round begins here.
        previous = m_level;
    }
}

void writeLog(const std::string& text, uint16_t value, bool withValue)
{
    DiagnosticLogger logger;
    if (withValue)
        logger.writeOnce(u"GroupBy", CString::FromUtf8(text), CString::FromUtf8(std::to_string(value)));
    else
        logger.writeOnce(u"GroupBy", CString::FromUtf8(text), CString());
}

} // namespace

void DSGroupByTrace::log(const std::string& text, uint16_t value)
{
    // The texts are compared literally, and only these two carry a number. Changing either one in
    // Analyzer::run without changing it here drops its value from both the trace and the log.
    const bool withValue = text == "Analyzing for formatting" || text == "First visible level";
    steps.push_back({withValue ? text + ": " + std::to_string(value) : text, 0});
    writeLog(text, value, withValue);
}

// Records a raise in the trace only; unlike log, it writes nothing to the diagnostic log. The
// field may be null for rules that concern no particular field.
void DSGroupByTrace::raise(uint16_t level, const char* reason, const RDFieldDefinitionInterface* field)
{
    std::string text = reason;
    if (field)
        text += " (" + field->getFormulaName().ToUtf8() + ")";
    steps.push_back({text, level});
}

std::string DSGroupByTrace::describe() const
{
    std::string text;
    // Level 0 marks a plain message and gets no prefix. A raise comes out as, for example, "
    // level 3: Grouping on a formula (name)".
    for (const Step& step : steps)
        text += (step.level ? "  level " + std::to_string(step.level) + ": " : "") + step.text + "\n";
    return text;
}

// Collects what the rules look up, so that both runs work from the same data. The formulas'
// referenced variables are read here, so AnalyzeGrouping compiles the formulas before calling
// this.
DSGroupByAnalysisContext DSGroupByAnalysisContext::build(const RDReportDefinition& definition)
{
    DSGroupByAnalysisContext context;
    const int32_t groups = definition.getNGroups();
    context.detailLevel = static_cast<uint16_t>(groups + 1);
    // One entry for each level from 0 to the detail level inclusive, so the detail level itself is
    // a valid index: 2 groups give a detail level of 3 and 4 entries.
    context.levelFormulas.resize(static_cast<size_t>(context.detailLevel) + 1);
    const RDFieldManagerInterface* fields = definition.getFieldManager();
    if (fields) {
        for (int32_t i = 0; i < fields->getNFormulaFields(true); ++i) {
            RDFieldDefinitionInterface* formula = fields->getFormulaField(i, true);
            if (!formula)
                continue;
            // Formulas evaluated before reading are kept apart. They are examined once per run,
            // and variables they assign get no entry in variableLevels below.
            if (formula->isBeforeReadingRecords())
                context.preReadingFormulas.push_back(formula);
            else
                context.levelFormulas[context.detailLevel].push_back(formula);
        }
    }
    for (uint16_t k = 0; k <= context.detailLevel; ++k) {
        for (const RDFieldDefinitionInterface* field : context.levelFormulas[k]) {
            const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
            if (!formula || formula->getUseCount() == 0 || formula->isWhilePrintingRecords()
                || !formula->assignsSharedOrGlobalVariable())
                continue;
            // Every variable of an assigning formula is entered, including those it merely reads.
            // The formula therefore meets its own entry when it is analysed, and so requires the
            // level at which it was filed.
            for (const auto& variable : formula->getReferencedVariables()) {
                if (!variable)
                    continue;
                // A new entry starts at 0, and the maximum keeps the deepest level when several
                // formulas name the same variable.
                uint16_t& entered = context.variableLevels[variable->getName()];
                entered = std::max(entered, k);
            }
        }
    }
    for (int32_t group = 0; group < groups; ++group) {
        const RDGroupAreaPair* pair = definition.getGroupAreaPair(group);
        // A null is stored for a group without a pair or condition field, since skipping it would
        // shift the level of every group after it.
        context.groupConditionFields.push_back(pair ? pair->getGroupOptions().getConditionField() : nullptr);
    }
    return context;
}

uint32_t AnalyzeGroupByPushDown(DSGroupByManager& manager, const DSGroupByAnalysisContext& context,
    bool forFormatting, DSGroupLevelRanges& out, DSGroupByTrace& trace)
{
    Analyzer(manager, context, forFormatting, trace).run(out);
    return Status::Ok;
}

// Formula compilation and SQL expressions are dealt with on each call, even one that then keeps
// the ranges. Their failures are wrapped in 29706, whereas those of the later steps are returned
// as they are.
uint32_t AnalyzeGrouping(DSGroupByManager& manager, DSGroupByTrace& trace)
{
    RDReportDefinition* definition = manager.getDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    if (!manager.isSubreportDocument())
        manager.fixPrintDateAndTime();
    if (const uint32_t status = manager.compileFormulas())
        return ReportError(GroupAnalysisFailed, status);
    if (!manager.usesDummyValues())
        if (const uint32_t status = manager.resolveSqlExpressions())
            return ReportError(GroupAnalysisFailed, status);
    // The analysis runs when the data sets were reset since the last one,
    // or when a main report that groups on the server has a selection
    // marked for it; every other call keeps the ranges.
    const bool wanted = manager.isAnalysisNeeded()
        || (!manager.isSubreportDocument() && definition->getPerformGroupingOnServer() != 0
            && manager.isSelectionMarkedForServerGrouping());
    if (!wanted)
        return Status::Ok;
    // When the manager holds only loaded data, the connection test decides whether the data sets
    // are analysed. If it says no, their present ranges stay and only the formatting ranges are
    // worked out anew.
    bool tried = true;
    if (manager.holdsOnlyLoadedData() && definition->getPerformGroupingOnServer() != 0
        && !manager.usesDummyValues()) {
        bool kind = false;
        if (const uint32_t status = manager.testConnectionKind(kind))
            return status;
        tried = kind;
    }
    const DSGroupByAnalysisContext context = DSGroupByAnalysisContext::build(*definition);
    if (tried) {
        // Built apart from the manager's ranges, because ApplyDataSetRanges compares the new
        // ranges with the present ones to see what can be kept.
        DSGroupLevelRanges ranges;
        if (const uint32_t status = AnalyzeGroupByPushDown(manager, context, false, ranges, trace))
            return status;
        if (const uint32_t status = ApplyDataSetRanges(manager, ranges))
            return status;
    }
    if (const uint32_t status = AnalyzeGroupByPushDown(manager, context, true, manager.formattingRanges(), trace))
        return status;
    // Cleared only after everything has succeeded, so a pending analysis stays pending after a
    // failure and the next call tries again.
    manager.clearAnalysisNeeded();
    return Status::Ok;
}

// Replaces the manager's ranges and drops only the data sources the change affects. `ranges` must
// not be the manager's own object, as that one is emptied before the copy. If a pair cannot be
// added, the pairs copied so far remain and the data sources are already dropped.
uint32_t ApplyDataSetRanges(DSGroupByManager& manager, const DSGroupLevelRanges& ranges)
{
    DSGroupLevelRanges& current = manager.dataSetRanges();
    const int32_t shared = std::min(current.getSize(), ranges.getSize());
    // One range replaced by another with a single data set in place: the set is given its new
    // levels, and no data source is dropped here.
    if (current.getSize() == 1 && ranges.getSize() == 1 && manager.getDataSetCount() == 1) {
        manager.setOnlyDataSetLevels(ranges.getFirstLevel(0), ranges.getLastLevel(0));
    } else {
        int32_t differs = 0;
        while (differs < shared && current.getFirstLevel(differs) == ranges.getFirstLevel(differs)
            && current.getLastLevel(differs) == ranges.getLastLevel(differs))
            ++differs;
        // The argument is a level, not an index. With present ranges 0 to 1 and 0 to 3 and new
        // ones 0 to 1 and 0 to 2, the first pair agrees and sources are dropped from level 2 on.
        // If the first pair already differs, everything from level 0 goes.
        const uint16_t start = differs == 0 ? 0 : static_cast<uint16_t>(current.getLastLevel(differs - 1) + 1);
        manager.dropDataSourcesFrom(start);
    }
    current.setSize(0);
    for (int32_t i = 0; i < ranges.getSize(); ++i)
        if (!current.addPair(ranges.getFirstLevel(i), ranges.getLastLevel(i)))
            return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// The last level of the first range that reaches one level below the object. With ranges 0 to 2
// and 0 to 4, an object at level 1 wants level 2 and gets 2, while one at level 2 wants 3 and gets
// 4. If no range reaches far enough, the result is the detail level, groupCount + 1.
uint16_t GetFormattingLevel(const DSGroupLevelRanges& ranges, uint16_t objectLevel, uint16_t groupCount)
{
    // Held in 32 bits so that level 65535 becomes 65536, which lies past every range, and does not
    // wrap to 0.
    const uint32_t wanted = static_cast<uint32_t>(objectLevel) + 1;
    for (int32_t i = 0; i < ranges.getSize(); ++i) {
        const uint16_t first = ranges.getFirstLevel(i);
        const uint16_t last = ranges.getLastLevel(i);
        // A range of level 0 alone answers for any object, whatever level it wants.
        if (first == 0 && last == 0)
            return last;
        if (first <= wanted && wanted <= last)
            return last;
    }
    return static_cast<uint16_t>(groupCount + 1);
}
