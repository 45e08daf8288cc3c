#pragma once
// A link from a field of one table to a field of another, held around the
// engine link, and the join that gathers the links between one pair of
// tables.
#include "database/engine/QEValueTypes.h"
#include "database/lists/DBDefinitionLists.h"
#include "engines/queryengine/IQELink.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"

class DBDatabaseField;
class DBDatabaseTable;
class DBDataInterface;

class DBDatabaseLink : public CSObject {
    DECLARE_DYNAMIC(DBDatabaseLink)
public:
    // Takes a reference to `link`.
    DBDatabaseLink(DBDataInterface* owner, IQELink* link);
    DBDatabaseLink(const DBDatabaseLink& other);
    DBDatabaseLink& operator=(const DBDatabaseLink& other);
    ~DBDatabaseLink() override;

    IQELink* get() const { return m_link.get(); }
    BOOL isEqual(const CSObject* other) const override;

    [[nodiscard]] uint32_t getFromField(DBDatabaseField& field) const;
    [[nodiscard]] uint32_t getToField(DBDatabaseField& field) const;
    [[nodiscard]] uint32_t getFromTable(DBDatabaseTable& table) const;
    [[nodiscard]] uint32_t getToTable(DBDatabaseTable& table) const;
    // The engine's answers; when it gives none, operator 0x1000, link type
    // 0 and option 1.
    int32_t getOperator() const;
    int32_t getLinkType() const;
    int32_t getLinkOption() const;
    // Link types 64, 128 and 256, which no join type expresses.
    bool isExtendedLinkType() const;
    // The from- or to-table is `table`; false when a table cannot be had.
    bool involvesTable(const DBDatabaseTable& table) const;
    // Transient and persistent memo fields (a blob is the latter) are
    // never joined by the links the designer makes.
    static bool isMemoOrBlobType(int32_t valueType);
    // Whether either field of the link is a memo or blob; a field's failure.
    [[nodiscard]] uint32_t joinsMemoOrBlob(bool& joins) const;

private:
    ComPtr<IQELink> m_link;
    DBDataInterface* m_owner;
};

class DBDatabaseJoin : public CSObject {
    DECLARE_DYNAMIC(DBDatabaseJoin)
public:
    // A join without links, to which links are added.
    DBDatabaseJoin() = default;
    // A join of a copy of `link` (none when the copy cannot be made).
    explicit DBDatabaseJoin(const DBDatabaseLink& link);

    // The join type of the first link's kind; lmJTAdvance when the links'
    // operators differ; lmJTEqual for an empty join.
    LMLinkJoinType getJoinType() const;
    // Those of the first link; 14596 for an empty join.
    [[nodiscard]] uint32_t getFromTable(DBDatabaseTable& table) const;
    [[nodiscard]] uint32_t getToTable(DBDatabaseTable& table) const;
    // The join's first link involves both tables of `link`.
    bool joinsSameTables(const DBDatabaseLink& link) const;
    // Appends a copy of `link`; 14594 when it cannot be made.
    [[nodiscard]] uint32_t addLink(const DBDatabaseLink& link);
    const DBDatabaseLinkList& getLinks() const { return m_links; }

private:
    DBDatabaseLinkList m_links;
};
