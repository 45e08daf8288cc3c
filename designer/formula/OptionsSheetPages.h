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

// A page of class Page with its loading and storing members.
template <class Page, auto Load = &Page::loadFromOptions, auto Store = &Page::storeToOptions>
OptionsSheetPage MakeOptionsSheetPage()
{
    auto page = std::make_unique<Page>();
    Page* made = page.get();
    return {std::move(page), [made] { (made->*Load)(); }, [made] { (made->*Store)(); }};
}

const std::vector<OptionsSheetPageEntry>& OptionsSheetPageEntries();
