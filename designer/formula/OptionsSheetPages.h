#pragma once
// The pages the designer's options sheet can show, by class name, in the
// sheet's order: a page enters the sheet with one line of the list in
// OptionsSheetPages.cpp. Each entry makes its page with the page's own
// steps of the sheet's protocol: load from the options before the sheet
// runs, store to them after it ends with OK.
#include "widgets/sheets/CSPropertyPage.h"

#include <functional>
#include <memory>
#include <vector>

struct OptionsSheetPage {
    std::unique_ptr<CSPropertyPage> page;
    std::function<void()> loadFromOptions;
    std::function<void()> storeToOptions;
};

struct OptionsSheetPageEntry {
    const char16_t* className;
    OptionsSheetPage (*make)();
};

// A page of class Page with its members loadFromOptions and storeToOptions
// (a page whose steps are named otherwise has a maker of its own).
template <class Page> OptionsSheetPage MakeOptionsSheetPage()
{
    auto page = std::make_unique<Page>();
    Page* made = page.get();
    return {std::move(page), [made] { made->loadFromOptions(); }, [made] { made->storeToOptions(); }};
}

const std::vector<OptionsSheetPageEntry>& OptionsSheetPageEntries();
