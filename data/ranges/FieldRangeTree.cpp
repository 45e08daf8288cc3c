/*
 * Turns a selection formula into a tree of and/or nodes over field ranges, shrinks it, and writes
 * it out as the database engine's selection objects or as text. TreeBuilder walks the parse tree,
 * and each child it adds goes through AddFieldRangeChild, which flattens nested nodes and merges
 * ranges on one field. Simplifying feeds the children through the same function again, as reduced
 * children may now merge. For a database tree, adaptToServer then removes what the server cannot
 * evaluate, which can only let more records through. It therefore belongs before buildCondition,
 * which writes the tree as it stands. Exhausted memory is caught at the tree's building methods
 * and returned as a status.
 */
#include "data/ranges/FieldRangeTree.h"

#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/tree/FLParseTreeNode.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IDispatch.h"
#include "platform/com/SafeArray.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

namespace Kind = FieldRangeNodeKind;
namespace Op = FieldRangeOperator;

// Capability numbers of the data interface.
constexpr int32_t CanPushDownOrSelections = 4;
constexpr int32_t CanPushDownSelectIsNull = 5;

// Selection term types of the engine.
constexpr int32_t AndSelection = 1;
constexpr int32_t OrSelection = 2;
constexpr int32_t FieldSelection = 3;
constexpr int32_t NoRowSelection = 4;

// The day number of the day whose date value is 0 (30 December 1899).
constexpr int32_t OleDateZeroDay = 2415018;

// Also starts and/or nodes, whose children the caller adds. A Range leaf needs its range set
// before it is attached.
FieldRangeNodePtr makeLeaf(int32_t kind)
{
    auto node = std::make_unique<FieldRangeNode>();
    node->kind = kind;
    return node;
}

// A null field is not a server field, so isServerRange also refuses a range that has no field.
bool isServerField(const RDFieldDefinitionInterface* field)
{
    return field && (field->isDatabaseField() || field->isSQLExpressionField());
}

// Whether the server can see every field the range names.
bool isServerRange(const FieldRange& range)
{
    if (!isServerField(range.getField()))
        return false;
    // A range can compare with another field, as in {a} = {b}; then the server must know both.
    return std::all_of(range.getValues().begin(), range.getValues().end(), [](const FieldRangeValue& value) {
        return value.kind != FieldRangeValue::Field || isServerField(value.field);
    });
}

// Builds one tree in a single walk, writing straight into the root it was given by reference. One
// part that cannot be expressed is enough to make expressesFully false for good.
class TreeBuilder {
public:
    TreeBuilder(uint16_t mode, FieldRangeNodePtr& root) : m_mode(mode), m_root(root) {}

    // `parent` is null only for the root. The depth grows with each level of operands and is
    // checked before going further down.
    void build(const FLParseTreeNode* node, FieldRangeNode* parent, uint32_t depth)
    {
        if (!node) {
            attach(parent, unexpressed());
            return;
        }
        const uint32_t nodeKind = node->getKind();
        if (nodeKind == NK_BooleanConst) {
            attach(parent, makeLeaf(node->getBoolean() ? Kind::AlwaysTrue : Kind::AlwaysFalse));
            return;
        }
        if (nodeKind == NK_And || nodeKind == NK_Or) {
            // Beyond the limit the whole subtree becomes one unexpressed leaf, which bounds the
            // recursion.
            if (depth >= FieldRangeTree::MaxDepth) {
                attach(parent, unexpressed());
                return;
            }
            const int32_t kind = nodeKind == NK_And ? Kind::And : Kind::Or;
            FLParseTreeNodeList operands;
            if (nodeKind == NK_And)
                collectAndOperands(const_cast<FLParseTreeNode*>(node), operands);
            else
                collectOrOperands(const_cast<FLParseTreeNode*>(node), operands);
            // Nested "and"s (and nested "or"s) flatten into one node.
            if (parent && parent->kind == kind) {
                // The operands go directly to the parent, so "A and (B and C)" gives one node with
                // A, B and C, and ranges on the same field can meet there.
                for (const FLParseTreeNode* operand : operands)
                    build(operand, parent, depth + 1);
                return;
            }
            FieldRangeNodePtr made = makeLeaf(kind);
            for (const FLParseTreeNode* operand : operands)
                build(operand, made.get(), depth + 1);
            attach(parent, std::move(made));
            return;
        }
        FieldRange range;
        // In database mode a condition on a field the server does not know is treated like one
        // that is no range at all.
        if (FieldRangeFromParseNode(node, range)
            && (m_mode != FieldRangeTree::DatabaseMode || isServerRange(range))) {
            // A range that can never hold becomes a false leaf, the form in which simplifyNode can
            // collapse an "and" around it.
            FieldRangeNodePtr leaf = makeLeaf(range.isNeverTrue() ? Kind::AlwaysFalse : Kind::Range);
            if (leaf->kind == Kind::Range)
                leaf->range = std::make_unique<FieldRange>(std::move(range));
            attach(parent, std::move(leaf));
            return;
        }
        attach(parent, unexpressed());
    }

