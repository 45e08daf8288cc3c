/*
 * Shows the formula editor's word popup for the fixed prefix "Ro", without needing a report. The
 * operator and function trees are built first, because the word list is made from them and the
 * candidates come from that list.
 */
#include "tools/lumora/design/WordOptionsDesignDialog.h"

#include "designer/formula/FormulaWordList.h"
#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VOpItemSource.h"
#include "designer/formula/WordOptionsDialog.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

int RunWordOptionsDesignDialog(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    VOpItemSource operators(false, false);
    VFuncItemSource functions(false);
    if (operators.buildItems() != 0 || functions.buildItems() != 0) {
        ReportCommandError("the formula editor's trees could not be built");
        return 1;
    }
    FormulaWordList words;
    words.build(operators, functions);
    WordOptionsDialog popup(POINT{0, 0}, words.findCandidates(u"Ro", false), nullptr);
    outcome.result = popup.DoModal();
    // A negative index means that no word is selected; it has to be ruled out before the cast,
    // which would turn -1 into a huge index.
    if (outcome.result == IDOK && popup.getSelected() >= 0)
        outcome.chosen.push_back("word: "
            + TerminalSafe(popup.getCandidates()[static_cast<size_t>(popup.getSelected())].ToUtf8()));
    return 0;
}
