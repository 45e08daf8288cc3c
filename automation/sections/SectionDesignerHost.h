#pragma once
// The dialogs a designer host shows for the section interface of the
// designer (IDSection): the insert-subreport sheet and the cross-tab
// expert. They belong to the host's user interface; without a host
// installed, the headless default records what it was asked and cancels
// every sheet and expert.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"
#include "platform/user/MessageBox.h"

#include <vector>

class CSCommand;
class CrossTabDescription;
class RDReportDefinition;
class RDReportDocument;

// What the insert-subreport sheet answers on OK: the subreport's document
// (made by the sheet as a sub-document of the report, owned by it),
// whether it is shown on demand, and the command that makes its links once
// it is placed (none without links; the inserting command takes it over).
struct InsertSubreportChoice {
    RDReportDocument* subreport = nullptr;
    bool onDemand = false;
    CSCommand* linkCommand = nullptr;
};

class ISectionDesignerHost {
public:
    virtual ~ISectionDesignerHost() = default;
    // Shows the sheet for `document` with the designers or reports the
    // host passed (an empty variant for none); IDOK with `choice` filled,
    // else IDCANCEL.
    virtual int runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) = 0;
    // Runs the cross-tab expert modally over `definition` on a fresh
    // description, which the expert fills; IDOK when the user confirmed,
    // else IDCANCEL.
    virtual int runCrossTabExpert(HWND parent, RDReportDefinition& definition, CrossTabDescription& description)
    {
        (void)parent;
        (void)definition;
        (void)description;
        return IDCANCEL;
    }
};

class HeadlessSectionDesignerHost : public ISectionDesignerHost {
public:
    int runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) override;
    int runCrossTabExpert(HWND parent, RDReportDefinition& definition, CrossTabDescription& description) override;

    int sheetsAsked() const { return m_sheetsAsked; }
    int expertsAsked() const { return m_expertsAsked; }

private:
    int m_sheetsAsked = 0;
    int m_expertsAsked = 0;
};

// Installs the host (null restores the headless default) and returns the
// previous one; it must stay alive while installed.
ISectionDesignerHost* SetSectionDesignerHost(ISectionDesignerHost* host);
ISectionDesignerHost* GetSectionDesignerHost();
HeadlessSectionDesignerHost& GetHeadlessSectionDesignerHost();
