/*
 * Pins down how a report definition treats its printer and what hangs on it: page margins, the
 * font manager, the replacement of one printer by another, and the work done when a structure
 * change ends. The test printers answer with figures the test picks, count what they are asked or
 * report their own deletion. The fixture puts such a printer into the definition together with a
 * font manager that measures on it, and records the hints the views hear. A definition starts
 * inside a structure change, so the helpers or the tests end that change before hints or printer
 * checks are looked at.
 */
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/UnPrinter.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "tests/foundation/document/DocumentTestSupport.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <array>
#include <functional>
#include <utility>

using namespace reporttest;

namespace {

using Margins = std::array<int32_t, 4>;
// Marks a margin as not stored in the tables below. Margins run left, right, top, bottom, the
// order in which TestPrinter hands them out, so {X, 200, 300, 400} leaves the left margin to the
// printer.
constexpr int32_t X = RDReportDefinition::NotSet;

// A ready printer (it measures on the display) whose page, margins and
// kind the test chooses; it counts the margin questions and says when it
// is deleted.
class TestPrinter : public UnPrinter {
public:
    TestPrinter(SIZE paper, Margins margins, int16_t marginsKnown = 1, bool* deleted = nullptr)
        : m_paper(paper), m_margins(margins), m_marginsKnown(marginsKnown), m_deleted(deleted)
    {
    }
    ~TestPrinter() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    SIZE getPaperSize() override { return m_paper; }
    // The question is counted before the answer is chosen, so a printer that knows no margins is
    // still seen to have been asked. When it answers 0, the four outputs keep what the caller put
    // there.
    int16_t getMinimumMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom) override
    {
        ++marginQuestions;
        if (!m_marginsKnown)
            return 0;
        left = m_margins[0];
        right = m_margins[1];
        top = m_margins[2];
        bottom = m_margins[3];
        return 1;
    }
    int16_t isDefault() const override { return defaultPrinter ? 1 : 0; }

    int marginQuestions = 0;
    bool defaultPrinter = false;

private:
    SIZE m_paper;
    Margins m_margins;
    int16_t m_marginsKnown;
    bool* m_deleted;
};

// A printer without a device: never ready.
class AbsentPrinter : public Printer {
public:
    explicit AbsentPrinter(bool* deleted) : m_deleted(deleted) {}
    ~AbsentPrinter() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// A printer with no device either, which counts how often it is asked to
// make one (each readiness check asks).
class CountingAbsentPrinter : public Printer {
public:
    explicit CountingAbsentPrinter(int* asked) : m_asked(asked) {}
    // Answers 0 and leaves the context untouched, which keeps the printer from becoming ready. A
    // count of 1 therefore means one readiness check since the counter was last set to 0.
    int16_t createDeviceContext(CDC&, int16_t) override
    {
        ++*m_asked;
        return 0;
    }

private:
    int* m_asked;
};

// An SQL expression field whose resolution the test controls.
class TestSqlExpressionField : public RDFieldDefinition {
public:
    TestSqlExpressionField(RDFieldManager* manager, uint32_t failure) : RDFieldDefinition(manager), m_failure(failure) {}
    bool isSQLExpressionField() const override { return true; }
    bool isResolved() const override { return m_resolved; }
    // The failure code given at construction fixes the outcome: 0 leaves the field resolved, while
    // 28900, say, is returned as it is and leaves it unresolved. The counter tells a field that
    // failed from one that was never reached.
    uint32_t resolveAgainstDatabase() override
    {
        ++resolutions;
        m_resolved = m_failure == 0;
        return m_failure;
    }
    int resolutions = 0;

private:
    uint32_t m_failure;
    bool m_resolved = false;
};

// Objects that count the definition's calls.
class CountingObject : public TestObject {
public:
    explicit CountingObject(RDSection* section) : TestObject(section, RECT{0, 0, 100, 100}) {}
    void afterStructureChange() override { ++afterChanges; }
    void printerChanged() override { ++printerChanges; }
    int afterChanges = 0;
    int printerChanges = 0;
};

class StructureTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_report.document->AddView(&m_view);
    }

    RDReportDefinition& definition() { return *m_report.definition; }

    // Gives the definition a printer of the page and margins and ends the
    // structure change of construction.
    TestPrinter* usePrinter(SIZE paper, Margins margins, int16_t known = 1)
    {
        auto printer = std::make_unique<TestPrinter>(paper, margins, known);
        // Taken before the move, which leaves the unique_ptr empty. The definition owns the
        // printer from then on, so the pointer is good until that printer is replaced.
        TestPrinter* raw = printer.get();
        // The font manager of the previous printer goes first.
        definition().setFontManager(nullptr);
        definition().setOwnPrinter(std::move(printer));
        definition().setFontManager(std::make_unique<FontManager>(raw));
        definition().setChangingStructure(false);
        return raw;
    }

    // Gives the definition a printer no context can be made for, which
    // counts the contexts asked of it, and its font manager.
    CountingAbsentPrinter* useAbsentPrinter()
    {
        // The counter belongs to the fixture and runs on across printers, so a test sets it to 0
        // at the point from which it counts. The structure change is left open here, unlike in
        // usePrinter; the tests that call this helper end it themselves.
        auto absent = std::make_unique<CountingAbsentPrinter>(&m_contextsAsked);
        CountingAbsentPrinter* raw = absent.get();
        definition().setFontManager(nullptr);
        definition().setOwnPrinter(std::move(absent));
        definition().setFontManager(std::make_unique<FontManager>(raw));
        return raw;
    }

    std::vector<LPARAM> hints() const
    {
        std::vector<LPARAM> result;
        for (const doctest::HeardUpdate& update : m_view.updates)
            result.push_back(update.hint);
        return result;
    }

    // Set when a test printer is deleted. Declared before the report, so
    // they outlive the printers that the report still owns when a test ends.
    bool m_firstGone = false;
    bool m_secondGone = false;
    int m_contextsAsked = 0;
    // Declared before the report for the same reason as the flags: members are destroyed in
    // reverse order, so the report goes before the view its document was given.
    doctest::RecordingView m_view;
    TestReport m_report;
};

