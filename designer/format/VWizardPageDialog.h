#pragma once
// A page shown inside another window's page area (an expert's tab, a
// wizard's step): a modeless child dialog made on its template under its
// host. The object outlives its window; the host deletes it.
#include "widgets/dialogs/CSModelessDialog.h"

class VWizardPageDialog : public CSModelessDialog {
    DECLARE_DYNAMIC(VWizardPageDialog)
public:
    VWizardPageDialog(UINT templateId, CWnd* host)
        : CSModelessDialog(templateId, host, FALSE, FALSE, FALSE)
    {
    }
};
