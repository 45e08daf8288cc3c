/*
 * Runs a selection formula's compiled code on descriptions instead of record values, so that one
 * condition tree over fields is left at the end. read() decodes the instructions in order and lets
 * the other methods pop operands from the shared stack and push what they make of them;
 * fieldValue() may start a nested stack to read another formula field in place. Two outcomes are
 * kept apart: an Opaque value stands for something that cannot be described and the reading goes
 * on, while false means that the code itself cannot be followed and ends it. A failed read leaves
 * its values behind, so a stack serves one read.
 */
#include "designer/experts/SymbolicStack.h"

#include "data/ranges/CompiledSelectionRanges.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLInstructionDecoder.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

namespace {

namespace K = SymbolicKind;

// Seconds of a day run from 0 to 86399.
constexpr uint32_t SecondsPerDay = 86400;
constexpr uint32_t NullWord = 0xFFFFFFFFu;
// Formula fields read in place within formula fields, at most.
constexpr uint32_t MaxFormulaNesting = 8;

bool isIn(uint8_t code, uint8_t first, uint8_t last)
{
    return code >= first && code <= last;
}

// The kinds counted in whole seconds, which rangeOf(), arrayOf() and relation() turn into
// half-open ranges or shifted bounds.
bool isTimeLike(const SymbolicValue& value)
{
    return value.kind == K::Time || value.kind == K::DateTime;
}

// What may stand on the left of a comparison: a field or the leading part of one.
bool isFieldLike(const SymbolicValue& value)
{
    return value.kind == K::Field || value.kind == K::Leading;
}

// The next whole second; false for a time at the day's last second.
bool nextSecond(SymbolicValue& value)
{
    if (value.kind == K::Time) {
        // A Time keeps its second in words[0]. 86398 becomes 86399, but 86399 has no successor
        // within the day and is left unchanged.
        if (value.words[0] + 1 >= SecondsPerDay)
            return false;
        ++value.words[0];
        return true;
    }
    // A DateTime keeps the day in words[0] and the second in words[1], so second 86399 of day 100
    // becomes second 0 of day 101.
    if (++value.words[1] >= SecondsPerDay) {
        value.words[1] = 0;
        ++value.words[0];
    }
    return true;
}

// Builds a value over its parts, one level deeper than the deepest of them. A tree that would pass
// MaxSymbolicDepth becomes Opaque, which also bounds recursion over the parts, as in
// NegateSymbolicValue().
SymbolicValue compound(int32_t kind, std::vector<SymbolicValue> parts, uint8_t flags = 0)
{
    uint32_t depth = 0;
    for (const SymbolicValue& part : parts)
        depth = std::max(depth, part.depth);
    if (depth + 1 > MaxSymbolicDepth)
        return SymbolicValue::of(K::Opaque);
    SymbolicValue value = SymbolicValue::of(kind);
    value.parts = std::move(parts);
    value.flags = flags;
    value.depth = depth + 1;
    return value;
}

// A range of `lower` to `upper`, a time or date-time range made half-open;
// opaque when no end is left.
SymbolicValue rangeOf(SymbolicValue lower, SymbolicValue upper, uint8_t flags)
{
    namespace R = SymbolicRange;
    // An included upper end moves on one second and becomes excluded: 3600 to 7199, both included,
    // turns into 3600 up to but not including 7200. After 86399 nothing follows in the day, so the
    // upper end is dropped instead.
    if (!(flags & R::NoUpper) && isTimeLike(upper) && (flags & R::UpperIncluded)) {
        flags = static_cast<uint8_t>(flags & ~R::UpperIncluded);
        if (!nextSecond(upper))
            flags |= R::NoUpper;
    }
    if (!(flags & R::NoLower) && isTimeLike(lower) && !(flags & R::LowerIncluded)) {
        flags |= R::LowerIncluded;
        if (!nextSecond(lower))
            flags |= R::NoLower;
    }
    if ((flags & R::NoLower) && (flags & R::NoUpper))
        return SymbolicValue::of(K::Opaque);
    // An absent end is stored as Opaque, so a range has two parts in any case: the lower at 0 and
    // the upper at 1. Check the flags before using either.
    if (flags & R::NoLower)
        lower = SymbolicValue::of(K::Opaque);
    if (flags & R::NoUpper)
        upper = SymbolicValue::of(K::Opaque);
    return compound(K::Range, {std::move(lower), std::move(upper)}, flags);
}

// A time or date-time as the range of its second.
SymbolicValue secondOf(SymbolicValue value)
{
    // The copy has to be made before `value` is moved into the lower end. Second 36000 becomes
    // 36000 up to but not including 36001.
    SymbolicValue upper = value;
    return rangeOf(std::move(value), std::move(upper), SymbolicRange::LowerIncluded | SymbolicRange::UpperIncluded);
}

// Integers and booleans are left out on purpose of the callers: makeRange() admits integers and
// relation() admits booleans by tests of their own.
bool isConstantKind(int32_t kind)
{
    return kind == K::Number || kind == K::Date || kind == K::Time || kind == K::DateTime || kind == K::String;
}

// A range whose present ends are constants of one kind.
bool isComparableRange(const SymbolicValue& range)
{
    if (range.kind != K::Range)
        return false;
    const bool hasLower = !(range.flags & SymbolicRange::NoLower);
    const bool hasUpper = !(range.flags & SymbolicRange::NoUpper);
    // Only the ends that are present are looked at. A range with a field or an integer as an end
    // fails here, so relation() makes the comparison Opaque.
    if ((hasLower && !isConstantKind(range.parts[0].kind)) || (hasUpper && !isConstantKind(range.parts[1].kind)))
        return false;
    return !(hasLower && hasUpper) || range.parts[0].kind == range.parts[1].kind;
}

// An array pushed when every element but fields is of one kind among
// number, integer, date, string and range.
SymbolicValue arrayOf(std::vector<SymbolicValue> elements)
{
    // The kind found so far; -1 until an element other than a field is met.
    int32_t kind = -1;
    for (SymbolicValue& element : elements) {
        // A single time becomes the range of its second before the kinds are compared, so times
        // and ranges can share an array.
        if (isTimeLike(element))
            element = secondOf(std::move(element));
        if (element.kind == K::Field)
            continue;
        const bool allowed = element.kind == K::Number || element.kind == K::Integer || element.kind == K::Date
            || element.kind == K::String || element.kind == K::Range;
        // One element that does not fit makes the whole array Opaque: 1, 2 and "a" are not cut
        // down to 1 and 2. Booleans and opaque elements do not fit either.
        if (!allowed || (kind >= 0 && kind != element.kind))
            return SymbolicValue::of(K::Opaque);
        kind = element.kind;
    }
    return compound(K::Array, std::move(elements));
}

// The value standing in for a parameter that has none, chosen by value type: types 0 to 7 give a
// number, 8 gives False, and a type not listed gives a string.
SymbolicValue emptyValueOf(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 7)
        return SymbolicValue::of(K::Number);
    switch (valueType) {
    case 8:
        return SymbolicValue::of(K::False);
    case 9:
        return SymbolicValue::of(K::Date);
    case 10:
        return SymbolicValue::of(K::Time);
    case 15:
        return SymbolicValue::of(K::DateTime);
    default:
        return SymbolicValue::of(K::String);
    }
}

