/*
 * Lets the user pick printer, paper, source and orientation, with PrintSetupModel holding the
 * state and the controls showing it. DoModal opens the model before the window exists,
 * OnInitDialog fills the controls from it, and OnCmdMsg writes changes back and refills what
 * depends on them. OnOK turns the model into m_chosenDevMode, which the caller takes after IDOK.
 * Combo box indices stand for positions in the model's lists, so both must keep the same order.
 */
#include "widgets/print/CSPrintSetupDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "widgets/print/CSNoPrinterSetupDialog.h"

IMPLEMENT_DYNAMIC(CSPrintSetupDialog, CSDialog)

namespace {

// The device mode of a block the caller handed in, locked while it is read.
class PrintSetupLockedDevMode {
public:
    explicit PrintSetupLockedDevMode(HGLOBAL block)
        : m_block(block), m_devMode(block ? static_cast<const DEVMODEW*>(GlobalLock(block)) : nullptr)
    {
    }
    ~PrintSetupLockedDevMode()
    {
        // Unlocks only what was locked, so the block's lock count balances; a copy of this object
        // would unlock twice, hence the deleted copies.
        if (m_devMode)
            GlobalUnlock(m_block);
    }
    PrintSetupLockedDevMode(const PrintSetupLockedDevMode&) = delete;
    PrintSetupLockedDevMode& operator=(const PrintSetupLockedDevMode&) = delete;
    // Null stands for a missing block, a failed lock and an unusable device mode alike.
    const DEVMODEW* get() const { return IsUsableDevMode(m_devMode) ? m_devMode : nullptr; }

private:
    HGLOBAL m_block;
    const DEVMODEW* m_devMode;
};

} // namespace

CSPrintSetupDialog::CSPrintSetupDialog(CWnd* parent, HGLOBAL devNames, HGLOBAL devMode, BOOL noPrinter)
    : CSDialog(TemplateId, parent), m_noPrinter(noPrinter ? 1 : 0), m_devNames(devNames), m_devMode(devMode),
      m_parentWindow(parent)
{
}

INT_PTR CSPrintSetupDialog::DoModal()
{
    DevNamesText names;
    const bool named = ReadDevNames(m_devNames, names);
    {
        // The scope unlocks the block before the modal loop starts; open has by then taken the
        // values it needs into the model.
        PrintSetupLockedDevMode given(m_devMode);
        m_model = PrintSetupModel::open(availablePrinters(), named ? &names : nullptr, given.get(), m_noPrinter != 0);
    }
    if (m_model.printers.empty()) {
        // Callers read m_noPrinter after IDOK, so it has to tell them that the answer holds no
        // printer.
        m_noPrinter = 1;
        return runNoPrinterSetup();
    }
    const INT_PTR result = CSDialog::DoModal();
    // The reset button ends the window with IDCANCEL, so the flag is what tells a reset from a
    // plain cancel.
    if (result == IDCANCEL && m_resetRequested)
        return ResetId;
    return result;
}

std::vector<PrinterModelRef> CSPrintSetupDialog::availablePrinters() const
{
    return ListPrinters();
}

INT_PTR CSPrintSetupDialog::runNoPrinterSetup()
{
    // Brings the paper to one of the five sizes first: an opened A3 (8) becomes Letter (1).
    m_model.setNoPrinter(true);
    CSNoPrinterSetupDialog setup(CSNoPrinterSetupDialog::TemplateId, m_parentWindow);
    setup.setPaper(m_model.paperSize, m_model.orientation);
    const INT_PTR result = setup.DoModal();
    if (result != IDOK)
        return result;
    m_model.paperSize = setup.m_paperSize;
    m_model.orientation = setup.m_orientation;
    PrintSetupLockedDevMode given(m_devMode);
    // Starting from a copy keeps the caller's other settings; the field bits below are added with
    // OR for the same reason.
    m_chosenDevMode = given.get() ? CopyDevMode(given.get()) : NewPublicDevMode();
    if (!m_chosenDevMode)
        return IDCANCEL;
    m_chosenDevMode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    m_chosenDevMode->dmOrientation = m_model.orientation;
    m_chosenDevMode->dmPaperSize = m_model.paperSize;
    return IDOK;
}

BOOL CSPrintSetupDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    ::SendDlgItemMessageW(m_hWnd, NoPrinterId, BM_SETCHECK, m_noPrinter ? BST_CHECKED : BST_UNCHECKED, 0);
    // The combo objects need their windows before AddString and SetCurSel can reach them, so this
    // comes before the filling.
    m_printerCombo.SubclassDlgItem(PrinterId, this);
    m_paperCombo.SubclassDlgItem(PaperId, this);
    m_sourceCombo.SubclassDlgItem(SourceId, this);
    for (const PrinterModelRef& printer : m_model.printers)
        m_printerCombo.AddString(printer->name.c_str());
    m_printerCombo.SetCurSel(m_model.printer);
    fillPrinterFacts();
    fillPapers();
    fillSources();
    OrientationPicture::checkRadio(m_hWnd, m_model.orientation);
    m_pictures.show(m_hWnd, m_model.orientation);
    enableGroups();
    return TRUE;
}

