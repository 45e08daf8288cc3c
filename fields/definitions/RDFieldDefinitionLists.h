#pragma once
// The list classes of the field kinds: each is an object array of field
// definitions of one kind with nothing of its own but its run-time class,
// so that a list handed out says which kind it holds. None owns its
// definitions.
#include "foundation/containers/CSObArray.h"

class RDDatabaseFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDFormulaFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDFormulaFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDSummaryFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSummaryFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDSpecialVarFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSpecialVarFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDGroupNameFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDGroupNameFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDPromptingVarFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDPromptingVarFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDOlapDimensionFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapDimensionFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDOlapGenerationFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapGenerationFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDRunningTotalFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDRunningTotalFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDSQLExpressionFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSQLExpressionFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};

class RDCustomFunctionFieldDefinitionList : public CSObjectArray {
    DECLARE_DYNAMIC(RDCustomFunctionFieldDefinitionList)
public:
    using CSObjectArray::CSObjectArray;
};
