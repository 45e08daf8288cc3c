// The development-environment links answer "Not supported." here; the
// walk up a data environment's parent commands ends at the topmost one and
// stops at a loop of parents instead of going round it.
#include "database/devenv/DBDevelopmentEnvironment.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComObject.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A command object with text properties; a property it lacks is an
// unknown name, and reading one named in `failing` fails.
class CommandObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    CommandObject(std::map<std::u16string, std::u16string> properties, std::u16string failing = {})
        : m_properties(std::move(properties)), m_failing(std::move(failing))
    {
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Any name is accepted and gets its 1-based place in m_names as its id; asking twice gives two
    // ids for the same name. A property the object lacks therefore shows up in Invoke, not here.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        m_names.emplace_back(names[0]);
        ids[0] = static_cast<DISPID>(m_names.size());
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Counted before any check, so that refused and failing reads count towards the loop
        // test's limit as well.
        ++reads;
        // Ids run from 1 to the number of names asked for; the range check protects the index into
        // m_names below.
        if (flags != DISPATCH_PROPERTYGET || member < 1 || static_cast<size_t>(member) > m_names.size())
            return DISP_E_MEMBERNOTFOUND;
        const std::u16string& name = m_names[member - 1];
        // Tested ahead of the lookup, so a property that has a value can still be made to fail.
        if (name == m_failing)
            return E_ACCESSDENIED;
        const auto found = m_properties.find(name);
        if (found == m_properties.end())
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BSTR;
        // The string belongs to the caller from here on, who frees it by clearing the variant.
        result->bstrVal = SysAllocString(found->second.c_str());
        return S_OK;
    }
    int reads = 0;

private:
    ~CommandObject() override = default;
    std::map<std::u16string, std::u16string> m_properties;
    std::u16string m_failing;
    std::vector<std::u16string> m_names;
};

class DataEnvironmentCommands : public ::testing::Test {
protected:
    // A command of the connection with a parent ("" for none).
    CommandObject* add(const char16_t* connection, const char16_t* name, const char16_t* parent,
        const char16_t* failing = u"")
    {
        // The local pointer gives up its reference on return, so the list is what keeps the
        // command alive; the raw pointer handed back owns nothing.
        auto command = ComPtr<CommandObject>::adopt(
            new CommandObject({{u"ConnectionName", connection}, {u"Name", name}, {u"ParentCommandName", parent}},
                failing));
        m_commands.add(command.get());
        return command.get();
    }
    // Declared before the list, so the module is still there when the list is destroyed.
    TestModule m_module;
    CDEIDispatchList m_commands;
};

TEST_F(DataEnvironmentCommands, TheWalkEndsAtTheTopmostParentOfTheConnection)
{
    add(u"Sales", u"Lines", u"Orders");
    // This "Orders" of another connection is listed before the right one. A walk that compared
    // names alone would stop here and answer "Orders" for "Lines".
    add(u"Other", u"Orders", u"");
    add(u"Sales", u"Orders", u"Customers");
    add(u"Sales", u"Customers", u"");
    CString root;
    // Lines leads to Orders and Orders to Customers, whose parent is empty, so Customers is the
    // root.
    ASSERT_EQ(FindRootCommand(m_commands, u"Sales", u"Lines", root), 0u);
    EXPECT_EQ(root, u"Customers");
    ASSERT_EQ(FindRootCommand(m_commands, u"Other", u"Orders", root), 0u);
    EXPECT_EQ(root, u"Orders") << "a command without a parent is its own root";
    // An unknown start is no error: the call succeeds and empties the root, which still held
    // "Orders" from the call before.
    ASSERT_EQ(FindRootCommand(m_commands, u"Sales", u"Missing", root), 0u);
    EXPECT_TRUE(root.IsEmpty());
}

TEST_F(DataEnvironmentCommands, AParentOnNoListLeavesTheLastNameRead)
{
    // No command is called "Gone", so the walk ends with success at the last command it could
    // read.
    add(u"Sales", u"Lines", u"Gone");
    CString root;
    ASSERT_EQ(FindRootCommand(m_commands, u"Sales", u"Lines", root), 0u);
    EXPECT_EQ(root, u"Lines");
}

TEST_F(DataEnvironmentCommands, ALoopOfParentsIsRefusedOnceItCloses)
{
    struct Case {
        const char16_t* start;
        std::vector<std::pair<const char16_t*, const char16_t*>> commands;
    };
    // A command that is its own parent, two that name each other, and a loop the start only leads
    // into: A goes to B, B to C and C back to B. In the last one A is not met again, so comparing
    // each parent with the start alone would not end the walk.
    const Case cases[] = {
        {u"A", {{u"A", u"A"}}},
        {u"A", {{u"A", u"B"}, {u"B", u"A"}}},
        {u"A", {{u"A", u"B"}, {u"B", u"C"}, {u"C", u"B"}}},
    };
    for (const Case& loop : cases) {
        CDEIDispatchList commands;
        std::vector<CommandObject*> objects;
        for (const auto& [name, parent] : loop.commands) {
            auto command = ComPtr<CommandObject>::adopt(
                new CommandObject({{u"ConnectionName", u"Sales"}, {u"Name", name}, {u"ParentCommandName", parent}}));
            commands.add(command.get());
            // Raw pointers are enough for counting reads, because the list holds the commands
            // until the end of this round.
            objects.push_back(command.get());
        }
        CString root;
        EXPECT_EQ(FindRootCommand(commands, u"Sales", loop.start, root), Status::InvalidArgument)
            << loop.commands.size() << " commands";
        int reads = 0;
        for (const CommandObject* object : objects)
            reads += object->reads;
        // A generous limit: with the largest case of three commands it allows 13 reads for each,
        // while a walk going round without end would pass it.
        EXPECT_LT(reads, 40) << "the loop is not followed";
        ClearCurrentError();
    }
}

TEST_F(DataEnvironmentCommands, AFailingReadEndsTheWalkWithItsCode)
{
    // Connection and name can be read, so the command is found and the walk fails on its parent.
    // The object's E_ACCESSDENIED reaches the caller as NotSupported.
    add(u"Sales", u"Lines", u"Orders", u"ParentCommandName");
    CString root;
    EXPECT_EQ(FindRootCommand(m_commands, u"Sales", u"Lines", root), Status::NotSupported);
    ClearCurrentError();
}

TEST(DevelopmentEnvironmentTexts, AnEmptyTextSortsFirst)
{
    // Apart from equality just the sign is checked, so callers should not count on a particular
    // size of the result.
    EXPECT_EQ(CompareTexts(u"", u""), 0);
    EXPECT_LT(CompareTexts(u"", u"a"), 0);
    EXPECT_GT(CompareTexts(u"a", u""), 0);
    EXPECT_EQ(CompareTexts(u"same", u"same"), 0);
    EXPECT_LT(CompareTexts(u"a", u"b"), 0);
}

TEST(DevelopmentEnvironment, HasNoHostHere)
{
    TestModule module;
    // The list starts with an entry to show that it is emptied even though the call fails.
    std::vector<CString> names{u"left over"};
    EXPECT_EQ(SetDevelopmentEnvironmentObject(nullptr), Status::NotSupported);
    EXPECT_EQ(SetDevelopmentEnvironmentProject(nullptr), Status::NotSupported);
    EXPECT_EQ(ListProjectDataSets(nullptr, names, true), Status::NotSupported);
    EXPECT_TRUE(names.empty());
    ClearCurrentError();
}

} // namespace