    bool expressesFully() const { return m_fully; }

private:
    FieldRangeNodePtr unexpressed()
    {
        m_fully = false;
        // The two kinds behave differently later: simplifyNode drops an Unrestricted leaf from an
        // "and" and lets it swallow an "or", while an Unexpressed leaf stays in its place in the
        // tree.
        return makeLeaf(m_mode == FieldRangeTree::DatabaseMode ? Kind::Unrestricted : Kind::Unexpressed);
    }
    void attach(FieldRangeNode* parent, FieldRangeNodePtr child)
    {
        // The child may be merged into a sibling or split up into its own children, so it must not
        // be used after this call.
        if (parent)
            AddFieldRangeChild(*parent, std::move(child));
        else
            m_root = std::move(child);
    }

    uint16_t m_mode;
    FieldRangeNodePtr& m_root;
    bool m_fully = true;
};

// The rules of one and/or node whose children are simplified.
void simplifyNode(FieldRangeNodePtr& slot)
{
    if (!slot || (slot->kind != Kind::And && slot->kind != Kind::Or))
        return;
    // The children are taken out and added again one by one after being simplified. An "or" that
    // shrank to a single range can then merge with a sibling range, and an inner "and" can flatten
    // into this one.
    std::vector<FieldRangeNodePtr> children = std::move(slot->children);
    slot->children.clear();
    for (FieldRangeNodePtr& child : children) {
        simplifyNode(child);
        AddFieldRangeChild(*slot, std::move(child));
    }
    const bool isAnd = slot->kind == Kind::And;
    // The dominant kind decides the node on its own; the neutral kind changes nothing next to
    // other terms.
    const int32_t dominant = isAnd ? Kind::AlwaysFalse : Kind::AlwaysTrue;
    const int32_t neutral = isAnd ? Kind::AlwaysTrue : Kind::AlwaysFalse;
    std::vector<FieldRangeNodePtr>& list = slot->children;
    const auto has = [&](int32_t kind) {
        return std::any_of(
            list.begin(), list.end(), [&](const FieldRangeNodePtr& child) { return child->kind == kind; });
    };
    // False and anything is false; true or anything is true.
    if (has(dominant)) {
        // Replacing the slot destroys the node that `list` refers to, so nothing may use `list`
        // after this or the later replacements.
        slot = makeLeaf(dominant);
        return;
    }
    // An "or" with a term that restricts nothing restricts nothing.
    if (!isAnd && has(Kind::Unrestricted)) {
        slot = makeLeaf(Kind::Unrestricted);
        return;
    }
    if (isAnd)
        std::erase_if(list, [](const FieldRangeNodePtr& child) { return child->kind == Kind::Unrestricted; });
    // If all terms are neutral, one is kept to stand for the result. Removing them all would turn
    // an "or" of false terms into an empty node, and so into one that lets every record through.
    const bool onlyNeutral = !list.empty()
        && std::all_of(list.begin(), list.end(), [&](const FieldRangeNodePtr& child) { return child->kind == neutral; });
    if (onlyNeutral)
        list.resize(1);
    else
        std::erase_if(list, [&](const FieldRangeNodePtr& child) { return child->kind == neutral; });
    // Reached by an "and" whose terms all restricted nothing.
    if (list.empty()) {
        slot = makeLeaf(Kind::Unrestricted);
        return;
    }
    // A node with one term is that term. It is moved out first because the assignment destroys the
    // list that holds it.
    if (list.size() == 1) {
        FieldRangeNodePtr only = std::move(list.front());
        slot = std::move(only);
    }
}

