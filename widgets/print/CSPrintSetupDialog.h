#pragma once
// The print setup dialog over the spooler's printers: the printer (its
// status, type, place and comment shown), the paper size and source, the
// orientation, a no-printer mode that lays pages out for one of five paper
// sizes without any printer, and "&Reset to Default", which ends the dialog
// with 4146. Without any printer it runs the no-printer setup instead.
//
//     CSPrintSetupDialog setup(parent, devNames, devMode, noPrinter);
//     switch (setup.DoModal()) { case IDOK: ... setup.m_model, setup.m_chosenDevMode ...; }
#include "platform/mfc/controls/CButton.h"
#include "platform/mfc/controls/CComboBox.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/print/OrientationPicture.h"
#include "widgets/print/PrintSetupModel.h"

#include <cstdint>

class CSPrintSetupDialog : public CSDialog {
    DECLARE_DYNAMIC(CSPrintSetupDialog)
public:
    static constexpr UINT TemplateId = 4099;
    static constexpr int NoPrinterId = 4145;
    static constexpr int ResetId = 4146;
    static constexpr int PrinterId = 1136;
    static constexpr int PropertiesId = 1025;
    static constexpr int PaperId = 1137;
    static constexpr int SourceId = 1138;
    static constexpr int PortraitId = 1056;
    static constexpr int LandscapeId = 1057;
    static constexpr int StatusId = 1099;
    static constexpr int TypeId = 1098;
    static constexpr int WhereId = 1101;
    static constexpr int CommentId = 1100;

    // The blocks stay the caller's.
    CSPrintSetupDialog(CWnd* parent, HGLOBAL devNames, HGLOBAL devMode, BOOL noPrinter);

    // IDOK, IDCANCEL, or 4146 when "&Reset to Default" was pressed.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // Keeps the choice and the device mode it makes.
    void OnOK() override;

    // TRUE when no printer was chosen or the chosen one is the default.
    BOOL isDefaultPrinter() const;

    int16_t m_noPrinter;
    int16_t m_resetRequested = 0;
    PrintSetupModel m_model;
    // After IDOK, the device mode of the choice.
    DevModePtr m_chosenDevMode;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The printers to choose from: the spooler's (ListPrinters). With none
    // the no-printer setup runs instead.
    virtual std::vector<PrinterModelRef> availablePrinters() const;

private:
    // The setup without a printer, when there is none to set up.
    INT_PTR runNoPrinterSetup();
    void enableGroups();
    void fillPrinterFacts();
    void fillPapers();
    void fillSources();

    HGLOBAL m_devNames;
    HGLOBAL m_devMode;
    CWnd* m_parentWindow;
    CComboBox m_printerCombo;
    CComboBox m_paperCombo;
    CComboBox m_sourceCombo;
    OrientationPicture m_pictures;
};
