/*
 * Builds an outline of field items and shows it in a combo box. Filling turns the source lists
 * into m_entries, drops headings with nothing under them and then rewrites the control's strings.
 * A position in the control is used directly as an index into m_entries, so the two must stay in
 * step. m_lastSelected is the selection that counts: it is moved off headings first, then passed
 * to the control. Without a window the entries and the selection still work, and only the display
 * steps are skipped.
 */
#include "designer/experts/RVGroupFieldCombo.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/containers/CSObArray.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "widgets/lists/ImageItemDrawing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RVGroupFieldCombo, CComboBox)

namespace {

// Spaces a level of indentation shows as in the control.
constexpr int IndentationSpaces = 3;
constexpr int16_t ReportFieldIndentation = 1;

// A null entry or one of another class gives null, which the callers skip; the cast is made only
// after the class check.
VFieldListItem* fieldItemAt(const CSObArray& list, int32_t index)
{
    CSObject* object = list.getAt(index);
    return object && object->IsKindOf(RUNTIME_CLASS(VFieldListItem)) ? static_cast<VFieldListItem*>(object)
                                                                     : nullptr;
}

bool isBlank(const VFieldListItem& item)
{
    return item.getText() == CString(VFieldListItem::BlankText);
}

// Call this only for table and database field items, since the cast is unchecked. An item of level
// 2 gets indentation 1.
int16_t levelAbove(const VFieldListItem& item)
{
    const auto& database = static_cast<const VDatabaseItem&>(item);
    return static_cast<int16_t>(database.getIndentLevel() - 1);
}

// The picture of a report field by its definition's kind, in the order
// the kinds are tested.
int16_t reportFieldPicture(VFieldListItem& item)
{
    // An item without a definition gets the database picture, as does a field that none of the
    // tests below recognises.
    const RDFieldDefinition* field = item.getFieldDefinition(false);
    if (!field || field->isDatabaseField())
        return RVGroupFieldCombo::DatabaseFieldPicture;
    if (field->isFormulaField())
        return RVGroupFieldCombo::FormulaPicture;
    if (field->isParameterField())
        return RVGroupFieldCombo::ParameterPicture;
    if (field->isSummaryField())
        return RVGroupFieldCombo::SummaryPicture;
    if (field->isRunningTotalField())
        return RVGroupFieldCombo::RunningTotalPicture;
    if (field->isSQLExpressionField())
        return RVGroupFieldCombo::SQLExpressionPicture;
    return RVGroupFieldCombo::DatabaseFieldPicture;
}

} // namespace

// The heading is recognised by its text once field and table items are ruled out, so fill loads
// m_reportFieldsText before anything is compared with it.
bool RVGroupFieldCombo::isReportFieldsHeading(const VFieldListItem* item) const
{
    return item && !item->isFieldLike() && !item->isTableItem() && item->getText() == m_reportFieldsText;
}

// A position out of range is no heading, and select relies on this to end its loops at either end
// of the list.
bool RVGroupFieldCombo::isHeading(int32_t position) const
{
    if (position < 0 || position >= getEntryCount())
        return false;
    const VFieldListItem* item = getEntry(position).item;
    return item && (item->isTableItem() || isReportFieldsHeading(item));
}

void RVGroupFieldCombo::fill(int32_t mode, const CSObArray& fieldList, const CSObArray* leadingList)
{
    m_reportFieldsText.LoadString(ReportFieldsHeadingId);
    // The image list is created once and kept when the box is filled again.
    if (!m_pictures.GetSafeHandle())
        m_pictures.Create(PicturesBitmapId, PictureSize, 0, PictureMask);
    m_entries.clear();
    // Old positions mean nothing in the new list, so nothing is selected until select or
    // selectByFormulaName is called.
    m_lastSelected = -1;
    if (leadingList)
        addLeadingList(*leadingList);
    addFieldList(mode, fieldList);
    removeEmptyHeadings();
    showEntries();
}