// Takes every null test as restricting nothing; true when one was.
bool dropNullTests(FieldRangeNode& node)
{
    bool dropped = false;
    if (node.isRangeLeaf()
        && (node.range->getOperator() == Op::IsNull || node.range->getOperator() == Op::IsNotNull)) {
        node.kind = Kind::Unrestricted;
        node.range.reset();
        return true;
    }
    // The recursive call stands before `dropped`, as the other order would skip the remaining
    // children once one test was found. The caller must simplify afterwards, since the changed
    // leaves stay in the tree.
    for (FieldRangeNodePtr& child : node.children)
        dropped = dropNullTests(*child) || dropped;
    return dropped;
}

// Adds each field once, in the order the walk meets them. Fields already in the list are kept, and
// the pointers stay owned by others.
void collectFields(const FieldRangeNode& node, std::vector<RDFieldDefinitionInterface*>& fields)
{
    if (node.isRangeLeaf()) {
        RDFieldDefinitionInterface* field = node.range->getField();
        if (std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }
    for (const FieldRangeNodePtr& child : node.children)
        collectFields(*child, fields);
}

// ---- the engine's selection ----

// Releases an interface on leaving a scope unless it was handed on.
struct Held {
    IDispatch* object = nullptr;
    ~Held()
    {
        if (object)
            object->Release();
    }
    // Hands the reference to the caller; the destructor then finds null and releases nothing.
    IDispatch* release()
    {
        IDispatch* out = object;
        object = nullptr;
        return out;
    }
};

// A VARIANT cleared on leaving a scope unless handed on.
struct HeldVariant {
    VARIANT value;
    HeldVariant() { VariantInit(&value); }
    ~HeldVariant() { VariantClear(&value); }
    // Two copies would both clear the same string or interface, so copying is ruled out.
    HeldVariant(const HeldVariant&) = delete;
    HeldVariant& operator=(const HeldVariant&) = delete;
};

// Writes a tree as engine objects made by the factory. A status other than zero stops the work,
// and the holders release whatever was made up to then.
class ConditionBuilder {
public:
    explicit ConditionBuilder(DSSelectionFactory& factory) : m_factory(factory) {}

    uint32_t build(const FieldRangeNode& node, IDispatch*& out)
    {
        // `out` stays null until the whole selection is complete, so a failure never hands out
        // half a condition.
        out = nullptr;
        Held made;
        switch (node.kind) {
        case Kind::And:
        case Kind::Or: {
            if (const uint32_t status = m_factory.newSelection(node.kind == Kind::And ? AndSelection : OrSelection,
                    made.object))
                return status;
            for (const FieldRangeNodePtr& child : node.children) {
                // The reference held here is released at the end of each pass, after the term was
                // added to its parent.
                Held term;
                if (const uint32_t status = build(*child, term.object))
                    return status;
                if (const uint32_t status = m_factory.addChild(made.object, term.object))
                    return status;
            }
            break;
        }
        case Kind::AlwaysFalse:
            if (const uint32_t status = m_factory.newSelection(NoRowSelection, made.object))
                return status;
            break;
        case Kind::Range:
        case Kind::OtherRange:
            if (!node.range)
                return ReportError(Status::NotSupported);
            if (const uint32_t status = comparison(*node.range, made))
                return status;
            break;
        // Leaves that are true, unrestricted or unexpressed have no engine form. Simplifying
        // removes the first two from an "and", but an unexpressed leaf makes the whole build fail.
        default:
            return ReportError(Status::NotSupported);
        }
        out = made.release();
        return Status::Ok;
    }

private:
    uint32_t comparison(const FieldRange& range, Held& made)
    {
        if (const uint32_t status = m_factory.newSelection(FieldSelection, made.object))
            return status;
        Held field;
        int32_t engineType = 0;
        if (const uint32_t status = m_factory.engineField(range.getField(), field.object, engineType))
            return status;
        // A date-time column compared with dates: each day becomes its
        // span of date-times.
        const bool convert = engineType == 15 && range.getField()->getValueType() != 9;
        // The converted copy must live as long as `used`, which may refer to it until the
        // comparison is set.
        const FieldRange converted = convert ? range.convertedForDateTime() : FieldRange();
        const FieldRange& used = convert ? converted : range;
        HeldVariant values;
        if (const uint32_t status = valuesOf(used, values.value))
            return status;
        return m_factory.setComparison(made.object, field.object, EngineOperatorOf(used.getOperator()), values.value);
    }

    uint32_t valueOf(const FieldRangeValue& value, VARIANT& out)
    {
        if (value.kind != FieldRangeValue::Field)
            return FieldRangeValueToVariant(value, out);
        IDispatch* field = nullptr;
        int32_t engineType = 0;
        if (const uint32_t status = m_factory.engineField(value.field, field, engineType))
            return status;
        // The reference obtained from the factory now belongs to the variant, and clearing the
        // variant releases it.
        out.vt = VT_DISPATCH;
        out.pdispVal = field;
        return Status::Ok;
    }

    uint32_t rangeOf(const FieldRangeValue& start, const FieldRangeValue& end, VARIANT& out)
    {
        // An interval holding one value is passed as that plain value. Single values written as
        // pairs, such as (5, 5) with both ends included, thus become 5 again.
        if (!start.isOpen() && !end.isOpen() && start.inclusive && end.inclusive && start.sameValue(end))
            return valueOf(start, out);
        HeldVariant low;
        HeldVariant high;
        // An open end stays an empty variant.
        if (!start.isOpen())
            if (const uint32_t status = valueOf(start, low.value))
                return status;
        if (!end.isOpen())
            if (const uint32_t status = valueOf(end, high.value))
                return status;
        return m_factory.newRange(low.value, high.value, start.inclusive, end.inclusive, out);
    }

    // No values leave `out` empty, one is passed bare, and several go into an array. Six values
    // under a pair code make three ranges.
    uint32_t valuesOf(const FieldRange& range, VARIANT& out)
    {
        const EngineValueShape shape = EngineValueShapeOf(range.getOperator());
        const std::vector<FieldRangeValue>& values = range.getValues();
        const size_t count = shape == EngineValueShape::Ranges ? values.size() / 2
            : shape == EngineValueShape::Singles              ? values.size()
                                                               : 0;
        const auto element = [&](size_t at, VARIANT& into) {
            return shape == EngineValueShape::Ranges ? rangeOf(values[2 * at], values[2 * at + 1], into)
                                                     : valueOf(values[at], into);
        };
        if (count == 0)
            return Status::Ok;
        if (count == 1)
            return element(0, out);
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
        if (!array)
            return ReportError(Status::MemoryFull);
        for (size_t at = 0; at < count; ++at) {
            HeldVariant item;
            uint32_t status = element(at, item.value);
            const LONG index = static_cast<LONG>(at);
            // SafeArrayPutElement stores a copy, so the item is still owned here and is cleared at
            // the end of each pass.
            if (!status && FAILED(SafeArrayPutElement(array, &index, &item.value)))
                status = ReportError(Status::MemoryFull);
            if (status) {
                // Destroying the array also clears the elements already stored in it.
                SafeArrayDestroy(array);
                return status;
            }
        }
        // From here the variant owns the array.
        out.vt = VT_ARRAY | VT_VARIANT;
        out.parray = array;
        return Status::Ok;
    }

    DSSelectionFactory& m_factory;
};

// ---- descriptions ----

// A field as a formula names it, in braces.
std::string fieldText(const RDFieldDefinitionInterface* field)
{
    if (!field)
        return "{?}";
    const std::string name = field->getFormulaName().ToUtf8();
    // A name that already starts with a brace is not wrapped a second time.
    return !name.empty() && name.front() == '{' ? name : "{" + name + "}";
}

// List and single forms share their words; the braces set by DescribeFieldRange show which one is
// meant.
const char* operatorText(int32_t op)
{
    switch (op) {
    case Op::EqualTo:
        return "=";
    case Op::NotEqualTo:
        return "<>";
    case Op::LessThan:
        return "<";
    case Op::GreaterThan:
        return ">";
    case Op::GreaterOrEqual:
        return ">=";
    case Op::LessOrEqual:
        return "<=";
    case Op::Between:
    case Op::InRanges:
        return "in";
    case Op::NotBetween:
    case Op::NotInRanges:
        return "not in";
    case Op::OneOf:
        return "in";
    case Op::NoneOf:
        return "not in";
    case Op::StartsWith:
    case Op::StartsWithOneOf:
        return "starts with";
    case Op::NotStartsWith:
    case Op::StartsWithNoneOf:
        return "not starts with";
    case Op::Like:
    case Op::LikeOneOf:
        return "like";
    case Op::NotLike:
    case Op::LikeNoneOf:
        return "not like";
    case Op::IsNull:
        return "is null";
    case Op::IsNotNull:
        return "is not null";
    default:
        return "?";
    }
}

std::string valueText(const FieldRangeValue& value)
{
    char buffer[64];
    switch (value.kind) {
    // An open end has no text, so "5 or less" as a pair reads "( to 5]".
    case FieldRangeValue::Open:
        return "";
    case FieldRangeValue::Number:
        std::snprintf(buffer, sizeof buffer, "%.15g", value.number);
        return buffer;
    case FieldRangeValue::String:
        return "\"" + value.text.ToUtf8() + "\"";
    case FieldRangeValue::Boolean:
        return value.words[0] ? "True" : "False";
    case FieldRangeValue::Time:
        // A time is held as seconds since midnight: 45296 gives 12, 34 and 56, written #12:34:56#.
        std::snprintf(buffer, sizeof buffer, "#%02u:%02u:%02u#", value.words[0] / 3600, value.words[0] / 60 % 60,
            value.words[0] % 60);
        return buffer;
    case FieldRangeValue::Field:
        return fieldText(value.field);
    // Date and date-time both hold a day number in the first word; the second word is the seconds
    // of the day and is read for a date-time only.
    default: {
        const DateParts date = DatePartsOf(static_cast<int32_t>(value.words[0]));
        if (value.kind == FieldRangeValue::Date)
            std::snprintf(buffer, sizeof buffer, "#%04d-%02u-%02u#", date.year, date.month, date.day);
        else
            std::snprintf(buffer, sizeof buffer, "#%04d-%02u-%02u %02u:%02u:%02u#", date.year, date.month, date.day,
                value.words[1] / 3600, value.words[1] / 60 % 60, value.words[1] % 60);
        return buffer;
    }
    }
}

} // namespace

