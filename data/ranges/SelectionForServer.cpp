/*
 * Rewrites a selection formula's parse tree in place so that its conditions compare a field with
 * constants. Parameter fields first become the constants they were given, then months tied to a
 * year and finally whole years become runs of days on the date field itself. The passes share no
 * state but the tree, and each relies on the form the one before it left. A condition that does
 * not match a pattern exactly keeps its form. A nonzero status stops the work at once and can
 * leave the tree partly rewritten.
 */
#include "data/ranges/SelectionForServer.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cmath>
#include <vector>

namespace {

// Compared with the function id of a call's name node in datePartField.
constexpr uint32_t YearFunction = 148;
constexpr uint32_t MonthFunction = 149;
constexpr int32_t DateValueType = 9;
constexpr int32_t DateTimeValueType = 15;
// Deeper nodes keep their form: they restrict nothing on the server, which
// is never wrong.
constexpr int MaxDepth = 1000;
// The years whose first days and those of the next years have day numbers.
constexpr int64_t FirstYear = 1;
constexpr int64_t LastYear = 9998;

// Where a node hangs: a parent's first or second child, or the root.
struct Slot {
    // Read only when root is null; root takes precedence over parent and first.
    FLParseTreeNode* parent = nullptr;
    bool first = true;
    FLNodePtr* root = nullptr;

