/*
 * Keeps the table of dialogs the design command can open by name, and defines the small sample
 * dialogs and the undo list that the table also offers. A caller finds an entry with
 * FindDesignDialog, or lists the names with DesignDialogNames, and runs it through the function
 * stored in the entry. The run functions defined here put the dialog's ending code and the lines
 * to print into the outcome, and return 0 even when the dialog was cancelled. The undo list is the
 * exception in two ways: it works on a report, which it can mark as changed, and it returns 1 when
 * an edit step or an undo fails. The table is built once and not altered afterwards, so pointers
 * into it stay valid.
 */
#include "tools/lumora/design/DesignDialogs.h"

#include "foundation/containers/CSStringArray.h"
#include "foundation/document/CSDoc.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/mfc/windows/CPropertySheet.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/ButtonSampleDialog.h"
#include "tools/lumora/design/ChartColoursDialog.h"
#include "tools/lumora/design/ChartExpertDialog.h"
#include "tools/lumora/design/ChartStylePagesDialog.h"
#include "tools/lumora/design/CodeEditorDialog.h"
#include "tools/lumora/design/EditorOptionsDialog.h"
#include "tools/lumora/design/DesignSteps.h"
#include "tools/lumora/design/DocumentPropertiesDialog.h"
#include "tools/lumora/design/FieldValuesDialog.h"
#include "tools/lumora/design/CssClassDialog.h"
#include "tools/lumora/design/DataSourceDefaultsDialog.h"
#include "tools/lumora/design/CustomFunctionEditorDialog.h"
#include "tools/lumora/design/CustomFunctionPropertiesDialog.h"
#include "tools/lumora/design/ExportCustomFunctionDesignDialog.h"
#include "tools/lumora/design/ExtractCustomFunctionDesignDialog.h"
#include "tools/lumora/design/FormulaExpertDesignDialog.h"
#include "tools/lumora/design/DatabaseExpertDialog.h"
#include "tools/lumora/design/FontColourDialog.h"
#include "tools/lumora/design/FormulaWorkshopDialog.h"
#include "tools/lumora/design/GalleryDialog.h"
#include "tools/lumora/design/GridLinesDialog.h"
#include "tools/lumora/design/GridStyleDialog.h"
#include "tools/lumora/design/GroupExpertDialog.h"
#include "tools/lumora/design/CrossTabExpertDialog.h"
#include "tools/lumora/design/GroupSheetDialog.h"
#include "tools/lumora/design/HeadlessDesignSession.h"
#include "tools/lumora/design/HighlightingExpertDialog.h"
#include "tools/lumora/design/MenuSampleDialog.h"
#include "tools/lumora/design/OlapLocationDialog.h"
#include "tools/lumora/design/ListSampleDialog.h"
#include "tools/lumora/design/PrintDialog.h"
#include "tools/lumora/design/PrintSetupDialog.h"
#include "tools/lumora/design/PageMarginsDialog.h"
#include "tools/lumora/design/NewFormattingFormulaDialog.h"
#include "tools/lumora/design/ParameterDialog.h"
#include "tools/lumora/design/PictureDialog.h"
#include "tools/lumora/design/PlainEditorDialog.h"
#include "tools/lumora/design/RecordSortDialog.h"
#include "tools/lumora/design/ReportAlertsDesignDialog.h"
#include "tools/lumora/design/ReportWizardPageDialog.h"
#include "tools/lumora/design/RunningTotalDialog.h"
#include "tools/lumora/design/SectionExpertDialog.h"
#include "tools/lumora/design/SelectExpertDialog.h"
#include "tools/lumora/design/SQLCommandDesignDialog.h"
#include "tools/lumora/design/SummaryDialog.h"
#include "tools/lumora/design/SubreportInsertDialog.h"
#include "tools/lumora/design/SubreportLinksDialog.h"
#include "tools/lumora/design/SupplyValueDialog.h"
#include "tools/lumora/design/SetLocationDialog.h"
#include "tools/lumora/design/FindTextDialog.h"
#include "tools/lumora/design/OptionsSheetDialog.h"
#include "tools/lumora/design/PrintDateDialog.h"
#include "tools/lumora/design/ReportOptionsDialog.h"
#include "tools/lumora/design/WordOptionsDesignDialog.h"
#include "tools/lumora/design/VisualLinkingDialog.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/masks/CMaskEdit.h"
#include "widgets/undo/CSUndoRedoDlg.h"


namespace {

// The sample dialog: a name and a choice of two, saved into the members on OK.
class DesignSampleDialog : public CDialog {
public:
    // The string names the dialog template in the resources. The control IDs in DoDataExchange
    // have to exist in that template, so a change to either side must be made in both.
    DesignSampleDialog() : CDialog(u"SampleDialog") {}
    CString m_name;
    // -1 stands for no button checked: DDX_Radio clears the whole group when it is handed -1 and
    // gives it back when nothing was picked. Otherwise the value is the button's position in its
    // group counted from 0, so the second button gives 1.
    int m_choice = -1;

protected:
    // Works in both directions. When the dialog opens it copies the members into the controls, and
    // on OK it copies the controls back into the members. Cancel skips the second pass, so the
    // members then still hold their starting values, which is why runSample reads them only after
    // IDOK.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, 1000, m_name);
        // 1001 must be the first button of its group, the one carrying the group style in the
        // template, because DDX_Radio walks on from there and counts. A button put before or
        // between the present ones would shift the numbers that runSample turns into words.
        DDX_Radio(exchange, 1001, m_choice);
    }
};