std::string DescribeFieldRange(const FieldRange& range)
{
    std::string text = fieldText(range.getField()) + " " + operatorText(range.getOperator());
    const std::vector<FieldRangeValue>& values = range.getValues();
    if (values.empty() && Op::takesNoValues(range.getOperator()))
        return text;
    // Between-style pairs are written as intervals; a pattern is held as the
    // pair (text, text) and written once.
    const int32_t op = range.getOperator();
    const bool intervals = Op::takesPairs(op) && op < Op::Like;
    // Stepping by two passes over the second copy of a pattern's text.
    const size_t step = Op::takesPairs(op) ? 2 : 1;
    const auto bracket = [](const FieldRangeValue& end, const char* included, const char* excluded) {
        // An open end always gets a round bracket, whatever its flag says.
        return !end.isOpen() && end.inclusive ? included : excluded;
    };
    std::string list;
    for (size_t at = 0; at < values.size(); at += step) {
        if (!list.empty())
            list += ", ";
        if (intervals && at + 1 < values.size())
            list += bracket(values[at], "[", "(") + valueText(values[at]) + " to " + valueText(values[at + 1])
                + bracket(values[at + 1], "]", ")");
        else
            list += valueText(values[at]);
    }
    // A lone comparison value or pattern stands bare, as in "= 5". Intervals and lists keep their
    // braces even with one entry, as in "in {[1 to 5]}".
    const bool single = range.getCount() == 1 && (op <= Op::GreaterOrEqual || op >= Op::Like);
    return text + " " + (single ? list : "{" + list + "}");
}