// Turns a parameter's value into the form the code's own constants have, so that both compare
// alike. A value of no listed kind falls back to the empty value of the parameter's type.
SymbolicValue constantOf(const FieldRangeValue& value, int32_t valueType)
{
    SymbolicValue made;
    switch (value.kind) {
    case FieldRangeValue::Number:
        made = SymbolicValue::of(K::Number);
        // The code's numbers are a hundred times what they stand for.
        made.number = value.number * 100.0;
        return made;
    case FieldRangeValue::Boolean:
        return SymbolicValue::of(value.words[0] ? K::True : K::False);
    case FieldRangeValue::Date:
    case FieldRangeValue::Time:
    case FieldRangeValue::DateTime:
        made = SymbolicValue::of(value.kind == FieldRangeValue::Date ? K::Date
                : value.kind == FieldRangeValue::Time                 ? K::Time
                                                                      : K::DateTime);
        made.words[0] = value.words[0];
        made.words[1] = value.words[1];
        return made;
    case FieldRangeValue::String:
        made = SymbolicValue::of(K::String);
        made.text = value.text;
        return made;
    default:
        return emptyValueOf(valueType);
    }
}

// The types fieldValue() can describe: 0 to 11 and 15. A field of type 12, say, is Opaque from the
// start.
bool isKnownValueType(int32_t type)
{
    return (type >= 0 && type <= 11) || type == 15;
}

} // namespace

