#pragma once
// One condition on one field: the field, a condition code (0 to 27) and its
// values. The selection formula's comparisons become ranges
// (FieldRangeFromParseNode), ranges of one field combine under "and" by
// intersection and under "or" by union, and the database's conditions are
// made from them (FieldRangeTree.h). The select expert edits the same
// conditions and writes them as formula text (designer/experts).
//
// Codes and their values:
//   0 any value (no values)
//   1 equal to one value        2 not equal to one value
//   3 less than                 4 greater than
//   5 less or equal             6 greater or equal      (one value each)
//   7 between one pair          8 not between one pair
//   9 one of a list            10 none of a list
//  11 within one of the pairs  12 within none of the pairs
//  13 in a period              14 not in a period       (the period's name)
//  15 true                     16 false                 (no values)
//  17 like one pattern         18 not like one pattern
//  19 like one of              20 like none of
//  21 starts with one text     22 does not start with one text
//  23 starts with one of       24 starts with none of
//  25 a condition only formula text expresses (no values)
//  26 is null                  27 is not null           (no values)
// The database is sent no condition for 0 and 13 to 16 and 25.
// The between-style operators (7, 8, 11, 12, 17 to 24) hold their values
// in pairs (start, end); the pattern operators hold each text as the pair
// (text, text). A value may be an open end (no value), a constant, or the
// name of another field; each end says whether it is included.
//
// Every value of a list excludes a null field value, as a comparison in
// the database does; only 26 selects nulls. Texts combine only as lists of
// values (1, 2, 9, 10): their order is the database's collation and the
// report's locale, which a range does not know.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class FLParseTreeNode;
class RDFieldDefinitionInterface;

namespace FieldRangeOperator {
constexpr int32_t AnyValue = 0;
constexpr int32_t EqualTo = 1;
constexpr int32_t NotEqualTo = 2;
constexpr int32_t LessThan = 3;
constexpr int32_t GreaterThan = 4;
constexpr int32_t LessOrEqual = 5;
constexpr int32_t GreaterOrEqual = 6;
constexpr int32_t Between = 7;
constexpr int32_t NotBetween = 8;
constexpr int32_t OneOf = 9;
constexpr int32_t NoneOf = 10;
constexpr int32_t InRanges = 11;
constexpr int32_t NotInRanges = 12;
constexpr int32_t InPeriod = 13;
constexpr int32_t NotInPeriod = 14;
constexpr int32_t IsTrue = 15;
constexpr int32_t IsFalse = 16;
constexpr int32_t Like = 17;
constexpr int32_t NotLike = 18;
constexpr int32_t LikeOneOf = 19;
constexpr int32_t LikeNoneOf = 20;
constexpr int32_t StartsWith = 21;
constexpr int32_t NotStartsWith = 22;
constexpr int32_t StartsWithOneOf = 23;
constexpr int32_t StartsWithNoneOf = 24;
constexpr int32_t Formula = 25;
constexpr int32_t IsNull = 26;
constexpr int32_t IsNotNull = 27;
constexpr int32_t Last = 27;

// Whether the operator's values come in pairs.
bool takesPairs(int32_t op);
// Whether the operator takes no values.
bool takesNoValues(int32_t op);
} // namespace FieldRangeOperator

// One value of a range.
struct FieldRangeValue {
    enum Kind : uint8_t { Open, Number, String, Boolean, Date, Time, DateTime, Field };

    Kind kind = Open;
    // Numbers as they are (a formula's hundredths divided by 100).
    double number = 0;
    CString text;
    // Boolean 0 or 1; a date's day number; a time's seconds; a date-time's
    // day number and seconds.
    uint32_t words[2] = {0, 0};
    // The other field (kind Field); not held.
    RDFieldDefinitionInterface* field = nullptr;
    bool inclusive = true;
    // A text written unchanged into formula text (a parameter reference
    // "{?name}"), not a constant.
    bool rawText = false;

    static FieldRangeValue open(bool inclusive = false);
    static FieldRangeValue ofNumber(double number, bool inclusive = true);
    static FieldRangeValue ofString(const CString& text, bool inclusive = true);
    static FieldRangeValue ofBoolean(bool value);
    static FieldRangeValue ofDate(uint32_t day, bool inclusive = true);
    static FieldRangeValue ofTime(uint32_t seconds, bool inclusive = true);
    static FieldRangeValue ofDateTime(uint32_t day, uint32_t seconds, bool inclusive = true);
    static FieldRangeValue ofField(RDFieldDefinitionInterface* field);

    bool isOpen() const { return kind == Open; }
    // Same kind and value; inclusion is not compared.
    bool sameValue(const FieldRangeValue& other) const;
    bool operator==(const FieldRangeValue& other) const
    {
        return sameValue(other) && inclusive == other.inclusive;
    }
    // A constant is less than another field; constants of one kind by
    // their order; values of different kinds never.
    bool isLessThan(const FieldRangeValue& other) const;
};
// The select expert's names of a condition's value and its list.
using FieldValue = FieldRangeValue;
using FieldValueList = std::vector<FieldRangeValue>;

// -1, 0 or 1 for two constants of one kind (strings by their UTF-16 code
// units, as the database's binary collation orders them); false, with
// `order` 0, for values that cannot be ordered against each other.
bool CompareFieldRangeValues(const FieldRangeValue& a, const FieldRangeValue& b, int& order);

