#pragma once
// The grid lines dialog's list of line kinds: a designer list box of its
// own class, with the behaviour of every designer list box.
#include "widgets/lists/CSListBox.h"

class VGridLinesObjectListBox : public CSListBox {
    DECLARE_DYNAMIC(VGridLinesObjectListBox)
};
