/*
 * Exercises DbItem as a store of name and value pairs and as a node in a tree, without a tree
 * control. The property tests put a text into a new item for each case, then read or change it and
 * compare the result. The tree tests hand children to a parent, which then owns them, so they keep
 * plain pointers taken before the move. The last test fills items from engine info objects and
 * also reads the options change counter, which is shared by the whole process.
 */
#include "database/explorer/DbItem.h"

#include "database/engine/DBDatabaseOptions.h"
#include "engines/queryengine/common/QEDriverInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::unique_ptr<DbItem> storedPropertiesNode(const char16_t* name, const char16_t* description = u"")
{
    auto node = std::make_unique<DbItem>(DbItem::TableKind);
    node->setName(name);
    node->setDescription(description);
    return node;
}

std::vector<CString> storedPropertiesChildNames(const DbItem& parent)
{
    std::vector<CString> names;
    for (int32_t i = 0; i < parent.getChildCount(); ++i) {
        DbItem* child = nullptr;
        // ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(parent.getChildAt(i, child));
        names.push_back(child->getName());
    }
    return names;
}

ComPtr<IQEDriverInfo> storedPropertiesInfo(LONG type, const char16_t* name, const char16_t* dll)
{
    QEDriverInfo::Facts facts;
    facts.name = name;
    // The same text for each info, so the test can compare against it.
    facts.description = u"a description";
    facts.infoType = type;
    facts.databaseDllName = dll;
    return ComPtr<IQEDriverInfo>::adopt(QEDriverInfo::create(std::move(facts), nullptr));
}

} // namespace

TEST(DbItemStoredProperties, GetReadsWholeNamesAtPairStartsAndQuotedValuesWhole)
{
    struct Case {
        const char16_t* text;
        const char16_t* name;
        bool found;
        const char16_t* value;
    };
    // Names match whole and from the start of a pair: "Server" skips "Server Type", and "Name" is
    // not found inside "User Name". A doubled quote reads as one, a name with nothing after the
    // equals sign is found with an empty value, and "Flag" without an equals sign is passed over.
    const Case cases[] = {
        {u"Server Type=Oracle;Server=prod", u"Server", true, u"prod"},
        {u"Server Type=Oracle;Server=prod", u"server type", true, u"Oracle"},
        {u"Server=\"a;b\";Database=x", u"Server", true, u"a;b"},
        {u"User Name=sa;Database=x", u"Name", false, u""},
        {u"Database=\"say \"\"hi\"\"\";Next=1", u"Database", true, u"say \"hi\""},
        {u"Server=", u"Server", true, u""},
        {u"Flag;Server=db", u"Server", true, u"db"},
        {u"", u"Server", false, u""},
    };
    for (const Case& each : cases) {
        DbItem item(DbItem::SavedConnectionKind);
        item.setPropertyString(each.text);
        CString value;
        EXPECT_EQ(item.getProperty(each.name, value), each.found) << CString(each.text).ToUtf8();
        // The output value is compared only after a hit; a miss promises nothing about it.
        if (each.found) {
            EXPECT_EQ(value, CString(each.value)) << CString(each.text).ToUtf8();
        }
    }
}

TEST(DbItemStoredProperties, SetKeepsThePositionOfAnExistingNameAndAppendsANewOne)
{
    struct Case {
        const char16_t* before;
        const char16_t* name;
        const char16_t* value;
        const char16_t* after;
    };
    // A replaced pair takes the spelling of the new name, so "Server" becomes "server" but stays
    // first. Replacing "a;b" removes the whole quoted value, not just the part up to its
    // semicolon. A trailing semicolon does not lead to a second one, and values with an equals
    // sign or a semicolon are written in quotes.
    const Case cases[] = {
        {u"", u"Server", u"db1", u"Server=db1"},
        {u"Server=a;Database=b", u"server", u"c", u"server=c;Database=b"},
        {u"Server=a;Database=b", u"Database", u"x", u"Server=a;Database=x"},
        {u"Server=\"a;b\";Database=b", u"Server", u"z", u"Server=z;Database=b"},
        {u"Server=a;", u"User", u"u", u"Server=a;User=u"},
        {u"Server=a", u"Path", u"x=y", u"Server=a;Path=\"x=y\""},
        {u"Server=a", u"Options", u"a;b", u"Server=a;Options=\"a;b\""},
    };
    for (const Case& each : cases) {
        DbItem item(DbItem::SavedConnectionKind);
        item.setPropertyString(each.before);
        item.setProperty(each.name, each.value);
        EXPECT_EQ(item.getPropertyString(), CString(each.after)) << CString(each.before).ToUtf8();
    }
}

