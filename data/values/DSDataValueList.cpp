/*
 * Implements two lists over the same kind of pointer array: one hands its calls straight on, the
 * other pairs each non-null entry with one use of the value. In the counting list add goes through
 * insertAt, and the destructor and removeAll go through removeAt. A change to the counting
 * therefore belongs in insertAt, setAt and removeAt.
 */
#include "data/values/DSDataValueList.h"

#include "data/values/DSDataValue.h"

IMPLEMENT_DYNAMIC(DSDataValueList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSFieldDataValueList, CSObject)

DSDataValue* DSDataValueList::getAt(int32_t index) const
{
    return static_cast<DSDataValue*>(CSObjectArray::getAt(index));
}

bool DSDataValueList::add(DSDataValue* value)
{
    return CSObjectArray::add(value);
}

DSFieldDataValueList::~DSFieldDataValueList()
{
    removeAll();
}

DSFieldDataValue* DSFieldDataValueList::getAt(int32_t index) const
{
    if (index < 0 || index >= m_values.getSize())
        return nullptr;
    return static_cast<DSFieldDataValue*>(m_values.getAt(index));
}

int32_t DSFieldDataValueList::find(const DSFieldDataValue* value) const
{
    return m_values.find(value);
}

bool DSFieldDataValueList::add(DSFieldDataValue* value)
{
    return insertAt(value, -1);
}

bool DSFieldDataValueList::insertAt(DSFieldDataValue* value, int32_t index)
{
    if (!m_values.insertAt(value, index))
        return false;
    if (value)
        value->addRef();
    return true;
}

void DSFieldDataValueList::setAt(int32_t index, DSFieldDataValue* value)
{
    DSFieldDataValue* old = getAt(index);
    // Storing the pointer already there leaves its count alone, as the entry still stands for one
    // use.
    if (old == value)
        return;
    if (value)
        value->addRef();
    m_values.setAt(index, value);
    if (old)
        old->release();
}

void DSFieldDataValueList::removeAt(int32_t index)
{
    // Fetched before the entry is dropped, since release needs the pointer and may delete the
    // object.
    DSFieldDataValue* old = getAt(index);
    if (index < 0 || index >= m_values.getSize())
        return;
    m_values.removeAt(index);
    if (old)
        old->release();
}

void DSFieldDataValueList::removeAll()
{
    // Last first, each out of the list before it is released.
    while (!m_values.isEmpty())
        removeAt(m_values.getSize() - 1);
}
