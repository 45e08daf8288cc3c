// The set datasource location dialog's model on the customer-orders sample
// with a second subreport: one entry per distinct table, the shared mark,
// same-name tables relabelled, secrets never listed; the Update rule; a
// connection replaced by itself or by a copy of the database; one table
// moved; edits of property lines that apply nothing, a qualified name that
// is no identifier refused, and an OLAP report's grid leaving the place its
// main connection left.
#include "designer/database/DbSetLocationModel.h"

#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/style/RDOlapGridStyle.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "commands/analysis/VOlapGridSetLocation.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QETexts.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "database/olap/OlapViewChain.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDOlapGridRefresh.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/olap/OlapGridFields.h"
#include "tests/commands/framework/CommandTestSupport.h"
#include "tests/designer/experts/SubreportTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DbSetLocationModelTest : public subreporttest::SubreportTest {
protected:
    // Reaches the main report's tables only; a subreport has a data interface of its own, reached
    // through its own definition.
    DBDataInterface& mainData() const
    {
        return *dynamic_cast<DBDataInterface*>(main->getReportDefinition()->getDataInterface());
    }
    // The items as lines: "C label" (with " shared") for a connection, "  T
    // label" for a table, a subreport item after "--".
    static std::vector<std::string> itemLines(const DbSetLocationModel& model)
    {
        std::vector<std::string> lines;
        for (size_t at = 0; at < model.getItems().size(); ++at) {
            // The separator is an extra line in front of the first subreport item, which is then
            // listed as well. If no item has that index, there is no separator.
            if (static_cast<int32_t>(at) == model.getFirstSubreportItem())
                lines.emplace_back("--");
            const DbItem& item = *model.getItems()[at];
            // A connection's line is "C" with or without the mark and leaves its name out, so the
            // expected lists do not depend on where the sample database lies.
            if (item.getKind() == DbItem::SavedConnectionKind)
                lines.push_back(std::string("C") + (item.getSharedMark() ? " shared" : ""));
            else
                lines.push_back("  T " + item.getName().ToUtf8());
        }
        return lines;
    }
    static std::vector<std::string> propertyLines(const DbSetLocationModel& model, const DbItem& item)
    {
        std::vector<std::string> lines;
        for (const DbPropertyItem* line : model.propertyLinesOf(item))
            lines.push_back(line->getName().ToUtf8() + ": " + line->getValue().ToUtf8() +
                (line->isReadOnly() ? "" : " (editable)"));
        return lines;
    }
    // `skip` counts only items of the wanted kind, because the decrement runs after the kind
    // matched. With skip 1 the first match compares 1 with 0 and goes on, and the second compares
    // 0 with 0 and is returned.
    static DbItem* firstOfKind(const DbSetLocationModel& model, int32_t kind, size_t skip = 0)
    {
        for (DbItem* item : model.getItems())
            if (item->getKind() == kind && skip-- == 0)
                return item;
        return nullptr;
    }
    // The name must match exactly, and null means no such line. The line belongs to the model, so
    // it has to be looked up again once the model has rebuilt its lists.
    static const DbPropertyItem* lineNamed(const DbSetLocationModel& model, const DbItem& item, const char16_t* name)
    {
        for (const DbPropertyItem* line : model.propertyLinesOf(item))
            if (line->getName() == name)
                return line;
        return nullptr;
    }
    // A connection item over the engine's connection, as the explorer tree
    // offers it, connected to a copy of the sample database.
    std::unique_ptr<DbItem> replacementFor(IQEConnection* connection)
    {
        ComPtr<IQEEngine> engine;
        mainData().getEngineSession(engine);
        const auto source = ComPtr<IQEConnectionManagerSource>::query(engine.get(), IID_IQEConnectionManagerSource);
        ComPtr<IQEConnectionManager> manager;
        // EXPECT is used in place of ASSERT because a fatal assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(source && SUCCEEDED(source->getConnectionManager(manager.out())));
        VARIANT wrapped;
        VariantInit(&wrapped);
        wrapped.vt = VT_DISPATCH;
        // Borrowed without adding a reference; the caller's pointer keeps the connection alive
        // during the call.
        wrapped.pdispVal = connection;
        ComPtr<IQEDriverInfo> info;
        EXPECT_EQ(manager->wrapConnection(wrapped, info.out()), S_OK);
        auto item = std::make_unique<DbItem>(info.get());
        // The Update rule goes by an item's kind, so the wrapped item is given the kind of a saved
        // connection.
        item->setKind(DbItem::SavedConnectionKind);
        return item;
    }
    ComPtr<IQEConnection> copyConnection()
    {
        const std::filesystem::path copy = folder.path() / "copy.sqlite";
        // The file name is fixed and an existing file is overwritten, so one copy per test is
        // meant.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy, std::filesystem::copy_options::overwrite_existing);
        ComPtr<IQEEngine> engine;
        mainData().getEngineSession(engine);
        // Made in the engine session of the main report, so that its tables can take the
        // connection over.
        ComPtr<IQEConnection> connection;
        EXPECT_EQ(engine->newConnection(connection.out()), S_OK);
        const std::u16string text = u"Database={" + std::u16string(CString::FromUtf8(copy.string()).view()) + u"}";
        EXPECT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
        return connection;
    }
    // Whether every table of the definition is on `connection`.
    static bool allTablesOn(const RDReportDefinition& definition, IQEConnection* connection)
    {
        const auto* data = dynamic_cast<const DBDataInterface*>(definition.getDataInterface());
        const DBDatabaseTableList& tables = data->getTables();
        for (int32_t index = 0; index < tables.getSize(); ++index) {
            ComPtr<IQEConnection> on;
            // The connection is told by its pointer, so another connection to the same database
            // does not count.
            if (FAILED(tables.getTable(index)->get()->getConnection(on.out())) || on.get() != connection)
                return false;
        }
        // A definition without tables gives false, so the check cannot pass just because there was
        // nothing to compare.
        return tables.getSize() > 0;
    }
};

