// Floating-point members and lengths in twips exchanged with an edit:
// rounded for showing, read back with the user's decimal symbol, refused
// with a message when no number or out of range.
#include "designer/format/DecimalValueExchange.h"
#include "designer/format/TwipsEditExchange.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <functional>

namespace {

using namespace formatdialogtest;

constexpr int decimalExchangeEdit = 41;

// A window with one edit, exchanged through a data exchange of either way.
class DecimalValueExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        m_edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 100, 20, m_dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(decimalExchangeEdit)), nullptr, nullptr);
        ASSERT_TRUE(m_window.SubclassWindow(m_dialog));
    }
    void TearDown() override
    {
        m_window.UnsubclassWindow();
        DestroyWindow(m_dialog);
    }

    CString load(const std::function<void(CDataExchange*)>& exchange)
    {
        CDataExchange context(&m_window, FALSE);
        exchange(&context);
        return CString(ControlText(m_edit));
    }
    // False when the exchange failed.
    bool save(const char16_t* typed, const std::function<void(CDataExchange*)>& exchange)
    {
        ::SetWindowTextW(m_edit, typed);
        CDataExchange context(&m_window, TRUE);
        try {
            exchange(&context);
        } catch (const CUserException&) {
            return false;
        }
        return true;
    }
    static std::vector<std::u16string> messages()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        GetHeadlessMessageSink().clear();
        return texts;
    }

    FormatDialogResources m_resources;
    HWND m_dialog = nullptr;
    HWND m_edit = nullptr;
    CWnd m_window;
};

TEST_F(DecimalValueExchangeTest, RoundedNumbersShowAsGeneralOrFixedWithTheUsersSymbol)
{
    const struct {
        const char* locale;
        double value;
        int32_t decimals;
        int fixed;
        const char16_t* shown;
    } cases[] = {
        {"en_US.UTF-8", 2.34567, 3, 0, u"2.35"},
        {"en_US.UTF-8", 2.34567, 3, 1, u"2.346"},
        {"en_US.UTF-8", 1.5, 7, 1, u"1.5000000"},
        {"en_US.UTF-8", 0.12345678, 7, 0, u"0.1234568"},
        {"de_DE.UTF-8", 1.5, 3, 0, u"1,5"},
        {"en_US.UTF-8", -2.5, 0, 1, u"-2"},
    };
    for (const auto& c : cases) {
        FormatDialogLocale locale(c.locale);
        double value = c.value;
        EXPECT_EQ(load([&](CDataExchange* x) { ExchangeRoundedNumber(x, decimalExchangeEdit, value, c.decimals, c.fixed); }),
            CString(c.shown))
            << c.locale << " " << c.value;
    }
    FormatDialogLocale locale("en_US.UTF-8");
    float member = 2.34567f;
    EXPECT_EQ(load([&](CDataExchange* x) { ExchangeRoundedFloat(x, decimalExchangeEdit, member, 0); }), CString(u"2.35"));
    EXPECT_EQ(load([&](CDataExchange* x) { ExchangeRoundedFloat(x, decimalExchangeEdit, member, 1); }), CString(u"2.346"));
    double wide = 2.34567;
    EXPECT_EQ(load([&](CDataExchange* x) { ExchangeRoundedDouble(x, decimalExchangeEdit, wide, 1); }),
        CString(u"2.3456700"));
}

TEST_F(DecimalValueExchangeTest, TypedNumbersAreReadWithTheUsersSymbolAndOthersRefused)
{
    FormatDialogLocale locale("de_DE.UTF-8");
    double value = 0;
    auto exchange = [&](CDataExchange* x) { ExchangeRoundedDouble(x, decimalExchangeEdit, value, 0); };
    ASSERT_TRUE(save(u"1,5", exchange));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_TRUE(messages().empty());
    for (const char16_t* typed : {u"abc", u"1.5", u"", u"2,5x"}) {
        value = 7;
        EXPECT_FALSE(save(typed, exchange)) << CString(typed).ToUtf8();
        EXPECT_EQ(value, 7);
        EXPECT_EQ(messages(), std::vector<std::u16string>{u"Enter a number."});
    }
    float single = 0;
    ASSERT_TRUE(save(u"0,1", [&](CDataExchange* x) { ExchangeRoundedFloat(x, decimalExchangeEdit, single, 0); }));
    EXPECT_EQ(single, 0.1f);
}

TEST_F(DecimalValueExchangeTest, ARangeCheckPassesItsBoundsAndRefusesBeyondThem)
{
    FormatDialogLocale locale("en_US.UTF-8");
    const struct {
        double value;
        bool passes;
    } cases[] = {{0.5, true}, {10.0, true}, {0.4999999, false}, {10.25, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(save(u"", [&](CDataExchange* x) { CheckDoubleRange(x, c.value, 0.5, 10.0); }), c.passes) << c.value;
        EXPECT_EQ(messages(), c.passes ? std::vector<std::u16string>{}
                                       : std::vector<std::u16string>{u"Enter a number between 0.5 and 10."});
    }
    EXPECT_FALSE(save(u"", [&](CDataExchange* x) { CheckFloatRange(x, 3.0f, 0.12345f, 2.0f); }));
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"Enter a number between 0.123 and 2."});
    // Loading never checks.
    CDataExchange loading(&m_window, FALSE);
    CheckDoubleRange(&loading, 99, 0, 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(DecimalValueExchangeTest, IntegerPowersSquareAndInvertForNegativeExponents)
{
    EXPECT_EQ(IntegerPower(10, 3), 1000);
    EXPECT_EQ(IntegerPower(2, 10), 1024);
    EXPECT_EQ(IntegerPower(2, -2), 0.25);
    EXPECT_EQ(IntegerPower(7, 0), 1);
    EXPECT_EQ(IntegerPower(-3, 3), -27);
}

TEST_F(DecimalValueExchangeTest, TwipsShowInTheUnitWithTwoDecimalsAndTypedLengthsBecomeTwips)
{
    FormatDialogLocale locale("en_US.UTF-8");
    const struct {
        int32_t unit;
        int32_t twips;
        const char16_t* shown;
        const char16_t* typed;
        int32_t stored;
    } cases[] = {
        {VDefaultFieldFormatSettings::InchUnit, 1440, u"1.00", u"0.5", 720},
        {VDefaultFieldFormatSettings::InchUnit, 1000, u"0.69", u"1", 1440},
        {1, 567, u"1.00", u"2.5", 1418},
    };
    for (const auto& c : cases) {
        FormatDialogUnit unit(c.unit);
        int32_t twips = c.twips;
        EXPECT_EQ(load([&](CDataExchange* x) { ExchangeTwips(x, decimalExchangeEdit, twips); }), CString(c.shown));
        ASSERT_TRUE(save(c.typed, [&](CDataExchange* x) { ExchangeTwips(x, decimalExchangeEdit, twips); }));
        EXPECT_EQ(twips, c.stored);
    }
    int32_t twips = 5;
    EXPECT_FALSE(save(u"abc", [&](CDataExchange* x) { ExchangeTwips(x, decimalExchangeEdit, twips); }));
    EXPECT_EQ(twips, 5);
    EXPECT_EQ(messages(), std::vector<std::u16string>{u"Enter a number."});
    EXPECT_EQ(::GetFocus(), m_edit) << "the refused edit keeps the focus";
}

} // namespace