namespace {

// Writes nested calls such as AND(x, OR(y, z)). Unrestricted and unexpressed leaves both read
// "unrestricted", so the text does not tell them apart.
void describeNode(const FieldRangeNode& node, std::string& out)
{
    switch (node.kind) {
    case Kind::And:
    case Kind::Or:
        out += node.kind == Kind::And ? "AND(" : "OR(";
        for (size_t at = 0; at < node.children.size(); ++at) {
            if (at)
                out += ", ";
            describeNode(*node.children[at], out);
        }
        out += ")";
        break;
    case Kind::Range:
    case Kind::OtherRange:
        out += node.range ? DescribeFieldRange(*node.range) : "?";
        break;
    case Kind::AlwaysTrue:
        out += "true";
        break;
    case Kind::AlwaysFalse:
        out += "false";
        break;
    default:
        out += "unrestricted";
        break;
    }
}

} // namespace

// The engine has fewer operators and numbers the comparisons in its own order. Equality, intervals
// and lists all become 1, and the passed values make the difference: "in 3, 7" is operator 1 with
// an array of two.
int32_t EngineOperatorOf(int32_t rangeOperator)
{
    switch (rangeOperator) {
    case Op::EqualTo:
    case Op::Between:
    case Op::OneOf:
    case Op::InRanges:
        return 1;
    case Op::NotEqualTo:
    case Op::NotBetween:
    case Op::NoneOf:
    case Op::NotInRanges:
        return 2;
    case Op::LessThan:
        return 3;
    case Op::GreaterThan:
        return 5;
    case Op::GreaterOrEqual:
        return 6;
    case Op::LessOrEqual:
        return 4;
    case Op::StartsWith:
    case Op::StartsWithOneOf:
        return 7;
    case Op::NotStartsWith:
    case Op::StartsWithNoneOf:
        return 8;
    case Op::Like:
    case Op::LikeOneOf:
        return 9;
    case Op::NotLike:
    case Op::LikeNoneOf:
        return 10;
    case Op::IsNull:
        return 11;
    case Op::IsNotNull:
        return 12;
    default:
        return 1;
    }
}

