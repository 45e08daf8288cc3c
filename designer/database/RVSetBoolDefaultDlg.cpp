/*
 * Sets the request's value type to boolean at construction, before the base's OnInitDialog fills
 * the model from it.
 */
#include "designer/database/RVSetBoolDefaultDlg.h"

#include "report/fields/RDFieldDefinitionInterface.h"

IMPLEMENT_DYNAMIC(RVSetBoolDefaultDlg, RVSetDefaultValueDlg)

RVSetBoolDefaultDlg::RVSetBoolDefaultDlg(CWnd* parent, RVDefaultValueRequest& request)
    : RVSetDefaultValueDlg(TemplateId, parent, request)
{
    request.valueType = RDFieldDefinitionInterface::BooleanType;
}
