#pragma once
// The edit child of a masked combo box: its keys, characters, clicks and
// dialog code go to the engine of the combo that owns it; it shows no
// context menu, and tells the engine when it gains the focus.
#include "platform/mfc/controls/CEdit.h"

class CMaskCombo;

class CComboEdit : public CEdit {
    DECLARE_DYNAMIC(CComboEdit)
public:
    CComboEdit() = default;

    // The default handling of the message the child is handling now.
    LRESULT defaultHandling() { return Default(); }

    // The combo whose engine runs this child; set by the combo's constructor.
    CMaskCombo* m_editOwner = nullptr;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
