// The page generator as a host reads it without formatting anything: the
// view fields a new generator reports, group paths going out as VT_I4
// arrays, the arguments CreateSubreportPageGenerator and FindText refuse,
// which members a printing report refuses, and a document without report
// definition.
#include "automation/pages/CMPageGenerator.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora/IPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a fixture of its own with one opened document, which the helpers below wrap in
// generators. Tests keep their generators in local ComPtrs, so those are gone before the fixture
// releases the document.
class PageGeneratorTest : public ::testing::Test {
protected:
    PageGeneratorTest()
    {
        // The supervisors are installed first and the document is opened last, so a test body
        // starts with a document that has a report definition. The test of the bare document skips
        // OnNewDocument and gets E_POINTER instead.
        InstallPrintingSupervisors();
        document = new RDReportDocument;
        EXPECT_TRUE(document->OnNewDocument());
    }
    ~PageGeneratorTest() override { document->ExternalRelease(); }

    // The reference is taken with addRefAndLock before the interface pointer is fetched. Nothing
    // here releases it by hand, as the returned ComPtr holds it from then on.
    ComPtr<IPageGenerator> generatorOf(const CMPageLocator& locator)
    {
        auto* made = new CMPageGenerator(document, nullptr, locator);
        made->addRefAndLock();
        return ComPtr<IPageGenerator>::adopt(made->getPageGenerator());
    }
    // Builds a generator from a group path and drill-down level alone, with an empty group name
    // and no locator. generatorOf({}, 0) therefore stands for a view that is not drilled into any
    // group.
    ComPtr<IPageGenerator> generatorOf(const std::vector<uint32_t>& path, uint16_t level)
    {
        auto* made = new CMPageGenerator(document, nullptr, path, level, CString());
        made->addRefAndLock();
        return ComPtr<IPageGenerator>::adopt(made->getPageGenerator());
    }
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference does not allow.
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }

    // Members are destroyed after the destructor body has run, so the module is still there when
    // the document is released.
    TestModule module;
    RDReportDocument* document = nullptr;
};

