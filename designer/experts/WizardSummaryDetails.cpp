/*
 * Moves one summary between its record and the page's controls. create stores the page and fills
 * the second field list, so it must run before show, which sets the controls from a summary; the
 * remaining methods read the choices back without writing them to the summary. m_secondFields
 * matches the second field list row by row, with null for a heading.
 */
#include "designer/experts/WizardSummaryDetails.h"

#include "automation/designer/GroupWizardInfo.h"
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <cstdlib>
#include <string>

void WizardSummaryDetails::create(HWND page, const ExpertFieldList& fields)
{
    m_page = page;
    // Emptied together with the list box, so that row numbers still match when create runs again.
    m_secondFields.clear();
    m_shownSecond = -1;
    HWND list = ::GetDlgItem(page, SecondFieldList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const std::vector<VFieldListItem*> headings = fields.headings();
    const VFieldListItem* shownHeading = nullptr;
    for (size_t i = 0; i < fields.fieldItems().size(); ++i) {
        VFieldListItem* item = fields.fieldItems()[i];
        RDFieldDefinition* field = item->getFieldDefinition(true);
        if (!field || !field->isNumericField())
            continue;
        // A heading is added only once a numeric field under it turns up, so a group without one
        // leaves no empty heading.
        if (headings[i] && headings[i] != shownHeading) {
            shownHeading = headings[i];
            CString heading = shownHeading->getText();
            heading.TrimLeft();
            m_secondFields.push_back(nullptr);
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(heading.GetString()));
        }
        m_secondFields.push_back(field);
        const CString text = item->getFieldText(true);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

// Null for a heading and for a row out of range, including the -1 of an empty selection.
RDFieldDefinition* WizardSummaryDetails::secondFieldAt(LRESULT row) const
{
    return row >= 0 && row < static_cast<LRESULT>(m_secondFields.size()) ? m_secondFields[static_cast<size_t>(row)]
                                                                       : nullptr;
}

// The starting row counts too. With a heading at 0 and fields at 1 and 2, starting at 0 gives 1
// for step 1 and -1 for step -1.
LRESULT WizardSummaryDetails::fieldRowFrom(LRESULT row, LRESULT step) const
{
    for (LRESULT at = row; at >= 0 && at < static_cast<LRESULT>(m_secondFields.size()); at += step) {
        if (secondFieldAt(at))
            return at;
    }
    return -1;
}

void WizardSummaryDetails::show(const SummaryWizardInfo* summary)
{
    HWND operations = ::GetDlgItem(m_page, OperationList);
    ::SendMessageW(operations, CB_RESETCONTENT, 0, 0);
    const int32_t operation = summary ? summary->operation : -1;
    if (summary && summary->summary) {
        for (const WizardSummaryOperation& offered : WizardSummaryChoices::operationsFor(summary->summary->getValueType())) {
            CString text;
            text.LoadString(offered.textId);
            const LRESULT at = ::SendMessageW(operations, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
            ::SendMessageW(operations, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(offered.operation));
            // The operation number is kept as item data because the row differs from one value
            // type to another. An operation that is not offered leaves nothing selected, and
            // chosenOperation then gives -1.
            if (offered.operation == operation)
                ::SendMessageW(operations, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
    }
    ::EnableWindow(operations, summary != nullptr);
    const bool second = summary && WizardSummaryChoices::takesSecondField(operation);
    const bool parameter = summary && WizardSummaryChoices::takesParameter(operation);
    ::ShowWindow(::GetDlgItem(m_page, SecondFieldList), second ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_page, ParameterEdit), parameter ? SW_SHOW : SW_HIDE);
    if (second) {
        // The summary's second field, or the first field row.
        LRESULT shown = fieldRowFrom(0, 1);
        // Matched by formula name, so a different object for the same field is found too. Without
        // a match the first field row stays; with no field rows, -1 clears the selection.
        for (size_t i = 0; i < m_secondFields.size() && summary->secondField; ++i) {
            if (m_secondFields[i] && m_secondFields[i]->getFormulaName() == summary->secondField->getFormulaName())
                shown = static_cast<LRESULT>(i);
        }
        ::SendMessageW(::GetDlgItem(m_page, SecondFieldList), CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
        // Remembered so that chosenSecondField can tell which way the next selection moved.
        m_shownSecond = shown;
    }
    if (parameter) {
        ::SetWindowTextW(::GetDlgItem(m_page, ParameterEdit),
            CString::FromUtf8(std::to_string(summary->parameter)).GetString());
    }
}

int32_t WizardSummaryDetails::chosenOperation() const
{
    HWND operations = ::GetDlgItem(m_page, OperationList);
    const LRESULT at = ::SendMessageW(operations, CB_GETCURSEL, 0, 0);
    return at < 0 ? -1 : static_cast<int32_t>(::SendMessageW(operations, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

RDFieldDefinition* WizardSummaryDetails::chosenSecondField()
{
    HWND list = ::GetDlgItem(m_page, SecondFieldList);
    LRESULT at = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (at >= 0 && !secondFieldAt(at)) {
        // A heading cannot be chosen, so the selection goes on in the direction it was moving.
        // With headings at 0 and 3 and fields at 1, 2 and 4, going from 4 up to 3 lands on 2, and
        // going from 2 down to 3 lands on 4.
        const LRESULT step = at < m_shownSecond ? -1 : 1;
        const LRESULT onward = fieldRowFrom(at, step);
        // At an end of the list the search turns back: from 1 up to the heading at 0, nothing lies
        // above, so 1 is selected again.
        at = onward >= 0 ? onward : fieldRowFrom(at, -step);
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    m_shownSecond = at;
    return secondFieldAt(at);
}

int32_t WizardSummaryDetails::typedParameter() const
{
    // Reads at most 31 characters. Empty or non-numeric text gives 0 and "12abc" gives 12; the
    // value is not bounded here, which is what WizardSummaryChoices::boundedParameter does.
    char16_t text[32] = {};
    ::GetWindowTextW(::GetDlgItem(m_page, ParameterEdit), text, 32);
    return static_cast<int32_t>(std::strtol(CString(text).ToUtf8().c_str(), nullptr, 10));
}
