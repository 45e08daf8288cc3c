// The "Data Environment" folder: commands by data environment and
// connection, child commands nested under their parents with their shape
// text, each command placed once however its parent names loop, and
// nothing without data environments.
#include "designer/database/DbTreeCtrl.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/devenv/DBDevelopmentEnvironment.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/com/ComObject.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A data-environment command with text properties; one it lacks is an
// unknown name.
class EnvironmentCommandObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    explicit EnvironmentCommandObject(std::map<std::u16string, std::u16string> properties)
        : m_properties(std::move(properties))
    {
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        if (!m_properties.count(names[0]))
            return DISP_E_UNKNOWNNAME;
        m_names.emplace_back(names[0]);
        ids[0] = static_cast<DISPID>(m_names.size());
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        if (member < 1 || static_cast<size_t>(member) > m_names.size())
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(m_properties[m_names[static_cast<size_t>(member) - 1]].c_str());
        return S_OK;
    }

private:
    ~EnvironmentCommandObject() override = default;
    std::map<std::u16string, std::u16string> m_properties;
    std::vector<std::u16string> m_names;
};

struct EnvironmentCommand {
    const char16_t* environment;
    const char16_t* connection;
    const char16_t* name;
    const char16_t* parent;
    // Null: the command has no "ShapeText".
    const char16_t* shapeText = nullptr;
};

// One tree line: depth, name, kind, image, expandable, commandFlag and
// "ShapeText" ("-" when the item has none).
struct EnvironmentLine {
    int depth;
    CString name;
    int32_t kind;
    int32_t image;
    bool expandable;
    int32_t commandFlag;
    CString shapeText;
    bool operator==(const EnvironmentLine&) const = default;
};

void environmentLines(const DbItem& item, int depth, std::vector<EnvironmentLine>& lines)
{
    for (int32_t index = 0; index < item.getChildCount(); ++index) {
        DbItem* child = nullptr;
        ASSERT_TRUE(item.getChildAt(index, child));
        CString shape;
        if (!child->getProperty(u"ShapeText", shape))
            shape = u"-";
        lines.push_back({depth, child->getName(), child->getKind(), child->getImage(), child->getHasChildren(),
            child->getCommandFlag(), shape});
        environmentLines(*child, depth + 1, lines);
    }
}

std::string environmentDescribe(const std::vector<EnvironmentLine>& lines)
{
    std::string text;
    for (const EnvironmentLine& line : lines)
        text += std::string(static_cast<size_t>(line.depth) * 2, ' ') + line.name.ToUtf8() + " kind "
            + std::to_string(line.kind) + " image " + std::to_string(line.image) + (line.expandable ? " +" : "")
            + " flag " + std::to_string(line.commandFlag) + " shape " + line.shapeText.ToUtf8() + "\n";
    return text;
}

class DbTreeCtrlDataEnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override { (void)SetDataEnvironmentLists(nullptr); }
    // Installs the commands as the host's data environments would give them.
    void install(const std::vector<EnvironmentCommand>& commands)
    {
        for (const EnvironmentCommand& command : commands) {
            std::map<std::u16string, std::u16string> properties{{u"Name", command.name},
                {u"ConnectionName", command.connection}, {u"ParentCommandName", command.parent}};
            if (command.shapeText)
                properties[u"ShapeText"] = command.shapeText;
            auto object = ComPtr<EnvironmentCommandObject>::adopt(new EnvironmentCommandObject(properties));
            lists.commands.add(object.get(), command.environment);
        }
        (void)SetDataEnvironmentLists(&lists);
    }
    std::vector<EnvironmentLine> filled(bool expected = true)
    {
        folder.setName(u"Data Environment");
        EXPECT_EQ(DbTreeCtrl::fillDataEnvironment(folder), expected);
        std::vector<EnvironmentLine> lines;
        environmentLines(folder, 0, lines);
        return lines;
    }

    TestModule module;
    DataEnvironmentLists lists;
    DbItem folder{DbItem::FolderKind};
};

