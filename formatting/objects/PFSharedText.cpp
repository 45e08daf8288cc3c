/*
 * Counts the definition and the layout independently, so either may be null on the old or the new
 * side, and overwrites the held pointers only after the counts are settled.
 */
#include "formatting/objects/PFSharedText.h"

#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "objects/text/RDTextDefinition.h"

void HoldSharedText(RDTextDefinition*& heldDefinition, RDUniscribeTextLayout*& heldLayout,
    RDTextDefinition* definition, RDUniscribeTextLayout* layout)
{
    if (definition)
        definition->addUse();
    if (layout)
        layout->addReference();
    if (heldLayout)
        heldLayout->release();
    if (heldDefinition)
        heldDefinition->release();
    heldDefinition = definition;
    heldLayout = layout;
}
