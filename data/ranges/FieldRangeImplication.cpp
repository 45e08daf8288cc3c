// Whether one field-range tree lets through no more records than another:
// the test that decides which of two trees made for one selection the
// server is given (FieldRangeTree.h).
#include "data/ranges/FieldRangeTree.h"

namespace {

namespace Kind = FieldRangeNodeKind;

// Whether the node lets every record through: no node, a true leaf, or a
// condition that is no range.
bool restrictsNothing(const FieldRangeNode* node)
{
    return !node || node->kind == Kind::AlwaysTrue || node->kind == Kind::Unrestricted
        || node->kind == Kind::Unexpressed;
}

namespace Op = FieldRangeOperator;

// The range in the pair form, each end's inclusion as the code means it
// (a one-bound code's value carries its inclusion loosely), open ends
// alike; false for a code that has no pair form.
bool pairForm(const FieldRange& range, FieldRange& form)
{
    form = range;
    const int32_t op = form.getOperator();
    const bool strict = op == Op::LessThan || op == Op::GreaterThan;
    const bool single = strict || op == Op::LessOrEqual || op == Op::GreaterOrEqual || op == Op::EqualTo
        || op == Op::NotEqualTo || op == Op::OneOf || op == Op::NoneOf;
    if (single)
        for (FieldRangeValue& value : form.values())
            value.inclusive = !strict;
    if (!form.toRangeForm())
        return false;
    for (FieldRangeValue& value : form.values())
        if (value.isOpen())
            value.inclusive = false;
    return true;
}

// The two ranges hold the same values: equal, or equal in the pair form.
bool sameValues(const FieldRange& a, const FieldRange& b)
{
    if (a == b)
        return true;
    FieldRange first;
    FieldRange second;
    return pairForm(a, first) && pairForm(b, second) && first == second;
}

// The values of `inner` (a range leaf) are values of `outer` (another on
// the same field). Either combination giving back `inner` or `outer`
// proves it; a form the algebra writes otherwise answers no.
bool rangeWithin(const FieldRange& inner, const FieldRange& outer)
{
    if (inner.isNeverTrue())
        return true;
    if (inner.getField() != outer.getField())
        return false;
    if (sameValues(inner, outer))
        return true;
    FieldRange both = inner;
    if (both.intersect(outer) && sameValues(both, inner))
        return true;
    FieldRange either = outer;
    bool alwaysTrue = false;
    return either.unite(inner, alwaysTrue) && !alwaysTrue && sameValues(either, outer);
}

bool nodeImplies(const FieldRangeNode* a, const FieldRangeNode* b, uint32_t depth)
{
    if (restrictsNothing(b) || (a && a->kind == Kind::AlwaysFalse))
        return true;
    if (restrictsNothing(a) || depth > FieldRangeTree::MaxDepth)
        return false;
    if (b->kind == Kind::And) {
        for (const FieldRangeNodePtr& child : b->children)
            if (!nodeImplies(a, child.get(), depth + 1))
                return false;
        return true;
    }
    if (a->kind == Kind::Or) {
        for (const FieldRangeNodePtr& child : a->children)
            if (!nodeImplies(child.get(), b, depth + 1))
                return false;
        return true;
    }
    if (a->isRangeLeaf() && b->isRangeLeaf() && rangeWithin(*a->range, *b->range))
        return true;
    // One operand of an "and" that implies `b` is enough, as is implying
    // one operand of an "or".
    if (a->kind == Kind::And)
        for (const FieldRangeNodePtr& child : a->children)
            if (nodeImplies(child.get(), b, depth + 1))
                return true;
    if (b->kind == Kind::Or)
        for (const FieldRangeNodePtr& child : b->children)
            if (nodeImplies(a, child.get(), depth + 1))
                return true;
    return false;
}

} // namespace

bool FieldRangeTree::implies(const FieldRangeTree& other) const
{
    return nodeImplies(m_root.get(), other.m_root.get(), 0);
}
