/*
 * Keeps the default values as an ordered list of owned objects with one selection, beside a pick
 * list that serves for loading, saving and handing back. setup copies the caller's pick list and
 * spreads it into the values and choices; edits then touch only those, and writeBackPickList
 * gathers them again. Import and export borrow the pick list for the file and restore it
 * afterwards. Value texts are unique, since insertValue replaces a value with the same text.
 */
#include "designer/database/RVSetDefaultValueModel.h"

#include "report/fields/RDFieldDefinitionInterface.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <new>

namespace {

// `text` cut to `count` code points (never fewer than none).
CString defaultValueModelPrefix(const CString& text, int32_t count)
{
    if (count <= 0)
        return CString();
    int32_t offset = 0;
    // Steps over whole code points, so a surrogate pair is not cut in half, and stops at the end
    // of the text.
    U16_FWD_N(text.GetString(), offset, text.GetLength(), count);
    return text.Left(offset);
}

int32_t defaultValueModelCodePoints(const CString& text)
{
    return u_countChar32(text.GetString(), text.GetLength());
}

} // namespace

void RVSetDefaultValueModel::setup(uint32_t valueType, int32_t mode, uint32_t parameterType, const CPickList& pickList)
{
    m_valueType = valueType;
    m_mode = mode;
    m_parameterType = parameterType;
    m_pickList.copyFrom(pickList);
    // The value type must be set by now, because the entry of a sort method depends on it.
    optionsFromPickList();
    m_values.clear();
    fillFromPickList();
    // Each insertion selected its own value, so the selection goes back to the first.
    select(0);
}

bool RVSetDefaultValueModel::isDateType() const
{
    return m_valueType == RDFieldDefinitionInterface::DateType || m_valueType == RDFieldDefinitionInterface::TimeType
        || m_valueType == RDFieldDefinitionInterface::DateTimeType;
}

// The position in this list is the entry number that sortMethodOfEntry and entryOfSortMethod
// convert, so the three must change together. Dates leave out the texts at offsets 3 and 4, which
// puts those at 5 and 6 into entries 3 and 4.
std::vector<UINT> RVSetDefaultValueModel::orderEntryIds() const
{
    if (m_valueType == RDFieldDefinitionInterface::NumberType || m_valueType == RDFieldDefinitionInterface::CurrencyType)
        return {FirstOrderText, FirstOrderText + 1, FirstOrderText + 2, FirstOrderText + 3, FirstOrderText + 4};
    if (isDateType())
        return {FirstOrderText, FirstOrderText + 1, FirstOrderText + 2, FirstOrderText + 5, FirstOrderText + 6};
    std::vector<UINT> ids;
    for (UINT id = FirstOrderText; id <= FirstOrderText + 6; ++id)
        ids.push_back(id);
    return ids;
}

uint32_t RVSetDefaultValueModel::sortMethodOfEntry(int32_t entry) const
{
    if (entry < 0)
        return CPickList::NoSort;
    // For a date type entry 3 becomes method 5 and entry 4 becomes method 6; other entries equal
    // their method.
    if (isDateType() && (entry == 3 || entry == 4))
        return static_cast<uint32_t>(entry) + 2;
    return static_cast<uint32_t>(entry);
}

int32_t RVSetDefaultValueModel::entryOfSortMethod(uint32_t method) const
{
    if (isDateType() && (method == CPickList::DateAscending || method == CPickList::DateDescending))
        return static_cast<int32_t>(method) - 2;
    const auto entry = static_cast<int32_t>(method);
    // A method the type does not offer falls back to entry 0: numbers have five entries, so method
    // 5 gives 0.
    return entry < static_cast<int32_t>(orderEntryIds().size()) ? entry : 0;
}

int32_t RVSetDefaultValueModel::findValueText(const CString& valueText) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (m_values[static_cast<size_t>(i)]->getValueText() == valueText)
            return i;
    return -1;
}

// Takes ownership and selects the value. A value with the same text is replaced in its place, so
// the order stays and the new description wins. Null answers -1 and changes nothing.
int32_t RVSetDefaultValueModel::insertValue(std::unique_ptr<CPromptValueData> value)
{
    if (!value)
        return -1;
    int32_t index = findValueText(value->getValueText());
    if (index >= 0) {
        m_values[static_cast<size_t>(index)] = std::move(value);
    } else {
        m_values.push_back(std::move(value));
        index = getCount() - 1;
    }
    m_selection = index;
    return index;
}

std::unique_ptr<CPromptValueData> RVSetDefaultValueModel::removeAt(int32_t index)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    std::unique_ptr<CPromptValueData> taken = std::move(m_values[static_cast<size_t>(index)]);
    m_values.erase(m_values.begin() + index);
    // The selection goes to the value that moved into the gap, or to the new last one: removing
    // index 2 of three values selects 1. An emptied list passes -1.
    select(std::min(index, getCount() - 1));
    return taken;
}

