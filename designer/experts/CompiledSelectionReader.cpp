/*
 * Turns the symbolic reading of compiled selection code into a tree of field ranges and merges it
 * into the caller's tree. RangesFromCompiledFormula unpacks the formula's code block and has
 * ReadCompiledSelection run the SymbolicStack; nodeOf then walks the result, and
 * RangeFromSymbolicNode makes the range leaves, with BoundMaker checking constants against the
 * field's type. Two results travel separately: the returned status carries errors such as
 * exhausted memory, while ok says whether the code was understood. A relation may give no range
 * with ok still true, and a placeholder leaf then takes its position in the tree.
 */
#include "designer/experts/CompiledSelectionReader.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/code/FLCodeBlock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cmath>
#include <new>

namespace {

namespace K = SymbolicKind;
namespace R = SymbolicRange;
namespace Op = FieldRangeOperator;

// The field of a relation's left side: the field itself or the field under
// a leading part.
RDFieldDefinitionInterface* fieldOfSide(const SymbolicValue& side)
{
    if (side.kind == K::Field)
        return side.field;
    if (side.kind == K::Leading && !side.parts.empty() && side.parts[0].kind == K::Field)
        return side.parts[0].field;
    return nullptr;
}

// Where a leading part of a string ends: 1 for a single subscript.
int32_t subscriptEnd(const SymbolicValue& side)
{
    if (side.kind != K::Leading || side.parts.size() < 2)
        return 0;
    const SymbolicValue& subscript = side.parts[1];
    if (subscript.kind == K::Integer)
        return subscript.integer;
    if (subscript.kind == K::Range && !(subscript.flags & R::NoUpper) && subscript.parts[1].kind == K::Integer)
        return subscript.parts[1].integer;
    return -1;
}

// Converts the constants of one relation into bounds for its field. One maker serves all bounds of
// the relation, so cut stays set once a string was shortened, and the callers test it after the
// last bound.
struct BoundMaker {
    const SymbolicValue& side;
    RDFieldDefinitionInterface* field;
    // A string bound was cut to the field's length.
    bool cut = false;

