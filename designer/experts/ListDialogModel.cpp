/*
 * Turns a report field and the caller's items into the texts, the start selection and the button
 * rules of a list dialog. The constructor builds the texts once: caption, type label, then one
 * entry per item, cut to a maximum length. The button rules are worked out at each call from the
 * items themselves, so an entry's index must stay the index of its item. The item array is held by
 * reference, while the entry texts belong to the model.
 */
#include "designer/experts/ListDialogModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/strings/CSString.h"
#include "platform/base/Utf.h"

#include <string_view>

namespace {

struct TypeName {
    int32_t valueType;
    UINT id;
};

// The value types with a name of their own; the others are numbers.
constexpr TypeName typeNames[] = {
    {RDFieldDefinition::CurrencyType, 16702},
    {RDFieldDefinition::BooleanType, 16701},
    {RDFieldDefinition::DateType, 16700},
    {RDFieldDefinition::TimeType, 16699},
    {RDFieldDefinition::StringType, 16704},
    {RDFieldDefinition::TransientMemoType, 16698},
    {RDFieldDefinition::PersistentMemoType, 16698},
    {RDFieldDefinition::DateTimeType, 17211},
};
constexpr UINT NumberTypeNameId = 16703;

} // namespace

ListDialogModel::ListDialogModel(const RDFieldDefinition& field, const CSObArray& items, int16_t selectedIndex,
    UINT templateId)
    : m_items(items), m_templateId(templateId == 0 ? DefaultTemplateId : templateId),
      m_caption(field.getFormulaName()), m_labelText(makeLabelText(field.getValueType(), field.getValueLength()))
{
    // Runs after the initialisers because it compares m_templateId, with 0 already replaced, to
    // the paste layout.
    fill(field, selectedIndex);
}

UINT ListDialogModel::typeNameId(int32_t valueType)
{
    for (const TypeName& name : typeNames) {
        if (name.valueType == valueType)
            return name.id;
    }
    return NumberTypeNameId;
}

CString ListDialogModel::makeLabelText(int32_t valueType, uint32_t valueLength)
{
    CString typeName;
    typeName.LoadString(typeNameId(valueType));
    CSString label;
    if (valueType == RDFieldDefinition::StringType) {
        // Two bytes a character, one character of which is the terminator.
        const int32_t characters = static_cast<int32_t>(valueLength / 2) - 1;
        // A stored length of 42 gives 42 / 2 - 1 = 20; a length of 0 or 1 gives -1, which is shown
        // as 0.
        label.formatResource(TypeAndLengthLabelId, {typeName, characters < 0 ? 0 : characters});
    } else {
        label.formatResource(TypeLabelId, {typeName});
    }
    return CString(label);
}

CString ListDialogModel::cutEntryText(const CString& text)
{
    const std::u16string_view units(text.GetString(), static_cast<size_t>(text.GetLength()));
    size_t end = 0;
    for (int32_t characters = 0; end < units.size(); ++characters) {
        // The limit is tested before the next character is taken, so a text of exactly 8192
        // characters ends the loop by its size and is returned uncut. `end` counts UTF-16 units:
        // 8192 surrogate pairs bring it to 16384.
        if (characters == MaxEntryCharacters)
            return CString(units.data(), static_cast<int>(end));
        end += StartsSurrogatePair(units, end) ? 2 : 1;
    }
    return text;
}

// Null for an index outside the array (-1 included), an empty slot or an object of another class;
// the callers then show a blank entry and allow no choice.
const VDialogListItem* ListDialogModel::itemAt(int32_t index) const
{
    if (index < 0 || index >= m_items.getSize())
        return nullptr;
    const CSObject* object = m_items.getAt(index);
    return object && object->IsKindOf(RUNTIME_CLASS(VDialogListItem)) ? static_cast<const VDialogListItem*>(object)
                                                                      : nullptr;
}

void ListDialogModel::fill(const RDFieldDefinition& field, int16_t selectedIndex)
{
    const bool formatNumbers = field.isNumericField() && m_templateId == PasteTemplateId;
    m_entries.reserve(static_cast<size_t>(m_items.getSize()));
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        const VDialogListItem* item = itemAt(i);
        CString text = item ? item->getText() : CString();
        // Shown as text: a value is formatted, never evaluated.
        if (formatNumbers && item && item->getDataValue()) {
            CString formatted;
            if (FormatValueText(field.getValueType(), item->getDataValue(), formatted, 0))
                text = formatted;
        }
        // An entry is added even when the item is null, which keeps entry and item indexes equal.
        m_entries.push_back(text.IsEmpty() ? CString(u" ") : cutEntryText(text));
    }
    const int32_t count = static_cast<int32_t>(m_entries.size());
    m_initialSelection = selectedIndex >= 0 && selectedIndex < count ? selectedIndex : -1;
}

bool ListDialogModel::isOkEnabled(int32_t selection) const
{
    if (!hasCancelButton())
        return true;
    const VDialogListItem* item = itemAt(selection);
    return item && item->isChoosable();
}

bool ListDialogModel::endsOnDoubleClick(int32_t selection) const
{
    const VDialogListItem* item = itemAt(selection);
    return hasCancelButton() && item && item->isChoosable();
}
