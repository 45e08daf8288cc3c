#include "objects/text/RDTextObject.h"

#include "report/objects/RDObjectPropertyNotifier.h"

void RDTextObject::resetProxyTextFormat()
{
    // HorAlignment, Font, TextColor, CharacterSpacing, TextRotationAngle,
    // FirstLineIndent, LeftIndent, RightIndent, in the order clients hear them.
    constexpr DISPID textFormatMembers[] = {0x78, 0x76, 0x75, 0x1F3, 0x1F6, 0x1F8, 0x1F9, 0x1FA};
    RDObjectPropertyNotifier* notifier = RDObjectPropertyNotifier::installed();
    if (!notifier || !hasProxy())
        return;
    notifier->detachFont(*this);
    for (const DISPID member : textFormatMembers)
        (void)notifier->fireOnChanged(*this, member);
}