    // A bound from a constant or a field; false when none can be made.
    bool make(const SymbolicValue& value, bool inclusive, bool upper, FieldRangeValue& bound)
    {
        const int32_t type = field->getValueType();
        switch (value.kind) {
        case K::False:
        case K::True:
            if (type != 8)
                return false;
            bound = FieldRangeValue::ofBoolean(value.kind == K::True);
            bound.inclusive = inclusive;
            return true;
        case K::Number:
        case K::Integer: {
            // A Number arrives in hundredths, so 1250 means 12.5, while an Integer is taken as it
            // is.
            const double number = value.kind == K::Integer ? value.integer : value.number / 100.0;
            if (type == 6 || type == 7) {
                bound = FieldRangeValue::ofNumber(number, inclusive);
                return true;
            }
            // Types 0 to 5 take whole numbers within their own limits, looked up by type: for type
            // 1, 255 makes a bound, but 256 and 2.5 do not. The type test must come first, as it
            // also guards the two array lookups.
            if (type < 0 || type > 5 || number != std::floor(number))
                return false;
            static const double lowest[] = {-128, 0, -32768, 0, -2147483648.0, 0};
            static const double highest[] = {127, 255, 32767, 65535, 2147483647.0, 4294967295.0};
            if (number < lowest[type] || number > highest[type])
                return false;
            bound = FieldRangeValue::ofNumber(number, inclusive);
            return true;
        }
        case K::Date:
            if (type != 9 && type != 15)
                return false;
            bound = FieldRangeValue::ofDate(value.words[0], inclusive);
            return true;
        case K::Time:
            if (type != 10)
                return false;
            bound = FieldRangeValue::ofTime(value.words[0], inclusive);
            return true;
        case K::DateTime:
            if (type != 15 && type != 9)
                return false;
            bound = FieldRangeValue::ofDateTime(value.words[0], value.words[1], inclusive);
            return true;
        case K::String: {
            if (type != 11)
                return false;
            // A string field's value size holds its terminator.
            const int32_t size = static_cast<int32_t>(field->getValueLength() / 2);
            CString text = value.text;
            // With a size of 5 the field holds 4 characters, so "Boston" becomes "Bost". A size of
            // 1 or less gives no usable length and leaves the text whole.
            if (size > 1 && text.GetLength() > size - 1) {
                text = text.Left(size - 1);
                cut = true;
                // Every value the cut bound stands for must stay in.
                inclusive = true;
            }
            // An inclusive upper bound on a leading part holds for the whole field only if the
            // part reaches the field's last character. With a size of 5, characters 1 to 4 pass; 1
            // to 3 fail, because "abcd" has a first part within "abc" yet sorts after "abc".
            if (side.kind == K::Leading && upper && inclusive && subscriptEnd(side) + 1 != size)
                return false;
            bound = FieldRangeValue::ofString(text, inclusive);
            return true;
        }
        case K::Field:
            if (!value.field)
                return false;
            bound = FieldRangeValue::ofField(value.field);
            return true;
        default:
            return false;
        }
    }
};

// The codes under which a cut bound is unusable. Cutting widens what a bound matches, which merely
// lets extra records in when values are included, but shuts out wanted ones when they are
// excluded: excluding "Boston", cut to "Bost", would drop a record holding "Bost".
bool isNegativeCode(int32_t code)
{
    return code == 8 || code == 12 || code == 18 || code == 20 || code == 22 || code == 24 || code == 27;
}

// The range of `field` over the pairs of an array relation.
bool arrayRange(const SymbolicValue& relation, RDFieldDefinitionInterface* field, int32_t code, FieldRange& range,
    bool& ok)
{
    BoundMaker maker{relation.parts[0], field};
    FieldValueList values;
    // The list is flat, lower then upper for each element: the array 1, 3 to 5 gives 1, 1, 3, 5.
    // The one maker sees all elements, so a single cut string counts for the entire array.
    for (const SymbolicValue& element : relation.parts[1].parts) {
        FieldRangeValue lower;
        FieldRangeValue upper;
        bool made = true;
        if (element.kind == K::Range) {
            lower = FieldRangeValue::open();
            upper = FieldRangeValue::open();
            if (!(element.flags & R::NoLower))
                made = maker.make(element.parts[0], (element.flags & R::LowerIncluded) != 0, false, lower);
            if (made && !(element.flags & R::NoUpper))
                made = maker.make(element.parts[1], (element.flags & R::UpperIncluded) != 0, true, upper);
        } else {
            // The single value is made twice because the upper call has a check of its own for
            // leading parts of strings.
            made = maker.make(element, true, false, lower) && maker.make(element, true, true, upper);
        }
        // A pair that cannot be made would drop the values it stands for.
        if (!made) {
            ok = false;
            return false;
        }
        values.push_back(lower);
        values.push_back(upper);
    }
    if (values.empty() || (maker.cut && isNegativeCode(code)))
        return false;
    range = FieldRange(field, code, std::move(values));
    range.normalise();
    return true;
}

FieldRangeNodePtr leafOf(int32_t kind)
{
    auto node = std::make_unique<FieldRangeNode>();
    node->kind = kind;
    return node;
}

// The tree node of a symbolic value.
FieldRangeNodePtr nodeOf(const SymbolicValue& value, bool& ok, int32_t unrestricted)
{
    switch (value.kind) {
    case K::True:
        return leafOf(FieldRangeNodeKind::AlwaysTrue);
    case K::False:
        return leafOf(FieldRangeNodeKind::AlwaysFalse);
    case K::And:
    case K::Or: {
        FieldRangeNodePtr node = leafOf(value.kind == K::And ? FieldRangeNodeKind::And : FieldRangeNodeKind::Or);
        // ok is shared by the whole walk, which only ever clears it, so one bad bound marks the
        // entire reading while the remaining parts are still converted.
        for (const SymbolicValue& part : value.parts)
            AddFieldRangeChild(*node, nodeOf(part, ok, unrestricted));
        return node;
    }
    default: {
        FieldRange range;
        // A relation without a range still needs a leaf: left out of an Or, it would make the
        // condition narrower than the formula.
        if (!RangeFromSymbolicNode(value, range, ok))
            return leafOf(unrestricted);
        FieldRangeNodePtr leaf = leafOf(FieldRangeNodeKind::Range);
        leaf->range = std::make_unique<FieldRange>(std::move(range));
        return leaf;
    }
    }
}

} // namespace

