/*
 * Keeps one process-wide browser pointer; a run loads it once, so the pointer tested is the
 * pointer called despite a concurrent exchange.
 */
#include "designer/format/FieldValueBrowseRequest.h"

#include <atomic>

namespace {

std::atomic<FieldValueBrowser> installedBrowser{nullptr};

} // namespace

FieldValueBrowser SetFieldValueBrowser(FieldValueBrowser browser)
{
    return installedBrowser.exchange(browser);
}

int BrowseFieldValuesFor(FieldValueBrowseRequest& request)
{
    const FieldValueBrowser browser = installedBrowser.load();
    return browser ? browser(request) : 0;
}
