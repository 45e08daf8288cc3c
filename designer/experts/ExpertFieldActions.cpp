/*
 * Carries out the list and button actions of pages offering an ExpertFieldList. Fields are
 * identified by their index in fieldItems(), which the list box positions must match. A field to
 * browse is first obtained through BrowsableExpertField, then passed to BrowseExpertFieldValues.
 */
#include "designer/experts/ExpertFieldActions.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/VSearchNameDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Windows.h"

namespace {

// "The search string could not be found. "
constexpr UINT expertFieldNotFoundText = 17515;

} // namespace

void FillExpertFieldListBox(HWND list, const ExpertFieldList& fields)
{
    // Entries are added to whatever the box already holds, so it must be empty beforehand. It must
    // not sort either, or its positions would no longer be indexes into fieldItems().
    for (VFieldListItem* item : fields.fieldItems()) {
        const CString text = ExpertFieldList::fieldText(*item);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    if (!fields.fieldItems().empty())
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
}

RDFieldDefinition* BrowsableExpertField(const ExpertFieldList& fields, int32_t index)
{
    // A list box without a selection answers -1, which ends here as no field.
    if (index < 0 || index >= static_cast<int32_t>(fields.fieldItems().size()))
        return nullptr;
    RDFieldDefinition* field = fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true);
    return field && CanBrowseFieldValues(*field) ? field : nullptr;
}

void BrowseExpertFieldValues(CWnd& owner, RDReportDefinition& definition, RDFieldDefinition& field)
{
    FieldValueBrowseRequest request;
    request.owner = &owner;
    request.definition = &definition;
    request.field = &field;
    // The use is held until the browse returns, so that the field stays counted as in use while
    // its values are shown.
    field.addUse();
    BrowseFieldValuesFor(request);
    field.releaseUse();
}

int32_t FindExpertField(CWnd& owner, const ExpertFieldList& fields, int32_t selected)
{
    const bool inRange = selected >= 0 && selected < static_cast<int32_t>(fields.fieldItems().size());
    const CString shown = inRange ? ExpertFieldList::fieldText(*fields.fieldItems()[static_cast<size_t>(selected)]) : CString();
    VSearchNameDialog dialog(shown, &owner);
    // Cancelling and confirming an empty text both answer -1 without the not-found message.
    if (dialog.DoModal() != IDOK || dialog.getText().IsEmpty())
        return -1;
    const int32_t found = fields.findField(selected, dialog.getText());
    if (found < 0) {
        CString message;
        message.LoadString(expertFieldNotFoundText);
        MessageBoxW(owner.m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    return found;
}
