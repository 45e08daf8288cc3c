#pragma once
// "Show SQL Query" (template 16656): the SQL text the report sends, read
// only, one line per line break, and Reset, which drops the clauses a host
// replaced and shows the report's own query again. Reset is hidden when
// the query holds no replaced clause, and disabled once used.
#include "widgets/resize/CSResizeDialog.h"

#include <cstdint>

class DBDataInterface;
class DSDataSource;

// What Reset needs of the report's data source.
class ShowSQLQuerySource {
public:
    virtual ~ShowSQLQuerySource() = default;
    virtual bool hasManualChanges() const = 0;
    virtual void clearManualChanges() = 0;
    [[nodiscard]] virtual uint32_t getSqlText(CString& text) = 0;
};

// The report's data source, with the data interface that keeps the clauses
// a host replaced; without a data source the text cannot be had (14596).
class DataSourceSQLQuery final : public ShowSQLQuerySource {
public:
    DataSourceSQLQuery(DSDataSource* source, DBDataInterface& data) : m_source(source), m_data(data) {}

    bool hasManualChanges() const override;
    void clearManualChanges() override;
    [[nodiscard]] uint32_t getSqlText(CString& text) override;

private:
    DSDataSource* m_source;
    DBDataInterface& m_data;
};

class DbShowSQLQueryDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(DbShowSQLQueryDialog)
public:
    static constexpr UINT TemplateId = 16656;
    static constexpr int TextEdit = 4110;
    static constexpr int ResetButton = 2908;

    // Without a source Reset stays and does nothing.
    DbShowSQLQueryDialog(const CString& sqlText, ShowSQLQuerySource* source, CWnd* parent);

    const CString& getText() const { return m_text; }
    // A text without "\r\n" has each "\n" made one.
    static CString withLineBreaks(const CString& text);
    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void onReset();

    CString m_text;
    ShowSQLQuerySource* m_source;
};
