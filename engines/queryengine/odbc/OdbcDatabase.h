#pragma once
// One open connection of the lmdb_odbc driver: any data source the ODBC
// driver manager reaches, its catalog read through the catalog functions
// (SQLTables, SQLColumns, SQLForeignKeys, SQLPrimaryKeys), its SQL quoted
// with the source's own identifier quote, and statements whose values are
// all bound with SQLBindParameter. Its dialect is the one the source's
// name gives ("PostgreSQL", "SQLite"), else the standard one; every
// statement it prepares, the engine's and the report's commands alike, is
// first checked to be one statement in that dialect
// (OdbcStatement::prepare).
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/common/QEPassedOverNames.h"

#include <memory>
#include <string>

class OdbcHandles;

class OdbcDatabase final : public QEDriverDatabase {
public:
    // Connects by the ODBC connection text `text` (OdbcConnectionText.h),
    // read-only unless `writable`. QE_E_DRIVER_MISSING when the driver
    // manager knows no such data source or driver, QE_E_LOGON_REQUIRED when
    // the source refuses the connection; the driver's text in `failure`.
    static HRESULT open(const std::u16string& text, bool writable, std::shared_ptr<OdbcDatabase>& database,
        std::u16string& failure);
    ~OdbcDatabase() override;
    OdbcDatabase(const OdbcDatabase&) = delete;
    OdbcDatabase& operator=(const OdbcDatabase&) = delete;

    const char16_t* source() const override { return OdbcDriverBaseName; }
    std::u16string lastError() const override { return m_lastError; }
    // In the source's identifier quote (double quotes when it has none),
    // inner ones doubled.
    std::u16string quoteIdentifier(const std::u16string& name) const override;
    // A name longer than a name of the engine may be is passed over, never
    // cut, and catalogNotice says so.
    HRESULT catalogTables(std::vector<QECatalogTable>& tables) const override;
    std::u16string catalogNotice() const override;
    // Each column's type follows from its ODBC SQL type (OdbcValues.h); a
    // column whose name or type name is too long is passed over.
    HRESULT columns(const std::u16string& table, std::vector<QEColumnSchema>& columns) const override;
    // One statement, prepared and described but not run; E_INVALIDARG
    // (with the reason) for more than one.
    HRESULT commandColumns(const std::u16string& command, std::vector<QEColumnSchema>& columns,
        std::u16string& failure) const override;
    HRESULT foreignKeys(const std::u16string& table, std::vector<QEForeignKey>& keys) const override;
    // The primary key's columns (SQLPrimaryKeys) and the indexes' (SQLStatistics).
    HRESULT columnKeys(const std::u16string& table, std::vector<QEColumnKey>& keys) const override;
    // E_INVALIDARG (with the reason) for more than one statement.
    HRESULT prepare(const std::u16string& sql, std::unique_ptr<QEDriverStatement>& statement,
        std::u16string& failure) override;
    QESqlDialect dialect() const override { return m_dialect; }

private:
    explicit OdbcDatabase(std::unique_ptr<OdbcHandles> handles);
    // `name` as a catalog search pattern that matches only itself.
    std::u16string pattern(const std::u16string& name) const;
    std::u16string primaryKeyColumn(const std::u16string& table) const;

    std::unique_ptr<OdbcHandles> m_handles;
    std::u16string m_quote;
    std::u16string m_escape;
    QESqlDialect m_dialect = QESqlDialect::Standard;
    mutable std::u16string m_lastError;
    // What the last catalog read passed over.
    mutable QEPassedOverNames m_passedOver;
};