    FLParseTreeNode* get() const
    {
        if (root)
            return root->get();
        return first ? parent->getFirst() : parent->getSecond();
    }
    // A node cannot replace itself, so the new one is stored through whatever holds the old one. A
    // pointer obtained from get() before must not be used afterwards.
    void set(FLNodePtr node) const
    {
        if (root)
            *root = std::move(node);
        else if (first)
            parent->setFirst(std::move(node));
        else
            parent->setSecond(std::move(node));
    }
};

// The constant node of one parameter value of `type`; none, with status 0,
// for a value that has no formula form.
uint32_t constantOfValue(const DSPromptingVarValue::Value& value, int32_t type, uint32_t start, uint32_t end,
    FLNodePtr& node)
{
    // Emptied first, so that each early return with status 0 means "no constant" to the caller.
    node.reset();
    if (value.isNull)
        return Status::Ok;
    // The value takes two steps: into the raw buffer form of a field of this type, then into an
    // evaluated value whose kind picks the node to make.
    std::vector<uint8_t> raw;
    if (const uint32_t status = FieldValueToBuffer(value, type, raw))
        return status;
    FLEvalValue made;
    if (!FillEvalValue(type, raw.data(), made))
        return Status::Ok;
    switch (made.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        return FLParseTreeNode::makeNumber(made.amount, made.kind == FLEvalKind::Currency, start, end, node);
    case FLEvalKind::Integer:
        // Number nodes hold hundredths, so the integer 2020 is stored as 202000.0; wholeNumberOf
        // divides by 100 again. The amounts above are passed on unscaled.
        return FLParseTreeNode::makeNumber(made.integer * 100.0, false, start, end, node);
    case FLEvalKind::Boolean:
        return FLParseTreeNode::makeBoolean(made.boolean, start, end, node);
    case FLEvalKind::Date:
        return FLParseTreeNode::makeDateOrTime(made.date, true, start, end, node);
    case FLEvalKind::Time:
        return FLParseTreeNode::makeDateOrTime(made.time, false, start, end, node);
    case FLEvalKind::DateTime:
        return FLParseTreeNode::makeDateTime(made.date, made.time, start, end, node);
    case FLEvalKind::String:
        return FLParseTreeNode::makeString(made.text, start, end, node);
    default:
        return Status::Ok;
    }
}

// The values of the parameter field `node` names: its one value anywhere,
// its several values only where an "in" compares with them (as a list).
// Ranges, and a parameter without a value, stay as they are.
uint32_t parameterConstant(const FLParseTreeNode& node, bool listWanted, const DSDataSourceParameters& parameters,
    FLNodePtr& made)
{
    made.reset();
    // A field of another class gives null here, then no given value, and the node stays as it is.
    const auto* field = dynamic_cast<const RDPromptingVarFieldDefinition*>(node.getField());
    const DSPromptingVarValue* given = field ? parameters.findParameter(field->getNumber()) : nullptr;
    if (!given || given->holdsRanges() || given->getNumberOfValues() < 1
        || (given->getNumberOfValues() > 1 && !listWanted))
        return Status::Ok;
    const int32_t type = field->getValueType();
    const uint32_t start = node.getStart();
    const uint32_t end = node.getEnd();
    // The list is built from its end: each cell holds a value and the rest.
    FLNodePtr tail;
    // The values 2, 3, 5 become List(2, List(3, 5)): the last value is the bare rest of the last
    // cell, not a cell of its own. A single value gives just its constant without a list.
    for (int32_t i = given->getNumberOfValues() - 1; i >= 0; --i) {
        const DSPromptingVarValue::Value* value = given->getNthDiscreteValue(i);
        FLNodePtr constant;
        if (value)
            if (const uint32_t status = constantOfValue(*value, type, start, end, constant))
                return status;
        // One value without a constant gives up the whole parameter. Leaving that value out would
        // turn the list into a different condition.
        if (!constant)
            return Status::Ok;
        if (!tail) {
            tail = std::move(constant);
            continue;
        }
        FLNodePtr cell;
        if (const uint32_t status
            = FLParseTreeNode::makeInner(NK_List, start, end, std::move(constant), std::move(tail), cell))
            return status;
        tail = std::move(cell);
    }
    made = std::move(tail);
    return Status::Ok;
}

// Replaces the parameter fields at and below the slot. listWanted tells whether a parameter with
// several values may become a list here; it is set for the second operand of an "in" and false for
// other children.
uint32_t bindParameters(const Slot& slot, const DSDataSourceParameters& parameters, bool listWanted, int depth)
{
    // A list's cells are walked by a loop: a long list is no deep tree.
    Slot at = slot;
    for (;;) {
        FLParseTreeNode* node = at.get();
        // Below the depth limit parameters stay as fields, which is reported as success.
        if (!node || depth > MaxDepth)
            return Status::Ok;
        if (node->getKind() == NK_Field) {
            if (!node->getField() || !node->getField()->isParameterField())
                return Status::Ok;
            FLNodePtr made;
            if (const uint32_t status = parameterConstant(*node, listWanted, parameters, made))
                return status;
            // The node just examined is replaced here, so nothing may touch it after this; the
            // function returns at once.
            if (made)
                at.set(std::move(made));
            return Status::Ok;
        }
        if (!NodeKindOwnsChildren(node->getKind()))
            return Status::Ok;
        const bool inSet = node->getKind() == NK_In;
        // A first child never takes several values: in a list it is one element, and a list there
        // would nest inside the list.
        if (const uint32_t status = bindParameters({node, true, nullptr}, parameters, false, depth + 1))
            return status;
        if (node->getKind() != NK_List)
            return bindParameters({node, false, nullptr}, parameters, inSet, depth + 1);
        // The rest of the list keeps listWanted and the depth. In "in" lists a parameter that
        // forms the end of the chain may therefore expand into further cells: List(3, p) with p
        // holding 4 and 5 becomes List(3, List(4, 5)).
        at = {node, false, nullptr};
    }
}

// The date field whose year (or month) a call of `function` gives:
// Year({t.d}) of a selectable date or date-time field.
const FLParseTreeNode* datePartField(const FLParseTreeNode* node, uint32_t function)
{
    // The result points to the field node inside the call's own subtree, so it is valid only as
    // long as that subtree hangs there.
    if (!node || node->getKind() != NK_Call)
        return nullptr;
    const FLParseTreeNode* name = node->getFirst();
    if (!name || name->getKind() != NK_FunctionName || name->getFunctionId() != function)
        return nullptr;
    const FLParseTreeNode* argument = node->getSecond();
    // The argument may hang bare or in a list cell; a cell with a rest means more than one
    // argument and is refused.
    if (argument && argument->getKind() == NK_List) {
        if (argument->getSecond())
            return nullptr;
        argument = argument->getFirst();
    }
    if (!argument || argument->getKind() != NK_Field || !argument->getField())
        return nullptr;
    const int32_t type = argument->getField()->getValueType();
    if (type != DateValueType && type != DateTimeValueType)
        return nullptr;
    return isSelectableField(argument->getField(), true) ? argument : nullptr;
}

// A constant whole number; a year or month.
bool wholeNumberOf(const FLParseTreeNode* node, int64_t& number)
{
    if (!node)
        return false;
    switch (node->getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst: {
        // 202000.0 gives 2020, while 201950.0 leaves a remainder of 50 and is refused. The limit
        // of 1e12 keeps the cast to an integer in range.
        const double hundredths = node->getNumber();
        if (!std::isfinite(hundredths) || std::fabs(hundredths) > 1e12 || std::fmod(hundredths, 100.0) != 0)
            return false;
        number = static_cast<int64_t>(hundredths / 100.0);
        return true;
    }
    case NK_IntegerConst:
        // Integer constants are not scaled by 100, and the word is read as signed: 0xFFFFFFFF
        // gives -1.
        number = static_cast<int32_t>(node->getWord());
        return true;
    case NK_Negate:
        if (!wholeNumberOf(node->getFirst(), number))
            return false;
        number = -number;
        return true;
    default:
        return false;
    }
}

// Half-open runs of days [low, high): a missing end is open.
struct DayRun {
    // low and high count only when their flag is set; otherwise they are 0 and carry no meaning.
    bool hasLow = false;
    bool hasHigh = false;
    int32_t low = 0;
    int32_t high = 0;
};

// The narrowing casts lose nothing because callers pass years from 1 to 9999 and months from 1 to
// 12.
int32_t firstDayOf(int64_t year, int64_t month = 1)
{
    return DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), 1);
}

