// The texts a report viewer names its view by: the group path of a view
// context, read piece by piece as the C library reads decimal numbers, and
// the fields of a subreport context that fill a page locator.
#include "automation/pages/ViewContextParsing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

namespace {

// A BSTR of the text for the length of one test.
class ViewContextText {
public:
    // The length is passed along, so the view need not end in a null character.
    explicit ViewContextText(std::u16string_view text)
        : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
    }
    ~ViewContextText() { SysFreeString(m_text); }
    // A copy would hold the same BSTR, and both destructors would free it.
    ViewContextText(const ViewContextText&) = delete;
    ViewContextText& operator=(const ViewContextText&) = delete;
    BSTR get() const { return m_text; }

private:
    BSTR m_text;
};

// Parses into a new list, so the result holds this text's numbers alone. A wrong status is
// recorded without ending the test, and the list is still returned for the caller's own
// comparison.
std::vector<uint32_t> viewContextPath(std::u16string_view text, HRESULT expected = S_OK)
{
    const ViewContextText path(text);
    std::vector<uint32_t> read;
    EXPECT_EQ(ParseGroupPathString(path.get(), read), expected);
    return read;
}

TEST(ViewContextParsingTest, AGroupPathStringGivesOneNumberPerPiece)
{
    struct Case {
        std::u16string text;
        std::vector<uint32_t> path;
    };
    // A dash separates and is never a sign, so "-4" gives 4, and a run of dashes makes no empty
    // piece. Within a piece, leading white space and a plus are skipped and reading stops at the
    // first other character: "9z" gives 9, while "x" and "+" have no digits and give 0. Numbers
    // too large stop at 2147483647.
    const Case cases[] = {
        {u"0-3-1", {0, 3, 1}},
        {u"", {}},
        {u"2--5", {2, 5}},
        {u"-4", {4}},
        {u"7-", {7}},
        {u"x-12", {0, 12}},
        {u" 3", {3}},
        {u"\t+8-9z", {8, 9}},
        {u"---", {}},
        {u"2147483647-2147483648", {2147483647u, 2147483647u}},
        {u"99999999999999999999", {2147483647u}},
        {u"+", {0}},
    };
    for (const Case& c : cases) {
        // Narrowed one character at a time for the failure message only; the comparison uses the
        // original text.
        const std::string shown(c.text.begin(), c.text.end());
        EXPECT_EQ(viewContextPath(c.text), c.path) << '"' << shown << '"';
    }
}

TEST(ViewContextParsingTest, TheNumbersAreAppendedAndANullPathAddsNothing)
{
    std::vector<uint32_t> path{9};
    // A null BSTR counts as an empty string, so this is a success that leaves the 9 in place.
    EXPECT_EQ(ParseGroupPathString(nullptr, path), S_OK);
    EXPECT_EQ(path, std::vector<uint32_t>{9});
    const ViewContextText text(u"1-2");
    EXPECT_EQ(ParseGroupPathString(text.get(), path), S_OK);
    EXPECT_EQ(path, (std::vector<uint32_t>{9, 1, 2}));
}

TEST(ViewContextParsingTest, ATextPastTheLimitIsRefusedAndTheListKeptAsItWas)
{
    std::u16string longest;
    // Adds pairs while they fit, so the text ends at the limit or one character short of it. It
    // holds one number per pair, hence half its length.
    while (longest.size() + 2 <= MaxViewContextLength)
        longest += u"1-";
    EXPECT_EQ(viewContextPath(longest).size(), longest.size() / 2);
    // Three more characters pass the limit in both cases: from one short of it, the text ends two
    // over.
    const std::u16string tooLong = longest + u"123";
    const ViewContextText text(tooLong);
    std::vector<uint32_t> path{4};
    EXPECT_EQ(ParseGroupPathString(text.get(), path), E_INVALIDARG);
    // The refusal comes before anything is appended; a partly read path would show as more numbers
    // after the 4.
    EXPECT_EQ(path, std::vector<uint32_t>{4});
}

// The C library's own reading of the same text: wcstok splits at runs of
// "-" and wcstol reads each piece, clamped to 32 bits as a group number is.
std::vector<uint32_t> viewContextReference(const std::u16string& text)
{
    // wcstok overwrites separators in the text it walks, so it needs a writable copy, here also
    // widened to wchar_t.
    std::wstring copy(text.begin(), text.end());
    std::vector<uint32_t> path;
    wchar_t* state = nullptr;
    for (wchar_t* piece = wcstok(copy.data(), L"-", &state); piece; piece = wcstok(nullptr, L"-", &state)) {
        // Where long has 64 bits, wcstol returns values beyond 32 bits, such as 2147483648, and
        // the next line brings them down to INT32_MAX. Where long has 32 bits, wcstol has already
        // stopped there.
        const long value = wcstol(piece, nullptr, 10);
        const long clamped = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value;
        path.push_back(static_cast<uint32_t>(static_cast<int32_t>(clamped)));
    }
    return path;
}

