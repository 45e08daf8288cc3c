/*
 * Moves values between a browse list read from a database field and the parameter's default values
 * held in m_model. The chosen table and field set m_browseField, whose values are read into
 * m_browseValues; adding a value takes it out of the browse values, and removing it from the model
 * offers it there again. The controls are then refilled from these two stores. Derived classes
 * supply the value entry, the checks and the limits through virtual calls, and validateLimits runs
 * before values are added or accepted, so that they are checked against limits that have just been
 * validated.
 */
#include "designer/database/RVSetNonBoolDefaultDlg.h"

#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RVSetNonBoolDefaultDlg, RVSetDefaultValueDlg)

RVSetNonBoolDefaultDlg::RVSetNonBoolDefaultDlg(CWnd* parent, RVDefaultValueRequest& request)
    : RVSetDefaultValueDlg(TemplateId, parent, request)
{
}

std::vector<CString> RVSetNonBoolDefaultDlg::browseTexts() const
{
    std::vector<CString> texts;
    for (const std::unique_ptr<CPromptValueData>& value : m_browseValues)
        texts.push_back(value->getValueText());
    return texts;
}

// The order matters: the limit box takes its state from the request before onLimitOptionChanged
// reads it. That call may clear the box, so limitChecked is asked afresh for enableLimitControls.
// The closing fillBrowseList also sets the buttons, including when initBrowseCombos left early
// without reading values.
void RVSetNonBoolDefaultDlg::initControls()
{
    RVSetDefaultValueDlg::initControls();
    initBrowseCombos();
    ::SendMessageW(GetDlgItem(LimitCheck), BM_SETCHECK, m_request.rangeLimit ? BST_CHECKED : BST_UNCHECKED, 0);
    showTypeControls();
    onLimitOptionChanged(limitChecked());
    enableLimitControls(limitChecked());
    fillBrowseList();
}

// Finds the field by the formula name the request carries. A result other than 0 from the lookup,
// an empty name, or a field manager of another class all give null, which the callers take as no
// browse field.
RDFieldDefinition* RVSetNonBoolDefaultDlg::givenBrowseField() const
{
    RDFieldManagerInterface* fields = m_request.definition ? m_request.definition->getFieldManager() : nullptr;
    auto* manager = dynamic_cast<RDFieldManager*>(fields);
    RDFieldDefinition* field = nullptr;
    if (!manager || m_request.browseFieldName.IsEmpty()
        || manager->findFieldByFormulaName(m_request.browseFieldName, field) != 0)
        return nullptr;
    return field;
}

void RVSetNonBoolDefaultDlg::initBrowseCombos()
{
    m_tableCombo.SubclassDlgItem(TableCombo, this);
    m_fieldCombo.SubclassDlgItem(FieldCombo, this);
    m_tableCombo.setFieldComboBox(&m_fieldCombo);
    m_fieldCombo.setValueTypeFilter(m_request.valueType);
    // Set before the early exit below, so a field that was found keeps its name in the request
    // after OK even when the combo boxes offer nothing.
    m_browseField = givenBrowseField();
    // Entry 0 of both combo boxes is the empty one; without a report there
    // is nothing to browse.
    if (m_request.mode == 0 || !m_request.definition
        || m_tableCombo.collectTables(*m_request.definition) != 0) {
        m_tableCombo.fill();
        m_tableCombo.SetCurSel(0);
        (void)m_fieldCombo.fill();
        m_fieldCombo.SetCurSel(0);
        return;
    }
    m_tableCombo.fill();
    // Combo box indices are one above table indices because entry 0 is empty: table 2 is entry 3.
    // A new parameter starts on the first table if there is one; an edited one starts on the table
    // of its browse field, or on the empty entry without such a field.
    int selected = m_tableCombo.getTableCount() > 0 ? 1 : 0;
    if (m_request.mode == RVSetDefaultValueModel::EditMode) {
        const auto* database = dynamic_cast<const RDDatabaseFieldDefinition*>(m_browseField);
        selected = database ? m_tableCombo.findByName(database->getTableName()) + 1 : 0;
    }
    m_tableCombo.SetCurSel(selected);
    m_fieldCombo.setTable(m_tableCombo.currentTable());
    (void)m_fieldCombo.fill();
    // The empty entry is the starting point, and is chosen again when the browse field cannot be
    // selected in this table.
    m_fieldCombo.SetCurSel(0);
    if (!m_fieldCombo.selectField(m_browseField))
        m_fieldCombo.SetCurSel(0);
    readBrowseValues();
}

