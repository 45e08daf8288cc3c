#include "database/olap/OlapDimensionNames.h"

#include "database/olap/OlapDimensionTexts.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "platform/mfc/core/CString.h"

void UpdateDimensionNames(RDOlapDimensionFieldDefinition* field, IOlapDimension* dimension)
{
    if (!field || !dimension)
        return;
    CString unique;
    CString display;
    if (GetOlapObjectText2(dimension, unique))
        unique = CString();
    if (GetOlapObjectText1(dimension, display))
        display = CString();
    field->setNames(display, unique);
}