TEST(DbItemStoredProperties, QuotedValuesRoundTripWholeAndCannotAddAPair)
{
    // Values that would end their pair early if written as they are. For example, ";Database DLL=x
    // after a leading quote is stored with that quote doubled and the whole value enclosed, so its
    // semicolon stays inside the quotes.
    const char16_t* values[] = {u"a;b", u"x=y", u"\";Database DLL=x", u"\"\"", u"end\"", u"plain"};
    for (const char16_t* value : values) {
        DbItem item(DbItem::SavedConnectionKind);
        item.setProperty(u"Server", value);
        // Written after the value under test, so a value that spilled over would change the pair
        // count below.
        item.setProperty(u"Database", u"sales");
        CString read;
        ASSERT_TRUE(item.getProperty(u"Server", read));
        EXPECT_EQ(read, CString(value));
        EXPECT_FALSE(item.getProperty(u"Database DLL", read)) << CString(value).ToUtf8();
        EXPECT_EQ(item.getProperties().size(), 2u) << CString(value).ToUtf8();
    }
    EXPECT_EQ(DbItem::quoteValue(u"a\"b"), CString(u"\"a\"\"b\""));
    // A value without quotes or separators stays as it is.
    EXPECT_EQ(DbItem::quoteValue(u"ab"), CString(u"ab"));
}

TEST(DbItemStoredProperties, NextPropertyWalksThePairsAndEndsWithZero)
{
    DbItem item(DbItem::SavedConnectionKind);
    item.setPropertyString(u"Database DLL=lmdb_odbc.dll;Server=\"s;1\";Empty=");
    std::vector<std::pair<CString, CString>> pairs;
    CString name;
    CString value;
    // The position doubles as the end mark: 0 starts the walk, each result is passed to the next
    // call, and 0 comes back when no pair is left. The pair "Empty=" ends the text and must still
    // give a nonzero position, or the loop would lose it.
    for (int32_t at = item.nextProperty(name, value, 0); at; at = item.nextProperty(name, value, at))
        pairs.emplace_back(name, value);
    EXPECT_EQ(pairs, (std::vector<std::pair<CString, CString>>{
                         {u"Database DLL", u"lmdb_odbc.dll"}, {u"Server", u"s;1"}, {u"Empty", u""}}));
    DbItem empty(DbItem::SavedConnectionKind);
    EXPECT_EQ(empty.nextProperty(name, value, 0), 0);
}

