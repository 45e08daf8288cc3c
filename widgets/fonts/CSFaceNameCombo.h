#pragma once
// The face chooser of dialogs: the face-name combo box without the format
// bar's keys.
#include "widgets/fonts/CSFaceNameToolbarCombo.h"

class CSFaceNameCombo : public CSFaceNameToolbarCombo {
    DECLARE_DYNAMIC(CSFaceNameCombo)
public:
    CSFaceNameCombo() = default;

    // The plain window's pre-translation: the dialog's keys apply.
    BOOL PreTranslateMessage(MSG* msg) override;
};