// Both years are included: 2019 and 2021 give the days from 1 January 2019 up to, but not
// including, 1 January 2022. An empty span such as 2021 to 2020 is refused, so the condition keeps
// its form.
bool yearRun(int64_t first, int64_t last, DayRun& run)
{
    if (first > last || first < FirstYear || last > LastYear)
        return false;
    run = {true, true, firstDayOf(first), firstDayOf(last + 1)};
    return true;
}

// The constant of a run of days on a field of `type`: dates, or date-times
// from midnight to midnight.
uint32_t runConstant(const DayRun& run, int32_t type, uint32_t start, uint32_t end, FLNodePtr& node)
{
    if (const uint32_t status = FLParseTreeNode::makeEmpty(start, end, node))
        return status;
    // The upper bound is never marked as included, since high is the first day after the run.
    // Including it would let 1 January of the next year through.
    uint8_t bounds = 0;
    if (run.hasLow)
        bounds |= FLRangeFlag::LowerIncluded;
    else
        bounds |= FLRangeFlag::NoLowerBound;
    if (!run.hasHigh)
        bounds |= FLRangeFlag::NoUpperBound;
    node->setBoundByte(bounds);
    const uint32_t low = run.hasLow ? static_cast<uint32_t>(run.low) : 0;
    const uint32_t high = run.hasHigh ? static_cast<uint32_t>(run.high) : 0;
    if (type == DateTimeValueType) {
        node->setKind(NK_DateTimeRangeConst);
        node->setValueType(FLType::DateTimeRange);
        // Date-times take four words, a day and a time for each end, with both times 0 for
        // midnight. Dates take two words, one day for each end.
        node->setWord(low, 0);
        node->setWord(0, 1);
        node->setWord(high, 2);
        node->setWord(0, 3);
    } else {
        node->setKind(NK_DateRangeConst);
        node->setValueType(FLType::DateRange);
        node->setWord(low, 0);
        node->setWord(high, 1);
    }
    return Status::Ok;
}

// `node` made "field in runs": one run, or the list of several.
uint32_t becomeFieldInRuns(FLParseTreeNode& node, const FLParseTreeNode& field, const std::vector<DayRun>& runs)
{
    // Callers pass at least one run. All constants are made before the node is touched, so a
    // failure here leaves the condition as it was.
    const int32_t type = field.getField()->getValueType();
    FLNodePtr tail;
    // Counts down from the last run to 0 without the unsigned index wrapping, since the test comes
    // before the decrement.
    for (size_t i = runs.size(); i-- > 0;) {
        FLNodePtr constant;
        if (const uint32_t status = runConstant(runs[i], type, node.getStart(), node.getEnd(), constant))
            return status;
        if (!tail) {
            tail = std::move(constant);
            continue;
        }
        FLNodePtr cell;
        if (const uint32_t status = FLParseTreeNode::makeInner(NK_List, node.getStart(), node.getEnd(),
                std::move(constant), std::move(tail), cell))
            return status;
        tail = std::move(cell);
    }
    // The field must be copied before setFirst and setSecond below: it lies in one of the node's
    // own children, which those calls replace.
    FLNodePtr subject;
    if (const uint32_t status = FLParseTreeNode::makeCopy(field, subject))
        return status;
    // The node itself stays and only its kind and children change, so its parent's link and
    // pointers held by callers remain good.
    node.setKind(NK_In);
    node.setFirst(std::move(subject));
    node.setSecond(std::move(tail));
    return Status::Ok;
}

