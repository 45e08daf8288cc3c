#pragma once
// The page margins dialog "Page Setup" (template 16571): the four margins
// in the user's measurement unit, each limited by the page and the margin
// opposite, Use Default Margins and Adjust Automatically. The values and
// their rules are PageMarginValues; the opener reads getMargins and the
// adjust-automatically switch after OK and builds the margin command.
#include "designer/format/PageMarginValues.h"
#include "widgets/dialogs/CSDialog.h"

#include <array>
#include <cstdint>

class VPageMarginDialog : public CSDialog {
    DECLARE_DYNAMIC(VPageMarginDialog)
public:
    static constexpr UINT TemplateId = 16571;
    static constexpr int TopEditId = 17117;
    static constexpr int LeftEditId = 17118;
    static constexpr int BottomEditId = 17119;
    static constexpr int RightEditId = 17120;
    static constexpr int FirstUnitLabelId = 17126;
    static constexpr int UseDefaultMarginsId = 16516;
    static constexpr int AdjustAutomaticallyId = 17273;

    // Margins in twips (left, right, top, bottom; 0x80000000 for one not
    // set); the page is the printable page size.
    VPageMarginDialog(CWnd* parent, uint16_t adjustAutomatically, const std::array<int32_t, 4>& current,
        const std::array<int32_t, 4>& defaults, SIZE page);

    // After OK: all four 0x80000000 with Use Default Margins, else the shown ones.
    void getMargins(std::array<int32_t, 4>& margins) const { margins = m_values.getMargins(); }
    uint16_t getAdjustAutomatically() const { return m_values.adjustAutomatically() ? 1 : 0; }
    const PageMarginValues& values() const { return m_values; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // Shows the values in the controls, telling its own edit notifications apart.
    void refreshControls();
    void useDefaultMarginsClicked();
    void marginEdited();

    PageMarginValues m_values;
};
