/*
 * Gives the date tokens their runtime classes and the token array its owning behaviour, where
 * literals are looked up by index and ranges are deleted.
 */
#include "objects/formats/shared/RDDateToken.h"

IMPLEMENT_DYNAMIC(RDDateToken, CSObject)
IMPLEMENT_DYNAMIC(RDDateElementToken, RDDateToken)
IMPLEMENT_DYNAMIC(RDDayToken, RDDateElementToken)
IMPLEMENT_DYNAMIC(RDMonthToken, RDDateElementToken)
IMPLEMENT_DYNAMIC(RDYearToken, RDDateElementToken)
IMPLEMENT_DYNAMIC(RDEraToken, RDDateElementToken)
IMPLEMENT_DYNAMIC(RDDayOfWeekToken, RDDateElementToken)
IMPLEMENT_DYNAMIC(RDLiteralToken, RDDateToken)
IMPLEMENT_DYNAMIC(RDDateTokenArray, CSObjectArray)

RDDateTokenArray::~RDDateTokenArray()
{
    deleteAll();
}

RDLiteralToken* RDDateTokenArray::literalAt(int32_t index) const
{
    // The bounds are tested first, so tokenAt never sees an index outside.
    if (index < 0 || index >= getSize() || tokenAt(index)->getKind() != RDDateToken::Literal)
        return nullptr;
    return static_cast<RDLiteralToken*>(tokenAt(index));
}

void RDDateTokenArray::deleteRange(int32_t first, int32_t last)
{
    // Going backwards keeps the remaining indexes valid: 2 to 4 deletes 4, 3, 2. Nothing happens
    // when first exceeds last.
    for (int32_t index = last; index >= first; --index)
        deleteAt(index);
}
