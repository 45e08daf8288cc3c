#pragma once
// The report wizard, which the designer's experts install: the report
// expert command runs it without knowing the designer.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportDocument;
struct IUnknown;

class RDReportWizard {
public:
    // Runs the wizard of `kind` on `document` with `owner` as its owner
    // window and the caller's interface, until the user completes or
    // cancels it.
    virtual void run(HWND owner, int32_t kind, RDReportDocument* document, IUnknown* interface) = 0;

    // The wizard installed (none: no designer); `wizard` must live while
    // installed.
    static void install(RDReportWizard* wizard);
    static RDReportWizard* installed();

protected:
    ~RDReportWizard() = default;
};