void RVGroupFieldCombo::addLeadingList(const CSObArray& leadingList)
{
    // Skipped items use up no level: three kept items get 0, 1 and 2, whatever lies between them.
    int16_t indentation = 0;
    for (int32_t i = 0; i < leadingList.getSize(); ++i) {
        VFieldListItem* item = fieldItemAt(leadingList, i);
        if (!item || isBlank(*item))
            continue;
        m_entries.push_back(Entry{item->getText(), item, LeadingPicture, indentation++});
    }
}

void RVGroupFieldCombo::addFieldList(int32_t mode, const CSObArray& fieldList)
{
    for (int32_t i = 0; i < fieldList.getSize(); ++i) {
        VFieldListItem* item = fieldItemAt(fieldList, i);
        if (!item)
            continue;
        const bool databaseField = item->isDatabaseFieldItem();
        const bool reportField = item->isReportFieldItem();
        // The type test applies to fields alone. Tables and headings pass in any mode, and those
        // left without fields are taken out by removeEmptyHeadings.
        if (mode == NumericFields && (databaseField || reportField)
            && !(item->getValueType() < RDFieldDefinition::BooleanType))
            continue;
        if (mode == NoFormulaFields && reportField) {
            const RDFieldDefinition* field = item->getFieldDefinition(false);
            if (field && field->isFormulaField())
                continue;
        }
        if (isBlank(*item))
            continue;
        // Tables and database fields take their level from the item, while report fields get a
        // fixed one. An item of no such kind is kept only if it is the report fields heading.
        if (item->isTableItem())
            m_entries.push_back(Entry{item->getText(), item, TablePicture, levelAbove(*item)});
        else if (databaseField)
            m_entries.push_back(Entry{item->getText(), item, DatabaseFieldPicture, levelAbove(*item)});
        else if (reportField)
            m_entries.push_back(Entry{item->getText(), item, reportFieldPicture(*item), ReportFieldIndentation});
        else if (item->getText() == m_reportFieldsText)
            m_entries.push_back(Entry{item->getText(), item, OtherPicture, 0});
    }
}

void RVGroupFieldCombo::removeEmptyHeadings()
{
    // Walking from the end reaches the fields before their heading, and erasing shifts only
    // positions already visited. With table A, table B and field x, x raises the count to 1, B is
    // kept and resets it to 0, then A finds 0 and is erased.
    int32_t fieldsSinceHeading = 0;
    for (int32_t position = getEntryCount() - 1; position >= 0; --position) {
        const VFieldListItem* item = getEntry(position).item;
        // Group items do not count as fields, so they cannot keep a heading in the list.
        if (item && item->isGroupItem())
            continue;
        if (!isHeading(position)) {
            ++fieldsSinceHeading;
            continue;
        }
        if (fieldsSinceHeading == 0)
            m_entries.erase(m_entries.begin() + position);
        fieldsSinceHeading = 0;
    }
}

void RVGroupFieldCombo::selectByFormulaName(const CString& name)
{
    // Stays -1 through both loops when the list is empty or holds headings alone; the selection is
    // then cleared.
    int32_t found = -1;
    if (!name.IsEmpty()) {
        for (int32_t position = 0; position < getEntryCount() && found < 0; ++position) {
            VFieldListItem* item = getEntry(position).item;
            const RDFieldDefinition* field = item ? item->getFieldDefinition(false) : nullptr;
            if (field && field->getFormulaName() == name)
                found = position;
        }
    }
    for (int32_t position = 0; position < getEntryCount() && found < 0; ++position) {
        if (!isHeading(position))
            found = position;
    }
    m_lastSelected = found;
    showSelection();
}

int32_t RVGroupFieldCombo::findByText(const CString& text) const
{
    for (int32_t position = 0; position < getEntryCount(); ++position) {
        if (getEntry(position).text == text)
            return position;
    }
    return -1;
}

int32_t RVGroupFieldCombo::insertEntry(int32_t position, const CString& text, VFieldListItem* item)
{
    if (position < 0 || position > getEntryCount())
        return -1;
    m_entries.insert(m_entries.begin() + position, Entry{text, item, item ? LeadingPicture : NoPicture, 0});
    // Keeps the same entry selected: with 2 selected, inserting at 0, 1 or 2 makes it 3.
    if (m_lastSelected >= position)
        ++m_lastSelected;
    showEntries();
    return position;
}