// The browse field and its values are dropped only when the field combo box has no current field
// after the change. Otherwise both stay as they are, and onFieldChanged replaces them when a field
// is picked.
void RVSetNonBoolDefaultDlg::onTableChanged()
{
    (void)m_tableCombo.selectionChanged();
    if (!m_fieldCombo.currentField()) {
        m_browseField = nullptr;
        m_browseValues.clear();
        fillBrowseList();
    }
}

void RVSetNonBoolDefaultDlg::onFieldChanged()
{
    m_browseField = m_fieldCombo.currentField();
    readBrowseValues();
}

// Rebuilds the browse values from m_browseField. The old ones are cleared first, so without a
// field the list ends up empty. The result of the browse call is ignored: whatever values the
// request holds afterwards are listed.
void RVSetNonBoolDefaultDlg::readBrowseValues()
{
    m_browseValues.clear();
    if (m_browseField) {
        FieldValueBrowseRequest request;
        request.owner = this;
        request.definition = m_request.definition;
        request.field = m_browseField;
        request.valuesOnly = true;
        (void)BrowseFieldValuesFor(request);
        const auto type = static_cast<uint32_t>(m_request.valueType);
        const bool dated = type == RDFieldDefinitionInterface::DateType || type == RDFieldDefinitionInterface::TimeType
            || type == RDFieldDefinitionInterface::DateTimeType;
        for (const BrowsedFieldValue& value : request.values) {
            // A date value of the parameter's own type keeps its bytes when
            // they give a text; any other is read from the browser's text.
            std::unique_ptr<CPromptValueData> item;
            if (dated && value.valueType == m_request.valueType && !value.bytes.empty())
                item = std::make_unique<CPromptValueData>(value.bytes.data(), CString(), type);
            // Also the fallback for a date whose bytes gave an empty text, not just for values
            // that skipped the step above.
            if (!item || item->getValueText().IsEmpty())
                item = std::make_unique<CPromptValueData>(value.text, CString(), type);
            m_browseValues.push_back(std::move(item));
        }
    }
    fillBrowseList();
}