// Must agree with EngineOperatorOf, as both describe the same comparison. Patterns count as ranges
// because they are held as pairs; a pair of equal, included texts becomes one value again in
// rangeOf.
EngineValueShape EngineValueShapeOf(int32_t rangeOperator)
{
    if ((rangeOperator >= 1 && rangeOperator <= 6) || rangeOperator == 9 || rangeOperator == 10)
        return EngineValueShape::Singles;
    if (FieldRangeOperator::takesPairs(rangeOperator))
        return EngineValueShape::Ranges;
    return EngineValueShape::None;
}

uint32_t FieldRangeValueToVariant(const FieldRangeValue& value, VARIANT& out)
{
    // This overwrites `out` without clearing it, so the variant passed in must not own anything.
    VariantInit(&out);
    switch (value.kind) {
    case FieldRangeValue::Number:
        out.vt = VT_R8;
        out.dblVal = value.number;
        return Status::Ok;
    case FieldRangeValue::String:
        // The type is set only after the allocation worked, so a failure leaves an empty variant.
        // Passing the length keeps the text whole even if it contains a zero character.
        out.bstrVal = SysAllocStringLen(value.text.GetString(), static_cast<UINT>(value.text.GetLength()));
        if (!out.bstrVal)
            return ReportError(Status::MemoryFull);
        out.vt = VT_BSTR;
        return Status::Ok;
    case FieldRangeValue::Boolean:
        out.vt = VT_BOOL;
        out.boolVal = value.words[0] ? VARIANT_TRUE : VARIANT_FALSE;
        return Status::Ok;
    case FieldRangeValue::Date:
        out.vt = VT_DATE;
        // A variant date counts days from 30 December 1899, so day number 2415019 becomes 1.0. The
        // conversion to a signed number comes first so that earlier days turn out negative.
        out.date = static_cast<double>(static_cast<int32_t>(value.words[0]) - OleDateZeroDay);
        return Status::Ok;
    case FieldRangeValue::Time:
        out.vt = VT_DATE;
        // A time of day is a fraction of a day: 21600 seconds, six in the morning, give 0.25.
        out.date = value.words[0] / 86400.0;
        return Status::Ok;
    case FieldRangeValue::DateTime:
        out.vt = VT_DATE;
        out.date = static_cast<double>(static_cast<int32_t>(value.words[0]) - OleDateZeroDay)
            + value.words[1] / 86400.0;
        return Status::Ok;
    // Open ends and field references end here. rangeOf leaves out the former and
    // ConditionBuilder::valueOf handles the latter before calling.
    default:
        return ReportError(Status::NotSupported);
    }
}

