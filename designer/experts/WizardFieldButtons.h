#pragma once
// The buttons the report wizard's field pages share beside their lists:
// up and down (17069, 17070) move the selected choice one place, "Browse
// Data..." (1040) shows the selected offer's values and "Find Field..."
// (17134) searches the offers. Each page says what they do; a page without
// one of them gives no action for it.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <functional>
#include <utility>

struct WizardFieldActions {
    // By -1 (up) or 1 (down).
    std::function<void(int32_t by)> move;
    std::function<void()> browse;
    std::function<void()> find;
};

class WizardFieldButtons {
public:
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int BrowseButton = 1040;
    static constexpr int FindButton = 17134;

    explicit WizardFieldButtons(WizardFieldActions actions) : m_actions(std::move(actions)) {}

    // A click on one of the four the page has an action for runs it: true.
    // Any other command is the page's own.
    bool handle(UINT id, int code) const;

private:
    WizardFieldActions m_actions;
};
