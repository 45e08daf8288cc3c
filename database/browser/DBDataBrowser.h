#pragma once
// Reads the values of a few chosen fields straight from the database, row
// by row into one record buffer, outside the report's own record reading:
// the designer's browsing of field values and the pick lists of parameter
// values. It builds its own query (DBDatabaseQuery) over the fields, with
// the report's links when they are needed, and may ask for distinct rows
// only.
#include "database/browser/DBBrowserRecordBuffer.h"
#include "database/fields/DBDatabaseField.h"
#include "database/query/DBRowset.h"

#include <cstdint>
#include <vector>

class DBDataInterface;
class DBDatabaseQuery;
class RDFieldDefinition;

class DBDataBrowser {
public:
    // The largest record buffer a browser makes, in bytes.
    static constexpr uint32_t MaxBufferSize = 16u << 20;

    // `owner` must outlive the browser. Without `allowLogonDialog` the
    // connections are opened without asking the user.
    DBDataBrowser(DBDataInterface* owner, bool distinct, bool allowLogonDialog);
    ~DBDataBrowser();
    DBDataBrowser(const DBDataBrowser&) = delete;
    DBDataBrowser& operator=(const DBDataBrowser&) = delete;

    // Browses one more field, which must outlive the browser: a database
    // field of one of the owner's tables (31811 when the owner has no such
    // table, the engine's failure when the table has no such field), or a
    // compiled SQL-expression field (else 14596: its value type is not
    // known). Other kinds of field are 14596.
    [[nodiscard]] uint32_t addField(const RDFieldDefinition* definition);
    // Lays the record buffer out and opens the rows through a query that
    // opens the report's connections first: 14596 without fields, 14594
    // when the buffer cannot be had, else the connection's, the query's or
    // the engine's failure. When the report has parameter fields of
    // commands or connections, their current values go with the query
    // (handParameterValues).
    [[nodiscard]] uint32_t open();
    // Forgets the rows and the buffer; the fields stay. Always 0.
    uint32_t close();
    // The next row into the buffer; `gotRow` false at the end (and when the
    // browser is not open). The engine's failure is returned.
    [[nodiscard]] uint32_t fetchNext(bool& gotRow);

    size_t getFieldCount() const { return m_fields.size(); }
    uint32_t getRowCount() const { return m_rowCount; }
    const DBBrowserRecordBuffer& getBuffer() const { return m_buffer; }
    const uint8_t* getValueAddress(size_t index) const { return m_buffer.getValueAddress(index); }
    [[nodiscard]] uint32_t getValue(size_t index, VARIANT& value) const { return m_buffer.getValue(index, value); }
    bool hasValue(size_t index) const { return m_buffer.hasValue(index); }

private:
    // One browsed field: its definition, the value type and length of its
    // slot, and, for a database field, its column.
    struct Item {
        const RDFieldDefinition* definition;
        int32_t valueType;
        int32_t length;
        DBDatabaseField column;
    };
    [[nodiscard]] uint32_t openRows();
    // The report's command and stored-procedure parameter fields' values
    // to the query (the first failure ends it), then its connection
    // parameter fields' values to the connections, whose failure is not
    // checked. The values are those the report remembers for each field,
    // else the field's defaults (DBDataInterface::collectFieldValues),
    // for every such field of the report.
    [[nodiscard]] uint32_t handParameterValues(DBDatabaseQuery& query) const;
    // Whether the query needs the report's links: for several fields, or
    // for a field of a table below another.
    bool needsLinks() const;

    DBDataInterface* m_owner;
    bool m_distinct;
    bool m_allowLogonDialog;
    std::vector<Item> m_fields;
    DBRowset m_rowset;
    DBBrowserRecordBuffer m_buffer;
    uint32_t m_rowCount = 0;
};