// The elements of a one-dimensional VT_I4 array, from its lower bound 0.
std::vector<LONG> pageGeneratorLongs(const VARIANT& value)
{
    std::vector<LONG> elements;
    EXPECT_EQ(value.vt, VT_ARRAY | VT_I4);
    // With any other type parray is not a valid member to read, so the mismatch is reported above
    // and an empty list goes back.
    if (value.vt != (VT_ARRAY | VT_I4))
        return elements;
    LONG lower = -1;
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(value.parray, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(value.parray, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    // SAFEARRAY bounds are inclusive: a path of two groups has the bounds 0 and 1. An array
    // without elements has the upper bound -1, so the loop does not run.
    for (LONG index = lower; index <= upper; ++index) {
        LONG element = 0;
        EXPECT_EQ(SafeArrayGetElement(value.parray, &index, &element), S_OK);
        elements.push_back(element);
    }
    return elements;
}

// Takes ownership of `text`: the string is copied and then freed, so the caller must not use the
// pointer again except as a new out argument. A null BSTR reads as an empty string, so a test
// using this helper does not tell the two apart.
std::u16string pageGeneratorText(BSTR text)
{
    // SysStringLen gives the stored length, so a null character inside the string does not cut the
    // copy short.
    std::u16string copied = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copied;
}

// What a generator answers of the view that holds it.
struct PageGeneratorContaining {
    // The tests fill this struct by position, as in {u"Orders", u"/customers.country[Chile]", 5,
    // 1440, 0, {1, 3}}. The three LONG fields can change places without a compiler error, so their
    // order has to stay as it is.
    std::u16string reportName;
    std::u16string groupName;
    LONG pageNumber;
    LONG xOffset;
    LONG yOffset;
    std::vector<LONG> groupPath;
};

// `generator`'s report name and containing group, page and point checked
// against `expected`.
void expectPageGeneratorContaining(IPageGenerator& generator, const PageGeneratorContaining& expected)
{
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    BSTR name = nullptr;
    ASSERT_EQ(generator.get_ReportName(&name), S_OK);
    EXPECT_EQ(pageGeneratorText(name), expected.reportName);
    ASSERT_EQ(generator.get_ContainingGroupName(&name), S_OK);
    EXPECT_EQ(pageGeneratorText(name), expected.groupName);
    LONG value = 0;
    ASSERT_EQ(generator.get_ContainingPageNumber(&value), S_OK);
    EXPECT_EQ(value, expected.pageNumber);
    ASSERT_EQ(generator.get_xOffset(&value), S_OK);
    EXPECT_EQ(value, expected.xOffset);
    ASSERT_EQ(generator.get_yOffset(&value), S_OK);
    EXPECT_EQ(value, expected.yOffset);
    // The VARIANT is a plain out argument that the getter fills, which is why it is not
    // initialised first. It then owns the array and is cleared after the comparison.
    VARIANT path;
    ASSERT_EQ(generator.get_ContainingGroupPath(&path), S_OK);
    // pageGeneratorLongs insists on an array. A view without a containing group answers VT_EMPTY
    // and would fail here, so this helper suits only views that have such a path.
    EXPECT_EQ(pageGeneratorLongs(path), expected.groupPath);
    VariantClear(&path);
}

// A VARIANT holding a VT_I4 array of `values` (VT_I2 with `shorts`).
VARIANT pageGeneratorArray(const std::vector<LONG>& values, bool shorts = false)
{
    VARIANT array;
    VariantInit(&array);
    // SafeArrayCreateVector sets the lower bound to 0, and an empty `values` gives a real array
    // with no elements. The returned VARIANT owns the array, so the caller has to pass it to
    // VariantClear.
    SAFEARRAY* elements = SafeArrayCreateVector(shorts ? VT_I2 : VT_I4, 0, static_cast<ULONG>(values.size()));
    for (LONG index = 0; index < static_cast<LONG>(values.size()); ++index) {
        LONG wide = values[static_cast<size_t>(index)];
        SHORT narrow = static_cast<SHORT>(wide);
        // SafeArrayPutElement reads as many bytes as the array's element type has, so the pointer
        // must lead to a SHORT for VT_I2 and to a LONG for VT_I4.
        EXPECT_EQ(SafeArrayPutElement(elements, &index, shorts ? static_cast<void*>(&narrow) : &wide), S_OK);
    }
    array.vt = static_cast<VARTYPE>(VT_ARRAY | (shorts ? VT_I2 : VT_I4));
    array.parray = elements;
    return array;
}

// The out variables for numbers start with values other than the expected ones, such as 7 for the
// page and 9 for the level. A getter that returned S_OK without writing would be noticed.
TEST_F(PageGeneratorTest, ANewGeneratorIsTheMainReportWithoutContainingPageOrPoint)
{
    ComPtr<IPageGenerator> generator = generatorOf({}, 0);
    BSTR name = nullptr;
    ASSERT_EQ(generator->get_ReportName(&name), S_OK);
    EXPECT_EQ(pageGeneratorText(name), u"");
    ASSERT_EQ(generator->get_ContainingGroupName(&name), S_OK);
    EXPECT_EQ(pageGeneratorText(name), u"");
    LONG number = 7;
    ASSERT_EQ(generator->get_ContainingPageNumber(&number), S_OK);
    EXPECT_EQ(number, 0);
    VARIANT path;
    ASSERT_EQ(generator->get_ContainingGroupPath(&path), S_OK);
    // A missing path is VT_EMPTY and not an array of length zero. It owns nothing, so `path` can
    // be reused below without being cleared.
    EXPECT_EQ(path.vt, VT_EMPTY);
    ASSERT_EQ(generator->get_GroupPath(&path), S_OK);
    EXPECT_EQ(path.vt, VT_EMPTY);
    // Both getters have the same signature, so one loop calls them through pointers to members.
    for (auto offset : {&IPageGenerator::get_xOffset, &IPageGenerator::get_yOffset}) {
        LONG value = 0;
        ASSERT_EQ(((*generator).*offset)(&value), S_OK);
        // This is the smallest LONG, written as a subtraction because the literal 2147483648 does
        // not fit in a 32-bit integer. It marks the absence of a point, which leaves 0 free as a
        // real offset.
        EXPECT_EQ(value, -2147483647 - 1);
    }
    SHORT level = 9;
    ASSERT_EQ(generator->get_DrillDownLevel(&level), S_OK);
    EXPECT_EQ(level, 0);
}

// The second entry of the path is 0, so the test also shows that a zero is an ordinary entry and
// does not end the path.
TEST_F(PageGeneratorTest, AGroupPathGoesOutAsAVtI4ArrayFromIndexZero)
{
    ComPtr<IPageGenerator> generator = generatorOf({2, 0}, 3);
    VARIANT path;
    ASSERT_EQ(generator->get_GroupPath(&path), S_OK);
    EXPECT_EQ(pageGeneratorLongs(path), (std::vector<LONG>{2, 0}));
    VariantClear(&path);
    SHORT level = 0;
    ASSERT_EQ(generator->get_DrillDownLevel(&level), S_OK);
    EXPECT_EQ(level, 3);
    // A null out pointer is answered with an error code even though the generator has a path to
    // give.
    EXPECT_EQ(generator->get_GroupPath(nullptr), E_POINTER);
}

// Nearly every field gets a value of its own, so two fields mixed up on the way would show. The
// yOffset of 0 checks that a zero offset comes back as 0 and not as the value for no point.
TEST_F(PageGeneratorTest, AGeneratorMadeFromALocatorReportsEveryViewField)
{
    CMPageLocator locator;
    locator.groupPath = {4};
    locator.groupName = u"/customers.country[Peru]";
    locator.drillDownLevel = 2;
    locator.reportName = u"Orders";
    locator.containingPageNumber = 5;
    locator.containingGroupPath = {1, 3};
    locator.containingGroupName = u"/customers.country[Chile]";
    locator.xOffset = 1440;
    locator.yOffset = 0;
    ComPtr<IPageGenerator> generator = generatorOf(locator);
    BSTR text = nullptr;
    // The view's own group name is checked here because expectPageGeneratorContaining covers only
    // the containing group's name.
    ASSERT_EQ(generator->get_GroupName(&text), S_OK);
    EXPECT_EQ(pageGeneratorText(text), u"/customers.country[Peru]");
    ASSERT_NO_FATAL_FAILURE(
        expectPageGeneratorContaining(*generator, {u"Orders", u"/customers.country[Chile]", 5, 1440, 0, {1, 3}}));

    // The locator it fills is the one it was made from.
    CMPageLocator filled;
    // fillPageLocator is called on the CMPageGenerator object and not through IPageGenerator, so
    // this part keeps the raw pointer and balances addRefAndLock with ExternalRelease itself.
    // `filled` is a local copy and can be compared after the release.
    CMPageGenerator* object = nullptr;
    {
        auto* made = new CMPageGenerator(document, nullptr, locator);
        object = made;
        made->addRefAndLock();
        object->fillPageLocator(filled);
        made->ExternalRelease();
    }
    EXPECT_EQ(filled.groupPath, locator.groupPath);
    EXPECT_EQ(filled.groupName, locator.groupName);
    EXPECT_EQ(filled.drillDownLevel, locator.drillDownLevel);
    EXPECT_EQ(filled.reportName, locator.reportName);
    EXPECT_EQ(filled.containingPageNumber, locator.containingPageNumber);
    EXPECT_EQ(filled.containingGroupPath, locator.containingGroupPath);
    EXPECT_EQ(filled.containingGroupName, locator.containingGroupName);
    EXPECT_EQ(filled.xOffset, locator.xOffset);
    EXPECT_EQ(filled.yOffset, locator.yOffset);
}

// The group path and level of the new generator come from the arguments, while report name,
// containing page, group and point come from the generator it is called on.
TEST_F(PageGeneratorTest, ASubreportGeneratorTakesAnArrayPathAndAnIntegerLevelAndKeepsTheContainingPlace)
{
    CMPageLocator locator;
    locator.reportName = u"Orders";
    locator.containingPageNumber = 2;
    locator.containingGroupPath = {7};
    locator.containingGroupName = u"/customers.country[Spain]";
    locator.xOffset = 300;
    locator.yOffset = 4000;
    ComPtr<IPageGenerator> generator = generatorOf(locator);

    VARIANT omitted;
    VariantInit(&omitted);
    // This is how automation passes an optional argument that the caller left out: VT_ERROR with
    // DISP_E_PARAMNOTFOUND.
    omitted.vt = VT_ERROR;
    omitted.scode = DISP_E_PARAMNOTFOUND;
    VARIANT empty;
    VariantInit(&empty);
    VARIANT level2;
    VariantInit(&level2);
    level2.vt = VT_I2;
    level2.iVal = 2;
    VARIANT level4;
    VariantInit(&level4);
    level4.vt = VT_I4;
    level4.lVal = 4;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"1");
    // An array without elements is accepted as a path, unlike the VT_EMPTY value above.
    VARIANT noGroups = pageGeneratorArray({});
    VARIANT group31 = pageGeneratorArray({3, 1});
    VARIANT shortGroup = pageGeneratorArray({5}, true);
    struct Case {
        const char* what;
        // The table only points at the VARIANTs. The arrays and the string stay owned by the
        // locals and are cleared once after the loop, although several rows share group31.
        VARIANT* path;
        VARIANT* level;
        HRESULT result;
        std::vector<LONG> groups;
        SHORT drillDownLevel;
    };
    // Refused rows leave the last two columns unused. Text is not converted for the level, so "1"
    // is a mismatch, whereas an omitted or empty level counts as 0.
    const Case cases[] = {
        {"an empty path", &empty, &omitted, DISP_E_TYPEMISMATCH, {}, 0},
        {"a path that is no array", &level2, &omitted, DISP_E_TYPEMISMATCH, {}, 0},
        {"a level that is text", &group31, &text, DISP_E_TYPEMISMATCH, {}, 0},
        {"an array of no groups, the level omitted", &noGroups, &omitted, S_OK, {}, 0},
        {"an empty level", &group31, &empty, S_OK, {3, 1}, 0},
        {"a 16-bit path and level", &shortGroup, &level2, S_OK, {5}, 2},
        {"a 32-bit level", &group31, &level4, S_OK, {3, 1}, 4},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The pointer starts as a non-null value that is never dereferenced. Finding nullptr after
        // a refusal thus proves that the method reset it.
        IPageGenerator* made = reinterpret_cast<IPageGenerator*>(&locator);
        ASSERT_EQ(generator->CreateSubreportPageGenerator(*item.path, *item.level, &made), item.result);
        if (FAILED(item.result)) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ComPtr<IPageGenerator> other = ComPtr<IPageGenerator>::adopt(made);
        VARIANT path;
        ASSERT_EQ(other->get_GroupPath(&path), S_OK);
        // A path without groups is reported as VT_EMPTY even when it was passed in as an array.
        if (item.groups.empty())
            EXPECT_EQ(path.vt, VT_EMPTY);
        else
            EXPECT_EQ(pageGeneratorLongs(path), item.groups);
        VariantClear(&path);
        SHORT drillDownLevel = -1;
        ASSERT_EQ(other->get_DrillDownLevel(&drillDownLevel), S_OK);
        EXPECT_EQ(drillDownLevel, item.drillDownLevel);
        // The same containing place is expected for every accepted row, so neither the path nor
        // the level argument may affect it.
        ASSERT_NO_FATAL_FAILURE(
            expectPageGeneratorContaining(*other, {u"Orders", u"/customers.country[Spain]", 2, 300, 4000, {7}}));
    }
    VariantClear(&text);
    VariantClear(&noGroups);
    VariantClear(&group31);
    VariantClear(&shortGroup);
}

// The page is not converted from other types: the text "1" and the real number 1.0 are both
// refused, although either could be read as page 1.
TEST_F(PageGeneratorTest, FindTextTakesOnlyAPageOfSixteenOrThirtyTwoBits)
{
    ComPtr<IPageGenerator> generator = generatorOf({}, 0);
    BSTR text = SysAllocString(u"anything");
    VARIANT page;
    VariantInit(&page);
    page.vt = VT_BSTR;
    page.bstrVal = SysAllocString(u"1");
    VARIANT_BOOL found = 7;
    EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), DISP_E_TYPEMISMATCH);
    // The argument is both input and output, so a refusal must leave the caller's type in place.
    EXPECT_EQ(page.vt, VT_BSTR);
    // The string has to be freed before the VARIANT is given another type, because VariantClear
    // goes by vt.
    VariantClear(&page);
    page.vt = VT_R8;
    page.dblVal = 1.0;
    EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), DISP_E_TYPEMISMATCH);
    // A page held by reference is not read either.
    LONG held = 1;
    page.vt = VT_I4 | VT_BYREF;
    page.plVal = &held;
    EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), DISP_E_TYPEMISMATCH);
    SysFreeString(text);
}

