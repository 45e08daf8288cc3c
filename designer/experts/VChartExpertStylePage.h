#pragma once
// What the chart expert's style pages (Type, Axes, Options, Text) share:
// each edits the chart style the sheet hands it. The sheet reloads them
// from the style after a change of data or type, has the open ones store
// their controls before OK, and then has each write into the style.
#include "widgets/sheets/CSPropertyPage.h"

class RDChartStyle;
class VChartExpertSheet;

class VChartExpertStylePage : public CSPropertyPage {
    DECLARE_DYNAMIC(VChartExpertStylePage)
public:
    explicit VChartExpertStylePage(UINT templateId, UINT captionId = 0) : CSPropertyPage(templateId, captionId) {}

    // The style edited (the sheet's caller owns it) and the sheet; both at
    // the sheet's initialisation.
    virtual void initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style);
    // The controls show the style again.
    virtual void reloadFromStyle() {}
    // The controls into the page's members (only while the window exists).
    virtual void storeControls() {}
    // The members into the style.
    virtual void commitToStyle() {}
    // After validation, with the final data: the automatic texts worked out
    // again and written into the style (the Text page's).
    virtual void finishTexts() {}

    // Disabled as a whole when the sheet disables its pages.
    BOOL OnInitDialog() override;

    VChartExpertSheet* getSheet() const { return m_sheet; }
    RDChartStyle* getStyle() const { return m_style; }

private:
    VChartExpertSheet* m_sheet = nullptr;
    RDChartStyle* m_style = nullptr;
};
