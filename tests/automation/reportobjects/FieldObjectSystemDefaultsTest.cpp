// The field-format members of IFieldObject with steps of their own: taking
// up the system defaults again, the date's system default, the calendars
// the system offers, and the line spacing with its 16.16 multiple.
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/nls/Calendars.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The date options a default format decides, as one comparable value.
std::vector<int32_t> systemDefaultsDateOptions(const RDDateFieldFormat& format)
{
    // The windows default type is left out on purpose of the comparison: a date can carry the
    // options of the short date default and still have another type, as the DateWindowsDefaultType
    // test expects.
    return {format.getDateOrder(), format.getYearType(), format.getMonthType(), format.getDayType(),
        format.getDayOfWeekType(), format.getEraType(), format.getCalendarType()};
}

class FieldObjectSystemDefaultsTest : public FieldObjectAutomationFixture {
protected:
    void SetUp() override
    {
        FieldObjectAutomationFixture::SetUp();
        // Only borrowed: the tests read the defaults to compare against and do not free them.
        settings = GetDefaultFieldFormatSettings();
        ASSERT_NE(settings, nullptr);
        date = placeFieldOfType(u"shipped", RDFieldDefinitionInterface::DateType, 0);
        text = placeFieldOfType(u"remark", RDFieldDefinitionInterface::StringType, 300);
        ASSERT_NE(date, nullptr);
        ASSERT_NE(text, nullptr);
        // The tests expect exact hint lists, so whatever placing the fields sent must be gone
        // first.
        settle();
    }
    // Date options unlike either default's.
    static void giveOwnDateOptions(RDFieldObject& object, int32_t windowsDefault)
    {
        // Writes to the format directly, which sends no hints and leaves the history alone. The
        // system defaults flag is turned off as well, so that finding it on later proves that the
        // put did it.
        RDDateFieldFormat& format = fieldFormatOf(object).getDateFormat();
        format.setWindowsDefaultType(windowsDefault);
        format.setYearType(2);
        format.setMonthType(4);
        format.setDateOrder(2);
        fieldFormatOf(object).getCommonFormat().setUseSystemDefaults(0);
    }

    // Calendars 1 and 2 on offer, 3 to 12 not.
    ScopedEnvironment systemDefaultsLocale{"LC_ALL", "en_US.UTF-8"};
    const VDefaultFieldFormatSettings* settings = nullptr;
    RDFieldObject* date = nullptr;
    RDFieldObject* text = nullptr;
};

TEST_F(FieldObjectSystemDefaultsTest, UseSystemDefaultsOnAShortDateFieldTakesTheShortDateDefault)
{
    // The windows default type chosen here is what makes the put take the short date default.
    giveOwnDateOptions(*date, RDDateFieldFormat::UseWindowsShortDate);
    const ComPtr<IFieldObject> object = fieldObjectOf(*date);
    ASSERT_EQ(object->put_UseSystemDefaults(VARIANT_TRUE), S_OK);
    VARIANT_BOOL on = VARIANT_FALSE;
    ASSERT_EQ(object->get_UseSystemDefaults(&on), S_OK);
    EXPECT_EQ(on, VARIANT_TRUE);
    EXPECT_EQ(systemDefaultsDateOptions(fieldFormatOf(*date).getDateFormat()),
        systemDefaultsDateOptions(settings->getShortDateFormat().getDateFormat()));
    // Exactly one hint for the whole put, however many options it replaced.
    EXPECT_EQ(view.hints(), std::vector<int32_t>{1018});
    EXPECT_FALSE(canUndo()) << "an automation put empties the history";
}

TEST_F(FieldObjectSystemDefaultsTest, UseSystemDefaultsKeepsTheDateOptionsOfADateThatUsesNoSystemDefault)
{
    // With this type there is no default to take from, so order 2, year type 2 and month type 4
    // must survive, while the flag still goes on.
    giveOwnDateOptions(*date, RDDateFieldFormat::NotUsingWindowsDefaults);
    const std::vector<int32_t> own = systemDefaultsDateOptions(fieldFormatOf(*date).getDateFormat());
    ASSERT_EQ(fieldObjectOf(*date)->put_UseSystemDefaults(VARIANT_TRUE), S_OK);
    EXPECT_EQ(systemDefaultsDateOptions(fieldFormatOf(*date).getDateFormat()), own);
    EXPECT_EQ(fieldFormatOf(*date).getCommonFormat().getUseSystemDefaults(), 1);
}

