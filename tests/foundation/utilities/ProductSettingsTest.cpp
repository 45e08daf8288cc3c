/*
 * Covers the settings kept under one product key of HKEY_LOCAL_MACHINE, read by name or through
 * two getters for particular values. A missing key or value gives NotSupported. A value of another
 * type than REG_SZ gives Ok but leaves the text alone, so Ok by itself does not tell a caller that
 * the text was filled.
 */
#include "foundation/utilities/ProductSettings.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/utilities/RegistryFixture.h"

namespace {

constexpr const char16_t* ProductKey = u"Software\\Orvanta\\10.5\\Lumora Reports";

class ProductSettingsTest : public RegistryFixture {
protected:
    // The current error outlasts the call that set it, so it is cleared before and after each test
    // to keep one test's failure out of the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
};

TEST_F(ProductSettingsTest, AMissingKeyIsNotSupported)
{
    CString text(u"kept");
    EXPECT_EQ(ReadProductSetting(u"CommonFiles", text), Status::NotSupported);
    EXPECT_EQ(text, u"kept");
    // The failure is also recorded as the current error, with the same code as the one returned.
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
    EXPECT_EQ(GetCommonFilesFolder(text), Status::NotSupported);
    EXPECT_EQ(GetChartSupportPath(text), Status::NotSupported);
}

TEST_F(ProductSettingsTest, ValuesOfTheProductKey)
{
    setText(HKEY_LOCAL_MACHINE, ProductKey, u"CommonFiles", u"/opt/lumora/common/");
    setText(HKEY_LOCAL_MACHINE, ProductKey, u"ChartSupportPath", u"/opt/lumora/charts");
    setText(HKEY_LOCAL_MACHINE, ProductKey, u"Path", u"/opt/lumora");
    setText(HKEY_LOCAL_MACHINE, ProductKey, u"Empty", u"");
    setText(HKEY_LOCAL_MACHINE, ProductKey, u"Expanded", u"$HOME/x", REG_EXPAND_SZ);
    setNumber(HKEY_LOCAL_MACHINE, ProductKey, u"Number", 7);

    struct Case {
        const char16_t* name;
        uint32_t status;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"CommonFiles", Status::Ok, u"/opt/lumora/common/"},
        {u"commonfiles", Status::Ok, u"/opt/lumora/common/"}, // names compare without case
        {u"ChartSupportPath", Status::Ok, u"/opt/lumora/charts"},
        {u"Path", Status::Ok, u"/opt/lumora"},
        {u"Empty", Status::Ok, u""},
        // Only a REG_SZ is taken; other kinds leave the text as it was.
        {u"Expanded", Status::Ok, u"before"},
        {u"Number", Status::Ok, u"before"},
        {u"Missing", Status::NotSupported, u"before"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.name).ToUtf8());
        // The starting text tells an untouched result from an empty one: the Empty row must
        // replace it with nothing.
        CString text(u"before");
        EXPECT_EQ(ReadProductSetting(each.name, text), each.status);
        EXPECT_EQ(text, each.text);
    }

    CString folder;
    EXPECT_EQ(GetCommonFilesFolder(folder), Status::Ok);
    EXPECT_EQ(folder, u"/opt/lumora/common/");
    CString charts;
    EXPECT_EQ(GetChartSupportPath(charts), Status::Ok);
    EXPECT_EQ(charts, u"/opt/lumora/charts");
}

TEST_F(ProductSettingsTest, AStoredTextWithoutTerminatorIsReadWhole)
{
    // These eight bytes are the four UTF-16 units of "/opt", low byte first, with no closing zero.
    // Taking the last unit for a terminator would give "/op".
    setValue(HKEY_LOCAL_MACHINE, ProductKey, u"CommonFiles", REG_SZ, {'/', 0, 'o', 0, 'p', 0, 't', 0});
    CString text;
    EXPECT_EQ(GetCommonFilesFolder(text), Status::Ok);
    EXPECT_EQ(text, u"/opt");
}

} // namespace
