#pragma once
// What the find dialog of the design surface remembers between its
// showings: whether it matches case and whole words, its direction, and the
// texts searched for (oldest first, at most `historyLimit`). One per
// process, kept by the option groups' registry: made on first use, never
// stored, deleted with the groups at engine shut-down.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class FindTextOptions {
public:
    int16_t historyLimit = 16;
    int16_t matchCase = 0;
    int16_t wholeWord = 0;
    int16_t searchDown = 1;
    std::vector<CString> history;

    // Appends the text, dropping the oldest entry beyond the limit.
    void addToHistory(const CString& text);
};

// The process's options (GetOptionGroups().getFindTextOptions()); none when
// they cannot be made.
FindTextOptions* getFindTextOptions();