TEST_F(FieldObjectSystemDefaultsTest, UseSystemDefaultsOnANumberFieldShowsACurrencySymbolOnlyWhenItsCurrencyDid)
{
    RDFieldObject* amount = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 600);
    ASSERT_NE(amount, nullptr);
    RDFieldFormat& format = fieldFormatOf(*amount);
    // The two sub-formats are set apart on purpose: the currency one has 0 and the numeric one 2.
    // The put must bring the numeric one to 0, which shows that the currency sub-format's setting
    // decides and not the numeric one's own.
    format.getCurrencyFormat().setCurrencySymbolType(0);
    format.getNumericFormat().setCurrencySymbolType(2);
    ASSERT_EQ(fieldObjectOf(*amount)->put_UseSystemDefaults(VARIANT_TRUE), S_OK);
    EXPECT_EQ(format.getNumericFormat().getCurrencySymbolType(), 0);
}

TEST_F(FieldObjectSystemDefaultsTest, InInstanceModeTheDefaultsAreRefusedAndOtherOptionsGoUnannounced)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*date);
    // The checks up to leaveInstanceMode are EXPECTs, so that a failure does not leave the test
    // with the section still in instance mode.
    detailSection()->enterInstanceMode();
    EXPECT_EQ(object->put_UseSystemDefaults(VARIANT_TRUE), E_ACCESSDENIED);
    EXPECT_EQ(object->put_DateWindowsDefaultType(lmUseWindowsShortDate), E_ACCESSDENIED);
    EXPECT_EQ(object->put_SuppressIfDuplicated(VARIANT_TRUE), S_OK);
    VARIANT_BOOL suppressed = VARIANT_FALSE;
    EXPECT_EQ(object->get_SuppressIfDuplicated(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_TRUE) << "the instance format takes the change";
    EXPECT_TRUE(view.hints().empty());
    detailSection()->leaveInstanceMode();
    // Read after leaving instance mode and from the design format itself, so the instance's value
    // cannot stand in for it.
    const RDFieldFormat* design = date->getDesignFieldFormat()->asFieldFormat();
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->getCommonFormat().getSuppressIfDuplicated(), 0) << "the design format keeps its own";
}

TEST_F(FieldObjectSystemDefaultsTest, DateWindowsDefaultTypesTakeTheDefaultsAndTwoLeavesThem)
{
    struct Case {
        LMDateWindowsDefaultType put;
        const RDFieldFormat& defaults;
        LONG read;
        int16_t useSystemDefaults;
    };
    // The third row is the odd one: it takes the short date options like the second, but reads
    // back its own type and leaves the flag off.
    const Case cases[] = {
        {lmUseWindowsLongDate, settings->getLongDateFormat(), lmUseWindowsLongDate, 1},
        {lmUseWindowsShortDate, settings->getShortDateFormat(), lmUseWindowsShortDate, 1},
        {lmNotUsingWindowsDefaults, settings->getShortDateFormat(), lmNotUsingWindowsDefaults, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put);
        // Repeated for each row, since the second and third expect the same options and the third
        // could otherwise pass on what the second left. The type is already
        // NotUsingWindowsDefaults here, so the third put must replace the options even though its
        // type is not new.
        giveOwnDateOptions(*date, RDDateFieldFormat::NotUsingWindowsDefaults);
        const ComPtr<IFieldObject> object = fieldObjectOf(*date);
        ASSERT_EQ(object->put_DateWindowsDefaultType(c.put), S_OK);
        LMDateWindowsDefaultType read = lmUseWindowsLongDate;
        ASSERT_EQ(object->get_DateWindowsDefaultType(&read), S_OK);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(fieldFormatOf(*date).getCommonFormat().getUseSystemDefaults(), c.useSystemDefaults);
        EXPECT_EQ(systemDefaultsDateOptions(fieldFormatOf(*date).getDateFormat()),
            systemDefaultsDateOptions(c.defaults.getDateFormat()));
    }
    // One past the last of the three accepted types.
    EXPECT_EQ(fieldObjectOf(*date)->put_DateWindowsDefaultType(static_cast<LMDateWindowsDefaultType>(3)),
        E_INVALIDARG);
}