TEST_F(DbSetLocationModelTest, ASharedTableIsListedOnceUnderAConnectionThatCarriesTheSharedMark)
{
    RDSubreportObject* orders = insertOrders();
    ASSERT_NE(orders, nullptr);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    // The first subreport reads orders (and customers); orders.rpt reads
    // orders again with three more tables, on the same connection.
    // The subreports read orders, its lines, customers and products on one
    // connection: each table once, under one connection item that carries
    // the shared mark. The main report's customers is its own.
    EXPECT_EQ(itemLines(model), (std::vector<std::string>{"C", "  T customers", "--", "C shared", "  T orders",
                                    "  T order_lines", "  T customers", "  T products"}));
    // The keys run parallel to the items, one for each.
    EXPECT_EQ(model.getKeys().size(), model.getItems().size());

    // The main report's items come first, so the first table found is its customers and not the
    // subreports' table of the same name.
    const DbItem* customers = firstOfKind(model, DbItem::TableKind);
    ASSERT_NE(customers, nullptr);
    // Lines that can be edited carry "(editable)": the file and the overridden name can be
    // changed, the table's name and type cannot.
    EXPECT_EQ(propertyLines(model, *customers),
        (std::vector<std::string>{"Table Name: customers", "Table Type: Tables",
            "File Name: " + std::string(LUMORA_SAMPLE_DATABASE) + " (editable)",
            "Overridden Qualified Table Name:  (editable)"}));
    CString stored;
    // What is shown as a line is also stored as a property of the item itself.
    EXPECT_TRUE(customers->getProperty(u"Table Name", stored));
    EXPECT_EQ(stored, u"customers");
}

TEST_F(DbSetLocationModelTest, TablesOfOneNameOnOneConnectionAreLabelledWithTheirNames)
{
    ComPtr<IQETable> buyers;
    ASSERT_EQ(mainData().getTables().getTable(0)->get()->copy(buyers.out()), S_OK);
    // The copy differs from the original by its alias alone. With two tables named customers on
    // one connection, the labels become the alias followed by the name in brackets.
    ASSERT_EQ(buyers->setAlias(u"buyers"), S_OK);
    ASSERT_EQ(mainData().addTable(buyers.get()), 0u);

    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const std::vector<std::string> lines = itemLines(model);
    // Makes the three-line slice below valid; the lines after it belong to the subreports and are
    // not compared.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
        (std::vector<std::string>{"C", "  T customers (customers)", "  T buyers (customers)"}));
}