CompiledSelectionSource CompiledSelectionSource::of(RDFieldDefinitionInterface* formula,
    SelectionParameterValues* parameters, bool keepFormulaFields)
{
    CompiledSelectionSource source;
    source.parameters = parameters;
    source.keepFormulaFields = keepFormulaFields;
    // A null formula leaves the field list empty, and then fieldValue() finds every reference
    // unknown and gives Opaque.
    for (int32_t at = 0; formula && at < formula->getNReferencedFields(); ++at)
        source.fields.push_back(formula->getReferencedField(at));
    return source;
}

SymbolicValue SymbolicValue::of(int32_t kind)
{
    SymbolicValue value;
    value.kind = kind;
    return value;
}

// Negates in place; false for a kind that has no opposite here. After false an And or Or may
// already be partly changed, so the value must be dropped, as read() does.
bool NegateSymbolicValue(SymbolicValue& value)
{
    switch (value.kind) {
    case K::False:
    case K::True:
        value.kind = value.kind == K::False ? K::True : K::False;
        return true;
    case K::Field:
        value = compound(K::NotField, {std::move(value)});
        return true;
    case K::NotField: {
        // The field is moved out to a local first, because assigning to `value` destroys the parts
        // that hold it.
        SymbolicValue field = std::move(value.parts[0]);
        value = std::move(field);
        return true;
    }
    // The opposite of an unknown condition is just as unknown.
    case K::Opaque:
        return true;
    case K::And:
    case K::Or:
        // "not (a and b)" is "not a or not b", so the kind is swapped and both parts are negated
        // as well.
        value.kind = value.kind == K::And ? K::Or : K::And;
        return NegateSymbolicValue(value.parts[0]) && NegateSymbolicValue(value.parts[1]);
    case K::IsNull:
        value.kind = K::IsNotNull;
        return true;
    case K::IsNotNull:
        value.kind = K::IsNull;
        return true;
    default:
        // The kinds in this span lie in pairs of opposites, an even one followed by its odd one.
        // Kind 12 would become 13, and 13 would become 12, so a kind added here must keep the
        // pairing.
        if (value.kind >= K::StartsWith && value.kind <= K::NoneOf) {
            value.kind += value.kind % 2 == 0 ? 1 : -1;
            return true;
        }
        return false;
    }
}

// A full stack refuses the value, and that ends the reading.
bool SymbolicStack::push(SymbolicValue value)
{
    if (m_values.size() >= Capacity)
        return false;
    m_values.push_back(std::move(value));
    return true;
}

bool SymbolicStack::pop(SymbolicValue& value)
{
    if (m_values.empty())
        return false;
    value = std::move(m_values.back());
    m_values.pop_back();
    return true;
}

// Replaces the operands of an operation that is not described by one Opaque, so the stack keeps
// the height the code expects. False when fewer than `count` values are there.
bool SymbolicStack::popAndPushOpaque(uint32_t count)
{
    if (m_values.size() < count)
        return false;
    m_values.resize(m_values.size() - count);
    return pushOpaque();
}

// Folds an if-then-else, whose three values lie on the stack with the condition lowest, into one
// value. "a and b" arrives as "if a then b else False", and "a or b" as "if a then True else b";
// any other shape is Opaque.
bool SymbolicStack::mergeBranches()
{
    SymbolicValue otherwise;
    SymbolicValue then;
    SymbolicValue condition;
    if (!pop(otherwise) || !pop(then) || !pop(condition))
        return false;
    if (otherwise.kind == K::False)
        return push(compound(K::And, {std::move(condition), std::move(then)}));
    if (then.kind == K::True)
        return push(compound(K::Or, {std::move(condition), std::move(otherwise)}));
    return pushOpaque();
}

