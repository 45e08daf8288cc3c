/*
 * Shows a report's SQL text in a resizable dialog and lets the user drop the clause overrides. The
 * constructor normalises the line breaks, OnInitDialog fills the edit control, and a Reset click
 * goes through OnCmdMsg to onReset, which clears the overrides before asking for the SQL again.
 * The dialog holds its ShowSQLQuerySource as a raw pointer it does not delete, so the source must
 * outlive it.
 */
#include "designer/database/DbShowSQLQueryDialog.h"

#include "data/sources/source/DSDataSource.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(DbShowSQLQueryDialog, CSResizeDialog)

bool DataSourceSQLQuery::hasManualChanges() const
{
    const SQLClauseOverrides& overrides = m_data.getSQLClauseOverrides();
    // A flag counts even when its clause is empty: whereChanged with an empty whereClause still
    // gives true.
    return overrides.fromChanged || overrides.whereChanged || overrides.orderByChanged ||
        !overrides.fromClause.IsEmpty() || !overrides.whereClause.IsEmpty() || !overrides.orderByClause.IsEmpty();
}

void DataSourceSQLQuery::clearManualChanges()
{
    m_data.clearSQLClauseOverrides();
}

uint32_t DataSourceSQLQuery::getSqlText(CString& text)
{
    return m_source ? m_source->getSqlQueryText(text) : ReportError(Status::NotSupported);
}

DbShowSQLQueryDialog::DbShowSQLQueryDialog(const CString& sqlText, ShowSQLQuerySource* source, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_text(withLineBreaks(sqlText)), m_source(source)
{
}

CString DbShowSQLQueryDialog::withLineBreaks(const CString& text)
{
    CString shown = text;
    // One "\r\n" anywhere leaves the whole text alone, since replacing there would give "\r\r\n";
    // "a\nb" becomes "a\r\nb".
    if (shown.Find(u"\r\n") < 0)
        shown.Replace(u"\n", u"\r\n");
    return shown;
}

BOOL DbShowSQLQueryDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    addControl(TextEdit, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(ResetButton, 0, 0, 0, 1);
    ::SetWindowTextW(::GetDlgItem(m_hWnd, TextEdit), m_text.GetString());
    if (m_source && !m_source->hasManualChanges())
        ::ShowWindow(::GetDlgItem(m_hWnd, ResetButton), SW_HIDE);
    return TRUE;
}

void DbShowSQLQueryDialog::onReset()
{
    if (!m_source)
        return;
    m_source->clearManualChanges();
    CString text;
    // On a nonzero status m_text keeps the earlier text, which is then shown again.
    if (m_source->getSqlText(text) == 0)
        m_text = withLineBreaks(text);
    ::SetWindowTextW(::GetDlgItem(m_hWnd, TextEdit), m_text.GetString());
    ::EnableWindow(::GetDlgItem(m_hWnd, ResetButton), FALSE);
}

BOOL DbShowSQLQueryDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && static_cast<int>(id) == ResetButton) {
        onReset();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