// Has the signature the table asks for. The context and the session are left unnamed because the
// sample needs neither a report nor edit steps, and outcome.changed is not touched, since there is
// nothing to save.
int runSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    DesignSampleDialog dialog;
    // The ending code is stored before it is tested, so the caller learns how the dialog ended on
    // Cancel too, with no lines in chosen.
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK) {
        // Typed text goes through TerminalSafe before it becomes an output line. The words for the
        // choice are constants of this function and need no such step.
        outcome.chosen.push_back("name: " + TerminalSafe(dialog.m_name.ToUtf8()));
        // Button 0 gives "choice: first" and button 1 "choice: second". Any other value, in
        // practice the -1 of an untouched group, falls through to "choice: none", so OK without a
        // choice is a valid ending.
        outcome.chosen.push_back(std::string("choice: ") + (dialog.m_choice == 0 ? "first"
                                                             : dialog.m_choice == 1 ? "second" : "none"));
    }
    return 0;
}

// The sample sheet's pages: a name and a count of 1 to 9; a check box and a note.
class DesignSampleGeneralPage : public CPropertyPage {
public:
    // 32001 is the ID of the page's template, whose controls are the ones numbered 1101 and 1102
    // below. The template's title also becomes the caption of the tab.
    DesignSampleGeneralPage() : CPropertyPage(32001) {}
    CString m_name;
    // Starts at the low end of the permitted range, so a user who never touches the count still
    // passes the check. A start value of 0 would make an untouched page refuse OK.
    int m_count = 1;

protected:
    // For a property page the saving pass runs when the page is left as well as on OK. A count
    // that fails here therefore keeps the user on this page instead of letting the tab change.
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, 1101, m_name);
        // The int form of DDX_Text parses the text itself. Letters or an empty field are refused
        // at this point with a message, before the range check is reached.
        DDX_Text(exchange, 1102, m_count);
        // Has to come directly after the exchange of the same control, because a failing check
        // puts the focus on the control exchanged last. Both ends are included: 1 and 9 pass, 0
        // and 10 are refused. The check counts only while saving, not while the page is being
        // filled.
        DDV_MinMaxInt(exchange, m_count, 1, 9);
    }
};

// Has no checks, so this page does not hold back a tab change or OK. A sheet creates a page's
// window when the page is first shown; if this tab is never opened, no exchange takes place and
// the members keep 0 and the empty note, which runSampleSheet then prints as "wrap: no" and an
// empty "note: " line.
class DesignSampleOptionsPage : public CPropertyPage {
public:
    DesignSampleOptionsPage() : CPropertyPage(32002) {}
    // An int and not a bool because DDX_Check exchanges the state of the box as a number: 0 for
    // clear, 1 for checked and 2 for the undetermined state of a three-state box.
    int m_wrap = 0;
    CString m_note;

protected:
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Check(exchange, 1111, m_wrap);
        DDX_Text(exchange, 1112, m_note);
    }
};

// Shows both pages in one sheet and gathers their values after OK. The cast on the sheet's 0 is
// needed to choose the constructor taking a resource ID; a bare 0 would convert just as well to a
// string pointer, and the call would be ambiguous.
int runSampleSheet(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The pages are declared before the sheet because AddPage keeps pointers to them and does not
    // take ownership. Locals are destroyed in reverse order, so the sheet goes first and never
    // holds a pointer to a page that is gone.
    DesignSampleGeneralPage general;
    DesignSampleOptionsPage options;
    // No caption: the pages' titles name the tabs.
    CPropertySheet sheet(static_cast<UINT>(0));
    // The order of these calls is the order of the tabs, and the page added first is the one shown
    // when the sheet opens. Script steps that rely on the starting page depend on it.
    sheet.AddPage(&general);
    sheet.AddPage(&options);
    outcome.result = sheet.DoModal();
    // After OK the pages that were shown have passed their exchange, so the members can be read
    // although the windows no longer exist. After Cancel they may hold values saved by a tab
    // change, and for that reason nothing is reported.
    if (outcome.result == IDOK) {
        outcome.chosen.push_back("name: " + TerminalSafe(general.m_name.ToUtf8()));
        // The number lies between 1 and 9 here: either the range check let it through or it is
        // still the starting 1.
        outcome.chosen.push_back("count: " + std::to_string(general.m_count));
        outcome.chosen.push_back(std::string("wrap: ") + (options.m_wrap ? "yes" : "no"));
        outcome.chosen.push_back("note: " + TerminalSafe(options.m_note.ToUtf8()));
    }
    return 0;
}

// Builds one line from the first count names, for the report of what was undone. With the names
// "Move", "Delete" and "Insert" and a count of 2 it returns "Move; Delete". A count of 0 or less,
// or an empty array, gives an empty string.
std::string joinedDesignNames(const CSStringArray& names, int32_t count)
{
    std::string joined;
    // Both limits are needed: count says how many names are wanted, getSize how many there are, so
    // a count beyond the end prints what exists and does not read past the array. The separator
    // goes in front of every name but the first, which leaves none trailing.
    for (int32_t i = 0; i < count && i < names.getSize(); ++i)
        joined += (i ? "; " : "") + TerminalSafe(names.getAt(i).ToUtf8());
    return joined;
}

