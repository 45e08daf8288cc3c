/*
 * Hands out the array's elements as libraries; the cast is unchecked, so each element must be a
 * CSDLL.
 */
#include "foundation/module/CSDLLArray.h"

#include "foundation/module/CSDLL.h"

IMPLEMENT_DYNAMIC(CSDLLArray, CSObjectArray)

CSDLL* CSDLLArray::getDLL(int32_t index) const
{
    return static_cast<CSDLL*>(getAt(index));
}
