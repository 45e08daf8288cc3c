/*
 * Turns editor texts, or values already read, into one scalar, range or array value, and keeps the
 * ordered list an array is built from. A text passes through readScalar, then combine joins one or
 * two scalars with the bound byte of the chosen kind; for an array type the values enter through
 * add and listedArray copies them out. The bound table and rangeKindOf are the two directions of
 * one mapping and must change together.
 */
#include "designer/formula/ComplexTypeEditorModel.h"

#include "formula/expert/FLFormulaExpertInfo.h"

#include <utility>

namespace {

using namespace FormulaExpertBound;

// Indexed by range kind, so the order must follow the kind list. Kinds 0 and 5 share one byte;
// only rangeKindOf's single-value test tells them apart.
constexpr uint8_t complexTypeKindBounds[ComplexTypeEditorModel::RangeKindCount] = {
    LowerIncluded | UpperIncluded, // is equal to
    NoLower,                       // is less than
    NoLower | UpperIncluded,       // is less than or equal to
    NoUpper,                       // is greater than
    NoUpper | LowerIncluded,       // is greater than or equal to
    LowerIncluded | UpperIncluded, // is between, including endpoints
    0,                             // is between, excluding endpoints
    UpperIncluded,                 // is between, excluding left endpoint
    LowerIncluded,                 // is between, excluding right endpoint
};

} // namespace

ComplexTypeEditorModel::ComplexTypeEditorModel(FLValueType valueType, bool caseSensitive, bool rejectDuplicates)
    : m_valueType(valueType), m_scalarType(BaseValueType(valueType)), m_caseSensitive(caseSensitive),
      m_rejectDuplicates(rejectDuplicates)
{
}

bool ComplexTypeEditorModel::isDateLike() const
{
    return m_scalarType == FLType::Date || m_scalarType == FLType::Time || m_scalarType == FLType::DateTime;
}

bool ComplexTypeEditorModel::isArray() const
{
    return IsArrayValueType(m_valueType) || IsRangeArrayValueType(m_valueType);
}

bool ComplexTypeEditorModel::isRange() const
{
    return IsRangeValueType(m_valueType) || IsRangeArrayValueType(m_valueType);
}

uint8_t ComplexTypeEditorModel::rangeKindBoundByte(int kind)
{
    // A kind outside 0 to 8 gets the byte of kind 5, both ends included.
    return kind >= 0 && kind < RangeKindCount ? complexTypeKindBounds[kind] : complexTypeKindBounds[InitialRangeKind];
}

int ComplexTypeEditorModel::rangeKindOf(const FormulaExpertRangeValue& range)
{
    const uint8_t bounds = range.getBoundByte();
    if (range.isSingleValue())
        return EqualToKind;
    if (bounds & NoLower)
        return bounds & UpperIncluded ? 2 : 1;
    if (bounds & NoUpper)
        return bounds & LowerIncluded ? 4 : 3;
    // Starting at 5 keeps kind 0, which has the same byte, from matching. Kinds 5 to 8 cover the
    // four combinations of the two inclusion bits: LowerIncluded alone gives 8, neither bit gives
    // 6.
    for (int kind = InitialRangeKind; kind < RangeKindCount; ++kind)
        if (complexTypeKindBounds[kind] == (bounds & (LowerIncluded | UpperIncluded)))
            return kind;
    return InitialRangeKind;
}

std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::readScalar(const CString& text) const
{
    return MakeFormulaExpertValueFromFormulaType(text, m_scalarType);
}

std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::readEditors(int kind, const CString& first,
    const CString& second) const
{
    return combine(kind, readScalar(first), rangeKindUsesSecondValue(kind) ? readScalar(second) : nullptr);
}

