#pragma once
// Key/value items and the lists that find them by key: the parameter values
// of prompting variables and their groups (keyed by text), and the data
// engine's field items (keyed by the object they stand for).
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"

class CSAssociationItem : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(CSAssociationItem)
public:
    // Whether the item is the one `key` names.
    virtual bool matchesKey(const CString& key) const = 0;
    // Whether the item stands for the object `key`; items keyed by text
    // stand for none.
    virtual bool matches(const CSObject* key) const;

protected:
    CSAssociationItem() = default;
};

// A list of association items found by key, in order.
class DBAssociationList : public CSObjectArray {
    DECLARE_DYNAMIC(DBAssociationList)
public:
    DBAssociationList() = default;
    // Shares the element pointers of `other`, which keeps owning them.
    explicit DBAssociationList(const DBAssociationList& other);
    ~DBAssociationList() override;

    // The first item whose key test holds, and its index; null (index -1)
    // when none does.
    virtual CSAssociationItem* findWithIndex(const CString& key, int32_t& index) const;
    virtual CSAssociationItem* find(const CString& key) const;

protected:
    // A list that owns its elements or, with false, only points at them.
    explicit DBAssociationList(bool ownsElements) : m_ownsElements(ownsElements) {}

private:
    bool m_ownsElements = true;
};

// The values of the prompting variables of a report (the data engine's
// list) and of the data interface's parameter groups.
class DSPromptingVarInfo : public DBAssociationList {
    DECLARE_DYNAMIC(DSPromptingVarInfo)
public:
    using DBAssociationList::DBAssociationList;
};

class DBPromptingVarInfoList : public DBAssociationList {
    DECLARE_DYNAMIC(DBPromptingVarInfoList)
public:
    using DBAssociationList::DBAssociationList;
};