TEST_F(PageGeneratorTest, WhileTheReportPrintsTheGuardedMembersAreRefusedAndTheGettersAnswer)
{
    ComPtr<IPageGenerator> generator = generatorOf({1}, 2);
    // The progress is set on the document's own supervisor after the generator was made, so the
    // generator has to look at the current state on each call.
    supervisor().setProgress(lmPrintingInProgress);
    VARIANT path = pageGeneratorArray({1});
    LONG number = 5;
    EXPECT_EQ(generator->GetPageNumberForGroup(path, &number), E_ACCESSDENIED);
    IPageGenerator* drilled = nullptr;
    EXPECT_EQ(generator->DrillOnGraph(1, 10, 10, &drilled), E_ACCESSDENIED);
    EXPECT_EQ(generator->DrillOnMap(1, 10, 10, &drilled), E_ACCESSDENIED);
    EXPECT_EQ(generator->DrillOnSubreport(1, 10, 10, &drilled), E_ACCESSDENIED);
    // One variable serves all three drill calls, and none of them may have stored a generator in
    // it.
    EXPECT_EQ(drilled, nullptr);
    BSTR text = SysAllocString(u"x");
    number = 1;
    EXPECT_EQ(generator->SearchForText(text, lmSearchForward, &number), E_ACCESSDENIED);
    // FindText answers S_OK with nothing found and the page left alone.
    VARIANT page;
    VariantInit(&page);
    page.vt = VT_I2;
    page.iVal = 1;
    // The flag starts as true, so the false expected below must have been written by the call.
    VARIANT_BOOL found = VARIANT_TRUE;
    EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(page.vt, VT_I2);
    EXPECT_EQ(page.iVal, 1);
    VARIANT exported;
    VariantInit(&exported);
    EXPECT_EQ(generator->Export(lmUISafeArrayType, &exported), E_ACCESSDENIED);
    // Despite its name this value is VT_EMPTY, which is accepted as a level when nothing prints.
    // With a valid path as well, the refusal can only come from the printing state.
    VARIANT omitted;
    VariantInit(&omitted);
    EXPECT_EQ(generator->CreateSubreportPageGenerator(path, omitted, &drilled), E_ACCESSDENIED);

    SHORT level = 0;
    EXPECT_EQ(generator->get_DrillDownLevel(&level), S_OK);
    EXPECT_EQ(level, 2);
    ComPtr<IPages> pages;
    EXPECT_EQ(generator->get_Pages(pages.out()), S_OK);
    // The printing state is ended before the fixture releases the document.
    supervisor().setProgress(lmPrintingCompleted);
    SysFreeString(text);
    VariantClear(&path);
}