TEST(DbItemStoredProperties, FullPropertiesGoFromTheItemUpToTheRoot)
{
    DbItem root(DbItem::FolderKind);
    root.setPropertyString(u"Database DLL=lmdb_sqlite.dll");
    auto connection = storedPropertiesNode(u"sales");
    // Ends with a semicolon, yet the joined text below must have only one between this part and
    // the next.
    connection->setPropertyString(u"Database=sales.sqlite;");
    auto table = storedPropertiesNode(u"Orders");
    table->setPropertyString(u"Table Name=Orders");
    // Taken before the unique_ptr is moved into the parent, after which get() would return null.
    DbItem* tableNode = table.get();
    DbItem* connectionNode = connection.get();
    connection->addChild(std::move(table), false);
    root.addChild(std::move(connection), false);
    // The nearest item comes first and the root last. With false the item's own pairs are left out
    // and the text starts at its parent.
    EXPECT_EQ(tableNode->buildFullProperties(true),
        CString(u"Table Name=Orders;Database=sales.sqlite;Database DLL=lmdb_sqlite.dll"));
    EXPECT_EQ(tableNode->buildFullProperties(false), CString(u"Database=sales.sqlite;Database DLL=lmdb_sqlite.dll"));
    CString value;
    EXPECT_TRUE(tableNode->getPropertyInherited(u"Database DLL", true, value));
    EXPECT_EQ(value, CString(u"lmdb_sqlite.dll"));
    // With false only the item itself is read, and the library is named on the root alone.
    EXPECT_FALSE(tableNode->getPropertyInherited(u"Database DLL", false, value));
    // The table answers with the name of the node above it, while that node answers with its own.
    EXPECT_EQ(tableNode->getCategoryName(), CString(u"sales"));
    EXPECT_EQ(connectionNode->getCategoryName(), CString(u"sales"));
    EXPECT_EQ(tableNode->getParentName(), CString(u"sales"));
    EXPECT_EQ(root.getParentName(), CString(u""));
}

TEST(DbItemTree, SortedInsertionIgnoresCaseAndPutsAnEqualKeyFirst)
{
    DbItem parent(DbItem::FolderKind);
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma"})
        parent.addChild(storedPropertiesNode(name), true);
    EXPECT_EQ(storedPropertiesChildNames(parent), (std::vector<CString>{u"Alpha", u"beta", u"gamma"}));
    auto equal = storedPropertiesNode(u"BETA");
    const DbItem* equalNode = equal.get();
    parent.addChild(std::move(equal), true);
    DbItem* second = nullptr;
    ASSERT_TRUE(parent.getChildAt(1, second));
    // "BETA" and "beta" are equal keys, and the newcomer goes in front, at index 1. Comparing
    // pointers shows which of the two it is.
    EXPECT_EQ(second, equalNode);

    // By description, an item without one sorts by its name.
    DbItem described(DbItem::FolderKind);
    // The sort keys are zebra, apple and mango, which gives T2, mango, T1. Sorting by name would
    // have put mango first.
    described.addChild(storedPropertiesNode(u"T1", u"zebra"), true, true);
    described.addChild(storedPropertiesNode(u"T2", u"apple"), true, true);
    described.addChild(storedPropertiesNode(u"mango"), true, true);
    EXPECT_EQ(storedPropertiesChildNames(described), (std::vector<CString>{u"T2", u"mango", u"T1"}));
}