// Runs the optional edit steps, shows the undo names, and undoes as many commands as were picked.
// It returns 1 when a step or an undo fails, and 0 when the list was closed without a choice.
int runUndoList(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The document is dereferenced without a test, so this function may be run only with a report
    // in the context. The first flag of its table entry, true here, goes with the entries that
    // work on REPORT.
    RDReportDocument& document = *context.document;
    // The steps must run before the names are read, because the commands they leave on the undo
    // stack are what the list is to show. If they fail, the dialog is not opened at all and the
    // outcome stays as the caller passed it in.
    if (!context.steps.empty() && ApplyDesignSteps(document, context.steps) != 0)
        return 1;
    // A copy of the names taken at this moment. The undo calls further down change the document's
    // own list, but the printed line still needs the names as the user saw them, so it is built
    // from this array.
    CSStringArray names;
    document.getUndoNames(names);
    // At the screen's top-left, as under a toolbar button there.
    CSUndoRedoDlg dialog(POINT{0, 0}, names, ID_EDIT_UNDO, nullptr);
    outcome.result = dialog.DoModal();
    // Closing the list without a choice is an ordinary ending and not an error: the return value
    // is 0, nothing is undone and the changed mark is left alone. Edits made by the steps do not
    // set that mark here either.
    if (outcome.result != IDOK)
        return 0;
    // The list selects from the top without gaps, so one number describes the whole choice: 3
    // means the three most recent commands, not the third one alone.
    const int32_t count = dialog.m_nSelected;
    // Written before the undoing starts, with the names in the order in which the loop will take
    // the commands back. For a count of 2 the line reads "undo 2: " followed by the two topmost
    // names.
    outcome.chosen.push_back("undo " + std::to_string(count) + ": " + joinedDesignNames(names, count));
    // One call takes back one command, the most recent, and so uncovers the next. Going through
    // the stack one by one keeps the order that later commands depend on: an object is unmoved
    // before its insertion is undone.
    for (int32_t i = 0; i < count; ++i) {
        // Any status other than 0 is a failure and stops the loop at once, because the older
        // commands build on the state that the failed one should have restored.
        if (const uint32_t status = document.undoCommand()) {
            // The number told is counted from 1, so a failure in the second round reads "undo 2".
            // Returning here leaves the changed mark unset even though earlier rounds have already
            // altered the document in memory, which fits the message that nothing was saved.
            ReportHostFailure("undo " + std::to_string(i + 1), status, NothingSaved);
            return 1;
        }
    }
    // Reached only after every undo succeeded. A choice of 0 commands leaves the report as it was
    // and so does not ask for it to be saved.
    outcome.changed = count > 0;
    return 0;
}

// The masked field sample: a telephone number under its mask, validated on
// OK (a value with an empty position is refused with the mask's message and
// the dialog stays open).
class DesignMaskSampleDialog : public CDialog {
public:
    DesignMaskSampleDialog() : CDialog(u"MaskSample") {}
    // Holds the accepted value and stays empty until OK succeeds. This dialog has no data
    // exchange, so OnOK copies the text here by hand; once DoModal has returned, the edit window
    // is gone and can no longer be asked.
    CString m_phone;

protected:
    BOOL OnInitDialog() override
    {
        // Comes first because the base class finishes setting up the dialog here. The mask is
        // applied to the control afterwards, so nothing in the base's setup can overwrite it.
        CDialog::OnInitDialog();
        // Ties the C++ mask edit to the plain edit control 1200 that the template created, so that
        // its messages reach m_phoneEdit. The settings below need that tie; without such a control
        // they are skipped and the dialog still opens, only without a mask.
        if (!m_phoneEdit.SubclassDlgItem(1200, this))
            return TRUE;
        m_phoneEdit.setFieldValueType(11);
        m_phoneEdit.m_strict = TRUE;
        (void)m_phoneEdit.setMask(CString(u"(000) 000-0000"));
        // TRUE lets the dialog manager set the focus to the first control. FALSE would tell it
        // that this method had already set the focus itself.
        return TRUE;
    }
    // Replaces the usual closing on OK with a check first. The base class method is what ends the
    // dialog, so each way out that does not call it leaves the dialog open with the typed text
    // still in place.
    void OnOK() override
    {
        CString value;
        m_phoneEdit.getText(value);
        int position = 0;
        CString message;
        // The mask has ten digit positions. A number with all ten, such as one shown as (555)
        // 123-4567, goes on to be stored, while one with only nine digits is refused, as one
        // position is still empty. On refusal, validate supplies the message shown next.
        if (!m_phoneEdit.validate(value, &position, &message)) {
            // Shown through the edit control and not through the dialog, and before the return, so
            // the user reads the reason while the value is still there to be corrected.
            m_phoneEdit.messageBox(message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Must be stored before the base class is called, since that call ends the dialog and
        // runMaskSample reads the member as soon as DoModal returns IDOK.
        m_phone = value;
        CDialog::OnOK();
    }

private:
    // Has to live at least as long as the window it is attached to. As a member it outlasts
    // DoModal, within which the window is both created and destroyed.
    CMaskEdit m_phoneEdit;
};

// Reports the number after an accepted OK. Since OnOK lets IDOK through only for a value that
// passed validation, no second check is made here.
int runMaskSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // This is a static setting of the mask class and not of one dialog, so it also holds for mask
    // edits used later in the same process. It is made before the dialog opens because the refusal
    // in OnOK shows a message that the mask class provides.
    CMaskBase::setMessageIds(StandardMaskMessageIds());
    DesignMaskSampleDialog dialog;
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK)
        outcome.chosen.push_back("phone: " + TerminalSafe(dialog.m_phone.ToUtf8()));
    return 0;
}

int runMenuSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The dialog is created, run and evaluated inside this call, and only a finished result comes
    // back. The lines are therefore taken over as they are, without a test for IDOK: what is
    // printed on which ending is decided there.
    MenuSampleOutcome sample = RunMenuSampleDialog();
    outcome.result = sample.result;
    // Moves the lines instead of copying them, which is fine as the local sample is not used
    // again. It replaces whatever chosen held, where the other run functions in this group append
    // to it.
    outcome.chosen = std::move(sample.chosen);
    return 0;
}

// The list sample: on OK the field, the colour and the values added.
int runListSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    ListSampleDialog dialog;
    outcome.result = dialog.DoModal();
    // The three lines appear together or not at all: a cancelled dialog gives only its ending
    // code, even if values had been added to the list by then.
    if (outcome.result == IDOK) {
        outcome.chosen.push_back("field: " + TerminalSafe(CString(dialog.m_field).ToUtf8()));
        outcome.chosen.push_back("colour: " + TerminalSafe(CString(dialog.m_colour).ToUtf8()));
        // Joins the added values into one line, so "red" and "blue" become "values: red; blue".
        // Each is converted on its own and passed through TerminalSafe before the separator is put
        // in front.
        std::string values;
        for (const std::u16string& value : dialog.m_values)
            values += (values.empty() ? "" : "; ") + TerminalSafe(CString(value).ToUtf8());
        // Printed even when no value was added, as "values: " with nothing behind it, so an OK
        // gives three lines in a fixed order.
        outcome.chosen.push_back("values: " + values);
    }
    return 0;
}

// The plain editor: however it ended, the text typed.
int runPlainEditor(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    PlainEditorOutcome editor = RunPlainEditorDialog();
    outcome.result = editor.result;
    // There is no test for IDOK because this editor has no OK: Escape or the close box ends it,
    // and a test would lose the text in the normal case. The text is passed on without the UTF-8
    // conversion that the CString members of the other samples need.
    outcome.chosen.push_back("text: " + TerminalSafe(editor.text));
    return 0;
}

} // namespace

