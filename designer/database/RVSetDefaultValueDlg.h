#pragma once
// The base of the "Set Default Values" dialogs over RVSetDefaultValueModel:
// the default values list (value, tab, description), the arrows that move
// the selected value, "Set Description...", import and export of the pick
// list, and the display, order and order-based-on choices. Its members
// add what their value types need (RVSetBoolDefaultDlg,
// RVSetNonBoolDefaultDlg and its two members). The caller's request is
// read at start-up and written only on OK.
#include "data/parameters/CPickList.h"
#include "designer/database/RVSetDefaultValueModel.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class RDReportDefinition;

// What the parameter definition dialog hands a default values dialog and
// takes back after OK.
struct RVDefaultValueRequest {
    int32_t valueType = 11;
    int32_t mode = RVSetDefaultValueModel::CreateMode;
    uint32_t parameterType = 0;
    CPickList pickList;
    RDReportDefinition* definition = nullptr;
    CString browseFieldName;
    CString editMask;
    int16_t rangeLimit = 0;
    double minimum = 0;
    double maximum = 0;
    int32_t limits[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

class RVSetDefaultValueDlg : public CSDialog {
    DECLARE_DYNAMIC(RVSetDefaultValueDlg)
public:
    static constexpr int ValueList = 17344;
    static constexpr int UpButton = 17351;
    static constexpr int DownButton = 17352;
    static constexpr int ImportButton = 17569;
    static constexpr int ExportButton = 17570;
    static constexpr int DescriptionButton = 17564;
    static constexpr int DisplayCombo = 17565;
    static constexpr int OrderCombo = 17566;
    static constexpr int OrderBasedOnCombo = 17567;

    RVSetDefaultValueDlg(UINT templateId, CWnd* parent, RVDefaultValueRequest& request);

    BOOL OnInitDialog() override;
    void OnOK() override;

    const RVSetDefaultValueModel& model() const { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

    virtual void initControls();
    virtual void updateButtons();
    virtual void lockIfNotEditable();
    // The checks of OK before the list is written back; false keeps the dialog open.
    virtual bool acceptValues() { return true; }
    // Whether a value from the pick list is listed at start-up and on import.
    virtual bool isWithinLimits(const CPromptValueData&) { return true; }
    // After OK wrote the pick list back: the member's results for the caller.
    virtual void writeBackRequest() { }

    // The list box from the model; the selection shown.
    void fillValueList();
    void showSelection();
    int32_t tabPosition() const;
    void fillOrderCombo();
    void enable(int id, bool on);
    // A message box of the string `id` (with up to two arguments) under
    // the dialog's caption; the button pressed.
    int ask(UINT id, UINT style, const CString& first = CString(), const CString& second = CString());

    RVDefaultValueRequest& m_request;
    RVSetDefaultValueModel m_model;

private:
    void onSetDescription();
    void onImportExport(bool import);
    void onComboChanged(int id);

    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
};

// Runs the dialog that fits the request's value type; IDOK after the
// request took the results.
INT_PTR RunDefaultValuesDialog(CWnd* parent, RVDefaultValueRequest& request);
