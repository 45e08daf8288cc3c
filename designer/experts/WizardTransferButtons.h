#pragma once
// The four buttons between an offered list and a chosen one on the report
// wizard's pages: ">" takes the selected offer, ">>" every offer, "<" gives
// back the selected choice and "<<" every choice. Each page names its four
// controls and what they do; clicks on them run the page's action, and the
// page's state says which of them can be pressed.
#include "platform/base/WinTypes.h"

#include <functional>
#include <utility>

struct WizardTransferButtonIds {
    int add;
    int addAll;
    int remove;
    int removeAll;
};

struct WizardTransferActions {
    std::function<void()> add;
    std::function<void()> addAll;
    std::function<void()> remove;
    std::function<void()> removeAll;
};

struct WizardTransferState {
    bool canAdd = false;
    bool canAddAll = false;
    bool canRemove = false;
    bool canRemoveAll = false;
};

class WizardTransferButtons {
public:
    WizardTransferButtons(const WizardTransferButtonIds& ids, WizardTransferActions actions)
        : m_ids(ids), m_actions(std::move(actions))
    {
    }

    // A click on one of the four runs its action (nothing for one the page
    // has no action for): true. Any other command is the page's own.
    bool handle(UINT id, int code) const;
    // Enables each of the four of `dialog` as `state` says.
    void enable(HWND dialog, const WizardTransferState& state) const;

private:
    WizardTransferButtonIds m_ids;
    WizardTransferActions m_actions;
};
