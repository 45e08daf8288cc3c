#include "designer/format/VHyperlinkFormatPage.h"

IMPLEMENT_DYNAMIC(VHyperlinkFormatPage, VObjectFormatPage)
