// The show SQL query dialog as a person sees it: bare line feeds become
// line breaks, "\r\n" text stays; Reset is hidden without a host's changes,
// and, clicked, drops them and shows the report's own query once; without
// a data source Reset stays and changes nothing. The data source's side
// reads and clears the clauses a host replaced in the data interface.
#include "designer/database/DbShowSQLQueryDialog.h"

#include "database/interface/DBDataInterface.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/WindowState.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <string>

namespace {

class ShowSQLTestSource final : public ShowSQLQuerySource {
public:
    bool hasManualChanges() const override { return changed; }
    void clearManualChanges() override
    {
        changed = false;
        ++clears;
    }
    uint32_t getSqlText(CString& text) override
    {
        text = u"SELECT a\nFROM t";
        return 0;
    }
    bool changed = false;
    int clears = 0;
};

// The edit's text and Reset's state when OK ended the dialog.
class ShowSQLTestDialog : public DbShowSQLQueryDialog {
public:
    using DbShowSQLQueryDialog::DbShowSQLQueryDialog;
    void OnOK() override
    {
        shown = CString(ControlText(GetDlgItem(TextEdit)).c_str()).ToUtf8();
        resetVisible = ::IsWindowVisible(GetDlgItem(ResetButton)) != FALSE;
        resetEnabled = ::IsWindowEnabled(GetDlgItem(ResetButton)) != FALSE;
        DbShowSQLQueryDialog::OnOK();
    }
    std::string shown;
    bool resetVisible = false;
    bool resetEnabled = false;
};

TEST(DbShowSQLQueryDialogTest, BareLineFeedsBecomeLineBreaks)
{
    const struct {
        const char16_t* given;
        const char16_t* shown;
    } cases[] = {
        {u"SELECT a\nFROM t\nWHERE x", u"SELECT a\r\nFROM t\r\nWHERE x"},
        {u"SELECT a\r\nFROM t", u"SELECT a\r\nFROM t"},
        {u"SELECT a\r\nFROM t\nWHERE x", u"SELECT a\r\nFROM t\nWHERE x"},
        {u"SELECT 1", u"SELECT 1"},
        {u"", u""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DbShowSQLQueryDialog::withLineBreaks(each.given), each.shown) << CString(each.given).ToUtf8();
}

TEST(DbShowSQLQueryDialogTest, ResetFollowsTheHostsChanges)
{
    formatdialogtest::FormatDialogResources resources;
    const struct {
        const char* what;
        bool haveSource;
        bool changed;
        const char* steps;
        bool visible;
        bool enabled;
        const char* shown;
        int clears;
    } cases[] = {
        {"no changes", true, false, "click 1\n", false, true, "SELECT x\r\nFROM u", 0},
        {"changes", true, true, "click 1\n", true, true, "SELECT x\r\nFROM u", 0},
        {"changes reset", true, true, "click 2908\nclick 1\n", true, false, "SELECT a\r\nFROM t", 1},
        {"no data source", false, false, "click 2908\nclick 1\n", true, true, "SELECT x\r\nFROM u", 0},
    };
    for (const auto& each : cases) {
        ShowSQLTestSource source;
        source.changed = each.changed;
        ShowSQLTestDialog dialog(u"SELECT x\nFROM u", each.haveSource ? &source : nullptr, nullptr);
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, each.steps), IDOK) << each.what;
        EXPECT_EQ(dialog.resetVisible, each.visible) << each.what;
        EXPECT_EQ(dialog.resetEnabled, each.enabled) << each.what;
        EXPECT_EQ(dialog.shown, each.shown) << each.what;
        EXPECT_EQ(source.clears, each.clears) << each.what;
    }
}

class DataSourceSQLQueryTest : public subreporttest::SubreportTest {};

TEST_F(DataSourceSQLQueryTest, AHostsReplacedClauseCountsUntilItIsCleared)
{
    auto* data = dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    ASSERT_NE(data, nullptr);
    DataSourceSQLQuery query(nullptr, *data);
    EXPECT_FALSE(query.hasManualChanges());
    data->overrideSQLClauses(u"SELECT a FROM t WHERE b = 1", u"SELECT a FROM t");
    EXPECT_TRUE(query.hasManualChanges());
    query.clearManualChanges();
    EXPECT_FALSE(query.hasManualChanges());
    CString text;
    EXPECT_EQ(query.getSqlText(text), Status::NotSupported);
}

} // namespace