constexpr int32_t EnvFolder = DbItem::FolderKind;
constexpr int32_t EnvConnection = DbItem::TemporaryKind;
constexpr int32_t EnvCommand = DbItem::TableKind;

TEST_F(DbTreeCtrlDataEnvironmentTest, CommandsNestByParentConnectionAndDataEnvironment)
{
    install({
        {u"Sales", u"Main", u"Customers", u""},
        {u"Sales", u"Main", u"Orders", u"Customers", u"SHAPE orders"},
        {u"Sales", u"Main", u"Lines", u"Orders", u""},
        {u"Sales", u"Other", u"Stray", u"Customers", u"SHAPE stray"},
        {u"Stock", u"Main", u"Parts", u""},
        {u"Stock", u"Main", u"Bins", u"Customers", u"SHAPE bins"},
        {u"Sales", u"Main", u"Unshaped", u"Customers"},
    });
    const std::vector<EnvironmentLine> expected = {
        {0, u"Sales", EnvFolder, 22748, true, 0, u"-"},
        {1, u"Main", EnvConnection, 22744, true, 0, u"-"},
        {2, u"Customers", EnvCommand, 22746, true, 1, u"-"},
        {3, u"Orders", EnvCommand, 22746, true, 1, u"SHAPE orders"},
        {4, u"Lines", EnvCommand, 22746, false, 1, u""},
        {3, u"Unshaped", EnvCommand, 22746, false, 1, u""},
        {0, u"Stock", EnvFolder, 22748, true, 0, u"-"},
        {1, u"Main", EnvConnection, 22744, true, 0, u"-"},
        {2, u"Parts", EnvCommand, 22746, false, 1, u"-"},
    };
    const std::vector<EnvironmentLine> lines = filled();
    EXPECT_EQ(lines, expected) << environmentDescribe(lines);
}

TEST_F(DbTreeCtrlDataEnvironmentTest, ParentNamesThatLoopPlaceEachCommandOnce)
{
    install({
        {u"Sales", u"Main", u"Orders", u""},
        // Names itself as its parent, under a top-level command of its name.
        {u"Sales", u"Main", u"Orders", u"Orders", u"SHAPE self"},
        // Two commands that are each other's parent reach no top level.
        {u"Sales", u"Main", u"Left", u"Right"},
        {u"Sales", u"Main", u"Right", u"Left"},
    });
    const std::vector<EnvironmentLine> expected = {
        {0, u"Sales", EnvFolder, 22748, true, 0, u"-"},
        {1, u"Main", EnvConnection, 22744, true, 0, u"-"},
        {2, u"Orders", EnvCommand, 22746, true, 1, u"-"},
        {3, u"Orders", EnvCommand, 22746, false, 1, u"SHAPE self"},
    };
    const std::vector<EnvironmentLine> lines = filled();
    EXPECT_EQ(lines, expected) << environmentDescribe(lines);
}

TEST_F(DbTreeCtrlDataEnvironmentTest, AChainDeeperThanTheLimitStopsThere)
{
    std::vector<std::u16string> names;
    for (int level = 0; level < DbTreeCtrl::MaximumCommandDepth + 10; ++level)
        names.push_back(u"C" + std::u16string(1, static_cast<char16_t>(u'0' + level % 10)) + u"_"
            + std::u16string(static_cast<size_t>(level / 10) + 1, u'x'));
    std::vector<EnvironmentCommand> chain;
    for (size_t level = 0; level < names.size(); ++level)
        chain.push_back({u"Sales", u"Main", names[level].c_str(), level ? names[level - 1].c_str() : u""});
    install(chain);
    const std::vector<EnvironmentLine> lines = filled();
    // The data environment, the connection, and the commands to the limit.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 + DbTreeCtrl::MaximumCommandDepth));
    EXPECT_EQ(lines.back().depth, 1 + DbTreeCtrl::MaximumCommandDepth);
}

TEST_F(DbTreeCtrlDataEnvironmentTest, WithoutDataEnvironmentsTheFolderStaysEmpty)
{
    EXPECT_TRUE(filled(false).empty());
    install({});
    EXPECT_TRUE(filled(true).empty());
}