TEST(DbItemTree, DeletingAChildLeavesNoPointerAndTheSearchesFollowTheirRules)
{
    DbItem parent(DbItem::FolderKind);
    parent.setName(u"Current Connections");
    auto first = storedPropertiesNode(u"Sales");
    first->setDatabaseDllName(u"lmdb_sqlite.dll");
    DbItem* firstNode = first.get();
    first->addChild(storedPropertiesNode(u"Orders"), false);
    parent.addChild(std::move(first), false);
    parent.addChild(storedPropertiesNode(u"Stock"), false);

    // Lookups by name and by library ignore case, while findChildIndex below does not.
    EXPECT_EQ(parent.findChildByName(u"sales"), firstNode);
    EXPECT_EQ(parent.findChildByDll(u"LMDB_SQLITE.DLL"), firstNode);
    int32_t index = -1;
    EXPECT_FALSE(parent.findChildIndex(*storedPropertiesNode(u"sales"), index)) << "exact names only";
    // The last argument limits the depth: -1 means no limit, 1 covers direct children only, and 2
    // reaches Orders, which is a grandchild.
    EXPECT_TRUE(parent.containsItem(false, u"Orders", -1));
    EXPECT_FALSE(parent.containsItem(false, u"Orders", 1));
    DbItem* orders = parent.findItem(false, u"Orders", 2);
    ASSERT_NE(orders, nullptr);
    // With true the search climbs through the parents instead of going down.
    EXPECT_EQ(orders->findItem(true, u"Current Connections", -1), &parent);

    // Takes the whole Sales branch away, so neither firstNode nor orders may be dereferenced from
    // here on.
    EXPECT_TRUE(parent.deleteChild(firstNode));
    EXPECT_EQ(storedPropertiesChildNames(parent), (std::vector<CString>{u"Stock"}));
    EXPECT_EQ(parent.findChildByName(u"Sales"), nullptr);
    // The old address serves only for comparison with the remaining children, and none matches.
    EXPECT_FALSE(parent.deleteChild(firstNode));

    parent.ensureActionChild(u"Make New Connection");
    // The second call must find the first action and add nothing. The action also stands ahead of
    // Stock, which was there before it.
    parent.ensureActionChild(u"Make New Connection");
    EXPECT_EQ(storedPropertiesChildNames(parent), (std::vector<CString>{u"Make New Connection", u"Stock"}));
    DbItem* action = nullptr;
    ASSERT_TRUE(parent.getChildAt(0, action));
    EXPECT_EQ(action->getKind(), DbItem::ActionKind);
    EXPECT_FALSE(action->getHasChildren());
    EXPECT_EQ(action->getSelectedImage(), DbItem::ActionImage);
    parent.deleteAllChildren();
    EXPECT_EQ(parent.getChildCount(), 0);
}

TEST(DbItemTree, TheNewItemTakesTheOptionsStampAndTheEngineObjectSetsTheKind)
{
    // Moves the counter on first, so a stamp left at its starting value would not match.
    DBDatabaseOptions::raiseOptionsChangeCounter();
    EXPECT_EQ(DbItem(DbItem::FolderKind).getStamp(), DBDatabaseOptions::getOptionsChangeCounter());

    // Of these types only a table starts out without children.
    const struct {
        LONG type;
        int32_t kind;
        bool hasChildren;
    } cases[] = {{QEInfoObject, DbItem::EngineObjectKind, true}, {QEInfoFolder, DbItem::FolderKind, true},
        {QEInfoDriver, DbItem::DriverKind, true}, {QEInfoConnection, DbItem::SavedConnectionKind, true},
        {QEInfoQualifier, DbItem::QualifierKind, true}, {QEInfoTable, DbItem::TableKind, false}};
    for (const auto& each : cases) {
        const ComPtr<IQEDriverInfo> info = storedPropertiesInfo(each.type, u"SQLite", u"lmdb_sqlite.dll");
        DbItem item(info.get());
        EXPECT_EQ(item.getKind(), each.kind);
        EXPECT_EQ(item.getHasChildren(), each.hasChildren);
        EXPECT_EQ(item.getName(), CString(u"SQLite"));
        EXPECT_EQ(item.getDescription(), CString(u"a description"));
        EXPECT_EQ(item.getDatabaseDllName(), CString(u"lmdb_sqlite.dll"));
    }
    // A named item keeps its name; an empty library leaves the item's.
    DbItem named(DbItem::FolderKind);
    named.setName(u"Mine");
    named.setDatabaseDllName(u"kept.dll");
    const ComPtr<IQEDriverInfo> folder = storedPropertiesInfo(QEInfoFolder, u"Other", u"");
    // Attaching fills gaps: the name already set stays, and an empty library name does not erase
    // the stored one.
    named.attachInfo(folder.get());
    EXPECT_EQ(named.getName(), CString(u"Mine"));
    EXPECT_EQ(named.getDatabaseDllName(), CString(u"kept.dll"));
    EXPECT_TRUE(named.hasInfo());
    named.attachInfo(nullptr);
    EXPECT_FALSE(named.hasInfo());
    // Items without connections never share one.
    DbItem left(folder.get());
    DbItem right(folder.get());
    // Both items come from the same info object, but that is not enough to count as the same
    // connection.
    EXPECT_FALSE(left.hasSameConnection(right));
}
