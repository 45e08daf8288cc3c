/*
 * Walks from the group's condition to its generation field and on to the dimension, and leaves the
 * key empty at the first missing link.
 */
#include "analysis/olap/definition/OlapGroupLevelKey.h"

#include "analysis/olap/conditions/RDOlapGridGroupCondition.h"
#include "database/olap/OlapLevelNames.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"

#include <string>

void GetGroupLevelKey(const RDGridGroup& group, CString& key)
{
    // Cleared first so that the early return cannot hand back the caller's old text.
    key.Empty();
    const auto* condition = dynamic_cast<const RDOlapGridGroupCondition*>(group.getCondition());
    const RDOlapGenerationFieldDefinition* field = condition ? condition->getGenerationField() : nullptr;
    const RDOlapDimensionFieldDefinition* dimension = field ? field->getDimension() : nullptr;
    if (!dimension)
        return;
    key = dimension->getKey() + CString::FromUtf8(std::to_string(GetLevelFromFieldName(field->getName())));
}
