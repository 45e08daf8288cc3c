#pragma once
// The lists of the database definition objects. Each owns its elements and
// deletes them with itself, except a table list made as a copy of another,
// which only points at the other's tables.
#include "foundation/containers/CSObArray.h"

class DBDatabaseConnection;
class DBDatabaseField;
class DBDatabaseJoin;
class DBDatabaseLink;
class DBDatabaseTable;
class DBParameter;
class DBServerFunctionCategory;

// The base of the lists: it deletes its elements with itself.
class DBOwningList : public CSObjectArray {
public:
    DBOwningList() : CSObjectArray(0, 0) {}
    ~DBOwningList() override
    {
        if (m_ownsElements)
            deleteAll();
    }
protected:
    // Only a copy that shares the elements of its original owns none.
    bool m_ownsElements = true;
};

class DBDatabaseConnectionList : public DBOwningList {
    DECLARE_DYNAMIC(DBDatabaseConnectionList)
public:
    DBDatabaseConnection* getConnection(int32_t index) const;
};

class DBDatabaseTableList : public DBOwningList {
    DECLARE_DYNAMIC(DBDatabaseTableList)
public:
    DBDatabaseTableList() = default;
    // Points at the tables of `other`, which keeps owning them (fewer when
    // memory runs out).
    explicit DBDatabaseTableList(const DBDatabaseTableList& other);
    DBDatabaseTable* getTable(int32_t index) const;
};

class DBDatabaseFieldList : public DBOwningList {
    DECLARE_DYNAMIC(DBDatabaseFieldList)
public:
    DBDatabaseField* getField(int32_t index) const;
};

class DBParameterList : public DBOwningList {
    DECLARE_DYNAMIC(DBParameterList)
public:
    DBParameter* getParameter(int32_t index) const;
};

class DBDatabaseLinkList : public DBOwningList {
    DECLARE_DYNAMIC(DBDatabaseLinkList)
public:
    DBDatabaseLink* getLink(int32_t index) const;
};

// The joins DBDataInterface::collectJoins gathers, one per pair of linked
// tables.
class DBDatabaseJoinList : public DBOwningList {
    DECLARE_DYNAMIC(DBDatabaseJoinList)
public:
    DBDatabaseJoin* getJoin(int32_t index) const;
};

class DBServerFunctionCategoryList : public DBOwningList {
    DECLARE_DYNAMIC(DBServerFunctionCategoryList)
};

// The table at `index` of a list, null past its end (or before its start).
DBDatabaseTable* GetListItemAt(const DBDatabaseTableList& list, int32_t index);
