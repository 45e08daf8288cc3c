#pragma once
// The text object's walk over its elements, for the source files that
// implement the object (each of them may be compiled on its own).
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"

template <typename Visit> void RDTextObject::forEachElement(Visit&& visit) const
{
    for (int32_t p = 0; p < getParagraphCount(); ++p) {
        RDParagraph* paragraph = getParagraph(p);
        for (int32_t e = 0; e < paragraph->getElementCount(); ++e)
            if (!visit(*paragraph, e))
                return;
    }
}
