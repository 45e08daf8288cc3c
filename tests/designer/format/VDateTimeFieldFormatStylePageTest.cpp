// The Date, Time and Date and Time page inside the field format sheet,
// chosen from and clicked as a person would, and what the sheet's command
// then writes into the field: the rows each value type lists, a style
// chosen, the warning before condition formulas go, and the custom style
// sheet behind Customize with its tabs and its Cancel.
#include "designer/format/VDateTimeFieldFormatStylePage.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VDateTimeCustomStyleSheet.h"
#include "designer/format/VFieldFormatSheet.h"
#include "fields/formulas/ConditionFormulas.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;

// A message sink that answers every box with one button and keeps the texts.
class DateStylePageAnswer : public IHostMessageSink {
public:
    // Members are initialised in declaration order, so texts and m_answer are ready before this
    // object becomes the host's sink. The sink it replaces is kept for the destructor to put back,
    // which means that nested instances have to be destroyed in reverse order of creation.
    explicit DateStylePageAnswer(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~DateStylePageAnswer() override { SetHostMessageSink(m_previous); }
    // A copy would put the previous sink back a second time when it is destroyed, perhaps over one
    // installed since.
    DateStylePageAnswer(const DateStylePageAnswer&) = delete;
    DateStylePageAnswer& operator=(const DateStylePageAnswer&) = delete;
    int showMessageBox(const MessageBoxRequest& request) override
    {
        // One entry is added per box, so the size of texts tells a test how often it was asked as
        // well as what it was asked.
        texts.push_back(request.text);
        return m_answer;
    }
    std::vector<std::u16string> texts;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

class VDateTimeFieldFormatStylePageTest : public FormatEditorTest {
protected:
    // Adds a database field of the value type to the report and places it in the group header. The
    // name goes with the type: 9 gives Ordered, 10 gives Arrived, and anything else, here 15,
    // gives Stamped.
    RDFieldObject* dateStyleField(int32_t valueType)
    {
        const char16_t* name = valueType == 9 ? u"Ordered" : valueType == 10 ? u"Arrived" : u"Stamped";
        return placeField(groupHeader(), RECT{0, 0, 1440, 240},
            report.report.addDatabaseField(u"orders", name, valueType));
    }
    // This is a reference, not a copy. A test that compares with the earlier state has to make its
    // own RDFieldFormat before it runs the sheet.
    RDFieldFormat& formatOf(RDFieldObject* field) { return *field->getFieldFormat()->asFieldFormat(); }
    // Drives the sheet with the steps, notes what the style list showed, and after OK carries the
    // sheet's command out on the document, so that tests can read the result straight from the
    // field. A cancelled sheet skips the command altogether.
    INT_PTR runDateSheet(RDFieldObject* field, int32_t valueType, const std::string& steps)
    {
        VFieldFormatSheet sheet(nullptr, field, valueType, 8, 1);
        const INT_PTR result = runModal(sheet, steps.c_str());
        // The list is read after the modal run but while the sheet still lives, since the page
        // belongs to it. If the page is of another type, shownEntries and selected keep what an
        // earlier run left in them.
        if (auto* page = dynamic_cast<VDateTimeFieldFormatStylePage*>(sheet.getValueTypePage())) {
            shownEntries = page->choice().entries();
            selected = page->choice().selected();
        }
        // Reset for each run, so that after a Cancel, or an OK with nothing to change, it does not
        // still hold the answer of the run before.
        commandBuilt = false;
        if (result == IDOK) {
            // A null command is a valid outcome of OK: nothing differed from the field. It is not
            // reported as a failure here; tests that care look at commandBuilt.
            if (CSCommand* command = sheet.buildFieldCommand(document, nullptr)) {
                commandBuilt = true;
                EXPECT_EQ(document->executeCommand(command), 0u);
            }
        }
        return result;
    }
    // Needs a runDateSheet that reached the date and time page first: selected starts at -1, which
    // is no index into shownEntries.
    CString selectedText() const { return shownEntries[static_cast<size_t>(selected)]; }

    std::vector<CString> shownEntries;
    int32_t selected = -1;
    bool commandBuilt = false;
};

// Picks one row for each of the three value types and checks the field's own format afterwards, so
// the path from list row through sheet and command to the field is covered as a whole.
TEST_F(VDateTimeFieldFormatStylePageTest, EachValueTypeListsItsRowsAndAChosenStyleReachesTheField)
{
    // The same row text has to be found and to give the same parts under an English and a German
    // locale. The locale object lives for one pass of the loop.
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        formatdialogtest::FormatDialogLocale shown(locale);
        RDFieldObject* date = dateStyleField(9);
        // In these scripts 1000 is the style list, whose rows are picked by their text, and 1 and
        // 2 are the IDOK and IDCANCEL buttons.
        ASSERT_EQ(runDateSheet(date, 9, "pick 1000 01-Mar-1999\nclick 1\n"), IDOK) << locale;
        // A lower bound, so that further rows in the list do not break the test.
        EXPECT_GE(shownEntries.size(), 18u);
        EXPECT_EQ(selectedText(), CString(u"01-Mar-1999"));
        const RDDateFieldFormat& ordered = formatOf(date).getDateFormat();
        // The row text can be read off part by part: 01 is a day with its leading zero, Mar a
        // short month, 1999 a long year, and they stand in the order day, month, year.
        EXPECT_EQ(ordered.getMonthType(), RDDateFieldFormatInstance::ShortMonth) << locale;
        EXPECT_EQ(ordered.getDayType(), RDDateFieldFormatInstance::LeadingZeroNumericDay);
        EXPECT_EQ(ordered.getYearType(), RDDateFieldFormatInstance::LongYear);
        EXPECT_EQ(ordered.getDateOrder(), RDDateFieldFormatInstance::DayMonthYear);
        // A style with parts of its own must cut the tie to the system's settings in two places,
        // the date format's Windows default type and the common format's flag. Were one of them
        // left on, the two formats would contradict each other.
        EXPECT_EQ(ordered.getWindowsDefaultType(), RDDateFieldFormatInstance::NotUsingWindowsDefaults);
        EXPECT_EQ(formatOf(date).getCommonFormat().getUseSystemDefaults(), 0);
    }

    RDFieldObject* time = dateStyleField(10);
    ASSERT_EQ(runDateSheet(time, 10, "pick 1000 1:23:45 pm\nclick 1\n"), IDOK);
    EXPECT_EQ(shownEntries[0], CString(u"System Default Time"));
    // The row 1:23:45 pm shows seconds as plain numbers and runs on a twelve-hour clock.
    EXPECT_EQ(formatOf(time).getTimeFormat().getSecondType(), RDTimeFieldFormatInstance::Numeric);
    EXPECT_EQ(formatOf(time).getTimeFormat().getTimeBase(), RDTimeFieldFormatInstance::TwelveHour);

    RDFieldObject* both = dateStyleField(15);
    // The two blanks are part of the row's text and needed for the match. The row has the time
    // before the date, which is order 1, and 3/1/99 puts the month first.
    ASSERT_EQ(runDateSheet(both, 15, "pick 1000 13:23  3/1/99\nclick 1\n"), IDOK);
    EXPECT_EQ(formatOf(both).getDateTimeFormat().getDateTimeOrder(), 1);
    EXPECT_EQ(formatOf(both).getDateFormat().getDateOrder(), RDDateFieldFormatInstance::MonthDayYear);
}

TEST_F(VDateTimeFieldFormatStylePageTest, ChoosingAStyleOverFormulasAsksFirstAndThenClearsThem)
{
    RDFieldObject* date = dateStyleField(9);
    RDFormulaFieldDefinition* made = nullptr;
    // The formula is made for slot 18 and must be set and looked up under the same number, as the
    // checks below do.
    ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"1"), 7, 18, nullptr, made), 0u);
    RDFieldFormat changed(formatOf(date));
    changed.getDateFormat().setConditionFormula(made, 18);
    ASSERT_EQ(date->setFieldFormat(changed), 0u);

    {
        // The inner block ends this sink's life before the accepting one is installed, so the two
        // do not nest.
        DateStylePageAnswer refuse(IDCANCEL);
        // The first click on OK raises the question, and its Cancel answer returns to the open
        // sheet. The script therefore needs the extra click on 2 to end the modal run, which is
        // why the result is IDCANCEL.
        ASSERT_EQ(runDateSheet(date, 9, "pick 1000 3/1/99\nclick 1\nclick 2\n"), IDCANCEL);
        ASSERT_EQ(refuse.texts.size(), 1u) << "OK asked, and Cancel kept the sheet open";
        EXPECT_EQ(refuse.texts[0], std::u16string(u"A new format without formulas was selected.  This will delete "
                                                  u"your previous formulas."));
        EXPECT_EQ(shownEntries.back(), CString(u"Custom Style"));
        // Refusing and then cancelling must leave the formula in the field's own format, not just
        // in the sheet.
        EXPECT_NE(formatOf(date).getDateFormat().getConditionFormula(18), nullptr);
    }
    DateStylePageAnswer accept(IDOK);
    // The same pick as before with the other answer: one click on OK is now enough to close the
    // sheet, and the command built from it removes the formula.
    ASSERT_EQ(runDateSheet(date, 9, "pick 1000 3/1/99\nclick 1\n"), IDOK);
    EXPECT_EQ(accept.texts.size(), 1u);
    EXPECT_EQ(formatOf(date).getDateFormat().getConditionFormula(18), nullptr);
}

