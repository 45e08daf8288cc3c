#pragma once
// What the Supply Value dialog decides apart from its window: a constant of
// one formula value type that a single text box holds badly (a range of
// two bounds and a kind, an array built value by value, a date or time),
// read from the texts of its editors and built into one formula expert
// value. Range bounds are ordered, each keeping its inclusion; an array
// may refuse values equal to one it holds.
#include "formula/expert/FormulaExpertRangeValue.h"
#include "formula/expert/FormulaExpertValue.h"
#include "formula/types/FLValueType.h"

#include <cstdint>
#include <memory>
#include <vector>

class ComplexTypeEditorModel {
public:
    // The range kinds in list order, their texts strings 21398 to 21406.
    static constexpr int RangeKindCount = 9;
    static constexpr uint32_t FirstRangeKindText = 21398;
    static constexpr int EqualToKind = 0;
    static constexpr int InitialRangeKind = 5;

    ComplexTypeEditorModel(FLValueType valueType, bool caseSensitive, bool rejectDuplicates);

    FLValueType getValueType() const { return m_valueType; }
    // The type of one value the editors hold: a range's or array's element.
    FLValueType getScalarType() const { return m_scalarType; }
    bool isDateLike() const;
    bool isArray() const;
    bool isRange() const;

    // The bound byte a kind gives (FormulaExpertBound), and whether it takes
    // the second editor's value.
    static uint8_t rangeKindBoundByte(int kind);
    static bool rangeKindUsesSecondValue(int kind) { return kind >= InitialRangeKind; }
    // The kind of a range's bounds and inclusions (equal included bounds:
    // "is equal to").
    static int rangeKindOf(const FormulaExpertRangeValue& range);

    // A value of the scalar type read from `text`; none when it is none.
    std::unique_ptr<FormulaExpertValue> readScalar(const CString& text) const;
    // The editors' value: for a range type a range of `kind` from the two
    // texts (a single-bound kind takes the first), else the first text
    // read. None when a needed text is no value.
    std::unique_ptr<FormulaExpertValue> readEditors(int kind, const CString& first, const CString& second) const;
    // The same from values already read (the pickers'): `first` alone for
    // a scalar type; none when a needed value is none.
    std::unique_ptr<FormulaExpertValue> combine(int kind, std::unique_ptr<FormulaExpertValue> first,
        std::unique_ptr<FormulaExpertValue> second) const;

    // The array's values, in list order.
    int getCount() const { return static_cast<int>(m_values.size()); }
    const FormulaExpertValue& valueAt(int index) const { return *m_values[static_cast<size_t>(index)]; }
    // Appends `value` (none: nothing); false when it is refused as equal to
    // one held. The new value's index on success.
    bool add(std::unique_ptr<FormulaExpertValue> value, int& index);
    // Removes value `index`; the index selected after it (the one before,
    // or the first), -1 when none is left.
    int remove(int index);
    // Takes value `index` out of the list for the editors.
    std::unique_ptr<FormulaExpertValue> takeBack(int index);
    bool canMoveUp(int index) const { return getCount() >= 2 && index > 0 && index < getCount(); }
    bool canMoveDown(int index) const { return getCount() >= 2 && index >= 0 && index < getCount() - 1; }
    // Swaps value `index` with its neighbour; the moved value's new index.
    int moveUp(int index);
    int moveDown(int index);
    // A value dragged from row `from` and dropped on row `to` takes that
    // row's place, the values between shifting over; a drop outside the
    // values or on the row itself changes nothing. The dragged value's
    // index afterwards (`from` when nothing moved).
    int move(int from, int to);

    // The dialog's answer on OK: the array of the listed values for an
    // array type, else the editors' value; none when it cannot be read.
    std::unique_ptr<FormulaExpertValue> result(int kind, const CString& first, const CString& second) const;
    // The array of the listed values; none for a type that is no array.
    std::unique_ptr<FormulaExpertValue> listedArray() const;
    // An initial value into the list (its elements, for an array type).
    void load(const FormulaExpertValue& initial);

private:
    FLValueType m_valueType;
    FLValueType m_scalarType;
    bool m_caseSensitive;
    bool m_rejectDuplicates;
    std::vector<std::unique_ptr<FormulaExpertValue>> m_values;
};