// Returns the one shared table by reference, so callers should iterate over it and not copy it. To
// add a dialog, add an entry here and, unless its run function is defined above, include its
// header; looking up and listing names then work without further changes.
const std::vector<DesignDialog>& DesignDialogs()
{
    // Built on the first call and kept until the program ends. The flags are positional, so two
    // swapped ones still compile. Those before the function are set, in order, on entries that
    // work on REPORT, that take --object, that describe --steps, and on undo-list alone. Of the
    // two optional ones behind it, the first is set on the entries that save REPORT apart from the
    // four with --steps, the second on those that take --page. Leaving them out gives their
    // defaults, so an entry needing only the second must write the first as well, as "options"
    // does with false, true.
    static const std::vector<DesignDialog> dialogs = {
        {"sample", "the sample dialog: a name and a choice of two; on OK it prints the name and the choice", false,
            false, false, false, runSample},
        {"sample-sheet",
            "the sample property sheet: a name and a count (1 to 9) on its General page, a check box and a note on "
            "its Options page; on OK it prints the four values",
            false, false, false, false, runSampleSheet},
        {"undo-list",
            "the undo drop-down on REPORT (with --steps FILE the edit steps of lumora history are run first): the "
            "report's undo names, most recent first, opened under a toolbar button with the button down; the "
            "sweep's count is undone on IDOK and the report saved",
            true, false, true, true, runUndoList},
        {"button-sample",
            "the image buttons in each style of their style strings (formula buttons, captions left, right, above "
            "and below, edges, a disabled and a plain one) and four chart layouts that latch; on OK it prints the "
            "layout clicked last",
            false, false, false, false, RunButtonSample},
        {"mask-sample",
            "the masked field sample: a telephone number typed under the mask (000) 000-0000; on OK a value with "
            "every digit is printed, one with an empty position refused with the mask's message",
            false, false, false, false, runMaskSample},
        {"menu-sample",
            "the menus' sample: a drop-down button whose arrow opens the report part menu, two flat arrow buttons "
            "and Commands, which opens the workshop's owner-drawn menu with its images and shortcuts; the first "
            "command chosen from either menu ends it with IDOK and is printed with its id and text",
            false, false, false, false, runMenuSample},
        {"list-sample",
            "the list sample: a list of fields (one too wide for it shows in a tip), a drop list of colours and a value "
            "combo box with its list and Add and Remove buttons; on OK it prints the field, the colour and the values",
            false, false, false, false, runListSample},
        {"font-colour",
            "the font and colour dialog on the field or text object --object names in REPORT (with --steps FILE "
            "the edit steps of lumora history are run first): its face, style, size, colour (from the colour "
            "picker), strikeout and underline, the faces those of the report's printer; on OK it prints the font "
            "and the colour (RRGGBB) and, when they changed, gives them to the object as one undoable step and "
            "saves the report",
            true, true, true, false, RunFontColourDialog},
        {"code-editor",
            "the code editor sample: a formula typed into the colouring editor, its keywords, quoted texts and "
            "comments each in their colour; on OK it prints the text's lines and the coloured words",
            false, false, false, false, RunCodeEditorSample},
        {"plain-editor",
            "the editors' plain fallback: the editor frame with Cut and Paste on a toolbar, enabled at idle time "
            "while there is a selection or text to paste, over the plain edit and its accelerators (Control+A, +X, "
            "+C, +V, +Z, Delete); Escape or the close box ends it, and the text typed is printed",
            false, false, false, false, runPlainEditor},
        {"document-properties",
            "the document properties of REPORT: its title, subject, author, keywords, comments and template on the "
            "Summary page, who saved it last, its revision and dates on the Statistics page; on OK it prints the six "
            "texts and the preview switch, and saves the report when one changed (with --steps FILE the edit steps of "
            "lumora history are run first)",
            true, false, true, false, RunDocumentPropertiesDialog},
        {"print",
            "the print dialog of REPORT, asked for as the report is printed with a prompt: the page range, the copies "
            "and collation; on OK the report prints them on its printer (else the default one) and the range, the "
            "copies and the report's number of pages are told",
            true, false, false, false, RunPrintDialog},
        {"print-setup",
            "the print setup of REPORT's printer: the printer, paper, source and orientation, or no printer with one "
            "of five papers; on OK the report takes the choice and is saved, Reset to Default (4146) takes the "
            "default printer (--steps FILE: the edit steps of lumora history are run first, as for undo-list)",
            true, false, true, false, RunPrintSetupDialog},
        {"margins",
            "the page margins dialog on REPORT: the four margins in the user's unit, each limited by the page, Use "
            "Default Margins and Adjust Automatically; on OK it prints the margins in twips and the switch, sets "
            "them as one undoable command and saves the report",
            true, false, false, false, RunPageMarginsDialog, true},
        {"css-class",
            "the CSS class dialog on REPORT: a scope of the report (sections or objects, all or of one kind of "
            "section) and a class name; on OK it prints both, gives the scope the class and saves the report",
            true, false, false, false, RunCssClassDialog, true},
        {"picture",
            "the Format Editor of the OLE object or picture field --object names in REPORT, on its Picture page: "
            "the cropping of each side, the scaling in percent, the size and the original size, and Reset; on OK "
            "it prints the cropping and scaling, runs what changed as one undoable command, prints its name and "
            "the object's new size and saves the report",
            true, true, false, false, RunPictureDialog, true},
        {"grid-lines",
            "the grid lines dialog of the cross-tab --object names in REPORT: the sixteen line kinds with their "
            "draw flag, colour, style and width, Show Grid Lines and the grand-total-only choice of four lines, in "
            "a preview where a click picks a line; on OK it prints the switch and the twenty lines, gives them to "
            "the cross-tab as one undoable step and saves the report",
            true, true, false, false, RunGridLinesDialog, true},
        {"grid-style",
            "the cross-tab expert of the cross-tab --object names in REPORT on its Style tab: the eighteen built-in "
            "styles and Custom; on OK it prints the style, gives it to the cross-tab (options, colours, lines and "
            "the formats of its labels and cells) as one undoable step and saves the report",
            true, true, false, false, RunGridStyleDialog, true},
        {"field-values",
            "the field value list on the field --field NAME names in REPORT (\"{customers.country}\"): its "
            "distinct values read from the report's database under a label naming its value type, with Paste "
            "Data and Close; it prints the number of values and each value, and on Paste Data the one picked",
            true, false, false, false, RunFieldValuesDialog},
        {"supply-value",
            "the Supply Value dialog for a value of the formula type --name TYPE (number, currency, boolean, date, "
            "time, datetime or string, alone or followed by \" range\", \" array\" or \" range array\"): the "
            "range kind and its bounds, or the list of an array's values with Add, Remove, the two move buttons "
            "and dragging within the list; on OK it prints the value",
            false, false, false, false, RunSupplyValueDesignDialog},
        {"section-expert",
            "the section expert on REPORT: its areas and sections in a list (Insert, Delete, Merge and the two "
            "arrows change it) beside the Common page of the chosen entry's options, the Color page of a section's "
            "background and the Layout page of the details in multiple columns; on OK it prints the list edits and "
            "the entries changed, runs them as one undoable command and saves the report",
            true, false, false, false, RunSectionExpertDialog, true},
        {"highlighting",
            "the highlighting expert on the field object --object names in REPORT: its conditions in priority "
            "order, New and Remove, the raise and lower buttons and the editor of the selected condition (what "
            "\"Value of:\" compares, the comparison, its values, font style, font colour, background and border); "
            "it prints what \"Value of:\" offered and on OK the conditions, runs them as one undoable command and "
            "saves the report",
            true, true, false, false, RunHighlightingExpertDialog, true},
        {"chart-colours",
            "the chart colour format dialog on the chart --object names in REPORT: its colour conditions in "
            "priority order, New and Remove, the raise and lower buttons and the editor of the selected condition "
            "(the chart field of its value grid, the comparison, its values, the riser colour); it prints the "
            "fields \"Value of:\" offered and on OK the chart's conditions, and saves the report",
            true, true, false, false, RunChartColoursDialog, true},
        {"select-expert",
            "the select expert on REPORT's record and group selection formulas: a tab per field with a condition "
            "(--field NAME adds the field's tab and makes it current), the operator and the values it needs, New, "
            "Delete, Browse and Show Formula with the whole formula text; on OK it prints both formulas and the "
            "commands that changed them (one undoable command per changed formula) and saves the report",
            true, false, false, false, RunSelectExpertDialog, true},
        {"insert-group",
            "the Insert Group sheet on REPORT: the field to group on, the sort order and the condition of a "
            "boolean, date or time field (Common), a customised group name and the two page-layout switches "
            "(Options), and, for a specified order, the named groups (Specified Order) and what becomes of the "
            "other records (Others); on OK it prints the new group's options, inserts it as one undoable command "
            "and saves the report",
            true, false, false, false, RunInsertGroupSheetDialog, true},
        {"change-group",
            "the Change Group Options sheet on the group --group N of REPORT (1 the outermost), with the pages of "
            "insert-group; on OK it prints the group's options, changes them as one undoable command and saves "
            "the report",
            true, false, false, false, RunChangeGroupSheetDialog, true},
        {"group-expert",
            "the Group Expert on every group of REPORT: the offered fields, \">\" and \"<\" to group on a field or "
            "drop a group, the arrows to reorder them and \"Options...\" for the selected group's Change Group "
            "Options sheet; on OK with changes it prints the groups, changes them as one undoable command and "
            "saves the report (\"no change\" otherwise)",
            true, false, false, false, RunGroupExpertDialog, true},
        {"record-sort",
            "the Record Sort Expert on REPORT: the groups first and fixed, then the record sort fields, added with "
            "\">\", a double click or a drag, removed with \"<\", a double click or a drag out, moved with the "
            "arrows or a drag, each ascending or descending; on OK it prints the sort fields, replaces them as one "
            "undoable command and saves the report",
            true, false, false, false, RunRecordSortDialog, true},
        {"hierarchy",
            "the Hierarchical Group Options on every group of REPORT: whether the group's data are sorted "
            "hierarchically, the parent ID field (of the group field's type) and the indent in the user's unit; "
            "on OK it prints each group's settings, applies them as one undoable command and saves the report",
            true, false, false, false, RunHierarchyDialog, true},
        {"insert-summary",
            "the Insert Summary dialog on REPORT: the field to summarize, the operation with its N or second "
            "field, where the summary goes (the report or a group; Insert Group adds a group through the group "
            "sheet) and whether it shows as a percentage of a higher total; on OK it prints the choices, inserts "
            "the summary (and the new groups) as one undoable command and saves the report",
            true, false, false, false, RunInsertSummaryDesignDialog, true},
        {"running-total",
            "the running total expert making a new running total on REPORT: its name (RTotal and the first free "
            "number), the field summarized (a field of the list on the left through \">\") and the operation, "
            "and when a record is counted and when the total starts again; on OK it prints the choices, makes the "
            "running total as one undoable command and saves the report",
            true, false, false, false, RunRunningTotalDesignDialog, true},
        {"gallery",
            "the report gallery, which asks how a new report is made: with the report wizard and one of its "
            "experts (Standard, Cross-Tab, Mail Label, each with its preview and hint), as a blank report or from "
            "an existing report; on OK it prints the result (4, 6 or 7 the expert's, 2 blank, 0 existing)",
            false, false, false, false, RunGalleryDialog},
        {"olap-location",
            "the OLAP cube location of the OLAP grid --object names in REPORT: its server type, server and cube, "
            "and Select, which asks for a cube description (accepting the grid's own, as Enter would) and shows "
            "the new location; on OK it prints the four texts, moves every grid on the old location to the new "
            "one and saves the report",
            true, true, false, false, RunOlapLocationDialog, true},
        {"chart-expert",
            "the chart expert on REPORT: a new chart, or with --object the chart to change or the cross-tab a new "
            "chart is based on; the Data page places the chart and gathers its data (Advanced, Group or "
            "Cross-Tab), the sheet checks at OK that the data fits the chart type; on OK it prints the layout, the "
            "placement and the data, inserts or changes the chart as one undoable command and saves the report; "
            "--page opens it on its Data, Type, Axes, Options or Text page",
            true, true, false, false, RunChartExpertDialog, true, true},
        {"insert-subreport",
            "the Insert Subreport sheet on REPORT with the report file --file SUB.rpt chosen (its Subreport tab: "
            "a report of the host's designers, an existing report or a new one from the report wizard, and "
            "on-demand; its Link tab: the Subreport Links page for the new subreport); on OK it places the "
            "subreport at the top left of the report header with its links as one undoable command, prints the "
            "subreports' links and selection formulas and saves the report",
            true, false, false, false, RunSubreportInsertDialog, true},
        {"subreport-links",
            "the Subreport Links dialog on REPORT's subreports, opened on the subreport --object names: the "
            "container's fields, the links of the chosen subreport, and the parameter and the subreport field "
            "of the selected link; on OK it runs the changed links as one undoable command, prints every "
            "subreport's links and selection formulas and saves the report",
            true, true, false, false, RunSubreportLinksDialog, true},
        {"crosstab-expert",
            "the cross-tab expert on the cross-tab --object names in REPORT: the available fields and the "
            "columns, rows and summarized fields of the grid (Cross-Tab), the built-in styles (Style) and the "
            "groupings' colours, aliases and suppress flags with the grid options (Customize Style); on OK it "
            "prints the style and the numbers of rows, columns and summarized fields, gives the layout to the "
            "cross-tab as one undoable step and saves the report",
            true, true, false, false, RunCrossTabExpertDialog, true},
        {"chart-style",
            "the chart expert's style pages on the chart --object names in REPORT, opened on the page --page "
            "names: Type (the chart type, subtype, orientation and automatic options), Axes (gridlines, ranges, "
            "number formats and divisions), Options (colour, data points, markers, sizes, slices and legend) and "
            "Text (the titles with their Auto-Text and the fonts); Axes and Options only without automatic "
            "options; on OK it prints the chart's style and saves the report",
            true, true, false, false, RunChartStylePagesDialog, true, true},
        {"parameter",
            "the parameter field definition dialog on REPORT: it edits the parameter --name names, or creates one "
            "of that name when the report has none (name, prompting text, value type, multiple, discrete or range "
            "values, boolean groups, and the default values dialog of the value type with its descriptions, "
            "order, limits and edit mask); on OK it prints the parameter's name, value type and default values, "
            "runs the new or edit command and saves the report",
            true, false, false, false, RunParameterDialog, true},
        {"set-location",
            "the set datasource location dialog on REPORT: its connections and tables (with the subreports') and "
            "their properties above, the explorer below, which offers a connection to the SQLite file --file "
            "names; Update moves the selected connection or tables to the explorer's choice at once; after Close "
            "it prints whether the report changed and each table's connection, and saves the report when it did",
            true, false, false, false, RunSetLocationDialog, true},
        {"report-options",
            "the Report Options dialog on REPORT: its general settings (null conversion, sorting, grouping on the "
            "server as its data allows, distinct records, verification, date-time conversion and preview zoom) and "
            "its initial report part settings; on OK it prints whether the date-time handling or the data want "
            "refreshing, the options the report then has and the undo step, and saves the report",
            true, false, false, false, RunReportOptionsDesignDialog, true},
        {"print-date",
            "the Set Print Date and Time dialog on REPORT: today's date and time or another between 1753-01-01 and "
            "9999-12-31 in a date picker and a time picker; on OK it prints the choice and the date and time, and "
            "sets them and saves the report when they changed",
            true, false, false, false, RunPrintDateDesignDialog, true},
        {"options",
            "the designer's options sheet on the option groups of the registry folder LUMORA_REGISTRY_DIR, opened "
            "on the page --page names: Layout (field labels, new field titles and group names, the grid in the "
            "user's unit, the design views, what a new designer creates), Database (tables and fields by name or "
            "description, the data explorer's lists and LIKE patterns, indexes, grouping on the server and "
            "verification), Reporting (null conversion, sorting, saved data, subreports and the formula "
            "language), Fields (the format editor on the default format of each class of value types) and Fonts; "
            "on OK it prints the chief values and writes the options back, Cancel keeps none",
            false, false, false, false, RunOptionsSheetDesignDialog, false, true},
        {"find",
            "the design surface's find dialog on REPORT: a text with the texts searched before, match case, whole "
            "words and the direction; Find Next and Mark All select objects in reading order, each selection "
            "printed (sections and object names); nothing is saved",
            true, false, false, false, RunFindTextDesignDialog},
        {"formula-workshop",
            "the formula workshop on REPORT (on the report formula --formula names, or the SQL expression --sql "
            "names): the tree of its formula fields, SQL expression fields, selection formulas, formatting formulas "
            "and current formula, and the editor of the selected one; New, Rename and Delete and each save are "
            "undoable commands; after it closes it prints the report formulas and SQL expressions, the number of "
            "commands it ran and the undo step, and saves the report when it changed",
            true, false, false, false, RunFormulaWorkshopDialog, true},
        {"sql-command",
            "the SQL command dialog of the explorer's Add Command on REPORT over the SQLite file --file names: the "
            "command's SQL text and its {?name} parameters (Create, Modify and Remove through the Command "
            "Parameter dialog, a double click writing a parameter's mark); on OK it prints the text and the "
            "parameters it refers to, adds the command with its parameters bound, never written into the text, "
            "and saves the report",
            true, false, false, false, RunSQLCommandDesignDialog, true},
        {"datasource-defaults",
            "the options' Data Source Defaults page: the folder the database file dialogs start in (Browse) and "
            "the filter of database file names (--file FOLDER: the folder they last used); on OK it prints the "
            "data directory, the filter and the folder the dialogs start in, a directory changed other than in "
            "letter case replacing the last used one; nothing is written to the registry",
            false, false, false, false, RunDataSourceDefaultsDialog},
        {"editor-options",
            "the options sheet's Editors page alone: the expression editors' font, size and tab size, the colours "
            "of Comment, Keyword, Text and Text Selection with the system-colour switch, a sample and Reset All; "
            "on OK it prints the values it leaves in the formula workshop's options",
            false, false, false, false, RunEditorOptionsDesignDialog},
        {"custom-function-editor",
            "the formula workshop on REPORT with the custom function --name names in its editor (without --name the "
            "workshop alone, where New under Report Custom Functions names a function and opens it on its "
            "template): the function and operator trees, Check and Save as one undoable command, Ctrl+Space "
            "completing words; after it closes it prints the report's custom functions, the number of commands "
            "it ran and the undo step, and saves the report when it changed",
            true, false, false, false, RunCustomFunctionEditorDialog, true},
        {"custom-function-properties",
            "the custom function properties dialog on REPORT's custom function --name names (its first by "
            "category and name without): the name, return type and repository shown only, the summary, category, "
            "author, help text, the experts switch and each argument's description and default values; on OK it "
            "prints the properties the function has and the undo step, and saves the report when they changed",
            true, false, false, false, RunCustomFunctionPropertiesDialog, true},
        {"extract-custom-function",
            "Extract Custom Function from Formula on REPORT (on the formula --formula names, the tree's first "
            "without; --name gives the new function's name): the report's formulas in a tree, the function's "
            "name, return type, summary and arguments (each field of the formula, its type, the argument's name "
            "and description), the formula's text and whether the formula is to call the function, or why it "
            "cannot be extracted; OK checks the names and adds the function as one undoable step; it prints the "
            "function's and the formula's texts and the undo step, and saves the report",
            true, false, false, false, RunExtractCustomFunctionDialog, true},
        {"formula-expert",
            "the formula expert on REPORT's formula --formula names: the custom functions in a tree, the chosen "
            "one's summary, return type and arguments, each bound to a value chosen in a drop-down over its Value "
            "cell (a default value, a report field of a type the argument takes, the optional value, True or "
            "False, or a constant typed in and taken with Enter), Reset Values and More Info; OK writes the call "
            "into the formula as one undoable step (a required argument left unbound, or a value after an "
            "optional one, is refused with its message); it prints the formula's text and the undo step, and "
            "saves the report",
            true, false, false, false, RunFormulaExpertDesignDialog, true},
        {"word-options",
            "the formula editors' completion popup on the words of the formula editor's trees that begin with "
            "\"Ro\", in a list as wide as the longest; on OK (Enter or a double-click) it prints the word taken",
            false, false, false, false, RunWordOptionsDesignDialog},
        {"export-custom-function",
            "the folder chooser of Add to Repository over the folders of the repository file --file names, in "
            "order whatever their letter case, the first beginning with --name selected (else the first); on OK "
            "it prints the folder chosen; nothing is written",
            false, false, false, false, RunExportCustomFunctionDesignDialog},
        {"new-formatting-formula",
            "the New Formatting Formula dialog on the report object --object names in REPORT (without it, on the "
            "report header's first section): the format attributes that can take a formatting formula and have "
            "none yet, in the order of their kinds; on OK it prints the chosen attribute, its value kind and "
            "whether the expert was asked for; nothing is saved",
            true, true, false, false, RunNewFormattingFormulaDialog},
        {"database-expert",
            "the database expert on REPORT, its explorer offering the database file --file names: the Data page "
            "(\">\" and \">>\" add the explorer's tables, \"<\" and \"<<\" take them out, the report's tables "
            "under their connections) and, at two or more tables, the Links page (the tables as boxes and their links as lines: "
            "a field dragged onto another table's field links them, a clicked line is selected for Delete Link, a "
            "box moves by its title; Link by the fields of the same name, Clear Links, Auto-Arrange; tables added "
            "are linked so when it is first shown); OK after a change "
            "of the tables shows the Links page first; on OK it prints the tables and links and saves the report, "
            "Cancel leaves it as it was",
            true, false, false, false, RunDatabaseExpertDialog, true},
        {"report-alerts",
            "Create Alerts on REPORT: its alerts with their state; New and Edit open Create Alert (name, message, "
            "condition, Enabled; a name another alert has is refused, an enabled alert needs a condition), whose "
            "OK changes the report at once; Delete deletes the selected alerts, one undo step, refusing one a "
            "formula refers to; on Close it prints each alert (name, state, condition, default message) and the "
            "last undo step, and saves the report when its alerts changed",
            true, false, false, false, RunReportAlertsDesignDialog, true},
        {"alert",
            "Create Alert on REPORT, or Edit Alert on the alert --name names: the name, the default message, the "
            "message and condition formulas and Enabled; on OK the alert is added or changed as one undoable "
            "step; it prints each alert of the report (name, state, condition, default message) and the undo "
            "step, and saves the report when it changed",
            true, false, false, false, RunAlertDesignDialog, true},
        {"report-wizard",
            "the report wizard on REPORT opened on the page --page NAME (Data, Link, Fields, Grouping, Summaries, "
            "Group Sorting, Chart, Record Selection, Report Style, Cross-Tab, Grid Style or Label; Data without "
            "one) of the kind that shows it, its explorer offering the database file --file names; Finish prints "
            "the fields, groups, style and label chosen, builds the report and saves it, Cancel leaves it as it was",
            true, false, false, false, RunReportWizardPageDialog, true, true},
        {"visual-linking",
            "the database expert on REPORT opened on its Links page, as visual linking opens it (REPORT needs two "
            "or more top-level tables; Link Options sets a clicked link's join type and comparison, Order Links "
            "the links' join order); on OK it prints the tables and links, each with its join type and comparison, "
            "and saves the report, Cancel leaves it as it was",
            true, false, false, false, RunVisualLinkingDialog, true},
    };
    return dialogs;
}

// Returns a pointer into the static table, which the caller must not delete and may keep, because
// the table neither grows nor moves. The whole name has to match, letter case included: "print"
// finds the print dialog and not "print-setup" or "print-date", and "Print" finds nothing.
const DesignDialog* FindDesignDialog(const std::string& name)
{
    // Searches from the top and stops at the first match, so names must be unique: a second entry
    // with the same name could not be reached. A linear search is enough for a table of this size.
    for (const DesignDialog& dialog : DesignDialogs())
        if (name == dialog.name)
            return &dialog;
    // An unknown or empty name ends here, since no entry has an empty name. The caller has to test
    // for null before using the result.
    return nullptr;
}

// Gives the names in table order on one line, starting "sample, sample-sheet, undo-list". It is
// made from the same table that FindDesignDialog searches, so a name listed here is also one that
// can be found.
std::string DesignDialogNames()
{
    std::string names;
    // The separator depends on whether anything has been written yet, which puts ", " between
    // names but not in front of the first. That works because no table name is empty. The explicit
    // std::string makes the plus a string concatenation.
    for (const DesignDialog& dialog : DesignDialogs())
        names += (names.empty() ? "" : ", ") + std::string(dialog.name);
    return names;
}