TEST_F(VDateTimeFieldFormatStylePageTest, ReturningToCustomStyleRestoresTheFormatsItHad)
{
    RDFieldObject* date = dateStyleField(9);
    RDFieldFormat changed(formatOf(date));
    // The tilde marks the field's format, so that the check at the end can tell the restored
    // format from one belonging to a listed style.
    changed.getDateFormat().setFirstSeparator(CString(u"~"));
    ASSERT_EQ(date->setFieldFormat(changed), 0u);
    // March 1999 replaces the formats in the sheet, and picking Custom Style has to bring the
    // earlier ones back. As the outcome then equals the field's format, OK has nothing to write.
    ASSERT_EQ(runDateSheet(date, 9, "pick 1000 March 1999\npick 1000 Custom Style\nclick 1\n"), IDOK);
    EXPECT_EQ(selectedText(), CString(u"Custom Style"));
    EXPECT_EQ(formatOf(date).getDateFormat().getFirstSeparator(), CString(u"~"));
    EXPECT_FALSE(commandBuilt) << "the formats are as they were";
}

TEST_F(VDateTimeFieldFormatStylePageTest, TheCustomSheetOfADateShowsOnlyTheDateTabAndItsEditsSwitchToCustom)
{
    RDFieldObject* date = dateStyleField(9);
    // 1001 opens the custom sheet over this one, hence the two clicks on 1 at the end: the first
    // closes the custom sheet, the second the field format sheet. Starting from 3/1/99 makes both
    // later picks real changes, from 99 to 1999 and from 3 to March.
    ASSERT_EQ(runDateSheet(date, 9,
                  "pick 1000 3/1/99\nclick 1001\npick 16671 1999\nkey Control+Tab\npick 16667 March\n"
                  "click 1\nclick 1\n"),
        IDOK);
    const RDDateFieldFormat& ordered = formatOf(date).getDateFormat();
    EXPECT_EQ(ordered.getYearType(), RDDateFieldFormatInstance::LongYear);
    EXPECT_EQ(ordered.getMonthType(), RDDateFieldFormatInstance::LongMonth) << "Control+Tab stays on the one tab";
    // The list had 3/1/99 selected before the custom sheet was opened; the edits made there move
    // the selection to Custom Style.
    EXPECT_EQ(selectedText(), CString(u"Custom Style"));
}