bool RVSetNonBoolDefaultDlg::limitChecked() const
{
    return ::SendMessageW(GetDlgItem(LimitCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Entries are added in vector order because showSelectedBrowseValue uses the list box index as an
// index in m_browseValues. The reset also drops the list box selection, so a caller that wants one
// must set it afterwards.
void RVSetNonBoolDefaultDlg::fillBrowseList()
{
    HWND list = GetDlgItem(BrowseList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::unique_ptr<CPromptValueData>& value : m_browseValues)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value->getValueText().GetString()));
    updateButtons();
}

// For a locked parameter this stops after the base class's rules, so the buttons disabled by
// lockIfNotEditable are not enabled again by a later refill.
void RVSetNonBoolDefaultDlg::updateButtons()
{
    RVSetDefaultValueDlg::updateButtons();
    if (!m_model.isEditable())
        return;
    const int32_t count = m_model.getCount();
    enable(AddAllButton, !m_browseValues.empty());
    enable(RemoveButton, count >= 1 && m_model.getSelection() >= 0);
    enable(RemoveAllButton, count >= 1);
    enable(AddButton, true);
}

void RVSetNonBoolDefaultDlg::lockIfNotEditable()
{
    RVSetDefaultValueDlg::lockIfNotEditable();
    if (m_model.isEditable())
        return;
    for (const int id : {TableCombo, FieldCombo, LimitCheck, AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        enable(id, false);
    enableLimitControls(false);
}

void RVSetNonBoolDefaultDlg::addValue(std::unique_ptr<CPromptValueData> value)
{
    // The text is copied first because the value itself is moved into the model on the next line.
    const CString text = value->getValueText();
    (void)m_model.insertValue(std::move(value));
    // The value leaves the browse values when it is one of them.
    for (size_t i = 0; i < m_browseValues.size(); ++i)
        if (m_browseValues[i]->getValueText() == text) {
            m_browseValues.erase(m_browseValues.begin() + static_cast<std::ptrdiff_t>(i));
            fillBrowseList();
            break;
        }
    fillValueList();
}

// The limits are read and checked first, since entryValue tests the text against them. A refused
// entry comes back as null after its own message, so nothing more is said here. If the added value
// was in the browse list, the refill has dropped the selection and showSelectedBrowseValue gets
// none to show.
void RVSetNonBoolDefaultDlg::onAdd()
{
    if (!validateLimits())
        return;
    if (std::unique_ptr<CPromptValueData> value = entryValue()) {
        addValue(std::move(value));
        showSelectedBrowseValue();
    }
}

void RVSetNonBoolDefaultDlg::onAddAll()
{
    if (!validateLimits())
        return;
    bool added = false;
    // The index advances only past a refused value, because erasing moves the next one into the
    // same place. With A, B, C and B refused: A is taken at 0, B is then at 0 and skipped, C is
    // taken at 1, and B remains.
    for (size_t i = 0; i < m_browseValues.size();) {
        if (!isValueAllowed(*m_browseValues[i])) {
            ++i;
            continue;
        }
        std::unique_ptr<CPromptValueData> value = std::move(m_browseValues[i]);
        m_browseValues.erase(m_browseValues.begin() + static_cast<std::ptrdiff_t>(i));
        (void)m_model.insertValue(std::move(value));
        added = true;
    }
    if (!added) {
        (void)ask(NothingAddedMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    fillBrowseList();
    fillValueList();
    showSelectedBrowseValue();
}

// A value whose text is already among the browse values is not added a second time; it is
// destroyed with its pointer on return.
void RVSetNonBoolDefaultDlg::returnValueToBrowseList(std::unique_ptr<CPromptValueData> value)
{
    const CString text = value->getValueText();
    const bool listed = std::any_of(m_browseValues.begin(), m_browseValues.end(),
        [&](const std::unique_ptr<CPromptValueData>& browse) { return browse->getValueText() == text; });
    if (!listed)
        m_browseValues.push_back(std::move(value));
}

void RVSetNonBoolDefaultDlg::onRemove(bool all)
{
    if (all) {
        // Taking the first value each time keeps the default values' order as they are appended to
        // the browse values.
        while (m_model.getCount() > 0)
            returnValueToBrowseList(m_model.removeAt(0));
    } else if (std::unique_ptr<CPromptValueData> value = m_model.removeAt(m_model.getSelection())) {
        returnValueToBrowseList(std::move(value));
    }
    // The refill must come before the selection is set, as it clears it. The first browse value is
    // then selected, or none (-1) if the list is empty, and shown in the value entry.
    fillBrowseList();
    ::SendMessageW(GetDlgItem(BrowseList), LB_SETCURSEL, m_browseValues.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    fillValueList();
    showSelectedBrowseValue();
}

// LB_GETCURSEL gives a negative number when nothing is selected; this and an index past the end
// both pass null to showBrowseValue.
void RVSetNonBoolDefaultDlg::showSelectedBrowseValue()
{
    const auto selected = static_cast<int32_t>(::SendMessageW(GetDlgItem(BrowseList), LB_GETCURSEL, 0, 0));
    showBrowseValue(selected >= 0 && static_cast<size_t>(selected) < m_browseValues.size()
            ? m_browseValues[static_cast<size_t>(selected)].get()
            : nullptr);
    updateButtons();
}

// Checks the listed values again, since the limits may have been changed after they were added.
// The indices of those outside are collected first, so that Cancel at the question leaves the list
// untouched and returns false.
bool RVSetNonBoolDefaultDlg::acceptValues()
{
    if (!validateLimits())
        return false;
    std::vector<int32_t> refused;
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        if (!isWithinLimits(m_model.getAt(i)))
            refused.push_back(i);
    if (!refused.empty()) {
        if (ask(LoseValuesQuestion, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return false;
        // Removal runs from the highest index down so that the remaining indices stay right: for 1
        // and 3, removing 1 first would move the other value to 2. The removed values do not go
        // back to the browse list.
        for (auto index = refused.rbegin(); index != refused.rend(); ++index)
            (void)m_model.removeAt(*index);
        // Selects the first value left; select turns this into -1 when the list is empty.
        m_model.select(0);
        fillValueList();
    }
    m_request.browseFieldName = m_browseField ? m_browseField->getFormulaName() : CString();
    return true;
}

BOOL RVSetNonBoolDefaultDlg::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == TableCombo && code == CBN_SELCHANGE) {
        onTableChanged();
        return TRUE;
    }
    if (control == FieldCombo && code == CBN_SELCHANGE) {
        onFieldChanged();
        return TRUE;
    }
    if (control == BrowseList && code == LBN_SELCHANGE) {
        showSelectedBrowseValue();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (control) {
        case AddButton:
            onAdd();
            return TRUE;
        case AddAllButton:
            onAddAll();
            return TRUE;
        case RemoveButton:
            onRemove(false);
            return TRUE;
        case RemoveAllButton:
            onRemove(true);
            return TRUE;
        case LimitCheck:
            // onLimitOptionChanged may clear the box again, so its state is read a second time for
            // the next call rather than kept in a variable.
            onLimitOptionChanged(limitChecked());
            enableLimitControls(limitChecked());
            return TRUE;
        default:
            break;
        }
    }
    return RVSetDefaultValueDlg::OnCmdMsg(id, code);
}
