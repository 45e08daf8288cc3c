#pragma once
// The setup that takes the place of the print setup dialog when no printer
// can be set up: the same template, with the no-printer switch on and
// fixed, and only the paper size (one of five) and the orientation usable.
//
//     CSNoPrinterSetupDialog setup(CSNoPrinterSetupDialog::TemplateId, parent);
//     setup.setPaper(devMode->dmPaperSize, devMode->dmOrientation);
//     if (setup.DoModal() == IDOK) ... setup.m_paperSize, setup.m_orientation ...
#include "platform/mfc/controls/CButton.h"
#include "platform/mfc/controls/CComboBox.h"
#include "platform/mfc/controls/CStatic.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/print/OrientationPicture.h"

class CSNoPrinterSetupDialog : public CSDialog {
    DECLARE_DYNAMIC(CSNoPrinterSetupDialog)
public:
    static constexpr UINT TemplateId = 4099;
    static constexpr int NoPrinterId = 4145;
    static constexpr int ResetId = 4146;
    static constexpr int PaperId = 1137;
    static constexpr int PortraitId = 1056;
    static constexpr int LandscapeId = 1057;

    CSNoPrinterSetupDialog(UINT templateId, CWnd* parent);

    void setPaper(SHORT paperSize, SHORT orientation);

    BOOL OnInitDialog() override;
    // Keeps the chosen paper and orientation.
    void OnOK() override;

    // A paper number (1 Letter at construction) and 1 portrait or 2 landscape.
    SHORT m_paperSize = 1;
    SHORT m_orientation = 1;
    CButton m_noPrinterCheck;
    CButton m_resetButton;
    CComboBox m_paperCombo;
    CStatic m_orientationIcon;
    // 0 portrait, 1 landscape: the radio's value.
    int m_landscape = 0;

protected:
    // The orientation radios change the picture at once.
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    OrientationPicture m_pictures;
};