// Takes over the child and keeps two rules: a node has no child of its own and/or kind, and a
// range joins an existing leaf on the same field where the two can be written as one. Under an
// "and", "a >= 3" and "a <= 7" can thus share a leaf. A null child is ignored.
void AddFieldRangeChild(FieldRangeNode& parent, FieldRangeNodePtr child)
{
    if (!child)
        return;
    if (child->kind == parent.kind && (child->kind == Kind::And || child->kind == Kind::Or)) {
        for (FieldRangeNodePtr& grandchild : child->children)
            AddFieldRangeChild(parent, std::move(grandchild));
        return;
    }
    if (child->isRangeLeaf()) {
        for (FieldRangeNodePtr& existing : parent.children) {
            if (!existing->isRangeLeaf() || existing->range->getField() != child->range->getField())
                continue;
            // The combination is tried on a copy, so the existing leaf is unchanged if it fails
            // and the next leaf on the field gets its turn.
            FieldRange combined = *existing->range;
            if (parent.kind == Kind::And) {
                if (!combined.intersect(*child->range))
                    continue;
                if (combined.isNeverTrue()) {
                    // The contradiction stays as a false leaf; simplifyNode later collapses the
                    // whole "and" because of it.
                    existing->kind = Kind::AlwaysFalse;
                    existing->range.reset();
                } else {
                    *existing->range = std::move(combined);
                }
                return;
            }
            if (parent.kind == Kind::Or) {
                bool alwaysTrue = false;
                if (!combined.unite(*child->range, alwaysTrue))
                    continue;
                if (alwaysTrue) {
                    // Likewise a union holding every value becomes a true leaf, which later
                    // decides the whole "or".
                    existing->kind = Kind::AlwaysTrue;
                    existing->range.reset();
                } else {
                    *existing->range = std::move(combined);
                }
                return;
            }
        }
    }
    parent.children.push_back(std::move(child));
}

