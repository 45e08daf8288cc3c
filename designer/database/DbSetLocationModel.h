#pragma once
// What the set datasource location dialog edits: the connections and tables
// of a report and of its subreports as explorer items with their property
// lines, the user's selection among them and the replacement picked from
// the explorer, and the changes it makes at once through the data
// interfaces (a connection by a connection, a table by a table, tables to
// another connection, single properties). It keeps whether anything
// changed and the last status for the caller.
#include "database/explorer/DbItem.h"
#include "database/explorer/DbPropertyItem.h"
#include "platform/base/WinTypes.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DBDataInterface;
class DBDatabaseConnection;
class DBDatabaseTable;
class RDReportDefinition;
struct IQEConnection;
struct IQETable;

class DbSetLocationModel {
public:
    // The key of a connection item.
    static constexpr int16_t ConnectionKey = -1;
    static constexpr const char16_t* OverriddenNameProperty = u"Overridden Qualified Table Name";
    static constexpr const char16_t* FileNameProperty = u"File Name";

    explicit DbSetLocationModel(RDReportDefinition* definition);
    ~DbSetLocationModel();
    DbSetLocationModel(const DbSetLocationModel&) = delete;
    DbSetLocationModel& operator=(const DbSetLocationModel&) = delete;

    RDReportDefinition* getDefinition() const { return m_definition; }
    DBDataInterface* getDataInterface() const { return m_dataInterface; }

    // ---- the lists ----
    // The lists of the report and, once, of each of its subreports; the
    // first failure is returned and the item being built dropped.
    [[nodiscard]] uint32_t buildDataSourceList(RDReportDefinition& definition);
    // The lists emptied, the selection and the replacement with them.
    void clearLists();
    const std::vector<DbItem*>& getItems() const { return m_items; }
    const std::vector<int16_t>& getKeys() const { return m_keys; }
    const std::vector<DBDatabaseTable*>& getTables() const { return m_tables; }
    const std::vector<DbItemBase*>& getEntries() const { return m_entries; }
    int32_t getFirstSubreportItem() const { return m_firstSubreportItem; }
    // The property lines that follow `item` in the entries.
    std::vector<DbPropertyItem*> propertyLinesOf(const DbItem& item) const;
    // The position of `item` in the items; -1 when it is none of them.
    int32_t findItem(const DbItem* item) const;
    // The item to select when the tree is filled with `key`: for -1 the
    // connection item of the table of key 0, else the table item of the
    // key, or its connection item when the replacement is a connection.
    DbItem* itemToSelect(int16_t key) const;
    // The label of a table item: its display name, with "(name)" after it
    // when the table is shown with its name.
    static CString tableItemLabel(const DBDatabaseTable& table, bool showName);

    // ---- selection and replacement ----
    const std::vector<DbItem*>& getSelection() const { return m_selection; }
    void setSelection(std::vector<DbItem*> selection) { m_selection = std::move(selection); }
    DbItem* getReplacement() const { return m_replacement; }
    void setReplacement(DbItem* replacement) { m_replacement = replacement; }
    // Connects a replacement that has no engine object yet (the explorer
    // tree's logon); true when it then has one.
    void setReplacementConnector(std::function<bool(DbItem&)> connector) { m_connector = std::move(connector); }
    // Whether one kind of item may be replaced by another: one connection
    // or table by one of its kind, any tables by a connection, one table
    // by the "Add Command" item.
    static bool isPairAllowed(int32_t selectedKind, size_t selectedCount, int32_t replacementKind);
    bool isUpdateEnabled() const;