TEST_F(VDateTimeFieldFormatStylePageTest, CancelInTheCustomSheetRestoresTheDateTimeDateTimeAndCommonFormats)
{
    RDFieldObject* both = dateStyleField(15);
    // Copied before the run, because formatOf refers to the format that a command would change.
    const RDFieldFormat before(formatOf(both));
    // The sheet opens on Date and Time; then Date, then Time.
    ASSERT_EQ(runDateSheet(both, 15,
                  "click 1001\npick 16728 Time Date\nkey Control+Tab\npick 16671 None\nclick 16665\n"
                  "key Control+Tab\nclick 16722\nclick 16516\nclick 2\nclick 1\n"),
        IDOK);
    const RDFieldFormat& after = formatOf(both);
    EXPECT_EQ(after.getDateTimeFormat().getDateTimeOrder(), before.getDateTimeFormat().getDateTimeOrder());
    EXPECT_EQ(after.getDateFormat().getYearType(), before.getDateFormat().getYearType());
    EXPECT_EQ(after.getDateFormat().getDateOrder(), before.getDateFormat().getDateOrder());
    EXPECT_EQ(after.getTimeFormat().getTimeBase(), before.getTimeFormat().getTimeBase());
    EXPECT_EQ(after.getCommonFormat().getUseSystemDefaults(), before.getCommonFormat().getUseSystemDefaults());
    EXPECT_FALSE(commandBuilt);
}

