#include "widgets/lists/CSListbox.h"

IMPLEMENT_DYNAMIC(CSListbox, CListBox)