// Describes the field an operand refers to. It returns true on all its paths: a field that cannot
// be described gives Opaque and does not end the reading.
bool SymbolicStack::fieldValue(uint64_t reference, SymbolicValue& value)
{
    value = SymbolicValue::of(K::Opaque);
    // Only a field the formula refers to: the code's operand is an address
    // that is never followed unless it is one of those fields.
    RDFieldDefinitionInterface* field = nullptr;
    for (RDFieldDefinitionInterface* known : m_source.fields)
        if (known && reinterpret_cast<uint64_t>(known) == reference)
            field = known;
    if (!field || !isKnownValueType(field->getValueType()))
        return true;
    // Database and SQL expression fields stay in the tree as fields, for the condition to be put
    // on them.
    if (field->isDatabaseField() || field->isSQLExpressionField()) {
        value = SymbolicValue::of(K::Field);
        value.field = field;
        return true;
    }
    if (field->isParameterField()) {
        const int32_t type = field->getValueType();
        std::vector<FieldRangeValue> given;
        // A parameter without a source, without known values or with an empty list counts as not
        // given and takes its type's empty value below.
        const bool known = m_source.parameters && m_source.parameters->currentValues(field, given) && !given.empty();
        const bool ranges = field->asFieldDefinition() && field->asFieldDefinition()->allowsRangeValues();
        const bool several = field->asFieldDefinition() && field->asFieldDefinition()->allowsMultipleValues();
        std::vector<SymbolicValue> elements;
        if (ranges) {
            // A range parameter's values come in pairs of lower and upper end, so four values make
            // two ranges; a last value without a partner is ignored.
            for (size_t at = 0; known && at + 1 < given.size(); at += 2) {
                const FieldRangeValue& lower = given[at];
                const FieldRangeValue& upper = given[at + 1];
                uint8_t flags = 0;
                flags |= lower.isOpen() ? SymbolicRange::NoLower : (lower.inclusive ? SymbolicRange::LowerIncluded : 0);
                flags |= upper.isOpen() ? SymbolicRange::NoUpper : (upper.inclusive ? SymbolicRange::UpperIncluded : 0);
                elements.push_back(rangeOf(constantOf(lower, type), constantOf(upper, type), flags));
            }
            // With no range given, the empty value is both ends, which keeps `elements` from being
            // empty when front() is taken.
            if (elements.empty())
                elements.push_back(rangeOf(emptyValueOf(type), emptyValueOf(type),
                    SymbolicRange::LowerIncluded | SymbolicRange::UpperIncluded));
        } else {
            for (size_t at = 0; known && at < given.size(); ++at)
                elements.push_back(constantOf(given[at], type));
            if (elements.empty())
                elements.push_back(emptyValueOf(type));
        }
        // Only a parameter that allows several values becomes an array, even if it has just one;
        // for any other the first element is the value.
        if (several)
            value = arrayOf(std::move(elements));
        else
            value = std::move(elements.front());
        return true;
    }
    if (!field->isFormulaField())
        return true;
    // The caller can ask for formula fields to stay whole; then they act as plain fields and their
    // code is not read.
    if (m_source.keepFormulaFields) {
        value = SymbolicValue::of(K::Field);
        value.field = field;
        return true;
    }
    const auto* definition = dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
    // The nesting limit also ends formula fields that refer to each other in a circle. A formula
    // evaluated while printing is not read either and stays Opaque.
    if (!definition || !field->isCompiled() || field->isWhilePrintingRecords() || m_nesting >= MaxFormulaNesting)
        return true;
    const std::vector<uint8_t>* written = definition->getCode();
    FLCodeBlock block;
    if (!written || ReadCodeBlock(*written, block) != 0)
        return true;
    // The nested code refers to the fields of its own formula, so it needs a source made from that
    // formula, with the same parameters and setting.
    const CompiledSelectionSource inner
        = CompiledSelectionSource::of(field, m_source.parameters, m_source.keepFormulaFields);
    SymbolicStack nested(inner, m_nesting + 1);
    SymbolicValue result;
    // A formula field the reader cannot follow restricts nothing.
    if (nested.read(block.getBytes(), result))
        value = std::move(result);
    return true;
}

