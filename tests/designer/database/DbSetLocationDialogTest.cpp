// The set datasource location dialog driven with keys: the upper tree shows
// the report, its connections and tables with their properties; Update is
// enabled only for an allowed pair and, clicked, moves the report at once;
// a property line is never part of the selection; Close ends the dialog
// with the changed flag for the caller.
#include "designer/database/DbSetLocationDialog.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ExplorerItemCache.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/user/WindowState.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/ScratchRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the dialog showed when Close ended it.
class SetLocationTestDialog : public DbSetLocationDialog {
public:
    using DbSetLocationDialog::DbSetLocationDialog;
    void OnOK() override
    {
        updateEnabled = ::IsWindowEnabled(GetDlgItem(UpdateButton)) != FALSE;
        DbSetLocationTree& tree = getCurrentTree();
        if (const HTREEITEM selected = tree.getSelectedItem())
            selectedText = tree.getItemText(selected).ToUtf8();
        for (HTREEITEM item = tree.getRootItem(); item; item = tree.getChildItem(item))
            firstBranch.push_back(tree.getItemText(item).ToUtf8());
        DbSetLocationDialog::OnOK();
    }
    bool updateEnabled = true;
    std::string selectedText;
    std::vector<std::string> firstBranch;
};

class DbSetLocationDialogTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        offerCopy("copy.sqlite");
    }
    void TearDown() override
    {
        releaseExplorerItemCache();
        GetExplorerItemCache().exclusionsRead = false;
        SubreportTest::TearDown();
    }
    DBDataInterface& mainData() const
    {
        return *dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }
    // The explorer offers one folder holding a connection to a copy of the
    // sample database.
    void offerCopy(const std::string& name)
    {
        releaseExplorerItemCache();
        m_copy.reset();
        const std::filesystem::path copy = folder.path() / name;
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy);
        ComPtr<IQEEngine> engine;
        mainData().getEngineSession(engine);
        ASSERT_EQ(engine->newConnection(m_copy.out()), S_OK);
        const std::u16string text = u"Database={" + std::u16string(CString::FromUtf8(copy.string()).view()) + u"}";
        ASSERT_EQ(m_copy->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_copy->connect(QEConnectNormal), S_OK);
        const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> manager;
        ASSERT_TRUE(source && SUCCEEDED(source->getConnectionManager(manager.out())));
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        wrapped.pdispVal = m_copy.get();
        ComPtr<IQEDriverInfo> info;
        ASSERT_EQ(manager->wrapConnection(wrapped, info.out()), S_OK);

        ExplorerItemCache& cache = GetExplorerItemCache();
        cache.root = std::make_unique<DbItem>(DbItem::FolderKind);
        cache.root->setExpanded(true);
        auto current = std::make_unique<DbItem>(DbItem::FolderKind);
        current->setName(u"Current Connections");
        current->setExpanded(true);
        auto connection = std::make_unique<DbItem>(info.get());
        connection->setName(u"Copy");
        connection->setKind(DbItem::SavedConnectionKind);
        current->addChild(std::move(connection), false);
        cache.root->addChild(std::move(current), false);
    }
    bool mainTablesOnCopy() const
    {
        const DBDatabaseTableList& tables = mainData().getTables();
        for (int32_t index = 0; index < tables.getSize(); ++index) {
            ComPtr<IQEConnection> on;
            if (FAILED(tables.getTable(index)->get()->getConnection(on.out())) || on.get() != m_copy.get())
                return false;
        }
        return true;
    }

    formatdialogtest::FormatDialogResources m_resources;
    ScratchRegistry m_registry;
    ComPtr<IQEConnection> m_copy;
};

// Rows of the upper tree from its top: report, the main connection, its
// Properties, customers; of the lower: the folder, then Copy.
constexpr const char* SetLocationPickCopy = "click 4101\nkey Home\nkey Down\n";

TEST_F(DbSetLocationDialogTest, TheUpperTreeShowsTheReportItsConnectionAndItsPropertiesFirst)
{
    SetLocationTestDialog dialog(main->getReportDefinition(), nullptr);
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1\n"), IDOK);
    ASSERT_GE(dialog.firstBranch.size(), 3u);
    EXPECT_EQ(dialog.firstBranch[0], "report");
    EXPECT_EQ(dialog.firstBranch[2], "Properties");
    EXPECT_EQ(dialog.selectedText, dialog.firstBranch[1]) << "the main connection is selected at first";
    // The explorer opens on the single connection under its only folder.
    ASSERT_NE(dialog.getModel().getReplacement(), nullptr);
    EXPECT_EQ(dialog.getModel().getReplacement()->getName(), u"Copy");
    EXPECT_TRUE(dialog.updateEnabled) << "a connection by a connection";
    EXPECT_FALSE(dialog.isChanged());
}

TEST_F(DbSetLocationDialogTest, UpdateFollowsTheSelectedPairAndMovesTheReportAtOnce)
{
    const struct {
        const char* what;
        std::string steps;
        bool updateEnabled;
        bool changed;
    } cases[] = {
        {"the main connection by Copy", std::string("click 4100\nkey Home\nkey Down\n") + SetLocationPickCopy, true,
            false},
        {"a Properties branch by Copy", std::string("click 4100\nkey Home\nkey Down\nkey Down\n") + SetLocationPickCopy,
            false, false},
        {"the folder as replacement", "click 4100\nkey Home\nkey Down\nclick 4101\nkey Home\n", false, false},
        {"the report root by Copy", std::string("click 4100\nkey Home\n") + SetLocationPickCopy, false, false},
        {"customers by Copy, updated",
            std::string("click 4100\nkey Home\nkey Down\nkey Down\nkey Down\n") + SetLocationPickCopy +
                "click 4104\n",
            true, true},
        {"the main connection by Copy, updated",
            std::string("click 4100\nkey Home\nkey Down\n") + SetLocationPickCopy + "click 4104\n", true, true},
    };
    int run = 0;
    for (const auto& each : cases) {
        // Each case on a fresh copy of the report and of the database.
        main->OnCloseDocument();
        main = openCopy("customer-orders.rpt");
        ASSERT_NE(main, nullptr);
        offerCopy("copy-" + std::to_string(++run) + ".sqlite");
        SetLocationTestDialog dialog(main->getReportDefinition(), nullptr);
        ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, each.steps + "click 1\n"), IDOK) << each.what;
        EXPECT_EQ(dialog.updateEnabled, each.updateEnabled) << each.what;
        EXPECT_EQ(dialog.isChanged(), each.changed) << each.what;
        EXPECT_EQ(dialog.getLastStatus(), 0u) << each.what;
        EXPECT_EQ(mainTablesOnCopy(), each.changed) << each.what;
    }
}

} // namespace
