#pragma once
// The plain list-box base of the widget library: the framework's list box
// as it is, so that the library's lists share one base class.
#include "platform/mfc/windows/CListBox.h"

class CSListbox : public CListBox {
    DECLARE_DYNAMIC(CSListbox)
public:
    CSListbox() = default;
};
