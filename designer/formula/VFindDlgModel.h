#pragma once
// What the expression editors' find dialog edits, apart from its window:
// the find and replace texts with their histories of fifteen (kept in the
// "Formula Workshop" options as "Find0".."Find14" and "Replace0".."Replace14",
// number 0 the most recent), where to search, match case and direction, and
// the request the last button made. The editor reads the request when the
// dialog tells it one was made.
#include "automation/shared/FormulaEditorOptions.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class VFindDlgModel {
public:
    static constexpr int32_t HistorySize = FormulaEditorOptions::HistorySize;
    static constexpr int32_t DirectionUp = 0;
    static constexpr int32_t DirectionDown = 1;

    // `editorFieldKind` 11 (custom functions) has no field tree to search.
    explicit VFindDlgModel(int32_t editorFieldKind) : m_editorFieldKind(editorFieldKind) {}

    // The histories, search type, match case and direction from the options
    // (none: the defaults); findText becomes the newest find text when it is empty.
    void load(const FormulaEditorOptions* options);
    // Writes the search type, match case and direction back (the histories
    // are written as they change).
    void store(FormulaEditorOptions* options) const;

    // The buttons: Find Next (Mark All with `markAll`), Replace, Replace All, Close.
    void requestFindNext(bool markAll, FormulaEditorOptions* options);
    void requestReplace(bool all, FormulaEditorOptions* options);
    void requestClose();

    // Match case, Mark All, the replace buttons, the direction and the
    // replace text are for the edit text only.
    bool editTextControlsEnabled() const { return searchType == 3; }
    bool fieldsChoiceShown() const { return m_editorFieldKind != 11; }
    // The history entries that are not empty, newest first.
    std::vector<CString> findEntries() const { return entries(findHistory); }
    std::vector<CString> replaceEntries() const { return entries(replaceHistory); }

    uint16_t findNextRequested = 0;
    uint16_t closing = 0;
    uint16_t replaceRequested = 0;
    uint16_t replaceAllRequested = 0;
    int32_t searchType = -1;
    uint16_t matchCase = 0;
    uint16_t markAllRequested = 0;
    int32_t direction = -1;
    CString findText;
    CString replaceText;
    CString findHistory[HistorySize];
    CString replaceHistory[HistorySize];

private:
    static std::vector<CString> entries(const CString (&history)[HistorySize]);
    void remember(FormulaEditorOptions* options, bool withReplace);

    int32_t m_editorFieldKind;
};