bool RangeFromSymbolicNode(const SymbolicValue& relation, FieldRange& range, bool& ok)
{
    if (relation.kind == K::Field || relation.kind == K::NotField) {
        const SymbolicValue& field = relation.kind == K::Field ? relation : relation.parts[0];
        if (!field.field || field.field->getValueType() != 8)
            return false;
        const FieldRangeValue value = FieldRangeValue::ofBoolean(relation.kind == K::Field);
        range = FieldRange(field.field, Op::Between, {value, value});
        return true;
    }
    if (!relation.isRelation() || relation.parts.empty())
        return false;
    RDFieldDefinitionInterface* field = fieldOfSide(relation.parts[0]);
    if (!field)
        return false;
    const int32_t kind = relation.kind;
    if (kind == K::IsNull || kind == K::IsNotNull) {
        if (!field->isDatabaseField() && !field->isSQLExpressionField())
            return false;
        range = FieldRange(field, kind == K::IsNull ? Op::IsNull : Op::IsNotNull);
        return true;
    }
    if (relation.parts.size() < 2)
        return false;
    const SymbolicValue& value = relation.parts[1];
    switch (kind) {
    case K::StartsWithAny:
        return value.kind == K::Array && arrayRange(relation, field, Op::StartsWithOneOf, range, ok);
    case K::StartsWithNone:
        return value.kind == K::Array && arrayRange(relation, field, Op::StartsWithNoneOf, range, ok);
    case K::LikeAny:
        return value.kind == K::Array && arrayRange(relation, field, Op::LikeOneOf, range, ok);
    case K::LikeNone:
        return value.kind == K::Array && arrayRange(relation, field, Op::LikeNoneOf, range, ok);
    // Without an array these two go on below, where one-of is handled like Equal and none-of like
    // NotEqual.
    case K::OneOf:
    case K::NoneOf:
        if (value.kind == K::Array)
            return arrayRange(relation, field, kind == K::OneOf ? Op::InRanges : Op::NotInRanges, range, ok);
        break;
    default:
        break;
    }
    BoundMaker maker{relation.parts[0], field};
    FieldRangeValue lower = FieldRangeValue::open();
    FieldRangeValue upper = FieldRangeValue::open();
    bool hasLower = false;
    bool hasUpper = false;
    const bool isRange = value.kind == K::Range;
    const bool rangeLower = isRange && !(value.flags & R::NoLower);
    const bool rangeUpper = isRange && !(value.flags & R::NoUpper);
    const bool lowerIncluded = (value.flags & R::LowerIncluded) != 0;
    const bool upperIncluded = (value.flags & R::UpperIncluded) != 0;
    const auto makeLower = [&](const SymbolicValue& from, bool inclusive) {
        hasLower = maker.make(from, inclusive, false, lower);
        ok = ok && hasLower;
    };
    const auto makeUpper = [&](const SymbolicValue& from, bool inclusive) {
        hasUpper = maker.make(from, inclusive, true, upper);
        ok = ok && hasUpper;
    };
    const auto missingEnd = [&] { ok = false; };
    switch (kind) {
    case K::Equal:
    case K::NotEqual:
    case K::StartsWith:
    case K::NotStartsWith:
    case K::Like:
    case K::NotLike:
    case K::InRange:
    case K::NotInRange:
    case K::OneOf:
    case K::NoneOf:
        // An open end is simply not made, so under Equal a range without an upper end later
        // becomes a one-sided comparison. A single value serves as both ends: equal to 5 becomes 5
        // to 5.
        if (isRange) {
            if (rangeLower)
                makeLower(value.parts[0], lowerIncluded);
            if (rangeUpper)
                makeUpper(value.parts[1], upperIncluded);
        } else {
            makeLower(value, true);
            makeUpper(value, true);
        }
        break;
    case K::Less:
        // Less than a range means below its lower end. For 3 to 5 with 3 included this gives less
        // than 3; with 3 excluded it gives up to and including 3, hence the inverted flag. Without
        // a lower end there is no bound to make, and ok is cleared.
        if (!isRange)
            makeUpper(value, false);
        else if (rangeLower)
            makeUpper(value.parts[0], !lowerIncluded);
        else
            missingEnd();
        break;
    case K::LessOrEqual:
        // Here the upper end counts: at most 3 to 5 means at most 5, inclusive only if the range
        // includes 5.
        if (!isRange)
            makeUpper(value, true);
        else if (rangeUpper)
            makeUpper(value.parts[1], upperIncluded);
        else
            missingEnd();
        break;
    case K::Greater:
        // Mirrors Less at the upper end: greater than 3 to 5 gives greater than 5 when 5 is
        // included, otherwise 5 itself also qualifies.
        if (!isRange)
            makeLower(value, false);
        else if (rangeUpper)
            makeLower(value.parts[1], !upperIncluded);
        else
            missingEnd();
        break;
    case K::GreaterOrEqual:
        if (!isRange)
            makeLower(value, true);
        else if (rangeLower)
            makeLower(value.parts[0], lowerIncluded);
        else
            missingEnd();
        break;
    default:
        return false;
    }
    // Reached for a range open at both ends, with ok untouched, as well as after failed bounds,
    // which have cleared it.
    if (!hasLower && !hasUpper)
        return false;
    int32_t code = 0;
    const bool needsBoth = kind == K::NotStartsWith || kind == K::NotLike || kind == K::NotEqual
        || kind == K::NotInRange || kind == K::NoneOf;
    switch (kind) {
    case K::StartsWith:
    case K::NotStartsWith:
    case K::Like:
    case K::NotLike:
        code = kind == K::StartsWith ? Op::StartsWith
            : kind == K::NotStartsWith ? Op::NotStartsWith
            : kind == K::Like          ? Op::Like
                                       : Op::NotLike;
        break;
    default:
        // The ends present choose the operator: a lower end of 3 alone gives GreaterOrEqual if
        // inclusive, else GreaterThan. Inclusiveness is read from the bound, since cutting a
        // string may have changed it.
        if (!hasLower)
            code = upper.inclusive ? Op::LessOrEqual : Op::LessThan;
        else if (!hasUpper)
            code = lower.inclusive ? Op::GreaterOrEqual : Op::GreaterThan;
        else
            code = needsBoth ? Op::NotBetween : Op::Between;
        break;
    }
    // A one-sided result cannot carry an exclusion, so a missing end, open or failed, gives up the
    // relation and clears ok.
    if (needsBoth && (!hasLower || !hasUpper)) {
        ok = false;
        return false;
    }
    if (maker.cut && isNegativeCode(code))
        return false;
    if (code == Op::LessThan || code == Op::LessOrEqual)
        range = FieldRange(field, code, {upper});
    else if (code == Op::GreaterThan || code == Op::GreaterOrEqual)
        range = FieldRange(field, code, {lower});
    else
        range = FieldRange(field, code, {lower, upper});
    range.normalise();
    return true;
}