// Makes edits on three tabs and leaves each tab for the next or for OK, so it would fail if
// changing tabs dropped what had been entered on the one before.
TEST_F(VDateTimeFieldFormatStylePageTest, OkInTheCustomSheetOfADateTimeKeepsTheEditsOfEveryTab)
{
    RDFieldObject* both = dateStyleField(15);
    ASSERT_EQ(runDateSheet(both, 15,
                  "click 1001\npick 16728 Time Date\nkey Control+Tab\npick 16671 None\n"
                  "key Control+Tab\nclick 16722\nclick 1\nclick 1\n"),
        IDOK);
    const RDFieldFormat& after = formatOf(both);
    // One check per tab: Time Date became order 1, the year None became NoYear, and the click on
    // 16722 became the twenty-four hour clock.
    EXPECT_EQ(after.getDateTimeFormat().getDateTimeOrder(), 1);
    EXPECT_EQ(after.getDateFormat().getYearType(), RDDateFieldFormatInstance::NoYear);
    EXPECT_EQ(after.getTimeFormat().getTimeBase(), RDTimeFieldFormatInstance::TwentyFourHour);
    EXPECT_TRUE(commandBuilt);
}

// The Date tab's day-of-week controls as the sheet's OK found them.
class DateStyleSheetWatched : public VDateTimeCustomStyleSheet {
public:
    using VDateTimeCustomStyleSheet::VDateTimeCustomStyleSheet;
    // The flags start as true, so a false after the run can only have been put there by OnCmdMsg.
    bool separatorEnabled = true;
    bool enclosureEnabled = true;
    bool positionEnabled = true;

    // Reads the controls before it hands the command on, since the base class may close the sheet
    // on OK or Cancel and the windows would then be gone. If the Date page has no window, the
    // flags keep their values.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (HWND date = datePage().m_hWnd; date && (id == IDOK || id == IDCANCEL)) {
            separatorEnabled = ::IsWindowEnabled(::GetDlgItem(date, VDateFieldFormatPage::DayOfWeekSeparatorId));
            enclosureEnabled = ::IsWindowEnabled(::GetDlgItem(date, VDateFieldFormatPage::EnclosureId));
            positionEnabled = ::IsWindowEnabled(::GetDlgItem(date, VDateFieldFormatPage::DayOfWeekPositionId));
        }
        return VDateTimeCustomStyleSheet::OnCmdMsg(id, code);
    }
};

TEST_F(VDateTimeFieldFormatStylePageTest, TheCustomSheetsTabsFollowTheValueType)
{
    struct Case {
        int32_t valueType;
        int pages;
        UINT start;
    };
    // The date and the time type each get a single page of their own, while 15, which has both,
    // gets three and starts on the combined one.
    for (const Case& c : {Case{9, 1, VDateFieldFormatPage::TemplateId}, Case{10, 1, VTimeFieldFormatPage::TemplateId},
             Case{15, 3, VDateTimeFieldFormatPage::TemplateId}}) {
        RDFieldObject* field = dateStyleField(c.valueType);
        // The sheet is given plain pointers to the sample and to formats inside it, so the sample
        // has to be declared first and outlive the sheet.
        std::unique_ptr<ReportObjectSample> sample(ReportObjectSample::createForFieldReportObject(*field));
        RDFieldFormat& format = *sample->getFieldFormat();
        VDateTimeCustomStyleSheet sheet(nullptr, nullptr, nullptr, sample.get(), report.report.fields, c.valueType,
            &format.getCommonFormat(), &format.getDateTimeFormat(), &format.getDateFormat(), &format.getTimeFormat());
        // Nothing is run here: the page count and the start page are settled once the sheet is
        // constructed.
        EXPECT_EQ(sheet.GetPageCount(), c.pages) << c.valueType;
        EXPECT_EQ(sheet.m_startPageId, c.start) << c.valueType;
    }
}

