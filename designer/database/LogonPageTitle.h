#pragma once
// The title of a logon sheet page, the same for the generated page and the
// advanced page: the description's caption on the tab, the tab's label and
// description as the wizard header, no help button.
#include "platform/mfc/core/CString.h"

class CPropertyPage;

// After Construct; the page keeps its own copies of the texts.
void SetLogonPageTitle(CPropertyPage& page, const CString& caption, const CString& headerTitle,
    const CString& headerSubtitle);