    // ---- the changes ----
    // Carries the selected items over to the replacement; after a change
    // the lists are built again and getKeyToSelect names the key
    // to fill the tree with.
    uint32_t onUpdate();
    int16_t getKeyToSelect() const { return m_keyToSelect; }
    // A replacement that could not match every table of the old
    // connection (the window tells the user).
    bool someTablesUnmatched() const { return m_someTablesUnmatched; }
    // The text typed over the property line `line` of `owner`: "name:
    // value" with the line's name and another value (compared in upper
    // case) is applied; anything else applies nothing and answers false.
    bool endLabelEdit(DbItem& owner, const DbPropertyItem& line, const CString& text);
    // The file of the line's value beside the report (".\" and its name).
    bool sameAsReport(DbItem& owner, const DbPropertyItem& line);
    // Applies `value` to the property `name` of the connection or table of
    // `owner` (see the dialog's rules); after a change the lists are built
    // again.
    uint32_t applyPropertyValue(DbItem& owner, const CString& name, const CString& value);
    // The value names a file: it has a file name or an extension, and a
    // directory or a drive.
    static bool isFilePath(const CString& value);
    // The table of `item` is a command table: of kind 7, or read from a
    // query file whose connection keeps no stored query.
    bool isCommandTable(const DbItem& item) const;
    // The command text of the item's command table; 14596 for an item
    // without a table, 31853 for a table of another kind.
    uint32_t commandTextOf(const DbItem& item, CString& text) const;
    // A connection property is listed unless it is secret (IsShownConnectionProperty).
    static bool isListedProperty(const CString& name, int32_t attributes);
    // A qualified table name: identifiers (letters, digits, "_", "$", not
    // starting with a digit) joined by single dots.
    static bool isQualifiedIdentifier(const CString& text);

    // The window that owns what an update asks (the OLAP grids' questions).
    void setOwnerWindow(HWND owner) { m_owner = owner; }
    // The server and database names of a connection: the first present of
    // each list of properties; false when neither is there.
    static bool serverAndDatabaseNames(const DBDatabaseConnection& connection, CString& server, CString& database);

    bool isChanged() const { return m_changed != 0; }
    uint32_t getLastStatus() const { return m_lastStatus; }
    // Whether the lists were built again since the last look (the window
    // fills its tree again then).
    bool takeRebuilt();

    // The engine objects behind a selected item and the replacement.
    ComPtr<IQEConnection> oldConnectionOf(const DbItem& item) const;
    DBDatabaseTable* tableOf(const DbItem& item) const;
    bool isMainReportItem(const DbItem& item) const;
    bool newObjects(ComPtr<IQEConnection>& connection, ComPtr<IQETable>& table);

private:
    uint32_t addTable(DBDatabaseTable& table);
    uint32_t addConnectionProperties(DbItem& item, const DBDatabaseConnection& connection);
    void addPropertyEntry(DbItem& item, const CString& name, const CString& value, bool readOnly);
    void addTableProperties(DbItem& item, const DBDatabaseTable& table, std::vector<DbItemBase*>& entries);
    DbItem* findConnectionItem(const DBDatabaseTable& table, size_t tableIndex, bool& sharedEarlier,
        size_t& insertAt) const;
    void setTableItemLabel(size_t tableIndex, bool showName);
    void updateConnection(const DbItem& item, IQEConnection* newConnection);
    void updateTable(const DbItem& item, IQEConnection* newConnection, IQETable* newTable, CString& rememberedName,
        bool first);
    int16_t findItemToSelect(const CString& rememberedName, const CString& connectionName) const;
    uint32_t rebuild();
    uint32_t applyConnectionProperty(const DbItem& owner, const CString& name, const CString& value);
    uint32_t applyTableProperty(const DbItem& owner, const CString& name, const CString& value);

    RDReportDefinition* m_definition;
    DBDataInterface* m_dataInterface;
    std::vector<std::unique_ptr<DbItem>> m_connections;
    std::vector<DbItem*> m_items;
    std::vector<int16_t> m_keys;
    std::vector<DBDatabaseTable*> m_tables;
    std::vector<bool> m_showNames;
    std::vector<DbItemBase*> m_entries;
    std::vector<std::unique_ptr<DbPropertyItem>> m_propertyItems;
    std::vector<DbItem*> m_selection;
    DbItem* m_replacement = nullptr;
    std::function<bool(DbItem&)> m_connector;
    int32_t m_firstSubreportItem = -1;
    int32_t m_firstSubreportTable = -1;
    int32_t m_currentSubreportItem = 0;
    int32_t m_currentSubreportTable = 0;
    bool m_readingSubreports = false;
    uint16_t m_changed = 0;
    uint32_t m_lastStatus = 0;
    int16_t m_keyToSelect = ConnectionKey;
    bool m_someTablesUnmatched = false;
    bool m_rebuilt = false;
    HWND m_owner = nullptr;
};