TEST_F(VDateTimeFieldFormatStylePageTest, DayOfWeekNoneDisablesItsSeparatorEnclosureAndPosition)
{
    RDFieldObject* field = dateStyleField(9);
    std::unique_ptr<ReportObjectSample> sample(ReportObjectSample::createForFieldReportObject(*field));
    RDFieldFormat& format = *sample->getFieldFormat();
    {
        // The sheet works on the sample's formats directly, so what this first run chooses is
        // still there when the second sheet is built over the same sample.
        DateStyleSheetWatched sheet(nullptr, nullptr, nullptr, sample.get(), report.report.fields, 9,
            &format.getCommonFormat(), &format.getDateTimeFormat(), &format.getDateFormat(), &format.getTimeFormat());
        ASSERT_EQ(runModal(sheet, "pick 16812 Long\nclick 1\n"), IDOK);
        EXPECT_TRUE(sheet.separatorEnabled);
        EXPECT_TRUE(sheet.enclosureEnabled);
        EXPECT_TRUE(sheet.positionEnabled);
    }
    EXPECT_EQ(format.getDateFormat().getDayOfWeekType(), RDDateFieldFormatInstance::LongDayOfWeek);
    DateStyleSheetWatched sheet(nullptr, nullptr, nullptr, sample.get(), report.report.fields, 9,
        &format.getCommonFormat(), &format.getDateTimeFormat(), &format.getDateFormat(), &format.getTimeFormat());
    // The format holds the long day of week from the first run, so None is a change and not what
    // the sheet opened with. The three dependent controls have to follow it before OK is pressed.
    ASSERT_EQ(runModal(sheet, "pick 16812 None\nclick 1\n"), IDOK);
    EXPECT_FALSE(sheet.separatorEnabled);
    EXPECT_FALSE(sheet.enclosureEnabled);
    EXPECT_FALSE(sheet.positionEnabled);
    EXPECT_EQ(format.getDateFormat().getDayOfWeekType(), RDDateFieldFormatInstance::NoDayOfWeek);
}

TEST_F(VDateTimeFieldFormatStylePageTest, WindowsDefaultShortFillsEveryOptionAndALaterEditTurnsCustom)
{
    RDFieldObject* field = dateStyleField(9);
    std::unique_ptr<ReportObjectSample> sample(ReportObjectSample::createForFieldReportObject(*field));
    RDFieldFormat& format = *sample->getFieldFormat();
    RDDateFieldFormat& date = format.getDateFormat();
    // Sets up a format that differs from the Windows short date on purpose: no system default, no
    // year, and one option whose mask bit is cleared, so it counts as not set.
    date.setWindowsDefaultType(RDDateFieldFormatInstance::NotUsingWindowsDefaults);
    date.setYearType(RDDateFieldFormatInstance::NoYear);
    date.setSetMask(date.getSetMask() & ~RDDateFieldFormatInstance::EraTypeBit);
    // The expected values come from the default settings at run time, so the test does not depend
    // on how the machine writes a short date.
    const RDDateFieldFormat& shortDate = GetDefaultFieldFormatSettings()->getShortDateFormat().getDateFormat();
    {
        VDateTimeCustomStyleSheet sheet(nullptr, nullptr, nullptr, sample.get(), report.report.fields, 9,
            &format.getCommonFormat(), &format.getDateTimeFormat(), &date, &format.getTimeFormat());
        ASSERT_EQ(runModal(sheet, "pick 16820 Windows Default Short\nclick 1\n"), IDOK);
    }
    // 0x7FFF is the lowest fifteen mask bits. Choosing a Windows default has to set them all,
    // leaving no option unset.
    EXPECT_EQ(date.getSetMask() & 0x7FFFu, 0x7FFFu);
    EXPECT_EQ(date.getWindowsDefaultType(), RDDateFieldFormatInstance::UseWindowsShortDate);
    EXPECT_EQ(date.getYearType(), shortDate.getYearType());
    // The common format's flag follows the date format's Windows default type, on here and off
    // again after the edit below.
    EXPECT_EQ(format.getCommonFormat().getUseSystemDefaults(), 1);
    VDateTimeCustomStyleSheet sheet(nullptr, nullptr, nullptr, sample.get(), report.report.fields, 9,
        &format.getCommonFormat(), &format.getDateTimeFormat(), &date, &format.getTimeFormat());
    // A precondition for the next step: if the short date had no day, picking None would change
    // nothing and could not show the switch to custom.
    ASSERT_NE(date.getDayType(), RDDateFieldFormatInstance::NoDay);
    // A single edit to one part is enough to end the use of the Windows default, in the date
    // format and in the common format alike.
    ASSERT_EQ(runModal(sheet, "pick 16669 None\nclick 1\n"), IDOK);
    EXPECT_EQ(date.getWindowsDefaultType(), RDDateFieldFormatInstance::NotUsingWindowsDefaults);
    EXPECT_EQ(date.getDayType(), RDDateFieldFormatInstance::NoDay);
    EXPECT_EQ(format.getCommonFormat().getUseSystemDefaults(), 0);
}

} // namespace
