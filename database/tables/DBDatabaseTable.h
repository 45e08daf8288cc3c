#pragma once
// The report's handle on one table of the query engine (a database table,
// view, stored procedure, command or data object): its names and alias,
// its connection, fields and parameters, the checks of alias characters and
// the relations between tables whose names are paths. It holds one counted
// reference to the engine table and, of its own, only an identity number.
#include "engines/queryengine/IQETable.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBDatabaseConnection;
class DBDatabaseField;
class DBDatabaseFieldList;
class DBDatabaseTableList;
class DBDataInterface;
class DBParameter;
class DBParameterList;
class RDFieldManager;

// Table kinds the report tells apart.
constexpr int32_t DBDatabaseTableKind = 1;
constexpr int32_t DBStoredProcedureKind = 5;
constexpr int32_t DBCommandTableKind = 7;

class DBDatabaseTable : public CSObject {
    DECLARE_DYNAMIC(DBDatabaseTable)
public:
    explicit DBDatabaseTable(DBDataInterface* owner = nullptr);
    // Takes a reference to `table` (null: none).
    DBDatabaseTable(DBDataInterface* owner, IQETable* table);
    DBDatabaseTable(const DBDatabaseTable& other);
    DBDatabaseTable& operator=(const DBDatabaseTable& other);
    ~DBDatabaseTable() override;

    void assign(IQETable* table, DBDataInterface* owner);
    IQETable* getHeldInterface() const { return m_table.handOut(); }
    IQETable* get() const { return m_table.get(); }
    DBDataInterface* getOwner() const { return m_owner; }
    bool hasTable() const { return static_cast<bool>(m_table); }
    // A number no other table object of the process has had (a copy gets
    // its own), so that a holder finds the report's table again by it after
    // the table list changed, and never a later table in its place.
    uint64_t getIdentity() const { return m_identity; }
    // Equal when both hold the same engine object.
    BOOL isEqual(const CSObject* other) const override;
    bool isSame(const DBDatabaseTable& other) const;

    // Texts of the engine table; empty when the engine fails.
    CString getName() const;
    CString getAlias() const;
    CString getSecondName() const;
    CString getQualifiedName() const;
    CString getTableText() const;
    CString getExtraText() const;
    CString getIndexedText(int32_t index) const;
    int32_t getTableInfoCode() const;
    [[nodiscard]] uint32_t setAlias(const CString& alias);
    [[nodiscard]] uint32_t setTableProperty(const CString& text);
    // The alias, or the second name, or both, as the display mode asks.
    void getDisplayName(CString& text) const;

    [[nodiscard]] uint32_t getConnection(DBDatabaseConnection& connection) const;
    CString getConnectionText() const;
    CString getConnectionTypeText() const;
    CString getConnectionDLLName() const;
    bool canShowSqlQuery() const;
    // 0 when the engine fails.
    int32_t getTableKind() const;
    bool isTableKind5() const;
    // True for every table but a command table; a command table answers its
    // command's state, and true when that cannot be had.
    bool getCommandState() const;

    // Fields: a failure to count them is shown to the user and answers 0.
    int32_t getFieldCount() const;
    // The fields in the engine's order, or sorted by name when the database
    // option asks for it; the list keeps what was made when one fails.
    [[nodiscard]] uint32_t getFields(DBDatabaseFieldList& fields) const;
    [[nodiscard]] uint32_t getField(const CString& name, DBDatabaseField& field) const;
    [[nodiscard]] uint32_t getFieldAt(int32_t index, DBDatabaseField& field) const;
    // -1 when the column is not one of this table's.
    int32_t indexOfField(IUnknown* column) const;
    // A field of type 13 (persistent memo) or 14 (blob).
    bool hasMemoOrBlobFields() const;

    // Parameters; with `inputsOnly` those that are not inputs are left out.
    [[nodiscard]] uint32_t getParameters(DBParameterList& parameters, bool inputsOnly) const;
    [[nodiscard]] uint32_t getParameter(const CString& name, DBParameter& parameter) const;

    // Name paths ("Region/Zone/Shop"): the first table of the owner that is
    // this one's parent (none: `parent` is left empty), and the tables whose
    // names continue this one's. 14596 without an owner.
    [[nodiscard]] uint32_t findParentTable(DBDatabaseTable& parent, bool directOnly) const;
    [[nodiscard]] uint32_t getChildTables(DBDatabaseTableList& children, bool directOnly) const;
    // A name without its second part: Region/Zone/Shop gives Region/Shop; a
    // name with fewer than two "/" is kept. `secondPart` gets the part taken.
    static CString reduceName(const CString& name, CString& secondPart);

    // Alias characters: a registry list of invalid characters when there is
    // one, else the built-in rule.
    static bool isValidAliasChar(char16_t character);
    static bool isValidAlias(const CString& alias);
    // Every invalid character replaced by "_".
    static CString makeValidAlias(const CString& alias);

    // The report's database field definitions of this table (by alias).
    bool fieldDefinitionBelongs(const CString& tableAlias) const;
    // Whether the field manager's database fields in use include any of
    // this table; with `build` the list gets each of them.
    bool collectFields(DBDatabaseFieldList& fields, const RDFieldManager& fieldManager, bool build) const;

private:
    static uint64_t nextIdentity();

    ComPtr<IQETable> m_table;
    DBDataInterface* m_owner;
    uint64_t m_identity = nextIdentity();
};