// The runs of days whose years a set of years holds: a list of years, or a
// range of them ("2019 to 2021", "2020 to_ 2023" ...).
bool yearSetRuns(const FLParseTreeNode* set, std::vector<DayRun>& runs)
{
    if (!set)
        return false;
    int64_t low = 0;
    int64_t high = 0;
    DayRun run;
    switch (set->getKind()) {
    case NK_RangeTo:
    case NK_RangeTo_ExclLow:
    case NK_RangeTo_ExclHigh:
    case NK_RangeTo_ExclBoth:
        if (!wholeNumberOf(set->getFirst(), low) || !wholeNumberOf(set->getSecond(), high))
            return false;
        // Years are whole, so leaving out an end moves it by one year: 2018 to 2022 without both
        // ends is 2019 to 2021, the days from 1 January 2019 to before 1 January 2022.
        if (set->getKind() == NK_RangeTo_ExclLow || set->getKind() == NK_RangeTo_ExclBoth)
            ++low;
        if (set->getKind() == NK_RangeTo_ExclHigh || set->getKind() == NK_RangeTo_ExclBoth)
            --high;
        if (!yearRun(low, high, run))
            return false;
        runs.push_back(run);
        return true;
    default:
        break;
    }
    const FLParseTreeNode* cell = set;
    // An array with a single child is unwrapped to the list inside it; one with a second child is
    // left to fail as an element below.
    if (cell->getKind() == NK_Array && cell->getFirst() && !cell->getSecond())
        cell = cell->getFirst();
    while (cell) {
        // The end of the chain may be a bare element instead of a cell, and a set that is a single
        // year is read the same way.
        const FLParseTreeNode* element = cell->getKind() == NK_List ? cell->getFirst() : cell;
        int64_t year = 0;
        // One element that is no usable year refuses the whole set. Runs already added remain in
        // the vector, but the caller drops them.
        if (!wholeNumberOf(element, year) || !yearRun(year, year, run))
            return false;
        runs.push_back(run);
        cell = cell->getKind() == NK_List ? cell->getSecond() : nullptr;
    }
    return !runs.empty();
}

// "Year(d) op n" (either way round) or "Year(d) in years" made the days of
// those years on d; `rewritten` stays false for any other node.
uint32_t rewriteYearCondition(FLParseTreeNode& node, bool& rewritten)
{
    rewritten = false;
    const uint32_t kind = node.getKind();
    std::vector<DayRun> runs;
    const FLParseTreeNode* field = nullptr;
    if (kind == NK_In) {
        field = datePartField(node.getFirst(), YearFunction);
        if (!field || !yearSetRuns(node.getSecond(), runs))
            return Status::Ok;
    } else if (kind == NK_Equal || kind == NK_Less || kind == NK_Greater) {
        // The call is looked for on the left first, then on the right; reversed records that the
        // comparison reads backwards.
        bool reversed = false;
        field = datePartField(node.getFirst(), YearFunction);
        int64_t year = 0;
        if (!field || !wholeNumberOf(node.getSecond(), year)) {
            field = datePartField(node.getSecond(), YearFunction);
            reversed = true;
            if (!field || !wholeNumberOf(node.getFirst(), year))
                return Status::Ok;
        }
        // This check also keeps year + 1 below within the years that have day numbers, and means
        // yearRun cannot fail for an equal.
        if (year < FirstYear || year > LastYear)
            return Status::Ok;
        DayRun run;
        // "Year(d) < 2020" and "2020 > Year(d)" both give the days before 1 January 2020. "Year(d)
        // > 2020" gives those from 1 January 2021 on.
        const bool below = (kind == NK_Less) != reversed;
        if (kind == NK_Equal)
            (void)yearRun(year, year, run);
        else if (below)
            run = {false, true, 0, firstDayOf(year)};
        else
            run = {true, false, firstDayOf(year + 1), 0};
        runs.push_back(run);
    } else {
        return Status::Ok;
    }
    if (const uint32_t status = becomeFieldInRuns(node, *field, runs))
        return status;
    rewritten = true;
    return Status::Ok;
}

