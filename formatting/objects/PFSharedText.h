#pragma once
// A formatted string field or text object, its copies and its page-start
// states share one text definition and one layout: each holder keeps one
// use of the definition and one reference to the layout.
class RDTextDefinition;
class RDUniscribeTextLayout;

// Makes `heldDefinition` and `heldLayout` hold `definition` and `layout`
// in place of what they held (none lets go); the new ones are taken before
// the old ones go, so holding the same again keeps them alive.
void HoldSharedText(RDTextDefinition*& heldDefinition, RDUniscribeTextLayout*& heldLayout,
    RDTextDefinition* definition, RDUniscribeTextLayout* layout);
