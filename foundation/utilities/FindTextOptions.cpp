/*
 * Keeps a bounded list of searched texts, repeats included, and fetches the shared options from
 * the option groups' registry.
 */
#include "foundation/utilities/FindTextOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"

void FindTextOptions::addToHistory(const CString& text)
{
    history.push_back(text);
    // A limit of 0 or below drops even the text just added.
    while (history.size() > static_cast<size_t>(historyLimit > 0 ? historyLimit : 0))
        history.erase(history.begin());
}

FindTextOptions* getFindTextOptions()
{
    return GetOptionGroups().getFindTextOptions();
}