TEST_F(PageGeneratorTest, WithoutAReportDefinitionEveryMemberIsEPointerAndFindTextFindsNothing)
{
    // OnNewDocument is not called on this document, which is what leaves it without a report
    // definition. It is separate from the fixture's document and is released by the test itself.
    auto* bare = new RDReportDocument;
    auto* made = new CMPageGenerator(bare, nullptr, std::vector<uint32_t>{1}, 2, CString());
    made->addRefAndLock();
    ComPtr<IPageGenerator> generator = ComPtr<IPageGenerator>::adopt(made->getPageGenerator());
    SHORT level = 0;
    EXPECT_EQ(generator->get_DrillDownLevel(&level), E_POINTER);
    VARIANT path;
    EXPECT_EQ(generator->get_GroupPath(&path), E_POINTER);
    // `path` was not initialised, so the getter must set it to VT_EMPTY even though it fails.
    EXPECT_EQ(path.vt, VT_EMPTY);
    BSTR name = nullptr;
    EXPECT_EQ(generator->get_ReportName(&name), E_POINTER);
    LONG number = 3;
    EXPECT_EQ(generator->get_ContainingPageNumber(&number), E_POINTER);
    ComPtr<IPages> pages;
    EXPECT_EQ(generator->get_Pages(pages.out()), E_POINTER);
    BSTR text = SysAllocString(u"x");
    number = 1;
    EXPECT_EQ(generator->SearchForText(text, lmSearchForward, &number), E_POINTER);
    VARIANT page;
    VariantInit(&page);
    page.vt = VT_I4;
    page.lVal = 2;
    VARIANT_BOOL found = VARIANT_TRUE;
    // SearchForText reports the missing definition as an error, while FindText succeeds, answers
    // false and keeps page 2.
    EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(page.lVal, 2);
    SysFreeString(text);
    // Assigning an empty ComPtr drops the generator before its document is released. Left to the
    // end of the scope, it would go after the document.
    generator = ComPtr<IPageGenerator>();
    bare->ExternalRelease();
}

TEST_F(PageGeneratorTest, ErrorInformationIsSupportedForIPageGeneratorOnly)
{
    ComPtr<IPageGenerator> generator = generatorOf({}, 0);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(generator->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPageGenerator), S_OK);
    // S_FALSE is a success code too, so the exact values are compared; SUCCEEDED would accept both
    // answers.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPages), S_FALSE);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(generator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // IPageGenerator derives from IDispatch, so both queries are expected to lead to the same
    // pointer.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(generator.get()));
}

} // namespace
