#pragma once
// The dialogs a designer host shows for the section interface of the
// designer (IDSection): the insert-subreport sheet and the default size of
// a new subreport. They belong to the host's user interface; without a
// host installed, the headless default records what it was asked, cancels
// every sheet and answers the standard subreport size.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

#include <vector>

class RDReportDocument;

// What the insert-subreport sheet answers on OK: the subreport's document
// (made by the sheet as a sub-document of the report, owned by it) and
// whether it is shown on demand.
struct InsertSubreportChoice {
    RDReportDocument* subreport = nullptr;
    bool onDemand = false;
};

class ISectionDesignerHost {
public:
    virtual ~ISectionDesignerHost() = default;
    // Shows the sheet for `document` with the designers or reports the
    // host passed (an empty variant for none); IDOK with `choice` filled,
    // else IDCANCEL.
    virtual int runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) = 0;
    // The size a new subreport takes, in twips; false when the host has
    // none to give.
    virtual bool getSubreportDefaultSize(RDReportDocument& document, SIZE& size) = 0;
};

class HeadlessSectionDesignerHost : public ISectionDesignerHost {
public:
    static constexpr int32_t SubreportWidth = 1440;
    static constexpr int32_t SubreportHeight = 720;

    int runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) override;
    bool getSubreportDefaultSize(RDReportDocument& document, SIZE& size) override;

    int sheetsAsked() const { return m_sheetsAsked; }

private:
    int m_sheetsAsked = 0;
};

// Installs the host (null restores the headless default) and returns the
// previous one; it must stay alive while installed.
ISectionDesignerHost* SetSectionDesignerHost(ISectionDesignerHost* host);
ISectionDesignerHost* GetSectionDesignerHost();
HeadlessSectionDesignerHost& GetHeadlessSectionDesignerHost();
