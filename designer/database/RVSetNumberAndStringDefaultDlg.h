#pragma once
// The default values of a number, currency or string parameter: the value
// entry (edit 17509) checked by the mask engine against the edit mask, the
// range or length limits and the value type; the value range of numbers
// and currency (edits 16990 and 16992, two decimals shown); the length
// limit and the edit mask (16991) of strings, a mask excluding the length
// limit and the description-only display.
#include "designer/database/RVNumberStringLimits.h"
#include "designer/database/RVSetNonBoolDefaultDlg.h"

class RVSetNumberAndStringDefaultDlg : public RVSetNonBoolDefaultDlg {
    DECLARE_DYNAMIC(RVSetNumberAndStringDefaultDlg)
public:
    static constexpr int ValueEntry = 17509;
    static constexpr int MinimumEdit = 16990;
    static constexpr int MaximumEdit = 16992;
    static constexpr int MaskLabel = 17296;
    static constexpr int MaskEdit = 16991;

    RVSetNumberAndStringDefaultDlg(CWnd* parent, RVDefaultValueRequest& request);

    const RVNumberStringLimits& limits() const { return m_limits; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void initControls() override;
    void lockIfNotEditable() override;
    bool isWithinLimits(const CPromptValueData& value) override;
    void writeBackRequest() override;
    std::unique_ptr<CPromptValueData> entryValue() override;
    bool isValueAllowed(const CPromptValueData& value) override;
    bool validateLimits() override;
    void showTypeControls() override;
    void enableLimitControls(bool on) override;
    void onLimitOptionChanged(bool on) override;
    void showBrowseValue(const CPromptValueData* value) override;

private:
    // The limits read from the controls; false for a length or value the
    // edits do not hold.
    bool controlsToLimits();
    void limitsToControls();
    // The mask engine's verdict on the text; its message shown when asked for.
    bool checkText(const CString& text, bool messages);
    void focusSelected(int id);

    RVNumberStringLimits m_limits;
};