// Works on conditions anywhere in the tree, also under "or". It recurses into first children and
// loops along second ones, both counting towards the depth limit.
uint32_t rewriteYears(FLParseTreeNode* node, int depth)
{
    while (node && depth <= MaxDepth && NodeKindOwnsChildren(node->getKind())) {
        bool rewritten = false;
        if (const uint32_t status = rewriteYearCondition(*node, rewritten))
            return status;
        // A rewritten node now holds just a field and constants, so there is nothing below it to
        // look at.
        if (rewritten)
            return Status::Ok;
        if (const uint32_t status = rewriteYears(node->getFirst(), depth + 1))
            return status;
        node = node->getSecond();
        ++depth;
    }
    return Status::Ok;
}

// "Month(d) = m" where an operand of the same "and" chain is "Year(d) = y"
// becomes the days of that month on d; the year's condition stays, and the
// two ranges meet in the month.
uint32_t rewriteMonthsOfYears(FLParseTreeNode* root)
{
    if (!root || root->getKind() != NK_And)
        return Status::Ok;
    // The operands point into the tree and stay valid through the loops below, because conditions
    // are changed in place.
    FLParseTreeNodeList operands;
    collectAndOperands(root, operands);
    // Each month may be compared with every operand, so the work grows with the square of their
    // number; longer chains are left alone.
    if (operands.size() > static_cast<size_t>(MaxDepth))
        return Status::Ok;
    const auto partEquals = [](const FLParseTreeNode* node, uint32_t function, int64_t& number)
        -> const FLParseTreeNode* {
        if (!node || node->getKind() != NK_Equal)
            return nullptr;
        if (const FLParseTreeNode* field = datePartField(node->getFirst(), function))
            return wholeNumberOf(node->getSecond(), number) ? field : nullptr;
        const FLParseTreeNode* field = datePartField(node->getSecond(), function);
        return field && wholeNumberOf(node->getFirst(), number) ? field : nullptr;
    };
    for (FLParseTreeNode* operand : operands) {
        int64_t month = 0;
        const FLParseTreeNode* field = partEquals(operand, MonthFunction, month);
        if (!field || month < 1 || month > 12)
            continue;
        for (const FLParseTreeNode* other : operands) {
            int64_t year = 0;
            const FLParseTreeNode* yearField = partEquals(other, YearFunction, year);
            // Month and year must come from the same field object, or the days of one date would
            // restrict another.
            if (!yearField || yearField->getField() != field->getField() || year < FirstYear || year > LastYear)
                continue;
            // Month 2 of 2020 gives 1 February to before 1 March 2020; month 12 of 2021 ends
            // before 1 January 2022, as there is no month 13.
            const DayRun run{true, true, firstDayOf(year, month),
                month == 12 ? firstDayOf(year + 1) : firstDayOf(year, month + 1)};
            if (const uint32_t status = becomeFieldInRuns(*operand, *field, {run}))
                return status;
            // The loop must end here: field pointed into the operand's old children, which have
            // just been replaced. With several years in the chain the first decides, and the
            // others still apply as conditions of their own.
            break;
        }
    }
    return Status::Ok;
}

} // namespace

uint32_t RewriteSelectionForServer(FLNodePtr& tree, const DSDataSourceParameters* parameters)
{
    if (!tree)
        return Status::Ok;
    // Comes first so that "Year(d) = p", with p a parameter given 2020, already has its constant
    // when the later passes look for one. Passing the root's owner lets a formula that is just a
    // parameter be replaced as well.
    if (parameters)
        if (const uint32_t status = bindParameters({nullptr, true, &tree}, *parameters, false, 0))
            return status;
    // Must run before rewriteYears, which turns "Year(d) = y" into an "in"; the months would then
    // find no year to join.
    if (const uint32_t status = rewriteMonthsOfYears(tree.get()))
        return status;
    return rewriteYears(tree.get(), 0);
}