void CSPrintSetupDialog::enableGroups()
{
    for (int id : PrinterGroupIds)
        if (HWND control = GetDlgItem(id))
            ::EnableWindow(control, m_noPrinter ? FALSE : TRUE);
    // Printer properties are the driver's own dialog, which no printer here has.
    if (HWND properties = GetDlgItem(PropertiesId))
        ::EnableWindow(properties, FALSE);
    // Paper and orientation apply to a layout without a printer too, so they are enabled in both
    // modes.
    for (int id : PaperGroupIds)
        if (HWND control = GetDlgItem(id))
            ::EnableWindow(control, TRUE);
}

void CSPrintSetupDialog::fillPrinterFacts()
{
    const PrinterModel* printer = m_model.chosenPrinter();
    // The spooler's catalogue keeps no queue state: the status line stays empty.
    ::SetDlgItemTextW(m_hWnd, StatusId, u"");
    ::SetDlgItemTextW(m_hWnd, TypeId, printer ? printer->driver.c_str() : u"");
    ::SetDlgItemTextW(m_hWnd, WhereId, printer ? (printer->location.empty() ? printer->port : printer->location).c_str()
                                               : u"");
    ::SetDlgItemTextW(m_hWnd, CommentId, printer ? printer->comment.c_str() : u"");
}

void CSPrintSetupDialog::fillPapers()
{
    m_paperCombo.ResetContent();
    for (const PaperChoice& choice : m_model.paperChoices())
        m_paperCombo.AddString(choice.name.GetString());
    // An index of -1, for a paper not in the list, leaves the box without a selection.
    m_paperCombo.SetCurSel(m_model.paperIndex());
}

void CSPrintSetupDialog::fillSources()
{
    m_sourceCombo.ResetContent();
    const PrinterModel* printer = m_model.chosenPrinter();
    if (!printer)
        return;
    // When the model's source matches none of the bins, nothing is selected and the model keeps
    // its number.
    for (size_t i = 0; i < printer->bins.size(); ++i) {
        m_sourceCombo.AddString(printer->bins[i].name.c_str());
        if (printer->bins[i].number == m_model.paperSource)
            m_sourceCombo.SetCurSel(static_cast<int>(i));
    }
}

BOOL CSPrintSetupDialog::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == NoPrinterId && code == BN_CLICKED) {
        m_noPrinter = ::SendDlgItemMessageW(m_hWnd, NoPrinterId, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        m_model.setNoPrinter(m_noPrinter != 0);
        enableGroups();
        // The mode decides which papers are listed and may have changed the current one; the
        // source belongs to the printer and is left alone.
        fillPapers();
        return TRUE;
    }
    if (control == PrinterId && code == CBN_SELCHANGE) {
        // This may change paper and source, so both lists are refilled after it; an index of -1
        // changes nothing.
        m_model.choosePrinter(m_printerCombo.GetCurSel());
        fillPrinterFacts();
        fillPapers();
        fillSources();
        return TRUE;
    }
    if (control == PaperId && code == CBN_SELCHANGE) {
        // Rebuilt by the same call that filled the box, so the selected index finds the same
        // paper.
        const std::vector<PaperChoice> choices = m_model.paperChoices();
        const int selected = m_paperCombo.GetCurSel();
        if (selected >= 0 && static_cast<size_t>(selected) < choices.size())
            m_model.paperSize = choices[static_cast<size_t>(selected)].number;
        return TRUE;
    }
    if (control == SourceId && code == CBN_SELCHANGE) {
        const PrinterModel* printer = m_model.chosenPrinter();
        const int selected = m_sourceCombo.GetCurSel();
        if (printer && selected >= 0 && static_cast<size_t>(selected) < printer->bins.size())
            m_model.paperSource = printer->bins[static_cast<size_t>(selected)].number;
        return TRUE;
    }
    if ((control == PortraitId || control == LandscapeId) && code == BN_CLICKED) {
        m_model.orientation = control == LandscapeId ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        m_pictures.show(m_hWnd, m_model.orientation);
        return TRUE;
    }
    if (control == ResetId && code == BN_CLICKED) {
        m_resetRequested = 1;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

void CSPrintSetupDialog::OnOK()
{
    PrintSetupLockedDevMode given(m_devMode);
    m_chosenDevMode = m_model.devModeOf(given.get());
    // Without memory for the device mode the dialog stays open, since the base OnOK that ends it
    // is not reached.
    if (!m_chosenDevMode)
        return;
    CSDialog::OnOK();
}

BOOL CSPrintSetupDialog::isDefaultPrinter() const
{
    const PrinterModel* printer = m_model.chosenPrinter();
    return !printer || printer->isDefault;
}