uint32_t ReadCompiledSelection(std::span<const uint8_t> code, FieldRangeTree& tree,
    const CompiledSelectionSource& source, bool& ok)
{
    ok = true;
    SymbolicValue result;
    try {
        SymbolicStack stack(source);
        // Unreadable code is not an error status: the caller gets Ok with ok false, and the tree
        // has not been touched.
        if (!stack.read(code, result)) {
            ok = false;
            return Status::Ok;
        }
        const int32_t unrestricted = tree.getMode() == FieldRangeTree::DatabaseMode
            ? FieldRangeNodeKind::Unrestricted
            : FieldRangeNodeKind::Unexpressed;
        FieldRangeNodePtr root = nodeOf(result, ok, unrestricted);
        if (const uint32_t status = tree.mergeUnderAnd(std::move(root)))
            return status;
        return tree.simplify();
    } catch (const std::bad_alloc&) {
        ok = false;
        return ReportError(Status::MemoryFull);
    }
}

uint32_t RangesFromCompiledFormula(RDFieldDefinitionInterface* formula, SelectionParameterValues* parameters,
    FieldRangeTree& destination, bool& ok, bool keepFormulaFields)
{
    ok = true;
    const auto* definition = dynamic_cast<const RDFormulaFieldDefinitionBase*>(formula);
    const std::vector<uint8_t>* written = definition ? definition->getCode() : nullptr;
    if (!written || written->empty())
        return Status::Ok;
    FLCodeBlock block;
    if (ReadCodeBlock(*written, block) != 0) {
        // The failure is passed on through ok instead, so no recorded error should linger for
        // later code to find.
        ClearCurrentError();
        ok = false;
        return Status::Ok;
    }
    // Ranges gather in a separate tree of the same mode, so destination changes only after the
    // formula was read with ok true; ranges from a partly understood one are dropped.
    FieldRangeTree working(destination.getMode());
    const CompiledSelectionSource source = CompiledSelectionSource::of(formula, parameters, keepFormulaFields);
    if (const uint32_t status = ReadCompiledSelection(block.getBytes(), working, source, ok))
        return status;
    if (!ok)
        return Status::Ok;
    FieldRangeNodePtr root;
    if (!working.detachRoot(root))
        return Status::Ok;
    return destination.mergeUnderAnd(std::move(root));
}

namespace {

class InstalledReader final : public CompiledSelectionRanges {
public:
    uint32_t rangesFromCompiledFormula(RDFieldDefinitionInterface* formula, SelectionParameterValues* parameters,
        FieldRangeTree& destination, bool& ok, bool keepFormulaFields) override
    {
        return RangesFromCompiledFormula(formula, parameters, destination, ok, keepFormulaFields);
    }
};

} // namespace

void InstallCompiledSelectionReader()
{
    // Static, so the address handed over stays valid after this function returns; calling again
    // passes the same object.
    static InstalledReader reader;
    SetCompiledSelectionRanges(&reader);
}
