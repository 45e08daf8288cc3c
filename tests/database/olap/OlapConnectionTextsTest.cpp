/*
 * Checks what is read out of a stored connection text and how a cube's parameters are written
 * back. The texts are scrambled first, because the parsing calls take the stored form. The
 * parameter tests add parameters to the fixture's cube through its setup interface, load them, and
 * then compare the returned status with the number of writes the cube counted.
 */
#include "database/olap/OlapConnectionTexts.h"
#include "engines/olap/IOlapCubeParameter.h"
#include "engines/olap/OlapAvailability.h"
#include "foundation/codecs/PasswordScrambler.h"
#include "tests/database/olap/OlapStandInFixture.h"

#include <vector>

namespace {

using olaptest::OlapStandInTest;

// Scrambled as it is: texts of older reports may still carry a user.
CString stored(const CString& plain)
{
    CString text;
    EXPECT_EQ(ScramblePasswordText(plain, text), 0u);
    return text;
}

TEST(OlapConnectionTexts, PartsOfTheText)
{
    TestModule module;
    struct Case {
        const char16_t* plain;
        uint32_t status;
        const char16_t* dataSource;
        const char16_t* server;
        const char16_t* cube;
        const char16_t* user;
    };
    // ASHOST gives way to SERVER and to OCASERVER wherever it stands, and key names match in any
    // case. A missing data source or cube gives 31779, but parts found before that are already
    // written. An unclosed quote gives 31794 and touches no output.
    const Case cases[] = {
        {u"CUBE=Sales;DATASOURCE=sales.xml", 0, u"sales.xml", u"", u"Sales", u""},
        {u"ASHOST=back;SERVER=front;CUBE=Sales;DATASOURCE=d", 0, u"d", u"front", u"Sales", u""},
        {u"OCASERVER=oca;ASHOST=back;CUBE=C;DATASOURCE=d", 0, u"d", u"oca", u"C", u""},
        {u"database=db;cube=C;datasource=d;user=ann", 0, u"d", u"db", u"C", u"ann"},
        {u"CUBE=\"A;B\";DATASOURCE=d", 0, u"d", u"", u"A;B", u""},
        // Without a data source the cube is already filled in.
        {u"CUBE=Sales;SERVER=s", 31779, u"old", u"s", u"Sales", u""},
        {u"SERVER=s;DATASOURCE=d", 31779, u"old", u"old", u"old", u""},
        {u"CUBE=\"open", 31794, u"old", u"old", u"old", u"old"},
    };
    for (const Case& c : cases) {
        // Each output starts as "old", which tells a part that was set to empty from one that was
        // never written.
        CString dataSource(u"old"), server(u"old"), cube(u"old"), user(u"old");
        EXPECT_EQ(ParseOlapConnectionString(stored(c.plain), dataSource, server, cube, user), c.status)
            << CString(c.plain).ToUtf8();
        EXPECT_EQ(dataSource, CString(c.dataSource)) << CString(c.plain).ToUtf8();
        EXPECT_EQ(server, CString(c.server)) << CString(c.plain).ToUtf8();
        EXPECT_EQ(cube, CString(c.cube)) << CString(c.plain).ToUtf8();
        EXPECT_EQ(user, CString(c.user)) << CString(c.plain).ToUtf8();
        ClearCurrentError();
    }
}

TEST(OlapConnectionTexts, ServerTypeBetweenTheFirstTwoColons)
{
    TestModule module;
    // Both colons are needed: "x:odbo:y:z" gives "odbo", while "one:colon" has no second colon and
    // gives an empty text. The former value is replaced even then.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"occa:sap:host;CUBE=C", u"sap"},
        {u"x:odbo:y:z", u"odbo"},
        {u"::", u""},
        {u"one:colon", u""},
        {u"none", u""},
    };
    for (const auto& [plain, type] : cases) {
        CString answer(u"old");
        GetOlapConnectionServerType(stored(plain), answer);
        EXPECT_EQ(answer, CString(type)) << CString(plain).ToUtf8();
    }
}

TEST(OlapConnectionTexts, TheStandInIsAlwaysInstalled)
{
    TestModule module;
    EXPECT_TRUE(IsOlapComponentInstalled());
    EXPECT_EQ(EnsureOlapComponentInstalled(), 0u);
}

class OlapCubeParametersTest : public OlapStandInTest {
protected:
    // Takes over the strings in the values and frees them after the call, so callers can pass the
    // results of text() directly.
    void add(LONG type, LONG kind, std::vector<VARIANT> values)
    {
        auto setup = ComPtr<IOlapCubeParameterSetup>::query(m_cube.get(), IID_IOlapCubeParameterSetup);
        ASSERT_TRUE(setup);
        ASSERT_EQ(setup->addParameter(type, kind, values.data(), static_cast<LONG>(values.size())), S_OK);
        for (VARIANT& value : values)
            VariantClear(&value);
    }
    LONG writes()
    {
        // Minus one can never be a real count, so a call that writes nothing shows up in the
        // comparison.
        LONG count = -1;
        auto setup = ComPtr<IOlapCubeParameterSetup>::query(m_cube.get(), IID_IOlapCubeParameterSetup);
        EXPECT_EQ(setup->getWriteCount(&count), S_OK);
        return count;
    }
    // The caller owns the string in the returned variant and has to clear it, which add() does.
    static VARIANT text(const char16_t* value)
    {
        VARIANT variant;
        VariantInit(&variant);
        variant.vt = VT_BSTR;
        variant.bstrVal = SysAllocString(value);
        return variant;
    }
};

TEST_F(OlapCubeParametersTest, ParametersOfTypeElevenAreSkipped)
{
    // Neither parameter is written, and the empty value of the second raises no error, so the type
    // is looked at before the value.
    add(11, 1, {text(u"x")});
    add(11, 3, {text(u"")});
    EXPECT_EQ(LoadOlapCubeParameters(m_cube.get()), 0u);
    EXPECT_EQ(writes(), 0);
}

TEST_F(OlapCubeParametersTest, ValuesAreWrittenBack)
{
    add(1, 1, {text(u"2024")});
    // An empty element is accepted here because the set has a second one, "b". Two parameters make
    // two writes.
    add(2, OlapValueKindSet, {text(u""), text(u"b")});
    EXPECT_EQ(LoadOlapCubeParameters(m_cube.get()), 0u);
    EXPECT_EQ(writes(), 2);
}

TEST_F(OlapCubeParametersTest, OneEmptyElementOfAValueSetIsRefused)
{
    add(1, 1, {text(u"2024")});
    add(2, OlapValueKindSet, {text(u"")});
    EXPECT_EQ(LoadOlapCubeParameters(m_cube.get()), 31799u);
    // The parameters are handled in order: the first was written before the second was refused,
    // and that write is not taken back.
    EXPECT_EQ(writes(), 1);
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain.getCode(), 31799u);
    EXPECT_EQ(chain.get()->getDetail(), CString(u"Default values cannot be set for mandatory variables."));
}

TEST_F(OlapCubeParametersTest, NoCubeCannotBeAttached)
{
    EXPECT_EQ(LoadOlapCubeParameters(nullptr), 31776u);
}

} // namespace
