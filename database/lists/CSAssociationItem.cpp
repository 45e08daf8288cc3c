#include "database/lists/CSAssociationItem.h"

IMPLEMENT_DYNAMIC(CSAssociationItem, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(DBAssociationList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSPromptingVarInfo, DBAssociationList)
IMPLEMENT_DYNAMIC(DBPromptingVarInfoList, DBAssociationList)

bool CSAssociationItem::matches(const CSObject*) const
{
    return false;
}

DBAssociationList::DBAssociationList(const DBAssociationList& other) : m_ownsElements(false)
{
    (void)copy(other);
}

DBAssociationList::~DBAssociationList()
{
    if (m_ownsElements)
        deleteAll();
}

CSAssociationItem* DBAssociationList::findWithIndex(const CString& key, int32_t& index) const
{
    for (int32_t position = 0; position < getSize(); ++position) {
        auto* item = static_cast<CSAssociationItem*>(getAt(position));
        if (item && item->matchesKey(key)) {
            index = position;
            return item;
        }
    }
    index = -1;
    return nullptr;
}

CSAssociationItem* DBAssociationList::find(const CString& key) const
{
    int32_t index = -1;
    return findWithIndex(key, index);
}
