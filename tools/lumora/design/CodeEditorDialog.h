#pragma once
// The code editor sample of `lumora design --dialog code-editor`: a formula
// of the default syntax typed into the colouring editor, which takes the
// place of the sunken frame of the CodeEditorDialog template. On OK the
// text is kept, line by line, with its coloured words.
#include "platform/mfc/windows/CDialog.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "widgets/editor/CSSECEditCtrl.h"

#include <string>
#include <vector>

class CodeEditorDialog : public CDialog {
public:
    CodeEditorDialog();

    BOOL OnInitDialog() override;
    void OnOK() override;

    // What OK left: the lines of the text, and each run not in the text's
    // own colour as "Class text" ("Keyword if", "Comment // note").
    std::vector<std::u16string> m_lines;
    std::vector<std::u16string> m_coloured;

protected:
    // Commands the dialog does not take (those of the editor's menu) go to the editor.
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    CSSECEditCtrl m_editor;
};

// Runs the dialog; on OK the outcome lists "line: ..." for each line and "coloured: Class text" for each run.
int RunCodeEditorSample(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
