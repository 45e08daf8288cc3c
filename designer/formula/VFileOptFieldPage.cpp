/*
 * Turns a click on one of the page's buttons into a modal format editor, run on the formats the
 * model base holds for that button's value type.
 */
#include "designer/formula/VFileOptFieldPage.h"

#include "designer/format/VFileOptFieldFormatSheet.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(VFileOptFieldPage, CSPropertyPage)

VFileOptFieldPage::VFileOptFieldPage() : CSPropertyPage(TemplateId) {}

int VFileOptFieldPage::editFormats(int32_t valueType)
{
    RDFieldFormat* field = fieldFormat(valueType);
    RDReportObjectFormat* object = objectFormat(valueType);
    RDAdornmentType* border = borderFormat(valueType);
    // The lookups give null for a value type the model does not list; no sheet is opened then.
    if (!field || !object || !border)
        return 0;
    VFileOptFieldFormatSheet sheet(this, valueType, *object, *border, *field);
    if (sheet.DoModal() != IDOK)
        return 0;
    sheet.copyBackDefaults();
    return 1;
}

BOOL VFileOptFieldPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        for (const auto& [button, valueType] : Buttons) {
            // For example, button 16484 opens the formats of value type 6.
            if (static_cast<int>(id) == button) {
                (void)editFormats(valueType);
                return TRUE;
            }
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