TEST(ViewContextParsingTest, EveryPathReadsAsTheCLibraryReadsIt)
{
    // Digits weigh most, so that long numbers that overflow are common.
    const std::u16string alphabet = u"0123456789012345678901234567890123456789--+ \t\n\v\f\rax.,:\u00e9\u0663";
    // The fixed seed repeats the same sequence of random numbers on each run, so a failing text
    // can be met again.
    std::mt19937 generator(20270101);
    std::uniform_int_distribution<size_t> lengths(0, 40);
    // Both bounds of the distribution are inclusive, hence the size less one.
    std::uniform_int_distribution<size_t> letters(0, alphabet.size() - 1);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text(lengths(generator), u' ');
        for (char16_t& c : text)
            c = alphabet[letters(generator)];
        const std::string shown(text.begin(), text.end());
        ASSERT_EQ(viewContextPath(text), viewContextReference(text)) << '"' << shown << '"';
    }
}

TEST(ViewContextParsingTest, ASubreportContextFillsTheLocatorFromItsFields)
{
    // The fields are divided by colons: one that is not stored, the report name, an optional
    // containing group path, the page, and the two offsets joined by a dash. With four fields the
    // path is absent; with five it stands before the page.
    struct Case {
        std::u16string text;
        HRESULT result;
        CString reportName;
        uint32_t page;
        std::vector<uint32_t> containingPath;
        int32_t x;
        int32_t y;
    };
    // Runs of colons count as one and fields after the offsets are ignored. A page that is
    // negative or not a number becomes 0. With too few fields nothing is stored, but when only the
    // second offset is missing, the name and page have been stored before the failure.
    const Case cases[] = {
        {u"A:Sub1:3:100-200", S_OK, u"Sub1", 3, {}, 100, 200},
        {u"A:Sub1:0-1:3:100-200", S_OK, u"Sub1", 3, {0, 1}, 100, 200},
        {u"A::Sub1::0-1:3:100-200:more:fields", S_OK, u"Sub1", 3, {0, 1}, 100, 200},
        {u":A:Sub1:7:-5-6-", S_OK, u"Sub1", 7, {}, 5, 6},
        {u"A:Sub1:-3:1-2", S_OK, u"Sub1", 0, {}, 1, 2},
        {u"A:Sub1:x:1-2", S_OK, u"Sub1", 0, {}, 1, 2},
        {u"A:Sub1:3", E_INVALIDARG, u"", 0, {}, 0, 0},
        {u"A:Sub1:::3", E_INVALIDARG, u"", 0, {}, 0, 0},
        {u"A:Sub1:3:100", E_INVALIDARG, u"Sub1", 3, {}, 0, 0},
        {u"A:Sub1:3:-100-", E_INVALIDARG, u"Sub1", 3, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string shown(c.text.begin(), c.text.end());
        const ViewContextText context(c.text);
        // A new locator for each case, so fields stored by one cannot show up in the next.
        CMPageLocator locator;
        EXPECT_EQ(ParseSubreportContext(locator, context.get()), c.result) << shown;
        EXPECT_EQ(locator.reportName, c.reportName) << shown;
        EXPECT_EQ(locator.containingPageNumber, c.page) << shown;
        EXPECT_EQ(locator.containingGroupPath, c.containingPath) << shown;
        EXPECT_EQ(locator.xOffset, c.x) << shown;
        EXPECT_EQ(locator.yOffset, c.y) << shown;
        // What the context does not name stays as a new locator has it.
        EXPECT_TRUE(locator.groupPath.empty()) << shown;
        EXPECT_EQ(locator.drillDownLevel, 1) << shown;
    }
}

TEST(ViewContextParsingTest, AnEmptySubreportContextIsTheMainReportAndALongOneIsRefused)
{
    CMPageLocator locator;
    // The same locator goes through the null and the empty text, and the checks after both show
    // that neither changed it.
    EXPECT_EQ(ParseSubreportContext(locator, nullptr), S_OK);
    const ViewContextText empty(u"");
    EXPECT_EQ(ParseSubreportContext(locator, empty.get()), S_OK);
    EXPECT_TRUE(locator.reportName.IsEmpty());
    EXPECT_EQ(locator.containingPageNumber, 0u);
    EXPECT_FALSE(locator.isDrillPosition());

    std::u16string tooLong = u"A:Sub1:";
    // Apart from its length the text has the four fields of an accepted context, so the limit is
    // what refuses it, before the name is stored.
    tooLong.append(MaxViewContextLength, u'1');
    tooLong += u":3:1-2";
    const ViewContextText text(tooLong);
    EXPECT_EQ(ParseSubreportContext(locator, text.get()), E_INVALIDARG);
    EXPECT_TRUE(locator.reportName.IsEmpty());
}

} // namespace