TEST_F(DbSetLocationModelTest, SecretsAndPasswordNamedPropertiesAreNeverListed)
{
    // Either reason is enough to leave a property out: a secret or hidden attribute, or a telling
    // name. "Pass word" is listed because the space breaks up the word looked for, and the
    // kept-at-log-off attribute alone hides nothing.
    const struct {
        const char16_t* name;
        int32_t attributes;
        bool listed;
    } cases[] = {
        {u"Pwd", QEPropertySecret, false},
        {u"Region", QEPropertySecret | QEPropertyKeptAtLogOff, false},
        {u"RootConnection", QEPropertyHidden, false},
        {u"User Password", 0, false},
        {u"PASSWORD hint", 0, false},
        {u"qeconnect_cookie", 0, false},
        // The secret names are found in any letter case.
        {u"QECONNECT", 0, false},
        {u"Region", 0, true},
        {u"Pass word", QEPropertyKeptAtLogOff, true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DbSetLocationModel::isListedProperty(each.name, each.attributes), each.listed)
            << CString(each.name).ToUtf8() << " " << each.attributes;

    // On the report's connection: a secret "Pwd" is neither a line nor a
    // stored property of the connection item; the others are both.
    DBDatabaseConnection connection(&mainData());
    ASSERT_EQ(mainData().getTables().getTable(0)->getConnection(connection), 0u);
    // Set before the list is built, because the items take over the connection's properties at
    // that point.
    ASSERT_EQ(connection.setStringProperty(u"Pwd", u"secret", QEPropertySecret), 0u);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const DbItem* item = firstOfKind(model, DbItem::SavedConnectionKind);
    ASSERT_NE(item, nullptr);
    CString value;
    EXPECT_EQ(lineNamed(model, *item, u"Pwd"), nullptr);
    EXPECT_FALSE(item->getProperty(u"Pwd", value));
    // Searches the whole stored string for the value, so it would also be found under another
    // name; -1 means not found.
    EXPECT_EQ(item->getPropertyString().Find(u"secret"), -1);
    EXPECT_EQ(propertyLines(model, *item),
        (std::vector<std::string>{"Database Type: SQLite", "Database: " + std::string(LUMORA_SAMPLE_DATABASE) +
            " (editable)", "Read Only: True (editable)"}));
    // The counterpart to the secret: an ordinary property is both listed and stored.
    EXPECT_TRUE(item->getProperty(u"Read Only", value));
}

TEST_F(DbSetLocationModelTest, UpdateIsAllowedForThePairsOfTheRule)
{
    // A connection can only be replaced by a connection, and only one at a time. Tables may go to
    // a connection in any number from one up, but a table or a command replaces exactly one. An
    // empty selection is refused even where the kinds fit.
    const struct {
        int32_t selected;
        size_t count;
        int32_t replacement;
        bool allowed;
    } cases[] = {
        {DbItem::SavedConnectionKind, 1, DbItem::SavedConnectionKind, true},
        {DbItem::SavedConnectionKind, 2, DbItem::SavedConnectionKind, false},
        {DbItem::TableKind, 1, DbItem::TableKind, true},
        {DbItem::TableKind, 2, DbItem::TableKind, false},
        {DbItem::TableKind, 1, DbItem::SavedConnectionKind, true},
        {DbItem::TableKind, 3, DbItem::SavedConnectionKind, true},
        {DbItem::TableKind, 1, DbItem::AddCommandKind, true},
        {DbItem::TableKind, 2, DbItem::AddCommandKind, false},
        {DbItem::SavedConnectionKind, 1, DbItem::TableKind, false},
        {DbItem::SavedConnectionKind, 1, DbItem::AddCommandKind, false},
        {DbItem::FolderKind, 1, DbItem::FolderKind, false},
        {DbItem::TableKind, 0, DbItem::SavedConnectionKind, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DbSetLocationModel::isPairAllowed(each.selected, each.count, each.replacement), each.allowed)
            << each.selected << " x" << each.count << " by " << each.replacement;

    ASSERT_NE(insertOrders(), nullptr);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const ComPtr<IQEConnection> copy = copyConnection();
    const std::unique_ptr<DbItem> replacement = replacementFor(copy.get());
    // The model is handed a plain pointer; the test keeps ownership of the item.
    model.setReplacement(replacement.get());
    EXPECT_FALSE(model.isUpdateEnabled()) << "nothing selected";
    // With skip 1 the second item is the connection of the subreports, so the pair spans the main
    // report and its subreports.
    model.setSelection({firstOfKind(model, DbItem::SavedConnectionKind), firstOfKind(model, DbItem::SavedConnectionKind, 1)});
    EXPECT_FALSE(model.isUpdateEnabled()) << "two connections";
    // Here too the second table, orders, comes from a subreport: tables need not belong to the
    // same report to be moved together.
    model.setSelection({firstOfKind(model, DbItem::TableKind), firstOfKind(model, DbItem::TableKind, 1)});
    EXPECT_TRUE(model.isUpdateEnabled()) << "two tables and a connection";
    // The selection stays as it was, so the missing replacement alone turns Update off.
    model.setReplacement(nullptr);
    EXPECT_FALSE(model.isUpdateEnabled()) << "no replacement";
}

TEST_F(DbSetLocationModelTest, AConnectionReplacedByItselfChangesNothing)
{
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    DbItem* connection = firstOfKind(model, DbItem::SavedConnectionKind);
    ASSERT_NE(connection, nullptr);
    // The replacement wraps the very connection the item stands for, so old and new are the same
    // object.
    const ComPtr<IQEConnection> own = model.oldConnectionOf(*connection);
    const std::unique_ptr<DbItem> replacement = replacementFor(own.get());
    model.setSelection({connection});
    model.setReplacement(replacement.get());
    ASSERT_TRUE(model.isUpdateEnabled());
    // Update is enabled and succeeds, yet nothing is marked changed and the lists are not rebuilt;
    // a status of 0 does not by itself mean that something moved.
    EXPECT_EQ(model.onUpdate(), 0u);
    EXPECT_FALSE(model.isChanged());
    EXPECT_FALSE(model.takeRebuilt());
    EXPECT_TRUE(allTablesOn(*main->getReportDefinition(), own.get()));
}

TEST_F(DbSetLocationModelTest, AConnectionReplacedByACopyMovesTheReportAndItsSubreport)
{
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const ComPtr<IQEConnection> copy = copyConnection();
    const std::unique_ptr<DbItem> replacement = replacementFor(copy.get());
    // Only the main report's connection is selected; that the subreports follow is what the loop
    // below checks.
    model.setSelection({firstOfKind(model, DbItem::SavedConnectionKind)});
    model.setReplacement(replacement.get());
    EXPECT_EQ(model.onUpdate(), 0u);
    EXPECT_TRUE(model.isChanged());
    // The copy holds the same tables under the same names, so each one finds its match.
    EXPECT_FALSE(model.someTablesUnmatched());
    EXPECT_TRUE(model.takeRebuilt());
    EXPECT_TRUE(allTablesOn(*main->getReportDefinition(), copy.get()));
    const RDSubreportObjectList& subreports = main->getReportDefinition()->getSubreportObjects();
    // Makes sure the loop below has something to check.
    ASSERT_GT(subreports.getSize(), 0);
    for (int32_t index = 0; index < subreports.getSize(); ++index)
        EXPECT_TRUE(allTablesOn(
            *static_cast<const RDSubreportObject*>(subreports.getAt(index))->getSubreportDefinition(), copy.get()))
            << index;
    // The lists show the moved report; the tree selects the first table on
    // the replacement's connection.
    EXPECT_EQ(model.getKeyToSelect(), 0);
    // The item is fetched from the model again, because the update rebuilt the lists and items
    // from before it may be gone.
    EXPECT_EQ(model.oldConnectionOf(*model.getItems().front()).get(), copy.get());
}

TEST_F(DbSetLocationModelTest, TablesMovedToAConnectionLeaveTheOthersWhereTheyWere)
{
    main->OnCloseDocument();
    // This report has more tables than the two to be moved, so some are left to show that they
    // stay.
    main = openCopy("orders-by-country.rpt");
    ASSERT_NE(main, nullptr);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const ComPtr<IQEConnection> copy = copyConnection();
    const std::unique_ptr<DbItem> replacement = replacementFor(copy.get());
    std::vector<DbItem*> chosen;
    for (DbItem* item : model.getItems())
        if (item->getKind() == DbItem::TableKind && (item->getName() == u"orders" || item->getName() == u"products"))
            chosen.push_back(item);
    // Exactly two, so a renamed or missing sample table is noticed here and not as a puzzling
    // failure after the update.
    ASSERT_EQ(chosen.size(), 2u);
    model.setSelection(chosen);
    model.setReplacement(replacement.get());
    EXPECT_EQ(model.onUpdate(), 0u);
    EXPECT_TRUE(model.isChanged());
    const DBDatabaseTableList& tables = mainData().getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        ComPtr<IQEConnection> on;
        ASSERT_EQ(tables.getTable(index)->get()->getConnection(on.out()), S_OK);
        const CString alias = tables.getTable(index)->getAlias();
        // Compares two truths, which covers both directions: orders and products must be on the
        // copy, and any other table must not be.
        EXPECT_EQ(on.get() == copy.get(), alias == u"orders" || alias == u"products") << alias.ToUtf8();
    }
}

TEST_F(DbSetLocationModelTest, EditsThatChangeOnlyTheCaseOrTheNameApplyNothing)
{
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    DbItem* customers = firstOfKind(model, DbItem::TableKind);
    ASSERT_NE(customers, nullptr);
    const DbPropertyItem* name = lineNamed(model, *customers, u"Table Name");
    ASSERT_NE(name, nullptr);
    // The engine table is remembered so that the end of the test can show that it was not replaced
    // by a new one.
    IQETable* before = model.tableOf(*customers)->get();
    // In turn: the value in other letters, the name in other letters with a trailing space, no
    // colon, no name before the colon, and the name of another property.
    const char16_t* texts[] = {u"Table Name: CUSTOMERS", u"table name:customers ", u"Table Name", u":customers",
        u"Name: others"};
    for (const char16_t* text : texts) {
        // False means that the edit was not taken; the status stays 0, so a pointless edit is not
        // reported as an error.
        EXPECT_FALSE(model.endLabelEdit(*customers, *name, text)) << CString(text).ToUtf8();
        EXPECT_FALSE(model.isChanged());
        EXPECT_EQ(model.getLastStatus(), 0u);
    }
    EXPECT_FALSE(model.takeRebuilt());
    EXPECT_EQ(mainData().getTables().getTable(0)->get(), before);
}

TEST_F(DbSetLocationModelTest, AnOverriddenNameMustBeAQualifiedIdentifierHoldingTheTable)
{
    // Each part between the dots must be present and begin with a letter, an underscore or a
    // dollar sign. Digits may follow, so customers_2 passes while 2main fails; spaces, quotes,
    // hyphens and semicolons are refused.
    const struct {
        const char16_t* text;
        bool valid;
    } cases[] = {{u"customers", true}, {u"main.customers", true}, {u"sales.dbo.customers_2", true},
        {u"$x._y", true}, {u"", false}, {u".customers", false}, {u"main..customers", false},
        {u"main.", false}, {u"2main.customers", false}, {u"Orders; DROP TABLE x", false},
        {u"\"main\".customers", false}, {u"main customers", false}, {u"a.b-c", false}};
    for (const auto& each : cases)
        EXPECT_EQ(DbSetLocationModel::isQualifiedIdentifier(each.text), each.valid) << CString(each.text).ToUtf8();

    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    DbItem* customers = firstOfKind(model, DbItem::TableKind);
    ASSERT_NE(customers, nullptr);
    IQETable* before = model.tableOf(*customers)->get();
    // "main.orders" is a well-formed name but does not end in this item's table, so it is refused
    // like the two that are no identifiers.
    for (const char16_t* refused : {u"Orders; DROP TABLE x", u"main.orders", u"customers--"}) {
        EXPECT_EQ(model.applyPropertyValue(*customers, DbSetLocationModel::OverriddenNameProperty, refused),
            Status::InvalidArgument)
            << CString(refused).ToUtf8();
        EXPECT_FALSE(model.isChanged());
        EXPECT_EQ(mainData().getTables().getTable(0)->get(), before);
    }
    // The engine refuses what the model's rule lets through but SQLite
    // cannot name; nothing changes then either.
    EXPECT_NE(model.applyPropertyValue(*customers, DbSetLocationModel::OverriddenNameProperty, u"a.b.customers"), 0u);
    EXPECT_FALSE(model.isChanged());
    EXPECT_EQ(mainData().getTables().getTable(0)->get(), before);
    // A schema and the table's name: the table is replaced by one of that
    // text.
    DBDatabaseConnection connection(&mainData());
    ASSERT_EQ(mainData().getConnectionAt(0, connection), 0u);
    uint16_t prompted = 0;
    // Logged on before the one change that is expected to succeed.
    ASSERT_EQ(connection.logOn(false, &mainData(), 0, false, prompted, false), 0u);
    ASSERT_EQ(model.applyPropertyValue(*customers, DbSetLocationModel::OverriddenNameProperty, u"main.customers"), 0u);
    EXPECT_TRUE(model.isChanged());
    // Told by its text, not its address: the replaced table may be freed and its place reused.
    IQETable* after = mainData().getTables().getTable(0)->get();
    // The engine allocates this string and the caller owns it, hence the SysFreeString at the end.
    BSTR text = nullptr;
    ASSERT_EQ(after->getTableText(&text), S_OK);
    EXPECT_EQ(CString(text ? text : u""), CString(u"main.customers"));
    SysFreeString(text);
}

TEST_F(DbSetLocationModelTest, ANewFileNameNamesTheTablesDatabaseFileAndTheLinesFollow)
{
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    DbItem* customers = firstOfKind(model, DbItem::TableKind);
    ASSERT_NE(customers, nullptr);
    const DbPropertyItem* file = lineNamed(model, *customers, u"File Name");
    ASSERT_NE(file, nullptr);
    ASSERT_FALSE(file->isReadOnly());
    // No file is created at this path: the edit only names the database and does not need it to
    // exist.
    const std::string moved = (folder.path() / "moved.sqlite").string();
    // The edit hands over the whole label, name and colon included, as the tree's editor does; the
    // value is what follows. True means that it was applied.
    EXPECT_TRUE(model.endLabelEdit(*customers, *file, u"File Name: " + CString::FromUtf8(moved)));
    EXPECT_EQ(model.getLastStatus(), 0u);
    EXPECT_FALSE(model.isChanged()) << "a file name alone does not mark the report changed";
    // From here on `customers` and `file` must not be used, as the rebuild may have freed them;
    // the item and its line are looked up again below.
    ASSERT_TRUE(model.takeRebuilt());
    DBDatabaseConnection connection(&mainData());
    // Asks the engine's connection and not the model, so the new path is shown to have reached the
    // report's table.
    ASSERT_EQ(mainData().getTables().getTable(0)->getConnection(connection), 0u);
    CString database;
    ASSERT_TRUE(connection.getStringProperty(u"Database", database));
    EXPECT_EQ(database.ToUtf8(), moved);
    DbItem* again = firstOfKind(model, DbItem::TableKind);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(lineNamed(model, *again, u"File Name"), nullptr);
    EXPECT_EQ(lineNamed(model, *again, u"File Name")->getValue().ToUtf8(), moved);
}

TEST_F(DbSetLocationModelTest, AFilePathNeedsANameAndADirectoryOrADrive)
{
    // Both a name and something before it are needed. "C:sales.sqlite" has a drive and passes
    // without a separator, while "/data/" and "C:" have no name. Either slash counts as a
    // separator, and "C:\data\sales" shows that no extension is needed.
    const struct {
        const char16_t* value;
        bool filePath;
    } cases[] = {
        {u"/data/sales.sqlite", true},
        {u".\\sales.sqlite", true},
        {u"C:sales.sqlite", true},
        {u"C:\\data\\sales", true},
        {u"sales.sqlite", false},
        {u"/data/", false},
        {u"C:", false},
        {u"", false},
        {u"Orders", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DbSetLocationModel::isFilePath(each.value), each.filePath) << CString(each.value).ToUtf8();
}

TEST_F(DbSetLocationModelTest, OnlyACommandTableAnswersItsCommandText)
{
    DBDatabaseConnection connection(&mainData());
    ASSERT_EQ(mainData().getConnectionAt(0, connection), 0u);
    uint16_t prompted = 0;
    ASSERT_EQ(connection.logOn(false, &mainData(), 0, false, prompted, false), 0u);
    DBTableProperties command;
    command.kind = 7;
    command.alias = u"Recent";
    command.commandText = u"SELECT order_id FROM orders WHERE order_id > 10";
    ComPtr<IQETable> made;
    // Added before the model builds its list, so that the command table gets an item of its own.
    ASSERT_EQ(mainData().addCommandTable(connection, command, made), 0u);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    DbItem* customers = firstOfKind(model, DbItem::TableKind);
    DbItem* recent = nullptr;
    for (DbItem* item : model.getItems())
        if (item->getKind() == DbItem::TableKind && item->getName() == u"Recent")
            recent = item;
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(recent, nullptr);
    CString text;
    EXPECT_TRUE(model.isCommandTable(*recent));
    EXPECT_EQ(model.commandTextOf(*recent, text), 0u);
    EXPECT_EQ(text, CString(u"SELECT order_id FROM orders WHERE order_id > 10"));
    EXPECT_FALSE(model.isCommandTable(*customers));
    EXPECT_EQ(model.commandTextOf(*customers, text), Status::InvalidArgument);
    // `text` still held the SELECT from the call before, so this shows that a refused call empties
    // it.
    EXPECT_TRUE(text.IsEmpty());
    DbItem* connectionItem = firstOfKind(model, DbItem::SavedConnectionKind);
    ASSERT_NE(connectionItem, nullptr);
    EXPECT_FALSE(model.isCommandTable(*connectionItem));
    // A connection item gives another status than a plain table: NotSupported for the wrong kind
    // of item, InvalidArgument for a table without a command.
    EXPECT_EQ(model.commandTextOf(*connectionItem, text), Status::NotSupported);
}

TEST_F(DbSetLocationModelTest, TheOldConnectionsNamesLeadTheOlapGridsOfAnOlapReportAfterAMove)
{
    DBDatabaseConnection mainConnection(&mainData());
    ASSERT_EQ(mainData().getConnectionAt(0, mainConnection), 0u);
    CString server;
    CString database;
    // One of the two names is enough for true: the SQLite connection has no server, only the
    // database file.
    ASSERT_TRUE(DbSetLocationModel::serverAndDatabaseNames(mainConnection, server, database));
    EXPECT_TRUE(server.IsEmpty()) << server.ToUtf8();
    EXPECT_EQ(std::filesystem::path(database.ToUtf8()).filename(), "sample.sqlite");
    ComPtr<IQEEngine> engine;
    mainData().getEngineSession(engine);
    ComPtr<IQEConnection> blank;
    ASSERT_EQ(engine->newConnection(blank.out()), S_OK);
    // The blank connection has neither name, so the answer is false. Both strings were passed in
    // with the results of the earlier call and must come back empty.
    EXPECT_FALSE(DbSetLocationModel::serverAndDatabaseNames(DBDatabaseConnection(&mainData(), blank.get()), server,
        database));
    EXPECT_TRUE(server.IsEmpty() && database.IsEmpty());

    // Moved as an OLAP report, the grids' command runs through the history.
    main->getReportDefinition()->setCreationWizardKind(16);
    DbSetLocationModel model(main->getReportDefinition());
    ASSERT_EQ(model.buildDataSourceList(*main->getReportDefinition()), 0u);
    const ComPtr<IQEConnection> copy = copyConnection();
    const std::unique_ptr<DbItem> replacement = replacementFor(copy.get());
    model.setSelection({firstOfKind(model, DbItem::SavedConnectionKind)});
    model.setReplacement(replacement.get());
    EXPECT_EQ(model.onUpdate(), 0u);
    EXPECT_TRUE(model.isChanged());
    EXPECT_EQ(model.getLastStatus(), 0u);
    CSStringArray names;
    EXPECT_EQ(main->getUndoNames(names), 0) << "the grids' move cannot be undone and empties the history";
}

// The cube the OLAP set-location dialog hands out in the test below.
RDOlapCubeInfo* olapMoveChosen = nullptr;

TEST_F(DbSetLocationModelTest, AnOlapReportsGridLeavesTheOldLocationWhenTheMainConnectionIsReplaced)
{
    namespace fs = std::filesystem;
    InstallOlapQueryEngineRows();
    // The provider and the refresh hook are shared by the whole program. Both are kept here and
    // put back at the end, so later tests find them as they were.
    const RDOlapCubeProvider previousProvider = GetOlapCubeProvider();
    // Setting the hook returns the former one; null clears it before the report's own refresh is
    // installed.
    const RDOlapGridCubeRefresh previousRefresh = SetOlapGridCubeRefresh(nullptr);
    InstallOlapReportGridRefresh();
    const fs::path oldPath = folder.path() / "old" / "sales.xml";
    const fs::path newPath = folder.path() / "new" / "moved-sales.xml";
    // Both places hold the same cube, so the dimensions and members the grid uses exist at either
    // one.
    for (const fs::path& path : {oldPath, newPath}) {
        fs::create_directories(path.parent_path());
        fs::copy_file(fs::path(LUMORA_SAMPLE_CUBES) / "sales.xml", path);
    }
    RDReportDefinition& definition = *main->getReportDefinition();
    RDOLAPCubeManager& cubes = *definition.getOlapCubeManager();
    auto& fields = *static_cast<RDFieldManager*>(definition.getFieldManager());
    // Opens the cube file and lists it in the report's cube manager with the file's path as the
    // server name. The opened cube goes out through the parameter, so that the caller's pointer
    // keeps it alive for the rest of the test.
    const auto listedCube = [&](const fs::path& path, ComPtr<IOlapCube>& opened) {
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(opened.out())),
            S_OK);
        EXPECT_EQ(opened->open(CString::FromUtf8(path.string()).GetString(), CString::FromUtf8(LUMORA_SAMPLE_DATABASE)),
            S_OK);
        auto* listed = new RDOlapCubeInfo(&cubes);
        const CString server = CString::FromUtf8(path.string());
        EXPECT_TRUE(listed->init(opened.get(), opened.get(),
            {u"LMOLAP", nullptr, nullptr, server.GetString(), u"Sales", nullptr, nullptr}));
        EXPECT_TRUE(cubes.add(listed));
        return listed;
    };
    ComPtr<IOlapCube> oldCube;
    ComPtr<IOlapCube> newCube;
    RDOlapCubeInfo* before = listedCube(oldPath, oldCube);
    // Kept outside the test, where the chooser below reads it without capturing anything.
    olapMoveChosen = listedCube(newPath, newCube);

    // A grid of years by countries on the cube at the old place.
    RDSection* detail = definition.getSection(4, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    // The grid starts on the cube at the old place, and the test owns it, so it can be destroyed
    // before the hooks are put back.
    std::unique_ptr<RDOlapGridObject> grid(
        RDOlapGridObject::createNew(detail, before, new RDOlapGridStyle, nullptr, nullptr, nullptr));
    ASSERT_NE(grid, nullptr);
    RDOlapGridDefinition& layout = *grid->getOlapGridDefinition();
    // A column or row of the dimension's first level, every member chosen.
    const auto everyMemberOf = [&](auto* axis, const CString& dimension) {
        axis->setGenerationField(olaptest::GenerationField(fields, before, dimension, 1));
        RDOlapDimensionSelection* members = RDOlapDimensionSelection::createNamed(dimension);
        members->setSelectionValue(0);
        axis->setSelection(members);
        // Gives up the reference held here once the axis has the selection; using `members` after
        // this would be wrong.
        members->release();
        return axis;
    };
    ASSERT_EQ(layout.addColumn(everyMemberOf(new RDOlapGridColumn(&layout, 0), u"Time")), Status::Ok);
    ASSERT_EQ(layout.addRow(everyMemberOf(new RDOlapGridRow(&layout, 0), u"Geography")), Status::Ok);
    ComPtr<IOlapView> view;
    ASSERT_EQ(CreateOlapQueryView(view), Status::Ok);
    // The grid needs its view before the refresh below, which fills it from the cube.
    layout.setViewpoint(view.get());
    ASSERT_EQ(definition.refreshOlapGrids(), 0u);
    // The refresh must leave the grid on the old cube, or the later check would not prove that the
    // update moved it.
    ASSERT_EQ(layout.getCubeInfo(), before);

    // The report's main connection names the cube's place as an OLAP
    // report's does.
    definition.setCreationWizardKind(16);
    DBDatabaseConnection mainConnection(&mainData());
    ASSERT_EQ(mainData().getConnectionAt(0, mainConnection), 0u);
    // The server name is the same path that `before` was listed with, and the database name is its
    // cube, Sales. These old names are how a grid is tied to the connection being replaced.
    const std::u16string names = u"PreQEServerName={" + std::u16string(CString::FromUtf8(oldPath.string()).view())
        + u"};PreQEDatabaseName=Sales";
    ASSERT_EQ(mainConnection.get()->putConnectionText(names.c_str()), S_OK);

    const VOlapGridSetLocation::Chooser previousChooser = VOlapGridSetLocation::install(
        [](RDOlapGridObject&, HWND, RDOlapCubeInfo*& chosen) {
            // Stands in for the dialog: it hands out the cube at the new place and reports by
            // returning true that the user accepted.
            chosen = olapMoveChosen;
            return true;
        });
    commandtest::ScriptedMessageSink sink;
    // Not from the new connection, but from a place the user chooses.
    sink.answers = {IDNO, IDYES};
    {
        // The scripted answers are in force only inside this block, which also ends the model's
        // life before the chooser is put back.
        commandtest::InstalledSink installed(sink);
        DbSetLocationModel model(&definition);
        ASSERT_EQ(model.buildDataSourceList(definition), 0u);
        const ComPtr<IQEConnection> copy = copyConnection();
        const std::unique_ptr<DbItem> replacement = replacementFor(copy.get());
        model.setSelection({firstOfKind(model, DbItem::SavedConnectionKind)});
        model.setReplacement(replacement.get());
        EXPECT_EQ(model.onUpdate(), 0u);
        EXPECT_EQ(model.getLastStatus(), 0u);
        // The tables went to the database copy while the grid goes to the cube the user chose: the
        // two moves have different targets.
        EXPECT_TRUE(allTablesOn(definition, copy.get()));
    }
    VOlapGridSetLocation::install(previousChooser);
    // Exactly two questions, one for each scripted answer, so no further message such as an error
    // was shown.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].caption, u"Propagate Set Location");
    const RDOlapCubeInfo* after = layout.getCubeInfo();
    ASSERT_EQ(after, olapMoveChosen);
    EXPECT_EQ(CString(after->getText(RDOlapCubeInfo::ServerName)), CString::FromUtf8(newPath.string()));
    // The grid goes while the provider and the refresh hook it was used with are still installed.
    grid.reset();
    SetOlapCubeProvider(previousProvider);
    SetOlapGridCubeRefresh(previousRefresh);
}

} // namespace