// Kind 0 clones the first value for the upper end, kinds 1 and 2 move it there and leave the lower
// end null, kinds 3 and 4 leave the upper end null, and kinds from 5 take the second value.
std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::combine(int kind, std::unique_ptr<FormulaExpertValue> first,
    std::unique_ptr<FormulaExpertValue> second) const
{
    std::unique_ptr<FormulaExpertValue> lower = std::move(first);
    if (!isRange() || !lower)
        return lower;
    const uint8_t bounds = rangeKindBoundByte(kind);
    std::unique_ptr<FormulaExpertValue> upper;
    if (kind == EqualToKind) {
        upper.reset(lower->clone());
    } else if (rangeKindUsesSecondValue(kind)) {
        upper = std::move(second);
    } else if (bounds & NoLower) {
        // A single bound is always the first editor's.
        upper = std::move(lower);
    }
    // Only an open upper end may lack a value. A negative kind has kind 5's byte but uses no
    // second value, so it ends here with none.
    if (!upper && !(bounds & NoUpper))
        return nullptr;
    return std::make_unique<FormulaExpertRangeValue>(std::move(lower), std::move(upper), bounds, m_caseSensitive);
}

bool ComplexTypeEditorModel::add(std::unique_ptr<FormulaExpertValue> value, int& index)
{
    if (!value)
        return false;
    // A linear search with isEqual; on refusal the value is dropped and `index` keeps what the
    // caller had in it.
    if (m_rejectDuplicates) {
        for (const auto& held : m_values)
            if (held->isEqual(value.get()))
                return false;
    }
    m_values.push_back(std::move(value));
    index = getCount() - 1;
    return true;
}

int ComplexTypeEditorModel::remove(int index)
{
    if (index < 0 || index >= getCount())
        return -1;
    m_values.erase(m_values.begin() + index);
    if (m_values.empty())
        return -1;
    // Removing row 2 of four selects row 1; removing row 0 selects the new row 0.
    return index > 0 ? index - 1 : 0;
}

std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::takeBack(int index)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    std::unique_ptr<FormulaExpertValue> taken = std::move(m_values[static_cast<size_t>(index)]);
    // The moved-from slot holds null and must go, since valueAt dereferences whatever it finds.
    m_values.erase(m_values.begin() + index);
    return taken;
}

int ComplexTypeEditorModel::moveUp(int index)
{
    if (!canMoveUp(index))
        return index;
    std::swap(m_values[static_cast<size_t>(index)], m_values[static_cast<size_t>(index - 1)]);
    return index - 1;
}

int ComplexTypeEditorModel::moveDown(int index)
{
    if (!canMoveDown(index))
        return index;
    std::swap(m_values[static_cast<size_t>(index)], m_values[static_cast<size_t>(index + 1)]);
    return index + 1;
}

int ComplexTypeEditorModel::move(int from, int to)
{
    if (from < 0 || from >= getCount() || to < 0 || to >= getCount() || from == to)
        return from;
    auto dragged = std::move(m_values[static_cast<size_t>(from)]);
    m_values.erase(m_values.begin() + from);
    // `to` counts in the list after the erase. With A B C D, moving 1 to 3 gives A C D B, and
    // moving 3 to 1 gives A D B C.
    m_values.insert(m_values.begin() + to, std::move(dragged));
    return to;
}

std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::result(int kind, const CString& first,
    const CString& second) const
{
    return isArray() ? listedArray() : readEditors(kind, first, second);
}

// Elements are cloned, so the list stays usable afterwards. An empty list gives an empty array,
// not none; one failed clone or append gives none for the whole.
std::unique_ptr<FormulaExpertValue> ComplexTypeEditorModel::listedArray() const
{
    if (!isArray())
        return nullptr;
    auto array = std::make_unique<FormulaExpertArrayValue>(isRange() ? ToRangeValueType(m_scalarType) : m_scalarType);
    for (const auto& value : m_values) {
        FormulaExpertValue* copy = value->clone();
        if (!copy || !array->append(copy))
            return nullptr;
    }
    return array;
}

// Appends to what the list holds and skips the duplicate check of add. An array type given a value
// that is no array takes it as a single element.
void ComplexTypeEditorModel::load(const FormulaExpertValue& initial)
{
    const auto* array = dynamic_cast<const FormulaExpertArrayValue*>(&initial);
    if (!isArray() || !array) {
        m_values.emplace_back(initial.clone());
        return;
    }
    const FormulaExpertValuesArray& elements = array->getElements();
    for (int32_t i = 0; i < elements.getSize(); ++i)
        if (FormulaExpertValue* copy = elements.value(i)->clone())
            m_values.emplace_back(copy);
}
