// The server function catalogue through its holders: names, the functions
// of a category with their flags and arguments, and the fallbacks when the
// engine fails.
#include "database/connections/DBServerFunctionCategory.h"

#include "engines/queryengine/common/QEObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/memoryengine/MemoryCollection.h"

#include <gtest/gtest.h>

namespace {

class FakeArgument final
    : public QEObject<ComInterface<IQEServerFunctionArgument, IID_IQEServerFunctionArgument, IID_IDispatch>> {
public:
    explicit FakeArgument(std::u16string name) : m_name(std::move(name)) {}
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }

private:
    std::u16string m_name;
};

class FakeFunction final : public QEObject<ComInterface<IQEServerFunction, IID_IQEServerFunction, IID_IDispatch>> {
public:
    // Builds the argument collection from the list given, in its order, so an empty list such as
    // that of NOW leaves an empty collection rather than a null one.
    FakeFunction(std::u16string name, LONG flags, std::initializer_list<const char16_t*> arguments)
        : m_name(std::move(name)), m_flags(flags), m_arguments(ComPtr<MemoryCollection>::adopt(MemoryCollection::create()))
    {
        for (const char16_t* argument : arguments) {
            auto made = ComPtr<FakeArgument>::adopt(new FakeArgument(argument));
            m_arguments->add(static_cast<IQEServerFunctionArgument*>(made.get()));
        }
    }
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getArguments(IQECollection** arguments) override
    {
        return m_failing ? E_FAIL : HandOutObject<IQECollection>(m_arguments.get(), arguments);
    }
    HRESULT getFlags(LONG* flags) override { return m_failing ? E_FAIL : HandOutNumber(m_flags, flags); }
    // While set, getArguments and getFlags return E_FAIL but getName still answers. That lets a
    // test see that a failing engine costs the holder its flags and arguments and not its name.
    bool m_failing = false;

private:
    std::u16string m_name;
    LONG m_flags;
    ComPtr<MemoryCollection> m_arguments;
};

class FakeCategory final
    : public QEObject<ComInterface<IQEServerFunctionCategory, IID_IQEServerFunctionCategory, IID_IDispatch>> {
public:
    FakeCategory() : m_functions(ComPtr<MemoryCollection>::adopt(MemoryCollection::create())) {}
    HRESULT getName(BSTR* name) override { return HandOutText(u"Strings", name); }
    HRESULT getFunctions(IQECollection** functions) override
    {
        return m_failure != S_OK ? m_failure : HandOutObject<IQECollection>(m_functions.get(), functions);
    }
    void add(FakeFunction* function) { m_functions->add(static_cast<IQEServerFunction*>(function)); }
    // Lends the collection without passing ownership. Tests use it to make the lookups inside the
    // collection fail while getFunctions itself still succeeds, which is a different failure from
    // m_failure.
    MemoryCollection* functions() { return m_functions.get(); }
    // Any value but S_OK is returned by getFunctions as it stands, and the out parameter is then
    // not written.
    HRESULT m_failure = S_OK;

private:
    ComPtr<MemoryCollection> m_functions;
};

class DBServerFunctionCategoryTest : public ::testing::Test {
protected:
    // The member initialisers have already run when this body starts, so m_category exists and can
    // take the two functions. They are added in the order the first test reads them back: UCASE at
    // index 0, NOW at index 1.
    DBServerFunctionCategoryTest()
    {
        // Flag word 2 goes with one argument and 6, which is 2 + 4, with none. The first test
        // expects both functions inside the escape, and an argument list for UCASE only, so the
        // bit worth 4 is what takes the list away.
        m_upper = ComPtr<FakeFunction>::adopt(new FakeFunction(u"UCASE", 2, {u"text"}));
        m_now = ComPtr<FakeFunction>::adopt(new FakeFunction(u"NOW", 6, {}));
        m_category->add(m_upper.get());
        m_category->add(m_now.get());
    }
    // Failing calls may leave an error recorded, which would otherwise still be there for the next
    // test.
    void TearDown() override { ClearCurrentError(); }

    // Declared first, so it is constructed before the fakes and destroyed after them.
    TestModule m_module;
    ComPtr<FakeCategory> m_category = ComPtr<FakeCategory>::adopt(new FakeCategory);
    ComPtr<FakeFunction> m_upper;
    ComPtr<FakeFunction> m_now;
};

TEST_F(DBServerFunctionCategoryTest, ACategoryListsItsFunctionsWithFlagsAndArguments)
{
    const DBServerFunctionCategory category(static_cast<IQEServerFunctionCategory*>(m_category.get()));
    EXPECT_EQ(category.getName(), CString(u"Strings"));
    DBServerFunctionList functions;
    ASSERT_EQ(category.getFunctions(functions), Status::Ok);
    // Stops the test on a wrong size, because the entries at index 0 and 1 are dereferenced below.
    ASSERT_EQ(functions.getSize(), 2);
    const DBServerFunction& upper = *functions.getFunction(0);
    EXPECT_EQ(upper.getName(), CString(u"UCASE"));
    EXPECT_TRUE(upper.usesEscapeSyntax());
    EXPECT_TRUE(upper.hasArgumentList());
    ASSERT_EQ(upper.getArgumentCount(), 1);
    EXPECT_EQ(upper.getArgumentName(0), CString(u"text"));
    EXPECT_EQ(upper.getArgumentName(1), CString()) << "past the arguments";
    const DBServerFunction& now = *functions.getFunction(1);
    EXPECT_EQ(now.getFlags(), 6u);
    EXPECT_TRUE(now.usesEscapeSyntax()) << "flag word 6: inside the escape";
    EXPECT_FALSE(now.hasArgumentList()) << "and without an argument list";
}

TEST_F(DBServerFunctionCategoryTest, EngineFailuresBecomeAStatusOrTheFallbacks)
{
    // Set before the holder is made, so the failure is in force whether the holder reads the
    // engine at construction or when asked.
    m_upper->m_failing = true;
    const DBServerFunction upper(static_cast<IQEServerFunction*>(m_upper.get()));
    EXPECT_EQ(upper.getFlags(), 0u);
    EXPECT_EQ(upper.getArgumentCount(), 0);
    EXPECT_EQ(upper.getArgumentName(0), CString());
    EXPECT_EQ(upper.getName(), CString(u"UCASE"));

    const DBServerFunctionCategory category(static_cast<IQEServerFunctionCategory*>(m_category.get()));
    DBServerFunctionList functions;
    // The category still hands out its collection here, but items cannot be looked up. The result
    // must be a failing status and an empty list, not a list filled in part.
    m_category->functions()->failLookups(E_INVALIDARG);
    EXPECT_NE(category.getFunctions(functions), Status::Ok);
    EXPECT_EQ(functions.getSize(), 0);
    // Lookups work again, so the next failing status can come only from getFunctions of the
    // category.
    m_category->functions()->failLookups(S_OK);
    m_category->m_failure = E_ACCESSDENIED;
    EXPECT_NE(category.getFunctions(functions), Status::Ok);

    // A function object answers no category interface. The holder can still be built on it, and
    // then gives an empty name and a failing status.
    const DBServerFunctionCategory notACategory(static_cast<IQEServerFunction*>(m_now.get()));
    EXPECT_EQ(notACategory.getName(), CString());
    EXPECT_NE(notACategory.getFunctions(functions), Status::Ok);
}

} // namespace
