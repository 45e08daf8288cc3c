#pragma once
// The format editor's Border page (template 16431). Its border, background
// and drop-shadow controls come with the border editing; until then the page
// shows its tab and applies nothing.
#include "designer/format/VObjectFormatPage.h"

class RDReportDocument;

class RVAdornmentPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(RVAdornmentPage)
public:
    static constexpr UINT TemplateId = 16431;

    RVAdornmentPage() : VObjectFormatPage(TemplateId) {}
    // The page's values straight onto the object; 0.
    [[nodiscard]] uint32_t applyToObject(RDReportDocument* document, RDReportObject* object);
};