// Pops the right side first, since it was pushed last, and leaves one comparison with the field on
// the left, or Opaque.
bool SymbolicStack::relation(int32_t kind)
{
    SymbolicValue right;
    SymbolicValue left;
    if (!pop(right) || !pop(left))
        return false;
    const bool ordered = kind == K::Equal || kind == K::Less || kind == K::Greater;
    // A constant on the left changes places with the field: "5 < {field}" becomes "{field} > 5".
    // Equality needs no turning, and range and one-of tests are not symmetric, so they keep their
    // order.
    if (ordered && isFieldLike(right) && !isFieldLike(left)) {
        std::swap(left, right);
        if (kind != K::Equal)
            kind = kind == K::Less ? K::Greater : K::Less;
    }
    // The right side may be a boolean, a constant, an array, a plain field or a range with
    // constant ends. A bare integer or a leading part is not taken.
    const bool rightFits = right.kind == K::False || right.kind == K::True || isConstantKind(right.kind)
        || right.kind == K::Array || right.kind == K::Field || isComparableRange(right);
    if (!isFieldLike(left) || !rightFits)
        return pushOpaque();
    // Times compare by whole seconds. "= 36000" becomes the range 36000 up to 36001, and "> 36000"
    // becomes ">= 36001"; "<" needs no change. "> 86399" has no next second and is Opaque. With
    // another relation a bare time ends the reading.
    if (isTimeLike(right)) {
        switch (kind) {
        case K::Equal:
            right = secondOf(std::move(right));
            kind = K::InRange;
            break;
        case K::Greater:
            if (!nextSecond(right))
                return pushOpaque();
            kind = K::GreaterOrEqual;
            break;
        case K::Less:
            break;
        default:
            return false;
        }
        if (right.kind == K::Opaque)
            return pushOpaque();
    }
    return push(compound(kind, {std::move(left), std::move(right)}));
}

// Recognises only the start of a field's text: "{field}[1]", or a range such as "{field}[1 to 3]"
// whose lower end is the integer 1. The range is kept as the second part, so its upper end is
// still there for the reader of the tree.
bool SymbolicStack::subscript()
{
    SymbolicValue right;
    SymbolicValue left;
    if (!pop(right) || !pop(left))
        return false;
    const bool first = right.kind == K::Integer && right.integer == 1;
    const bool leading = right.kind == K::Range && !(right.flags & SymbolicRange::NoLower)
        && right.parts[0].kind == K::Integer && right.parts[0].integer == 1;
    if (left.kind != K::Field || !(first || leading))
        return pushOpaque();
    return push(compound(K::Leading, {std::move(left), std::move(right)}));
}

// An open end has no value on the stack, so the flags decide how many are popped; the upper end
// comes off first.
bool SymbolicStack::makeRange(uint8_t flags)
{
    SymbolicValue upper = SymbolicValue::of(K::Opaque);
    SymbolicValue lower = SymbolicValue::of(K::Opaque);
    if (!(flags & SymbolicRange::NoUpper) && !pop(upper))
        return false;
    if (!(flags & SymbolicRange::NoLower) && !pop(lower))
        return false;
    // Integers are let through for subscript(), which needs them as ends.
    const auto takes = [](const SymbolicValue& end) {
        return isConstantKind(end.kind) || end.kind == K::Integer || end.kind == K::Field;
    };
    if ((!(flags & SymbolicRange::NoUpper) && !takes(upper)) || (!(flags & SymbolicRange::NoLower) && !takes(lower)))
        return pushOpaque();
    return push(rangeOf(std::move(lower), std::move(upper), flags));
}

bool SymbolicStack::makeArray(uint32_t count)
{
    // The count comes from the code, so it is checked before the iterators are formed; going below
    // the start of the vector would be undefined.
    if (m_values.size() < count)
        return false;
    // The elements are moved out in the order they were pushed, then the emptied places are cut
    // off.
    std::vector<SymbolicValue> elements(std::make_move_iterator(m_values.end() - count),
        std::make_move_iterator(m_values.end()));
    m_values.resize(m_values.size() - count);
    return push(arrayOf(std::move(elements)));
}

