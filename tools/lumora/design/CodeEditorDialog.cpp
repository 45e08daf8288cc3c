/*
 * Hosts a formula-colouring edit control inside a dialog and reports what was typed into it.
 * OnInitDialog builds the control over the template's frame, OnOK copies the text and its coloured
 * runs into the public vectors before the base class ends the dialog, and RunCodeEditorSample
 * reads those vectors once DoModal has returned. The vectors stay empty unless OK was pressed, so
 * they are read for IDOK alone.
 */
#include "tools/lumora/design/CodeEditorDialog.h"

#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/editor/VEditLangConfig.h"

namespace {

constexpr int codeEditorFrameId = 1300;
// The editor inside the frame's sunken edge.
constexpr LONG codeEditorInset = 2;

} // namespace

CodeEditorDialog::CodeEditorDialog() : CDialog(u"CodeEditorDialog") {}

BOOL CodeEditorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    (void)RegisterEditorLanguages(false);
    // The frame's rectangle comes in screen coordinates, but a child window is placed in its
    // parent's client coordinates, hence the conversion. A frame at client 10,10 to 200,100 gives
    // an editor at 12,12 to 198,98.
    RECT place{};
    HWND frame = GetDlgItem(codeEditorFrameId);
    ::GetWindowRect(frame, &place);
    ScreenToClient(&place);
    place.left += codeEditorInset;
    place.top += codeEditorInset;
    place.right -= codeEditorInset;
    place.bottom -= codeEditorInset;
    if (!m_editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, place, this, CSEditCtrlPaneId))
        return TRUE;
    // Above the frame, which was made first.
    ::SetWindowPos(m_editor.getWnd()->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_editor.setReadOnly(FALSE);
    m_editor.setLanguage(VEditLanguageFormula, nullptr, nullptr);
    m_editor.setAccessibleName(u"Formula");
    m_editor.setFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to the first tab stop.
    return FALSE;
}

void CodeEditorDialog::OnOK()
{
    CSSECEdit* model = m_editor.model();
    // Without a language configuration there are no colour classes to name, so neither lines nor
    // runs are collected, yet the dialog still closes with OK.
    const CSSECEditLangConfig* config = model ? model->languageConfig() : nullptr;
    if (model && config) {
        std::vector<CSEditColourRun> runs;
        const int textClass = config->colorClassIndex(u"Text");
        for (int line = 0; line < model->lineCount(); ++line) {
            const std::u16string& text = model->lineText(line);
            m_lines.push_back(text);
            model->colourLine(line, runs);
            for (const CSEditColourRun& run : runs)
                if (run.colorClass != textClass)
                    m_coloured.push_back(config->colorClass(run.colorClass)->name.str() + u" " +
                                         text.substr(static_cast<size_t>(run.column), static_cast<size_t>(run.length)));
        }
    }
    CDialog::OnOK();
}

BOOL CodeEditorDialog::OnCmdMsg(UINT id, int code)
{
    if (CDialog::OnCmdMsg(id, code))
        return TRUE;
    return m_editor.routeCommand(id, code, nullptr, nullptr);
}

int RunCodeEditorSample(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    CodeEditorDialog dialog;
    outcome.result = dialog.DoModal();
    if (outcome.result == IDOK) {
        for (const std::u16string& line : dialog.m_lines)
            outcome.chosen.push_back("line: " + TerminalSafe(CString(line).ToUtf8()));
        for (const std::u16string& run : dialog.m_coloured)
            outcome.chosen.push_back("coloured: " + TerminalSafe(CString(run).ToUtf8()));
    }
    return 0;
}