void RVSetDefaultValueModel::removeAll()
{
    m_values.clear();
    m_selection = -1;
}

bool RVSetDefaultValueModel::moveUp()
{
    if (!canMoveUp())
        return false;
    std::swap(m_values[static_cast<size_t>(m_selection)], m_values[static_cast<size_t>(m_selection - 1)]);
    // The selection follows the moved value, so repeated moves carry the same one.
    --m_selection;
    return true;
}

bool RVSetDefaultValueModel::moveDown()
{
    if (!canMoveDown())
        return false;
    std::swap(m_values[static_cast<size_t>(m_selection)], m_values[static_cast<size_t>(m_selection + 1)]);
    ++m_selection;
    return true;
}

int32_t RVSetDefaultValueModel::setDescription(const CString& valueText, const CString& description)
{
    const int32_t index = findValueText(valueText);
    if (index >= 0) {
        m_values[static_cast<size_t>(index)]->setDescription(description);
        m_selection = index;
    }
    return index;
}

void RVSetDefaultValueModel::writeBackPickList()
{
    // Emptying first keeps repeated calls from adding the values twice. Copies are added, so the
    // model keeps its own objects.
    m_pickList.removeAll();
    m_pickList.setValueType(m_valueType);
    m_pickList.setDescriptionOnly(m_display == 1 ? 1 : 0);
    m_pickList.setSortMethod(sortMethodOfEntry(m_order));
    m_pickList.setSortBasedOnDescription(m_orderBasedOn == 1 ? 1 : 0);
    for (const std::unique_ptr<CPromptValueData>& value : m_values)
        (void)m_pickList.addValueCopy(*value);
}

// The file is read into the pick list and merged into the values: new texts are appended, known
// ones replaced, and the rest stay. Display and order are taken over, the based-on choice is not.
// The pick list itself is restored whether or not the read succeeds.
bool RVSetDefaultValueModel::importFile(const CString& path)
{
    const CPickList saved(m_pickList);
    writeBackPickList();
    const bool read = m_pickList.loadFromFile(&path);
    if (read) {
        m_display = m_pickList.getDescriptionOnly() ? 1 : 0;
        m_order = entryOfSortMethod(m_pickList.getSortMethod());
        fillFromPickList();
        select(0);
    }
    m_pickList.removeAll();
    m_pickList.copyFrom(saved);
    return read;
}

bool RVSetDefaultValueModel::exportFile(const CString& path)
{
    const CPickList saved(m_pickList);
    // The file gets the current values and choices, not those of the last write-back.
    writeBackPickList();
    const bool written = m_pickList.saveToFile(&path);
    m_pickList.removeAll();
    m_pickList.copyFrom(saved);
    return written;
}

CString RVSetDefaultValueModel::displayText(const CString& valueText, const CString& description, int32_t tabPosition)
{
    CString value = valueText;
    const int32_t n = defaultValueModelCodePoints(valueText);
    // A character is reckoned as 4 units. At tab position 120 a value of 35 characters is 20 over,
    // so 35 - 5 - 5 = 25 are kept and the dots make 28, or 112 units. With 29 characters it stays
    // whole.
    if (4 * n - tabPosition >= 0)
        value = defaultValueModelPrefix(valueText, n - 5 - (4 * n - tabPosition) / 4) + u"...";
    CString shown = description;
    const int32_t m = defaultValueModelCodePoints(description);
    if (4 * m - tabPosition > 0)
        shown = defaultValueModelPrefix(description, m - 4 - (4 * m - tabPosition) / 4) + u"...";
    // Without a value text the description stands alone, with no tab before it.
    if (valueText.IsEmpty())
        return shown;
    return value + u"\t" + shown;
}

// Adds to the values without clearing them: setup clears first, importFile relies on the merge. A
// failed allocation gives null, which insertValue ignores, so that value is left out.
void RVSetDefaultValueModel::fillFromPickList()
{
    for (int32_t i = 0; i < m_pickList.getCount(); ++i)
        if (const CPromptValueData* value = m_pickList.getAt(i))
            (void)insertValue(std::unique_ptr<CPromptValueData>(new (std::nothrow) CPromptValueData(*value)));
}

void RVSetDefaultValueModel::optionsFromPickList()
{
    m_display = m_pickList.getDescriptionOnly() ? 1 : 0;
    m_order = entryOfSortMethod(m_pickList.getSortMethod());
    m_orderBasedOn = m_pickList.getSortBasedOnDescription() ? 1 : 0;
}