int32_t RVGroupFieldCombo::appendEntry(const CString& text, int16_t indentation)
{
    m_entries.push_back(Entry{text, nullptr, LeadingPicture, indentation});
    showEntries();
    return getEntryCount() - 1;
}

// Null does not prove that nothing is selected, as an entry may carry no item.
VFieldListItem* RVGroupFieldCombo::getSelectedItem() const
{
    return m_lastSelected >= 0 && m_lastSelected < getEntryCount() ? getEntry(m_lastSelected).item : nullptr;
}

void RVGroupFieldCombo::select(int32_t position)
{
    if (position < 0 || position >= getEntryCount()) {
        m_lastSelected = -1;
        showSelection();
        return;
    }
    // Up when the selection came from below, else down; off the end the
    // other way.
    const int32_t step = m_lastSelected > position ? -1 : 1;
    // Take headings at 0 and 2 and fields at 1 and 3. Going from 1 to 2 lands on 3, and from 3 to
    // 2 lands on 1. Going from 1 to 0 runs off to -1, so the search turns round and lands on 1.
    int32_t landed = position;
    while (isHeading(landed))
        landed += step;
    if (landed < 0 || landed >= getEntryCount()) {
        landed = position;
        while (isHeading(landed))
            landed -= step;
    }
    // Both searches run off the list only when every entry is a heading, and then nothing is
    // selected.
    m_lastSelected = landed >= 0 && landed < getEntryCount() ? landed : -1;
    showSelection();
}

void RVGroupFieldCombo::showEntries()
{
    if (!m_hWnd)
        return;
    // This also clears the control's selection, which is why showSelection must follow the refill.
    ResetContent();
    const bool ownerDrawn = isOwnerDrawn();
    for (const Entry& entry : m_entries) {
        // drawItem indents by pixels, so an owner-drawn control gets the bare text; in a plain one
        // a level 2 entry starts with 6 spaces.
        const CString shown =
            ownerDrawn ? entry.text : CString(u' ', entry.indentation * IndentationSpaces) + entry.text;
        const int index = AddString(shown.GetString());
        // Each entry's data is the item it shows.
        if (index >= 0)
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.item));
    }
    showSelection();
}

bool RVGroupFieldCombo::isOwnerDrawn() const
{
    return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

void RVGroupFieldCombo::measureItem(MEASUREITEMSTRUCT& measure) const
{
    measure.itemHeight = std::max<UINT>(measure.itemHeight, PictureSize);
}

void RVGroupFieldCombo::drawItem(const DRAWITEMSTRUCT& draw) const
{
    // An empty combo box asks for its field to be drawn with an itemID of all ones, which becomes
    // -1 here and is refused.
    const auto position = static_cast<int32_t>(draw.itemID);
    if (position < 0 || position >= getEntryCount())
        return;
    const Entry& entry = getEntry(position);
    const bool field = (draw.itemState & ODS_COMBOBOXEDIT) != 0;
    // In the dropped list a level 2 entry starts 2 + 2 * 10 = 22 pixels from the row's left edge.
    const int left = draw.rcItem.left + EntryMargin + (field ? 0 : entry.indentation * IndentWidth);
    DrawImageItem(draw, left, m_pictures.GetSafeHandle(), entry.picture, entry.text, TextOffset);
}

void RVGroupFieldCombo::showSelection()
{
    // A position of -1 clears the control's selection. SetCurSel sends no CBN_SELCHANGE, so this
    // does not come back through OnChildNotify.
    if (m_hWnd)
        SetCurSel(m_lastSelected);
}

BOOL RVGroupFieldCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM && lParam) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_MEASUREITEM && lParam) {
        measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    // The row picked may be a heading; select corrects both m_lastSelected and the control.
    // Returning FALSE leaves the notification to go on to the parent.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE)
        select(GetCurSel());
    return FALSE;
}
