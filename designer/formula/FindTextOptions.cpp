/*
 * Keeps the search history, oldest entry first, and creates the shared options on first request,
 * null if that allocation fails.
 */
#include "designer/formula/FindTextOptions.h"

#include <new>

void FindTextOptions::addToHistory(const CString& text)
{
    history.push_back(text);
    // With a limit of 0 or less the new entry is dropped too.
    while (history.size() > static_cast<size_t>(historyLimit > 0 ? historyLimit : 0))
        history.erase(history.begin());
}

FindTextOptions* getFindTextOptions()
{
    static FindTextOptions* const options = new (std::nothrow) FindTextOptions;
    return options;
}
