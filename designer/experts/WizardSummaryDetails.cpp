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
    m_secondFields.clear();
    HWND list = ::GetDlgItem(page, SecondFieldList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (VFieldListItem* item : fields.fieldItems()) {
        RDFieldDefinition* field = item->getFieldDefinition(true);
        if (!field || !field->isNumericField())
            continue;
        m_secondFields.push_back(field);
        const CString text = item->getFieldText(true);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void WizardSummaryDetails::show(const SummaryWizardInfo* summary) const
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
        // The summary's second field, or the first offered.
        int32_t shown = m_secondFields.empty() ? -1 : 0;
        for (size_t i = 0; i < m_secondFields.size(); ++i) {
            if (m_secondFields[i] == summary->secondField)
                shown = static_cast<int32_t>(i);
        }
        ::SendMessageW(::GetDlgItem(m_page, SecondFieldList), CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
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

RDFieldDefinition* WizardSummaryDetails::chosenSecondField() const
{
    const LRESULT at = ::SendMessageW(::GetDlgItem(m_page, SecondFieldList), CB_GETCURSEL, 0, 0);
    return at >= 0 && at < static_cast<LRESULT>(m_secondFields.size()) ? m_secondFields[static_cast<size_t>(at)]
                                                                       : nullptr;
}

int32_t WizardSummaryDetails::typedParameter() const
{
    char16_t text[32] = {};
    ::GetWindowTextW(::GetDlgItem(m_page, ParameterEdit), text, 32);
    return static_cast<int32_t>(std::strtol(CString(text).ToUtf8().c_str(), nullptr, 10));
}
