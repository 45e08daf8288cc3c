/*
 * Keeps the find dialog's state and turns each button into a set of request flags. load takes the
 * state from the options and corrects what cannot be used; the request methods write the histories
 * back at once, while store writes the other choices.
 */
#include "designer/formula/VFindDlgModel.h"

#include "designer/formula/ExpressionEditorText.h"

void VFindDlgModel::load(const FormulaEditorOptions* options)
{
    if (options) {
        for (int32_t i = 0; i < HistorySize; ++i) {
            findHistory[i] = options->find[i];
            replaceHistory[i] = options->replace[i];
        }
    }
    // A text that is already there wins over the history; otherwise the first non-empty entry is
    // taken.
    const std::vector<CString> finds = findEntries();
    if (findText.IsEmpty() && !finds.empty())
        findText = finds.front();
    const std::vector<CString> replaces = replaceEntries();
    if (replaceText.IsEmpty() && !replaces.empty())
        replaceText = replaces.front();
    searchType = options ? options->searchType : 0;
    // A stored 7 becomes 3, the edited text. So does 0 when the editor has no fields choice, which
    // also covers missing options.
    if (searchType < 0 || searchType > 3)
        searchType = 3;
    if (searchType == 0 && !fieldsChoiceShown())
        searchType = 3;
    matchCase = options && options->matchCase ? 1 : 0;
    direction = options && options->searchDirection ? DirectionDown : DirectionUp;
}

void VFindDlgModel::store(FormulaEditorOptions* options) const
{
    if (!options)
        return;
    options->searchType = static_cast<int16_t>(searchType);
    options->matchCase = static_cast<int16_t>(matchCase);
    // A direction other than DirectionDown, including the initial -1, is stored as 0.
    options->searchDirection = static_cast<int16_t>(direction == DirectionDown ? 1 : 0);
}

void VFindDlgModel::remember(FormulaEditorOptions* options, bool withReplace)
{
    (void)AddToSearchHistory(findHistory, HistorySize, findText);
    if (withReplace)
        (void)AddToSearchHistory(replaceHistory, HistorySize, replaceText);
    if (!options)
        return;
    // Both histories are written even without withReplace; the replace history is then unchanged
    // in the model.
    for (int32_t i = 0; i < HistorySize; ++i) {
        options->find[i] = findHistory[i];
        options->replace[i] = replaceHistory[i];
    }
}

void VFindDlgModel::requestFindNext(bool markAll, FormulaEditorOptions* options)
{
    remember(options, false);
    // Mark All also sets findNextRequested, so markAllRequested is what tells the two apart. The
    // replace flags are cleared so that one request stands at a time.
    markAllRequested = markAll ? 1 : 0;
    findNextRequested = 1;
    replaceRequested = 0;
    replaceAllRequested = 0;
}

void VFindDlgModel::requestReplace(bool all, FormulaEditorOptions* options)
{
    remember(options, true);
    markAllRequested = 0;
    findNextRequested = 0;
    replaceRequested = all ? 0 : 1;
    replaceAllRequested = all ? 1 : 0;
}

void VFindDlgModel::requestClose()
{
    // The other request flags keep their values.
    closing = 1;
}

std::vector<CString> VFindDlgModel::entries(const CString (&history)[HistorySize])
{
    // Empty slots are skipped, so an index here need not be the slot number: "a", "", "b" gives
    // "a", "b".
    std::vector<CString> result;
    for (const CString& entry : history) {
        if (!entry.IsEmpty())
            result.push_back(entry);
    }
    return result;
}
