#pragma once
// The default values of a boolean parameter (template 16899): the base's
// list, arrows, description, import and export on the true and false texts.
#include "designer/database/RVSetDefaultValueDlg.h"

class RVSetBoolDefaultDlg : public RVSetDefaultValueDlg {
    DECLARE_DYNAMIC(RVSetBoolDefaultDlg)
public:
    static constexpr UINT TemplateId = 16899;

    RVSetBoolDefaultDlg(CWnd* parent, RVDefaultValueRequest& request);
};