// The item reached by walking names down from the folder; null when one is
// missing.
DbItem* environmentItemAt(DbItem& folder, const std::vector<const char16_t*>& names)
{
    DbItem* item = &folder;
    for (const char16_t* name : names)
        if (!item || !(item = item->findChildByName(name)))
            return nullptr;
    return item;
}

TEST_F(DbTreeCtrlDataEnvironmentTest, EachCommandItemFindsItsOwnCommandByEnvironmentConnectionAndParent)
{
    const std::vector<EnvironmentCommand> commands = {
        {u"Sales", u"Main", u"Customers", u""},
        {u"Sales", u"Main", u"Orders", u"Customers", u"SHAPE orders"},
        {u"Stock", u"Main", u"Customers", u""},
        {u"Sales", u"Other", u"Customers", u""},
        {u"Sales", u"Main", u"Orders", u""},
    };
    install(commands);
    (void)filled();
    struct Case {
        std::vector<const char16_t*> path;
        int32_t expected;
    };
    const Case cases[] = {
        {{u"Sales", u"Main", u"Customers"}, 0},
        {{u"Sales", u"Main", u"Customers", u"Orders"}, 1},
        {{u"Stock", u"Main", u"Customers"}, 2},
        {{u"Sales", u"Other", u"Customers"}, 3},
        {{u"Sales", u"Main", u"Orders"}, 4},
        // Not a command: the connection and the data environment find none.
        {{u"Sales", u"Main"}, -1},
        {{u"Sales"}, -1},
    };
    for (const Case& test : cases) {
        DbItem* item = environmentItemAt(folder, test.path);
        ASSERT_NE(item, nullptr) << test.expected;
        EXPECT_EQ(DbTreeCtrl::findDataEnvironmentCommand(*item, lists.commands), test.expected)
            << CString(test.path.back()).ToUtf8() << " expected " << test.expected;
    }
    // The same tree against a list that lost a command finds that one no more.
    DataEnvironmentLists changed;
    for (size_t i = 1; i < lists.commands.getSize(); ++i)
        changed.commands.add(lists.commands.getAt(i), lists.commands.getEnvironmentNameAt(i));
    DbItem* first = environmentItemAt(folder, {u"Sales", u"Main", u"Customers"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DbTreeCtrl::findDataEnvironmentCommand(*first, changed.commands), -1);
    DbItem* shaped = environmentItemAt(folder, {u"Sales", u"Main", u"Customers", u"Orders"});
    ASSERT_NE(shaped, nullptr);
    EXPECT_EQ(DbTreeCtrl::findDataEnvironmentCommand(*shaped, changed.commands), 0);
}

TEST_F(DbTreeCtrlDataEnvironmentTest, AddingACommandTheDataEnvironmentNoLongerHasSaysSoAndAddsNothing)
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    DBDataInterface* made = nullptr;
    ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), 0u);
    std::unique_ptr<DBDataInterface> data(made);
    install({{u"Sales", u"Main", u"Customers", u""}, {u"Sales", u"Main", u"Orders", u""}});
    (void)filled();
    DbItem* orders = environmentItemAt(folder, {u"Sales", u"Main", u"Orders"});
    ASSERT_NE(orders, nullptr);
    // The host's data environment changed since the folder was filled.
    DataEnvironmentLists changed;
    changed.commands.add(lists.commands.getAt(0), lists.commands.getEnvironmentNameAt(0));
    (void)SetDataEnvironmentLists(&changed);
    GetHeadlessMessageSink().clear();
    DbTreeCtrl explorer(data.get(), DbTreeCtrl::DatabaseExpertMode, nullptr);
    explorer.addItemToReport(orders, true);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Data Environment Error");
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text,
        u"Command 'Orders' cannot be found because Data Environment has been changed. Please press F5 to refresh.");
    EXPECT_EQ(data->getNumberOfTables(), 0);
    (void)SetDataEnvironmentLists(nullptr);
    data.reset();
    DBConnectionRegistry::instance().clear();
    RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
    ReleaseEngineComponent();
}

} // namespace