// Replaces any earlier tree. A null root is success with an empty tree that counts as fully
// expressed. `expressesFully` has a meaning only if the status is Ok.
uint32_t FieldRangeTree::buildFromParseTree(const FLParseTreeNode* root, bool& expressesFully)
{
    expressesFully = true;
    clear();
    if (!root)
        return Status::Ok;
    try {
        TreeBuilder builder(m_mode, m_root);
        builder.build(root, nullptr, 0);
        expressesFully = builder.expressesFully();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return simplify();
}

// The plain tree is left as it is and the server is not asked; DatabaseFieldRangeTree does the
// real work.
uint32_t FieldRangeTree::adaptToServer(DSServerCapabilities&, bool& reduced)
{
    reduced = false;
    return Status::Ok;
}

// Ownership passes to the caller and the tree is empty afterwards. False means there was nothing
// to hand over.
bool FieldRangeTree::detachRoot(FieldRangeNodePtr& root)
{
    root = std::move(m_root);
    m_root.reset();
    return static_cast<bool>(root);
}

// Narrows the tree by one more condition, of which it stores a copy.
uint32_t FieldRangeTree::addRange(const FieldRange& range)
{
    try {
        FieldRangeNodePtr leaf = makeLeaf(range.isNeverTrue() ? Kind::AlwaysFalse : Kind::Range);
        if (leaf->kind == Kind::Range)
            leaf->range = std::make_unique<FieldRange>(range);
        return mergeUnderAnd(std::move(leaf));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

// Joins the subtree to the tree so that both must hold, without simplifying; a contradiction found
// on the way stays a false leaf until simplify runs.
uint32_t FieldRangeTree::mergeUnderAnd(FieldRangeNodePtr subtree)
{
    if (!subtree)
        return Status::Ok;
    try {
        if (!m_root) {
            m_root = std::move(subtree);
            return Status::Ok;
        }
        if (subtree->kind == Kind::And) {
            if (m_root->kind == Kind::And) {
                for (FieldRangeNodePtr& child : subtree->children)
                    AddFieldRangeChild(*m_root, std::move(child));
                return Status::Ok;
            }
            // Only the new subtree is an "and", so it becomes the root and the old root becomes
            // one of its terms.
            FieldRangeNodePtr old = std::move(m_root);
            m_root = std::move(subtree);
            AddFieldRangeChild(*m_root, std::move(old));
            return Status::Ok;
        }
        // Neither side is an "and" here, so a new one is put above the old root. After this step
        // the root is an "and" in every case.
        if (m_root->kind != Kind::And) {
            FieldRangeNodePtr old = std::move(m_root);
            m_root = makeLeaf(Kind::And);
            AddFieldRangeChild(*m_root, std::move(old));
        }
        AddFieldRangeChild(*m_root, std::move(subtree));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// A false root is kept, because "no records" still has to be passed on, whereas an empty tree
// means no restriction.
uint32_t FieldRangeTree::simplify()
{
    try {
        simplifyNode(m_root);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // A root that restricts nothing leaves nothing to hand on.
    if (m_root && (m_root->kind == Kind::AlwaysTrue || m_root->kind == Kind::Unrestricted))
        m_root.reset();
    return Status::Ok;
}

void FieldRangeTree::collectRangeFields(std::vector<RDFieldDefinitionInterface*>& fields) const
{
    if (m_root)
        collectFields(*m_root, fields);
}

// A null `condition` with status Ok means that there is nothing to restrict. Otherwise the caller
// owns the returned reference.
uint32_t FieldRangeTree::buildCondition(DSSelectionFactory& factory, IDispatch*& condition) const
{
    condition = nullptr;
    if (!m_root || m_root->kind == Kind::Unrestricted)
        return Status::Ok;
    try {
        return ConditionBuilder(factory).build(*m_root, condition);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

std::string FieldRangeTree::describe() const
{
    std::string text;
    if (m_root)
        describeNode(*m_root, text);
    return text;
}

uint32_t DatabaseFieldRangeTree::adaptToServer(DSServerCapabilities& server, bool& reduced)
{
    reduced = false;
    // Simplifying first can save an "or": two ranges on one field may merge into a single leaf,
    // which needs no "or" on the server.
    if (const uint32_t status = simplify())
        return status;
    uint16_t orSelections = 0;
    if (const uint32_t status = server.getServerCapability(CanPushDownOrSelections, orSelections))
        return status;
    if (!orSelections && m_root) {
        // Without support for "or", a root "or" goes as a whole, since dropping only some of its
        // terms would lose records.
        if (m_root->kind == Kind::Or) {
            m_root.reset();
            reduced = true;
        } else if (m_root->kind == Kind::And) {
            // Looking at the direct children is enough: simplified nodes never hold their own
            // kind, so any deeper "or" lies inside one removed here.
            reduced = std::erase_if(m_root->children,
                          [](const FieldRangeNodePtr& child) { return child->kind == Kind::Or; })
                > 0;
        }
        // The removal may leave an "and" with one term or none, which this turns into the bare
        // term or an empty tree.
        if (const uint32_t status = simplify())
            return status;
    }
    uint16_t nullTests = 0;
    if (const uint32_t status = server.getServerCapability(CanPushDownSelectIsNull, nullTests))
        return status;
    // A null test inside an "or" takes the whole "or" with it: "a is null or a < 5" without the
    // test could not keep the null records, so simplifying leaves it unrestricted.
    if (!nullTests && m_root && dropNullTests(*m_root)) {
        reduced = true;
        if (const uint32_t status = simplify())
            return status;
    }
    return Status::Ok;
}