TEST_F(FieldObjectSystemDefaultsTest, AStringFieldKeepsTheWindowsDefaultTypeTheShortDateDefaultCarries)
{
    // On a date field this put reads back as the type that was put. On a string field the type
    // stored is the one that comes with the short date default.
    ASSERT_EQ(fieldObjectOf(*text)->put_DateWindowsDefaultType(lmNotUsingWindowsDefaults), S_OK);
    EXPECT_EQ(fieldFormatOf(*text).getDateFormat().getWindowsDefaultType(),
        settings->getShortDateFormat().getDateFormat().getWindowsDefaultType());
    EXPECT_EQ(fieldFormatOf(*text).getCommonFormat().getUseSystemDefaults(), 0);
}

TEST_F(FieldObjectSystemDefaultsTest, OnlyCalendarsTheSystemOffersAreTaken)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*date);
    // 13 and 0 lie outside the calendar numbers 1 to 12 and fail as bad arguments. The Japanese
    // calendar is a valid number that the locale does not offer, so it fails with a string error
    // and a description instead.
    EXPECT_EQ(object->put_DateCalendarType(static_cast<LMDateCalendarType>(13)), E_INVALIDARG);
    EXPECT_EQ(object->put_DateCalendarType(static_cast<LMDateCalendarType>(0)), E_INVALIDARG);
    EXPECT_EQ(object->put_DateCalendarType(lmJapaneseCalendar), stringFailure(31424));
    EXPECT_EQ(errorDescription(), "Calendar type is not supported.");
    EXPECT_EQ(object->put_DateCalendarType(lmGregorianUSCalendar), S_OK);
    // Starts at a different calendar, so the getter must really write its answer.
    LMDateCalendarType read = lmGregorianCalendar;
    ASSERT_EQ(object->get_DateCalendarType(&read), S_OK);
    EXPECT_EQ(read, lmGregorianUSCalendar);
}

TEST_F(FieldObjectSystemDefaultsTest, TheCalendarNumbersAreThePlatformsCalendarIds)
{
    // The equality lets a calendar number be cast to a CALID without a table between them. All
    // twelve are listed, so a renumbered constant on our side fails here.
    const std::pair<LMDateCalendarType, CALID> pairs[] = {{lmGregorianCalendar, CAL_GREGORIAN},
        {lmGregorianUSCalendar, CAL_GREGORIAN_US}, {lmJapaneseCalendar, CAL_JAPAN},
        {lmTaiwaneseCalendar, CAL_TAIWAN}, {lmKoreanCalendar, CAL_KOREA}, {lmHijriCalendar, CAL_HIJRI},
        {lmThaiCalendar, CAL_THAI}, {lmHebrewCalendar, CAL_HEBREW},
        {lmGregorianMEFrenchCalendar, CAL_GREGORIAN_ME_FRENCH}, {lmGregorianArabicCalendar, CAL_GREGORIAN_ARABIC},
        {lmGregorianXlitEnglishCalendar, CAL_GREGORIAN_XLIT_ENGLISH},
        {lmGregorianXlitFrenchCalendar, CAL_GREGORIAN_XLIT_FRENCH}};
    for (const auto& [type, calendar] : pairs)
        EXPECT_EQ(static_cast<CALID>(type), calendar);
}