// A stored margin wins, even a stored 0. A margin not stored comes from the printer, and 360
// stands in when the printer gives 0 or has no margins. For {X, 5, X, 7} and a printer without
// margins the result is {360, 5, 360, 7}, and the 0 returned tells that the printer had no answer.
TEST_F(StructureTest, PageMarginsTakeThePrintersWhereNotSet)
{
    struct Case {
        const char* name;
        Margins stored;
        Margins printer;
        int16_t printerKnows;
        Margins expected;
        int16_t result;
        bool asksPrinter;
    };
    const Case cases[] = {
        {"all stored", {100, 200, 300, 400}, {1, 2, 3, 4}, 1, {100, 200, 300, 400}, 1, false},
        {"left follows the printer", {X, 200, 300, 400}, {150, 2, 3, 4}, 1, {150, 200, 300, 400}, 1, false},
        {"printer 0 becomes 360", {X, 200, 300, 400}, {0, 2, 3, 4}, 1, {360, 200, 300, 400}, 1, false},
        {"none stored", {X, X, X, X}, {0, 90, 0, 70}, 1, {360, 90, 360, 70}, 1, false},
        {"printer without margins", {X, 5, X, 7}, {1, 2, 3, 4}, 0, {360, 5, 360, 7}, 0, false},
        {"stored 0 is kept", {0, X, 0, 0}, {10, 20, 30, 40}, 1, {0, 20, 0, 0}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrinter* printer = usePrinter(SIZE{12240, 15840}, c.printer, c.printerKnows);
        definition().storePageMargins(c.stored);
        // Starts at -1, a value no case expects, so a margin the call fails to write shows up.
        Margins out{-1, -1, -1, -1};
        EXPECT_EQ(definition().getPageMargins(out), c.result);
        EXPECT_EQ(out, c.expected);
        // One question to the printer yields the four margins, so it is asked once however many
        // are missing, and not at all when none is.
        bool allStored = c.stored[0] != X && c.stored[1] != X && c.stored[2] != X && c.stored[3] != X;
        EXPECT_EQ(printer->marginQuestions, allStored ? 0 : 1);
        ClearCurrentError();
    }
}

// The stored 1, 2, 3, 4 must not show through. The printer's 0 for left and top becomes 360 here
// too, while its 250 and 500 stay.
TEST_F(StructureTest, PrinterMarginsIgnoreTheStoredOnes)
{
    usePrinter(SIZE{12240, 15840}, {0, 250, 0, 500});
    definition().storePageMargins({1, 2, 3, 4});
    Margins out{};
    EXPECT_EQ(definition().getPrinterMargins(out), 1);
    EXPECT_EQ(out, (Margins{360, 250, 360, 500}));
}

// The margins count once and the printable 10500 as often as the multiplier says: 2 x 10500 + 1500
// = 22500 and 9 x 10500 + 1500 = 96000. The multipliers 0 and 10 give the same width as 1, and the
// height is not multiplied.
TEST_F(StructureTest, PrintableWidthFollowsTheMultiplier)
{
    struct Case {
        uint16_t multiplier;
        LONG width;
    };
    // Page 12000 wide, margins 1000 and 500: printable 10500.
    const Case cases[] = {{0, 12000}, {1, 12000}, {2, 22500}, {3, 33000}, {9, 96000}, {10, 12000}};
    usePrinter(SIZE{12000, 15000}, {1000, 500, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        definition().setPageWidthMultiplier(c.multiplier);
        SIZE size{};
        definition().getPrintablePageWidth(size);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, 15000);
    }
}

TEST_F(StructureTest, SetPageMarginsStoresAndTellsTheViews)
{
    definition().setChangingStructure(false);
    m_report.document->SetModifiedFlag(FALSE);
    definition().setPageMargins({10, X, 30, 40});
    // Without an argument, getPageMargins returns the stored values as they are, X included. The
    // overload with an output fills the gaps from the printer.
    EXPECT_EQ(definition().getPageMargins(), (Margins{10, X, 30, 40}));
    EXPECT_TRUE(m_report.document->IsModified());
    EXPECT_EQ(hints(), std::vector<LPARAM>{RDReportDefinition::PageMarginsHint});
}

// The saved printer is the first one that mode 0 replaced. A later replacement in mode 0 leaves it
// alone, and mode 2 drops it. The last argument decides whether the views are told, so three
// replacements here give two hints.
TEST_F(StructureTest, ModeZeroKeepsTheFirstReplacedPrinter)
{
    auto first = std::make_unique<TestPrinter>(SIZE{100, 100}, Margins{}, 1, &m_firstGone);
    Printer* firstRaw = first.get();
    definition().setOwnPrinter(std::move(first));
    definition().setChangingStructure(false);

    definition().setPrinter(std::make_unique<TestPrinter>(SIZE{100, 100}, Margins{}, 1, &m_secondGone), 0, true);
    EXPECT_EQ(definition().getSavedPrinter(), firstRaw);
    EXPECT_FALSE(m_firstGone);

    auto third = std::make_unique<TestPrinter>(SIZE{100, 100}, Margins{});
    Printer* thirdRaw = third.get();
    // The saved place is taken by the first printer, so the second one, now replaced, is deleted.
    definition().setPrinter(std::move(third), 0, false);
    EXPECT_EQ(definition().getSavedPrinter(), firstRaw);
    EXPECT_TRUE(m_secondGone);
    EXPECT_EQ(definition().getOwnPrinter(), thirdRaw);

    // Mode 2 keeps no saved printer, which deletes the first one as well; firstRaw dangles from
    // here on.
    definition().setPrinter(std::make_unique<TestPrinter>(SIZE{100, 100}, Margins{}), 2, true);
    EXPECT_EQ(definition().getSavedPrinter(), nullptr);
    EXPECT_TRUE(m_firstGone);
    EXPECT_EQ(hints(), (std::vector<LPARAM>{RDReportDefinition::PrinterHint, RDReportDefinition::PrinterHint}));
}

// A printer change reaches what depends on the old printer: the font manager is pointed at the new
// one and the object in the section is told. The document is modified although the views hear
// nothing, because the last argument is false.
TEST_F(StructureTest, PrinterChangeReachesFontManagerAndObjects)
{
    ASSERT_EQ(definition().createDefaultAreaPairs(), Status::Ok);
    usePrinter(SIZE{100, 100}, Margins{});
    auto* object = new CountingObject(definition().getSections().section(0));
    definition().getSections().section(0)->addObject(object);
    auto next = std::make_unique<TestPrinter>(SIZE{200, 200}, Margins{});
    Printer* nextRaw = next.get();
    definition().setPrinter(std::move(next), 1, false);
    EXPECT_EQ(definition().getFontManager()->getPrinter(), nextRaw);
    EXPECT_EQ(object->printerChanges, 1);
    EXPECT_TRUE(hints().empty());
    EXPECT_TRUE(m_report.document->IsModified());
}

// The printable size is kept and the margins take up the difference, for width and height
// separately. The first margin gets its old share of the new total and the second gets the rest:
// for 1000 and 3000, 1000 x 6000 / 4000 = 1500, leaving 4500, so 8000 stays printable on both
// pages.
TEST_F(StructureTest, MarginsRescaleWithThePage)
{
    struct Case {
        const char* name;
        Margins stored;
        SIZE oldPage;
        SIZE newPage;
        Margins newPrinterMargins;
        Margins expected;
    };
    // In the second case the height works out although the width does not: 1000 + 3000 - 15000 +
    // 17000 = 6000, split 1500 and 4500, so the printer's 70 and 60 go unused. In the last case
    // the 100 gained has no old share to follow and is halved.
    const Case cases[] = {
        // Horizontal total 1000 + 3000 - 12000 + 14000 = 6000, split 1:3.
        {"wider page", {1000, 3000, 720, 720}, {12000, 15000}, {14000, 15000}, {}, {1500, 4500, 720, 720}},
        // 700 + 0 - 12000 + 11000 = -300: the printer's own margins.
        {"negative pair", {700, 0, 1000, 3000}, {12000, 15000}, {11000, 17000}, {90, 80, 70, 60},
            {90, 80, 1500, 4500}},
        // 1 + 2 - 10 + 11 = 4, 1 x 4 / 3 truncates to 1.
        {"truncation", {1, 2, 5, 5}, {10, 20}, {11, 20}, {}, {1, 3, 5, 5}},
        {"sum 0 shares equally", {0, 0, 0, 0}, {10000, 10000}, {10100, 10000}, {}, {50, 50, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePrinter(c.oldPage, Margins{});
        definition().setRescaleMarginsWithPrinter(1);
        definition().storePageMargins(c.stored);
        definition().setPrinter(std::make_unique<TestPrinter>(c.newPage, c.newPrinterMargins), 1, false);
        EXPECT_EQ(definition().getPageMargins(), c.expected);
    }
}

// Rescaling needs both the option and a ready new printer. Without the option the larger page
// changes nothing; with it, a printer without a device still leaves the margins alone.
TEST_F(StructureTest, MarginsStayWithoutRescalingOrReadyPrinters)
{
    usePrinter(SIZE{12000, 15000}, Margins{});
    definition().storePageMargins({1000, 1000, 1000, 1000});
    definition().setPrinter(std::make_unique<TestPrinter>(SIZE{20000, 20000}, Margins{}), 1, false);
    EXPECT_EQ(definition().getPageMargins(), (Margins{1000, 1000, 1000, 1000}));

    definition().setRescaleMarginsWithPrinter(1);
    definition().setPrinter(std::make_unique<AbsentPrinter>(&m_firstGone), 1, false);
    EXPECT_EQ(definition().getPageMargins(), (Margins{1000, 1000, 1000, 1000}));
}

// A printer that does not call itself the default one stays in place. One that does is swapped for
// another, and the old one is not kept as the saved printer.
TEST_F(StructureTest, RefreshDefaultPrinterReplacesOnlyADefaultPrinter)
{
    for (bool isDefault : {false, true}) {
        SCOPED_TRACE(isDefault);
        TestPrinter* printer = usePrinter(SIZE{100, 100}, Margins{});
        printer->defaultPrinter = isDefault;
        definition().refreshDefaultPrinter();
        // The old printer may already be deleted here, so it is compared as an address and not
        // used.
        EXPECT_EQ(definition().getOwnPrinter() != printer, isDefault);
        EXPECT_EQ(definition().getSavedPrinter(), nullptr);
    }
}

// The pairs are listed page, report, detail, but the sections run down the report: the headers
// first, then detail, then the footers in reverse. Three pairs give five sections, not six,
// because the detail pair has no footer section.
TEST_F(StructureTest, InitNewBuildsTheDefaultPairsAndFormulas)
{
    struct Case {
        bool withPage;
        std::vector<uint32_t> pairKinds;
        std::vector<uint16_t> sectionTags;
    };
    const Case cases[] = {
        {true, {RDAreaPairCode::PageKind, RDAreaPairCode::ReportKind, RDAreaPairCode::DetailKind},
            {RDReportHeaderSection().getOpeningTag(), RDPageHeaderSection().getOpeningTag(),
                RDDetailSection().getOpeningTag(), RDReportFooterSection().getOpeningTag(),
                RDPageFooterSection().getOpeningTag()}},
        {false, {RDAreaPairCode::ReportKind, RDAreaPairCode::DetailKind},
            {RDReportHeaderSection().getOpeningTag(), RDDetailSection().getOpeningTag(),
                RDReportFooterSection().getOpeningTag()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withPage);
        TestReport report;
        auto printer = std::make_unique<TestPrinter>(SIZE{100, 100}, Margins{});
        Printer* raw = printer.get();
        ASSERT_EQ(report.definition->initNew(std::move(printer), c.withPage, true), Status::Ok);
        EXPECT_EQ(report.definition->getOwnPrinter(), raw);
        ASSERT_NE(report.definition->getFontManager(), nullptr);
        EXPECT_EQ(report.definition->getFontManager()->getPrinter(), raw);
        // The caller that gave the printer ends the structure change.
        EXPECT_TRUE(report.definition->isChangingStructure());
        std::vector<uint32_t> kinds;
        for (int32_t i = 0; i < report.definition->getAreaPairCount(); ++i)
            kinds.push_back(report.definition->getAreaPair(i)->getKind());
        EXPECT_EQ(kinds, c.pairKinds);
        std::vector<uint16_t> tags;
        for (int32_t i = 0; i < report.definition->getSections().getSize(); ++i)
            tags.push_back(report.definition->getSections().section(i)->getOpeningTag());
        EXPECT_EQ(tags, c.sectionTags);
        // The selection formulas exist from the start with fixed names and empty texts, so a
        // lookup by one of these five use kinds finds a field.
        for (uint32_t useKind : {1u, 2u, 3u, 4u, 10u}) {
            auto* formula = static_cast<RDFormulaFieldDefinition*>(report.definition->getSelectionFormula(useKind));
            ASSERT_NE(formula, nullptr);
            EXPECT_EQ(formula->getUseKind(), useKind);
            EXPECT_EQ(formula->getName(), CString(RDFormulaFieldDefinition::fixedNameOfUseKind(useKind)));
            EXPECT_TRUE(formula->getFormulaText().IsEmpty());
        }
    }
}

// With no printer given, initNew makes one itself and finishes the structure change. Finishing it
// compiles the formulas, so even the empty selection formula of use kind 1 counts as compiled.
TEST_F(StructureTest, InitNewWithoutPrinterMakesOneAndEndsTheChange)
{
    TestReport report;
    ASSERT_EQ(report.definition->initNew(nullptr, true, false), Status::Ok);
    ASSERT_NE(report.definition->getOwnPrinter(), nullptr);
    EXPECT_FALSE(report.definition->isChangingStructure());
    EXPECT_TRUE(report.definition->getSelectionFormula(1)->isCompiled());
}

// A second call succeeds but adds nothing once a detail pair is there, so it may be repeated:
// three pairs and five sections remain.
TEST_F(StructureTest, CreateDefaultAreaPairsOnlyWithoutDetail)
{
    ASSERT_EQ(definition().createDefaultAreaPairs(), Status::Ok);
    ASSERT_EQ(definition().getSections().getSize(), 5);
    RDSection* detail = definition().getSections().section(2);
    EXPECT_EQ(detail->getOpeningTag(), RDDetailSection().getOpeningTag());
    ASSERT_EQ(definition().createDefaultAreaPairs(), Status::Ok);
    EXPECT_EQ(definition().getAreaPairCount(), 3);
    EXPECT_EQ(definition().getSections().getSize(), 5);
}

// Compilation goes on after a failure, and the status of the last failure is returned: with a
// failing as 29101 and c as 29102, the result is 29102. The structure change ends even so.
TEST_F(StructureTest, EndChangingStructureReturnsTheLastCompileFailure)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::u16string, uint32_t>> failures;
        uint32_t expected;
    };
    const Case cases[] = {
        {"none fails", {}, Status::Ok},
        {"one fails", {{u"\"b\"", 29100}}, 29100},
        {"the later one wins", {{u"\"a\"", 29101}, {u"\"c\"", 29102}}, 29102},
        {"unused formulas are not compiled", {{u"\"unused\"", 29103}}, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaServicesDouble services;
        for (const auto& [text, status] : c.failures)
            services.failsToCompile(text, status);
        TestReport report;
        // Mid(1, 1) takes the letter between the quotes as the field's name. The use added here
        // gets these three compiled; the field after the loop has no use and is passed over, so
        // its 29103 never comes up.
        for (const char16_t* text : {u"\"a\"", u"\"b\"", u"\"c\""})
            report.addFormula(CString(text).Mid(1, 1), text)->addUse();
        report.addFormula(u"unused", u"\"unused\"");
        EXPECT_EQ(report.definition->endChangingStructure(1), c.expected);
        EXPECT_FALSE(report.definition->isChangingStructure());
        EXPECT_FALSE(report.fields->findFormulaField(u"unused")->isCompiled());
        ClearCurrentError();
    }
}

// A failure in one selection formula does not stop the rest: the group selection fails with 29123,
// yet the record selection is compiled and the leftover is emptied.
TEST_F(StructureTest, SelectionFormulasAndLeftoversAreCompiledOrCleared)
{
    FormulaServicesDouble services;
    services.failsToCompile(u"{bad", 29123);
    TestReport report;
    ASSERT_EQ(report.definition->createSelectionFormulas(), Status::Ok);
    report.definition->getSelectionFormula(RDFormulaFieldDefinition::GroupSelection)->setFormulaText(u"{bad", 0);
    // An ordinary formula field with this name is not the definition's own selection formula.
    // compileAllFormulas treats it as a leftover and clears its text.
    RDFormulaFieldDefinition* leftover = report.addFormula(u"Record_Selection", u"true");
    EXPECT_EQ(report.definition->compileAllFormulas(), 29123u);
    EXPECT_TRUE(leftover->getFormulaText().IsEmpty());
    EXPECT_TRUE(report.definition->getSelectionFormula(RDFormulaFieldDefinition::RecordSelection)->isCompiled());
    ClearCurrentError();
}

// A formula that fails ends the work before the SQL expressions are reached, so the third case
// returns 29100 with no resolution, although the field would have failed with 28900.
TEST_F(StructureTest, SqlExpressionsAreResolvedOnlyAfterFormulasCompile)
{
    struct Case {
        const char* name;
        bool formulaFails;
        uint32_t sqlFailure;
        uint32_t expected;
        int resolutions;
    };
    const Case cases[] = {
        {"both succeed", false, 0, Status::Ok, 1},
        {"sql fails", false, 28900, 28900, 1},
        {"formula fails first", true, 28900, 29100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaServicesDouble services;
        services.failsToCompile(u"1", 29100);
        TestReport report;
        report.addFormula(u"f", c.formulaFails ? u"1" : u"2")->addUse();
        auto* sql = new TestSqlExpressionField(report.fields, c.sqlFailure);
        ASSERT_TRUE(report.fields->addField(sql));
        sql->addUse();
        EXPECT_EQ(report.definition->endChangingStructure(1), c.expected);
        EXPECT_EQ(sql->resolutions, c.resolutions);
        ClearCurrentError();
    }
}

// With noRefresh 0, ending the change removes guidelines, rulers and the object's connections and
// marks the section as needing its guidelines set up again. With 1 they stay. The objects are told
// of the end in both cases, once.
TEST_F(StructureTest, GuidelinesGoUnlessRefreshIsSkipped)
{
    for (uint16_t noRefresh : {0, 1}) {
        SCOPED_TRACE(noRefresh);
        TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        RDSection* detail = report.definition->getSections().section(2);
        // The object's top is at 100 and its left edge at 0, where the horizontal and the vertical
        // guideline are placed next. Attached to both, it has the two connections counted below.
        TestObject* object = place(detail, RECT{0, 100, 500, 400}, TestObject::Kind::field);
        RDHorizontalGuideline* guideline = detail->addGuideline(100);
        ASSERT_NE(guideline, nullptr);
        ASSERT_TRUE(object->attachToGuideline(guideline));
        RDHorizontalRulerDefinition* ruler = report.definition->ensureHorizontalRuler();
        ASSERT_NE(ruler, nullptr);
        RDGuideline* vertical = nullptr;
        ASSERT_EQ(ruler->createGuideline(vertical), Status::Ok);
        vertical->setPosition(0);
        ASSERT_TRUE(object->attachToGuideline(vertical));
        auto* counting = new CountingObject(detail);
        detail->addObject(counting);

        EXPECT_EQ(report.definition->endChangingStructure(noRefresh), Status::Ok);
        EXPECT_EQ(counting->afterChanges, 1);
        if (noRefresh) {
            EXPECT_EQ(detail->getGuidelineCount(), 1);
            EXPECT_EQ(object->getConnections().getSize(), 2);
            EXPECT_FALSE(detail->getGuidelinesNeedInit());
        } else {
            EXPECT_EQ(detail->getVerticalRuler(), nullptr);
            EXPECT_EQ(report.definition->getHorizontalRuler(), nullptr);
            EXPECT_EQ(object->getConnections().getSize(), 0);
            EXPECT_TRUE(detail->getGuidelinesNeedInit());
        }
    }
}

// The own printer can be replaced while a font realised on its context is still held. The font
// manager has to move to the new printer, or to none, as the old one goes; otherwise it would be
// left with a dangling pointer.
TEST_F(StructureTest, TheFontManagerMeasuresOnTheOwnPrinterThatReplacesTheOldOne)
{
    // Each replacement of a printer the font manager measures on: another
    // ready printer, or none at all.
    const std::pair<const char*, bool> replacements[] = {{"another printer", true}, {"no printer", false}};
    for (const auto& [name, another] : replacements) {
        SCOPED_TRACE(name);
        m_firstGone = false;
        auto first = std::make_unique<TestPrinter>(SIZE{12240, 15840}, Margins{}, 1, &m_firstGone);
        TestPrinter* firstRaw = first.get();
        definition().setFontManager(nullptr);
        definition().setOwnPrinter(std::move(first));
        definition().setFontManager(std::make_unique<FontManager>(firstRaw));
        definition().setChangingStructure(false);
        // A font realised on the first printer's context.
        ASSERT_NE(definition().getFontManager()->getFont(
                      u"Arial", FF_SWISS, VARIABLE_PITCH, 200, 0, 0, 0, LogicalFont::DefaultWeight),
            nullptr);

        std::unique_ptr<Printer> replacement;
        if (another)
            replacement = std::make_unique<TestPrinter>(SIZE{12240, 15840}, Margins{});
        Printer* replacementRaw = replacement.get();
        definition().setOwnPrinter(std::move(replacement));
        EXPECT_TRUE(m_firstGone);
        EXPECT_EQ(definition().getOwnPrinter(), replacementRaw);
        ASSERT_NE(definition().getFontManager(), nullptr);
        EXPECT_EQ(definition().getFontManager()->getPrinter(), replacementRaw);
        // The manager that goes reaches only the printer it measures on
        // (the address sanitizer tells a reach into the old one).
        definition().setFontManager(nullptr);
    }
}

// The absent printer gives way to a ready one but is not thrown away: it moves to the saved place,
// so m_firstGone stays false and absentRaw stays a live pointer.
TEST_F(StructureTest, APrinterThatIsNotReadyIsReplacedAndKept)
{
    auto absent = std::make_unique<AbsentPrinter>(&m_firstGone);
    Printer* absentRaw = absent.get();
    definition().setOwnPrinter(std::move(absent));
    EXPECT_EQ(definition().endChangingStructure(0), Status::Ok);
    ASSERT_NE(definition().getOwnPrinter(), nullptr);
    EXPECT_NE(definition().getOwnPrinter(), absentRaw);
    EXPECT_EQ(definition().getOwnPrinter()->isReady(), 1);
    // The file keeps what it was written with.
    EXPECT_EQ(definition().getSavedPrinter(), absentRaw);
    EXPECT_FALSE(m_firstGone);
    EXPECT_EQ(definition().getRefreshingPrinter(), 0);
}

// Ending a structure change does not touch the device. The check waits for the first call that
// needs a printer and is made once; any of the calls in the table may be that first one.
TEST_F(StructureTest, APrinterIsCheckedOnlyOnceItIsAskedFor)
{
    // Each way to the printer or to what is measured on it.
    const std::pair<const char*, std::function<void(RDReportDefinition&)>> askings[] = {
        {"printer", [](RDReportDefinition& d) { (void)d.getPrinter(); }},
        {"font manager", [](RDReportDefinition& d) { (void)d.getFontManager(); }},
        {"own printer", [](RDReportDefinition& d) { (void)d.getOwnPrinter(); }},
        {"saved printer", [](RDReportDefinition& d) { (void)d.getSavedPrinter(); }},
        {"printer margins", [](RDReportDefinition& d) {
             Margins margins{};
             (void)d.getPrinterMargins(margins);
         }},
        {"default printer refresh", [](RDReportDefinition& d) { d.refreshDefaultPrinter(); }},
    };
    for (const auto& [name, ask] : askings) {
        SCOPED_TRACE(name);
        useAbsentPrinter();
        m_contextsAsked = 0;
        ASSERT_EQ(definition().endChangingStructure(0), Status::Ok);
        EXPECT_EQ(m_contextsAsked, 0);
        ask(definition());
        EXPECT_EQ(m_contextsAsked, 1);
        // Replaced by a ready one, and checked no more.
        ask(definition());
        EXPECT_EQ(m_contextsAsked, 1);
        ASSERT_NE(definition().getPrinter(), nullptr);
        EXPECT_EQ(definition().getPrinter()->isReady(), 1);
    }
}

// Reading a font with a report must not bring about the printer check. The font is handed out
// unmeasured, and its first measurement makes the check and moves the manager to the ready
// printer.
TEST_F(StructureTest, AFontReadWithTheReportChecksThePrinterWhenFirstMeasured)
{
    CountingAbsentPrinter* absentRaw = useAbsentPrinter();
    FontManager* fonts = definition().getFontManager();
    LogicalFont* font = fonts->getFontRealizedLater(u"Liberation Sans", FF_SWISS, VARIABLE_PITCH, 200, 0, 0, 0,
                                                    LogicalFont::DefaultWeight);
    ASSERT_NE(font, nullptr);
    m_contextsAsked = 0;
    ASSERT_EQ(definition().endChangingStructure(0), Status::Ok);
    EXPECT_EQ(m_contextsAsked, 0);
    // peekPrinter shows the printer in place without checking it; getPrinter here would itself
    // cause the check under test.
    EXPECT_EQ(definition().peekPrinter(), absentRaw);

    // Measured on the ready printer that replaces the absent one.
    EXPECT_GT(font->getHeight(), 200);
    EXPECT_EQ(m_contextsAsked, 1);
    EXPECT_NE(definition().peekPrinter(), absentRaw);
    EXPECT_EQ(fonts->getPrinter(), definition().peekPrinter());
    (void)definition().getPrinter();
    EXPECT_EQ(m_contextsAsked, 1);
}

TEST_F(StructureTest, AFontReadAfterTheStructureChangeStillWaitsForItsFirstMeasurement)
{
    // As a subreport's fonts are read once its main report is whole.
    CountingAbsentPrinter* absentRaw = useAbsentPrinter();
    m_contextsAsked = 0;
    ASSERT_EQ(definition().endChangingStructure(0), Status::Ok);

    // The structure change has already ended, so the plain getFontManager would check the printer
    // at once. This variant hands out the manager without that check, as the count of 0 below
    // shows.
    FontManager* fonts = definition().getFontManagerForReading();
    ASSERT_NE(fonts, nullptr);
    LogicalFont* font = fonts->getFontRealizedLater(u"Liberation Sans", FF_SWISS, VARIABLE_PITCH, 200, 0, 0, 0,
                                                    LogicalFont::DefaultWeight);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(m_contextsAsked, 0);
    EXPECT_EQ(definition().peekPrinter(), absentRaw);

    EXPECT_GT(font->getHeight(), 200);
    EXPECT_EQ(m_contextsAsked, 1);
    EXPECT_NE(definition().peekPrinter(), absentRaw);
    // The plain accessor now finds a ready printer: it gives the same manager and asks for no
    // further context.
    EXPECT_EQ(fonts, definition().getFontManager());
    EXPECT_EQ(m_contextsAsked, 1);
}

} // namespace