bool SymbolicStack::joinArrays()
{
    SymbolicValue second;
    SymbolicValue first;
    if (!pop(second) || !pop(first))
        return false;
    if (first.kind != K::Array || second.kind != K::Array)
        return pushOpaque();
    std::vector<SymbolicValue> elements = std::move(first.parts);
    for (SymbolicValue& element : second.parts)
        elements.push_back(std::move(element));
    // The joined list is checked anew, because each array may be of one kind and the two still
    // differ: numbers joined with strings give Opaque.
    return push(arrayOf(std::move(elements)));
}

// Reads straight on and follows no jump, so the values of both branches of an if are on the stack
// when its end is reached. True only when exactly one value is left.
bool SymbolicStack::read(std::span<const uint8_t> code, SymbolicValue& result)
{
    FLInstructionDecoder decoder(code);
    const auto mergePending = [&] {
        // Several ifs can end at the same position. The innermost was noted last, so it is folded
        // first and its result becomes a branch of the one around it.
        while (!m_pending.empty() && m_pending.back() == decoder.getPosition()) {
            m_pending.pop_back();
            if (!mergeBranches())
                return false;
        }
        return true;
    };
    bool ended = false;
    while (!ended && !decoder.atEnd()) {
        // Branches are folded before the next instruction is decoded, because that instruction may
        // already use the folded value.
        if (!mergePending())
            return false;
        FLInstruction instruction;
        if (decoder.decode(instruction) != 0)
            return false;
        const uint8_t op = instruction.opcode;
        const std::vector<FLOperand>& operands = instruction.operands;
        // An operand that is not there reads as 0, so a short operand list cannot cause a read
        // past its end.
        const auto word = [&](size_t at) { return at < operands.size() ? operands[at].integer : 0; };
        const auto number = [&](size_t at) { return at < operands.size() ? operands[at].number : 0.0; };
        bool done = true;
        SymbolicValue value;
        switch (op) {
        case 0:
            ended = true;
            break;
        // These push one value that is not described, so only the stack's height is kept right.
        case 1:
        case 17:
        case 19:
        case 23:
        case 24:
        case 26:
        case 27:
        case 28:
        case 29:
            done = pushOpaque();
            break;
        case 2:
        case 3:
            value = SymbolicValue::of(K::Number);
            value.number = number(0);
            done = push(std::move(value));
            break;
        case 4:
            value = SymbolicValue::of(K::Integer);
            value.integer = static_cast<int32_t>(word(0));
            done = push(std::move(value));
            break;
        case 5:
            done = push(SymbolicValue::of(word(0) ? K::True : K::False));
            break;
        case 6:
        case 7:
        case 8:
            value = SymbolicValue::of(op == 6 ? K::Date : op == 7 ? K::Time : K::DateTime);
            value.words[0] = static_cast<uint32_t>(word(0));
            value.words[1] = static_cast<uint32_t>(word(1));
            // A null date or time compares with nothing the reader knows.
            if (value.words[0] == NullWord || (op == 8 && value.words[1] == NullWord))
                value = SymbolicValue::of(K::Opaque);
            done = push(std::move(value));
            break;
        case 9:
            value = SymbolicValue::of(K::String);
            value.text = operands.empty() ? CString() : operands[0].text;
            done = push(std::move(value));
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16: {
            const int32_t kind = op <= 11 ? K::Number : op == 12 ? K::Integer : op == 13 ? K::Date
                : op == 14                                                       ? K::Time
                : op == 15                                                       ? K::DateTime
                                                                                 : K::String;
            // A date-time takes two words per end, other kinds one operand. Its ends are at 0 and
            // 2 with the flags at 4; for the others they are at 0 and 1 with the flags at 2.
            const size_t width = op == 15 ? 2 : 1;
            SymbolicValue lower = SymbolicValue::of(kind);
            SymbolicValue upper = SymbolicValue::of(kind);
            const auto fill = [&](SymbolicValue& end, size_t at) {
                if (kind == K::Number)
                    end.number = number(at);
                else if (kind == K::Integer)
                    end.integer = static_cast<int32_t>(word(at));
                else if (kind == K::String)
                    end.text = at < operands.size() ? operands[at].text : CString();
                else {
                    end.words[0] = static_cast<uint32_t>(word(at));
                    end.words[1] = width == 2 ? static_cast<uint32_t>(word(at + 1)) : 0;
                }
            };
            fill(lower, 0);
            fill(upper, width);
            const uint8_t flags = static_cast<uint8_t>(word(2 * width));
            // rangeOf() also makes time ranges half-open here, as it does for ranges built from
            // the stack.
            done = push(rangeOf(std::move(lower), std::move(upper), flags));
            break;
        }
        case 18:
            done = fieldValue(word(0), value) && push(std::move(value));
            break;
        case 20:
            done = pop(value);
            break;
        // One operand is replaced by an unknown result.
        case 21:
        case 30:
        case 31:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
        case 42:
        case 138:
        case 139:
        case 140:
        case 141:
        case 150:
        case 151:
            done = popAndPushOpaque(1);
            break;
        case 22:
        case 110:
        case 136:
        case 137:
            done = popAndPushOpaque(2);
            break;
        // The null test names its field in the operand and takes nothing from the stack. Only a
        // value that stays a field can be tested; a parameter or a formula read in place gives
        // Opaque.
        case 25:
            if (!fieldValue(word(0), value)) {
                done = false;
                break;
            }
            done = value.kind == K::Field ? push(compound(K::IsNull, {std::move(value)})) : pushOpaque();
            break;
        // These leave the stack as it is.
        case 32:
        case 33:
        case 34:
        case 35:
        case 143:
            break;
        case 50:
            done = joinArrays();
            break;
        case 81:
        case 82:
        case 83:
        case 84: {
            SymbolicValue right;
            SymbolicValue left;
            if (!pop(right) || !pop(left)) {
                done = false;
                break;
            }
            const bool withArray = op == 82 || op == 84;
            // The left side must be a whole field, not its leading part, and the right a string,
            // or an array for the two forms that test against several patterns.
            const bool fits = left.kind == K::Field && right.kind == (withArray ? K::Array : K::String);
            const int32_t kind = op == 81 ? K::Like : op == 82 ? K::LikeAny : op == 83 ? K::StartsWith
                                                                                         : K::StartsWithAny;
            done = fits ? push(compound(kind, {std::move(left), std::move(right)})) : pushOpaque();
            break;
        }
        case 130:
            done = makeRange(static_cast<uint8_t>(word(0)));
            break;
        case 131:
            done = pop(value) && NegateSymbolicValue(value) && push(std::move(value));
            break;
        case 132:
            // The number of operands is the second operand of the instruction, as it is for arrays
            // below.
            done = popAndPushOpaque(static_cast<uint32_t>(word(1)));
            break;
        case 134:
        case 135:
            done = subscript();
            break;
        case 142:
            done = makeArray(static_cast<uint32_t>(word(1)));
            break;
        // Notes the position where the branches of an if end; mergePending() folds them once the
        // decoder stands there.
        case 144:
            if (m_pending.size() >= Capacity) {
                done = false;
                break;
            }
            m_pending.push_back(static_cast<uint32_t>(word(0)));
            break;
        default:
            // The cases above win over these spans: 50 lies within 43 to 74 but joins arrays. An
            // opcode in no span ends the reading, because its effect on the stack is unknown.
            if (op == 85 || isIn(op, 75, 80))
                done = relation(K::Equal);
            else if (isIn(op, 86, 97))
                done = relation(K::Less);
            else if (isIn(op, 98, 109))
                done = relation(K::Greater);
            else if (isIn(op, 111, 116))
                done = relation(K::InRange);
            else if (isIn(op, 117, 129))
                done = relation(K::OneOf);
            else if (isIn(op, 43, 74))
                done = popAndPushOpaque(2);
            else
                done = false;
            break;
        }
        if (!done)
            return false;
    }
    // Folds the branches that end exactly at the end of the code, which the loop does not come
    // back to. More or fewer than one value left means the code was not followed, so no result is
    // given.
    if (!mergePending() || m_values.size() != 1)
        return false;
    return pop(result);
}
