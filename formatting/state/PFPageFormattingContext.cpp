#include "formatting/state/PFPageFormattingContext.h"

void PFPageFormattingContext::releaseReference()
{
    if (--m_references == 0)
        delete this;
}
