#pragma once
// The Format Editor's page of a line or a box (template 16543, tab "Line"
// or "Box"): the border's style, the eight width buttons, the line and
// fill colours and the check boxes, three-state where the selection
// differs. Its values and rules are LineBoxFormatValues; the line page and
// the box page add what only their kind has.
#include "designer/format/LineBoxFormatValues.h"
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/sheets/CSPropertyPage.h"

class VFormatLineBoxPage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFormatLineBoxPage)
public:
    static constexpr UINT TemplateId = 16543;
    static constexpr UINT LineCaptionId = 21139;
    static constexpr UINT BoxCaptionId = 21140;
    static constexpr int StyleComboId = 17087;
    static constexpr int WidthButtonIds[LineBoxFormatValues::WidthButtonCount] = {17167, 17080, 17101, 17102, 17103,
        17104, 17165, 17166};
    static constexpr int WidthTextId = 17151;
    static constexpr int LineColourId = 17843;
    static constexpr int FillColourId = 17844;
    static constexpr int DropShadowId = 16802;
    static constexpr int CloseBorderId = 17088;
    static constexpr int FillCheckId = 16867;
    static constexpr int SuppressId = 16868;
    static constexpr int ExtendId = 16875;
    static constexpr int RepeatId = 1092;
    static constexpr int LockId = 16544;
    static constexpr int ReadOnlyId = 16551;
    static constexpr int BorderGroupId = 17083;
    static constexpr int FillGroupId = 17085;
    static constexpr UINT FirstStyleNameId = 21248;

    VFormatLineBoxPage(UINT captionId, bool box);

    LineBoxFormatValues& values() { return m_values; }
    const LineBoxFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void showControl(int id, bool shown);
    void enableControl(int id, bool enabled);
    // The width buttons pressed and enabled, and the width's text.
    void showWidth();
    void showFill();

    LineBoxFormatValues m_values;

private:
    void exchangeCheck(CDataExchange* exchange, int id, uint16_t& state);

    CComboBox m_styleCombo;
    CColourPicker m_lineColourPicker;
    CColourPicker m_fillColourPicker;
};