TEST_F(FieldObjectSystemDefaultsTest, LineSpacingIsStoredAsA1616MultipleOrWholeTwips)
{
    struct Case {
        double spacing;
        LMLineSpacingType type;
        HRESULT answer;
        uint32_t stored;
        double read;
    };
    // A multiple is stored times 65536: 1.5 gives 98304 and 32767.5 gives 0x7FFF8000. An exact
    // spacing loses its fraction without rounding, so 240.7 becomes 240. 32768 is refused for both
    // types; as a multiple it would need 0x80000000, the sign bit of a 32-bit number. The last two
    // columns of a refused row are not used.
    const Case cases[] = {
        {1.5, lmMultipleSpacing, S_OK, 98304, 1.5},
        {240.7, lmExactSpacing, S_OK, 240, 240.0},
        {0.0, lmExactSpacing, S_OK, 0, 0.0},
        {32767.5, lmMultipleSpacing, S_OK, 0x7FFF8000, 32767.5},
        {-1.0, lmExactSpacing, E_INVALIDARG, 0, 0.0},
        {-0.5, lmMultipleSpacing, E_INVALIDARG, 0, 0.0},
        {32768.0, lmMultipleSpacing, E_INVALIDARG, 0, 0.0},
        {32768.0, lmExactSpacing, E_INVALIDARG, 0, 0.0},
        {1.0, static_cast<LMLineSpacingType>(2), E_INVALIDARG, 0, 0.0},
    };
    const ComPtr<IFieldObject> object = fieldObjectOf(*text);
    RDStringFieldFormat& format = fieldFormatOf(*text).getStringFormat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        // Puts a known spacing back before each row, so a refused row is compared with this and
        // not with what the row before it stored.
        format.setLineSpacing(RDStringFieldFormat::SingleSpacing, lmMultipleSpacing);
        EXPECT_EQ(object->SetLineSpacing(c.spacing, c.type), c.answer);
        if (FAILED(c.answer)) {
            EXPECT_EQ(format.getLineSpacing(), RDStringFieldFormat::SingleSpacing) << "a refused spacing changes nothing";
            continue;
        }
        EXPECT_EQ(format.getLineSpacing(), c.stored);
        // Neither start value is an expected answer, so a getter that wrote nothing would be
        // noticed. The doubles can be compared exactly, as every expected number has an exact
        // binary form.
        double read = -1.0;
        LMLineSpacingType type = static_cast<LMLineSpacingType>(-1);
        ASSERT_EQ(object->get_LineSpacing(&read), S_OK);
        ASSERT_EQ(object->get_LineSpacingType(&type), S_OK);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(FieldObjectSystemDefaultsTest, LineSpacingAsksTheSinksWithTheLineSpacingTypesDispid)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*text);
    SectionEditSink veto(S_FALSE);
    const auto advice = adviseSectionSink(object.get(), IID_IPropertyNotifySink, &veto);
    EXPECT_EQ(object->SetLineSpacing(2.0, lmMultipleSpacing), S_OK);
    // SetLineSpacing changes both the spacing and its type but asks once, and the veto ends it
    // with S_OK and nothing stored.
    EXPECT_EQ(veto.asked, std::vector<DISPID>{0x1F5});
    EXPECT_EQ(fieldFormatOf(*text).getStringFormat().getLineSpacing(), RDStringFieldFormat::SingleSpacing);
}

TEST_F(FieldObjectSystemDefaultsTest, AClosedSectionRefusesAChangeButNotTheCurrentValue)
{
    const ComPtr<IFieldObject> object = fieldObjectOf(*text);
    LONG indent = 0;
    ASSERT_EQ(object->get_FirstLineIndent(&indent), S_OK);
    LONG colour = 0;
    ASSERT_EQ(object->get_TextColor(&colour), S_OK);
    // From here a put of the value already there answers S_OK and any other is denied, so the
    // comparison with the current value comes before the access check. Both values were read
    // beforehand to have something unchanged to put.
    detailSection()->freezeInstanceValues();
    EXPECT_EQ(object->put_FirstLineIndent(indent), S_OK);
    EXPECT_EQ(object->put_FirstLineIndent(indent + 120), E_ACCESSDENIED);
    EXPECT_EQ(object->put_TextColor(colour), S_OK);
    // Flipping the low eight bits gives a colour that differs from the current one whatever it is:
    // 0 becomes 255.
    EXPECT_EQ(object->put_TextColor(colour ^ 0xFF), E_ACCESSDENIED);
    EXPECT_EQ(object->put_HorAlignment(static_cast<LMAlignment>(2)), E_ACCESSDENIED);
    // Ends the frozen state before the format is read, so that the last checks look at the field
    // as it stands outside it.
    detailSection()->leaveInstanceMode();
    EXPECT_EQ(fieldFormatOf(*text).getStringFormat().getFirstLineIndent(), indent);
    EXPECT_TRUE(view.hints().empty());
}

} // namespace
