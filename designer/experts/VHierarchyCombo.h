#pragma once
// The parent ID field picker of the hierarchical group options: the group
// field combo box offering only the fields of the instance field's value
// type, never the instance field itself, under their tables and "Report
// Fields".
#include "designer/experts/RVGroupFieldCombo.h"

class RDFieldDefinitionInterface;

class VHierarchyCombo : public RVGroupFieldCombo {
    DECLARE_DYNAMIC(VHierarchyCombo)
public:
    void fillForInstanceField(const RDFieldDefinitionInterface* instanceField, const CSObArray& fieldList);
};