class FieldRange {
public:
    FieldRange() = default;
    // `field` is not held; it must outlive the range.
    FieldRange(RDFieldDefinitionInterface* field, int32_t op, std::vector<FieldRangeValue> values = {});

    RDFieldDefinitionInterface* getField() const { return m_field; }
    int32_t getOperator() const { return m_operator; }
    const std::vector<FieldRangeValue>& getValues() const { return m_values; }
    // The number of values, or of pairs for the between-style operators.
    size_t getCount() const;

    // Whether the operator is 1 to 27 and the values fit it (one value, a
    // list, pairs, none).
    bool isWellFormed() const;
    // A positive set that holds no value: no record matches.
    bool isNeverTrue() const;

    // Orders each pair start before end (except on a time field, where a
    // backwards pair runs across midnight), drops repeated values, and
    // names a list of one by its one-value operator (9 → 1, 10 → 2, 11 → 7,
    // 12 → 8, 19 → 17, 20 → 18, 23 → 21, 24 → 22).
    void normalise();

    // Combines `other` (of the same field) into this range so that the
    // result holds where both hold; false, this range unchanged, when the
    // two cannot be written as one range. The result may be never true
    // (isNeverTrue).
    bool intersect(const FieldRange& other);
    // The same for "either holds". `alwaysTrue` says when the union holds
    // for every value of the field, null included (this range is then
    // unchanged); the caller drops the restriction.
    bool unite(const FieldRange& other, bool& alwaysTrue);

    // A copy for an engine field holding a date and a time when the report
    // reads the field as another type: each date becomes the date-time at
    // its midnight, "equal to day d" becomes "from d included to d + 1
    // excluded", and an included upper end d becomes d + 1 excluded.
    FieldRange convertedForDateTime() const;

    bool operator==(const FieldRange& other) const
    {
        return m_field == other.m_field && m_operator == other.m_operator && m_values == other.m_values;
    }

    // ---- the algebra of conditions (FieldRangeAlgebra.cpp) ----
    //
    // Conditions on one field as sets of its values: 1 to 12 are intervals
    // (1 the point (v, v), 3 (open, v), 4 (v, open), 7 one pair, 11 several,
    // 2, 8, 10 and 12 their complements); the pattern codes combine only as
    // lists of patterns. A result that no code can hold exactly is code 25.

    void setField(RDFieldDefinitionInterface* field) { m_field = field; }
    void setOperator(int32_t op) { m_operator = op; }
    FieldValueList& values() { return m_values; }
    // Deletes every value and sets the code to 0.
    void clearValues();
    // Moves the other's values to the end of these; the other's code becomes 0.
    void takeValues(FieldRange& other);

    // Codes 1 to 12.
    bool isRangeLike() const;
    // False for the negative codes 2, 8, 10, 12, 18, 20, 22, 24 and 27.
    bool isPositive() const;
    // Replaces the condition by its negation (1 and 2 ... 23 and 24 swap, 3
    // and 6, 4 and 5 swap with the bound's inclusion inverted); any other
    // code becomes 25.
    void negate();
    // this := this and other, on the same field (a condition without a field
    // takes the other's). `check` settles the usual pairs by keeping the
    // more selective positive side; `mayFail` leaves this unchanged with
    // `ok` false where the exact result is no condition, else the code
    // becomes 25. The other's values are moved.
    void andWith(FieldRange& other, bool check, bool mayFail, bool& ok);
    // this := this or other, as andWith.
    void orWith(FieldRange& other, bool mayFail, bool& ok);
    // A copy of value `index`: an open end of a pair, the true of 15, the
    // false of 16; false when the code has no such value.
    bool getValue(size_t index, FieldRangeValue& value) const;
    // The `index`-th interval: both sides value i for 1, 2, 9, 10, the
    // patterns, 26 and 27; one side for 3 to 6; entries 2i and 2i + 1 for
    // the pair codes; entry 0 for 15 and 16.
    bool getInterval(size_t index, FieldRangeValue& lower, FieldRangeValue& upper) const;
    // Sorts the values of 9 and 10 and the pairs of 11, 12 and the pattern
    // lists by their lower ends (an open end first).
    void sortValues();
    // Swaps the ends of every backwards pair of 7, 8, 11 and 12 (not on a
    // time field, where such a pair runs across midnight).
    void fixReversedPairs();
    // Date intervals made half-open: an excluded lower day d becomes d + 1
    // included, an included upper day d becomes d + 1 excluded.
    void normaliseDateBounds();
    // 1, 2, 3 to 6 and 9, 10 written as pairs (7, 8, 11, 12); false for any
    // other code.
    bool toRangeForm();

private:
    RDFieldDefinitionInterface* m_field = nullptr;
    int32_t m_operator = 0;
    std::vector<FieldRangeValue> m_values;
};

// The range of one comparison of a selection formula's tree: `node` must
// compare one field (a database, formula, summary or SQL-expression field)
// with constants or with another field, as "=", "<", ">", their negations,
// "in" a list or a range, "startsWith", "like" or "IsNull". False, `range`
// untouched, for any other node. The range is normalised.
bool FieldRangeFromParseNode(const FLParseTreeNode* node, FieldRange& range);
