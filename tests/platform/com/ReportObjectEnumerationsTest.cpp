// The enumerations that report objects and field definitions exchange with
// hosts, read back through the module's type library and compared with the
// values hosts are promised and with the constants of the generated headers.
#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibrary.h"

#include "tests/platform/com/VariantTestSupport.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using varianttest::textOf;
using varianttest::takenText;

// One expected member, with its number given twice: as a literal and as the constant from the
// generated header. The literal is the reference. The type library and the header are compared
// with it separately, so a change in one of them shows up even if the other changes with it. For
// lmPlaceRight the literal is 4, and both the library and the header have to say 4.
struct EnumConstant {
    // The spelling as declared. The comparison with the library respects case; the lookup test
    // derives an upper-case copy from it.
    const char16_t* name;
    // Write this as a plain number. If it were taken from the header constant, the check of the
    // header against it would hold whatever the header says.
    LONG value;
    // Filled with the symbol itself, so a constant that is gone from the header stops the build
    // before a test can run.
    LONG header;
};

// One enumeration as the library is expected to declare it. The name finds the type, the id is
// compared and looked up in its turn, and the constants are compared position by position.
struct Enumeration {
    // Must match the library's spelling exactly, because the fixture's map compares names with
    // case. It is also the owner name that FindName has to lead back to.
    const char16_t* name;
    // Upper-case digits without braces; null for a type declared without one.
    const char* guid;
    // In declaration order, which need not be numerical: LMPieSize runs 64, 48, 32, 16, 0. Sorting
    // the entries by value would make the first test fail.
    std::vector<EnumConstant> constants;
};

// The reference that the first two tests walk through. A constant's name may stand in one row
// only, since the lookup by name expects exactly one declaration in the library. Values may repeat
// between enumerations, leave gaps or be negative, as lmHitNothing is with -1. The rows with a
// null id number their constants from multiples of 20, from 20 up to 220, and their ranges do not
// overlap: 40 to 48, then 60 to 68. To add a constant, put it at its place in the declaration with
// its literal and its header symbol.
const std::vector<Enumeration> ReportObjectEnumerations = {
    {u"LMAlignment", "7AAC9DB5-E436-497D-94A5-488180389459", {{u"lmDefaultAlign", 0, lmDefaultAlign},
        {u"lmLeftAlign", 1, lmLeftAlign}, {u"lmHorCenterAlign", 2, lmHorCenterAlign},
        {u"lmRightAlign", 3, lmRightAlign}, {u"lmJustified", 4, lmJustified}}},
    {u"LMAmPmType", "99B26F0E-25C8-4C1E-9FE0-9DCEC9CE6A21", {{u"lmAmPmBefore", 0, lmAmPmBefore},
        {u"lmAmPmAfter", 1, lmAmPmAfter}}},
    {u"LMBarSize", "78BB3E54-11BF-4DE1-932C-48967ECE2EEE", {{u"lmMinimumBarSize", 0, lmMinimumBarSize},
        {u"lmSmallBarSize", 1, lmSmallBarSize}, {u"lmAverageBarSize", 2, lmAverageBarSize},
        {u"lmLargeBarSize", 3, lmLargeBarSize}, {u"lmMaximumBarSize", 4, lmMaximumBarSize}}},
    {u"LMBooleanFieldFormatConditionFormulaType", nullptr, {
        {u"lmOutputFormatConditionFormulaType", 20, lmOutputFormatConditionFormulaType}}},
    {u"LMBooleanOutputType", "A1937314-8D1E-4E3A-A105-4B4B8861BF68", {{u"lmTrueOrFalse", 0, lmTrueOrFalse},
        {u"lmTOrF", 1, lmTOrF}, {u"lmYesOrNo", 2, lmYesOrNo}, {u"lmYOrN", 3, lmYOrN},
        {u"lmOneOrZero", 4, lmOneOrZero}}},
    {u"LMBorderConditionFormulaType", nullptr, {
        {u"lmLeftLineStyleConditionFormulaType", 40, lmLeftLineStyleConditionFormulaType},
        {u"lmRightLineStyleConditionFormulaType", 41, lmRightLineStyleConditionFormulaType},
        {u"lmTopLineStyleConditionFormulaType", 42, lmTopLineStyleConditionFormulaType},
        {u"lmBottomLineStyleConditionFormulaType", 43, lmBottomLineStyleConditionFormulaType},
        {u"lmHasDropShadowConditionFormulaType", 44, lmHasDropShadowConditionFormulaType},
        {u"lmBackgroundColorConditionFormulaType", 45, lmBackgroundColorConditionFormulaType},
        {u"lmBorderColorConditionFormulaType", 46, lmBorderColorConditionFormulaType},
        {u"lmTightHorizontalConditionFormulaType", 47, lmTightHorizontalConditionFormulaType},
        {u"lmTightVerticalConditionFormulaType", 48, lmTightVerticalConditionFormulaType}}},
    {u"LMCommonFieldFormatConditionFormulaType", nullptr, {
        {u"lmSuppressIfDuplicatedConditionFormulaType", 80, lmSuppressIfDuplicatedConditionFormulaType},
        {u"lmUseSystemDefaultConditionFormulaType", 81, lmUseSystemDefaultConditionFormulaType}}},
    {u"LMCurrencyPositionType", "37F5E061-E8B1-4978-861C-ACD06681801D", {
        {u"lmLeadingCurrencyInsideNegative", 0, lmLeadingCurrencyInsideNegative},
        {u"lmLeadingCurrencyOutsideNegative", 1, lmLeadingCurrencyOutsideNegative},
        {u"lmTrailingCurrencyInsideNegative", 2, lmTrailingCurrencyInsideNegative},
        {u"lmTrailingCurrencyOutsideNegative", 3, lmTrailingCurrencyOutsideNegative}}},
    {u"LMCurrencySymbolType", "EE5905F4-F0F8-45ED-9A90-F86280313475", {{u"lmCSTNoSymbol", 0, lmCSTNoSymbol},
        {u"lmCSTFixedSymbol", 1, lmCSTFixedSymbol}, {u"lmCSTFloatingSymbol", 2, lmCSTFloatingSymbol}}},
    {u"LMDateCalendarType", "A5A92172-E430-4E45-80EE-B18C62506E7D", {{u"lmGregorianCalendar", 1, lmGregorianCalendar},
        {u"lmGregorianUSCalendar", 2, lmGregorianUSCalendar}, {u"lmJapaneseCalendar", 3, lmJapaneseCalendar},
        {u"lmTaiwaneseCalendar", 4, lmTaiwaneseCalendar}, {u"lmKoreanCalendar", 5, lmKoreanCalendar},
        {u"lmHijriCalendar", 6, lmHijriCalendar}, {u"lmThaiCalendar", 7, lmThaiCalendar},
        {u"lmHebrewCalendar", 8, lmHebrewCalendar}, {u"lmGregorianMEFrenchCalendar", 9, lmGregorianMEFrenchCalendar},
        {u"lmGregorianArabicCalendar", 10, lmGregorianArabicCalendar},
        {u"lmGregorianXlitEnglishCalendar", 11, lmGregorianXlitEnglishCalendar},
        {u"lmGregorianXlitFrenchCalendar", 12, lmGregorianXlitFrenchCalendar}}},
    {u"LMDateEraType", "3242BEAA-8556-422B-81C8-1FFC7CE2F1D3", {{u"lmShortEra", 0, lmShortEra},
        {u"lmLongEra", 1, lmLongEra}, {u"lmNoEra", 2, lmNoEra}}},
    {u"LMDateFieldFormatConditionFormulaType", nullptr, {
        {u"lmYearFormatConditionFormulaType", 120, lmYearFormatConditionFormulaType},
        {u"lmMonthFormatConditionFormulaType", 121, lmMonthFormatConditionFormulaType},
        {u"lmDayFormatConditionFormulaType", 122, lmDayFormatConditionFormulaType},
        {u"lmWindowsDefaultTypeConditionFormulaType", 123, lmWindowsDefaultTypeConditionFormulaType},
        {u"lmDateOrderConditionFormulaType", 124, lmDateOrderConditionFormulaType},
        {u"lmDayOfWeekTypeConditionFormulaType", 125, lmDayOfWeekTypeConditionFormulaType},
        {u"lmDayOfWeekSeparatorConditionFormulaType", 126, lmDayOfWeekSeparatorConditionFormulaType},
        {u"lmDayOfWeekPositionConditionFormulaType", 127, lmDayOfWeekPositionConditionFormulaType},
        {u"lmDateFirstSeparatorConditionFormulaType", 128, lmDateFirstSeparatorConditionFormulaType},
        {u"lmDateSecondSeparatorConditionFormulaType", 129, lmDateSecondSeparatorConditionFormulaType},
        {u"lmEraTypeConditionFormulaType", 130, lmEraTypeConditionFormulaType},
        {u"lmCalendarTypeConditionFormulaType", 131, lmCalendarTypeConditionFormulaType},
        {u"lmDatePrefixSeparatorConditionFormulaType", 132, lmDatePrefixSeparatorConditionFormulaType},
        {u"lmDateSuffixSeparatorConditionFormulaType", 133, lmDateSuffixSeparatorConditionFormulaType},
        {u"lmDayOfWeekEnclosureConditionFormulaType", 134, lmDayOfWeekEnclosureConditionFormulaType}}},
    {u"LMDateOrder", "7E35D471-7F2D-408E-A445-BB38CC6FB976", {{u"lmYearMonthDay", 0, lmYearMonthDay},
        {u"lmDayMonthYear", 1, lmDayMonthYear}, {u"lmMonthDayYear", 2, lmMonthDayYear}}},
    {u"LMDateTimeFieldFormatConditionFormulaType", nullptr, {
        {u"lmDateTimeOrderConditionFormulaType", 140, lmDateTimeOrderConditionFormulaType},
        {u"lmDateTimeSeparatorConditionFormulaType", 141, lmDateTimeSeparatorConditionFormulaType}}},
    {u"LMDateWindowsDefaultType", "B8B3845A-0B5A-42EC-A8A2-1D94AAD036D1", {
        {u"lmUseWindowsLongDate", 0, lmUseWindowsLongDate}, {u"lmUseWindowsShortDate", 1, lmUseWindowsShortDate},
        {u"lmNotUsingWindowsDefaults", 2, lmNotUsingWindowsDefaults}}},
    {u"LMDayType", "BA55E0F8-AB2E-4BCE-9A2D-73CAD742DAD3", {{u"lmNumericDay", 0, lmNumericDay},
        {u"lmLeadingZeroNumericDay", 1, lmLeadingZeroNumericDay}, {u"lmNoDay", 2, lmNoDay}}},
    {u"LMDiscreteOrRangeKind", "F5911F86-266B-4C98-8A93-26F94BB7F342", {{u"lmDiscreteValue", 0, lmDiscreteValue},
        {u"lmRangeValue", 1, lmRangeValue}, {u"lmDiscreteAndRangeValue", 2, lmDiscreteAndRangeValue}}},
    {u"LMDivisionMethod", "25A96EE9-7818-48E2-BA7E-93D1D6E47D18", {{u"lmAutomaticDivision", 0, lmAutomaticDivision},
        {u"lmManualDivision", 1, lmManualDivision}}},
    {u"LMFieldFormatCommandID", "62066561-16B4-48D1-AE3E-9BF22B5347A3", {
        {u"lmFieldFormatDollar", 0, lmFieldFormatDollar}, {u"lmFieldFormatComma", 1, lmFieldFormatComma},
        {u"lmFieldFormatPercent", 2, lmFieldFormatPercent}, {u"lmFieldFormatIncDecimal", 3, lmFieldFormatIncDecimal},
        {u"lmFieldFormatDecDecimal", 4, lmFieldFormatDecDecimal}}},
    {u"LMFieldKind", "E9A8DD3E-1935-4E04-955C-94607F95BB3A", {{u"lmDatabaseField", 1, lmDatabaseField},
        {u"lmFormulaField", 2, lmFormulaField}, {u"lmSummaryField", 3, lmSummaryField},
        {u"lmSpecialVarField", 4, lmSpecialVarField}, {u"lmGroupNameField", 5, lmGroupNameField},
        {u"lmParameterField", 6, lmParameterField}, {u"lmRunningTotalField", 7, lmRunningTotalField},
        {u"lmSQLExpressionField", 8, lmSQLExpressionField}}},
    {u"LMFieldValueType", "BEB8FC71-BFBB-410B-AB97-5C442AEB2D8A", {{u"lmInt8sField", 1, lmInt8sField},
        {u"lmInt8uField", 2, lmInt8uField}, {u"lmInt16sField", 3, lmInt16sField}, {u"lmInt16uField", 4, lmInt16uField},
        {u"lmInt32sField", 5, lmInt32sField}, {u"lmInt32uField", 6, lmInt32uField},
        {u"lmNumberField", 7, lmNumberField}, {u"lmCurrencyField", 8, lmCurrencyField},
        {u"lmBooleanField", 9, lmBooleanField}, {u"lmDateField", 10, lmDateField}, {u"lmTimeField", 11, lmTimeField},
        {u"lmStringField", 12, lmStringField}, {u"lmTransientMemoField", 13, lmTransientMemoField},
        {u"lmPersistentMemoField", 14, lmPersistentMemoField}, {u"lmBlobField", 15, lmBlobField},
        {u"lmDateTimeField", 16, lmDateTimeField}, {u"lmBitmapField", 17, lmBitmapField},
        {u"lmIconField", 18, lmIconField}, {u"lmPictureField", 19, lmPictureField}, {u"lmOleField", 20, lmOleField},
        {u"lmChartField", 21, lmChartField}, {u"lmUnknownField", 22, lmUnknownField}}},
    {u"LMFontColorConditionFormulaType", nullptr, {{u"lmColorConditionFormulaType", 180, lmColorConditionFormulaType},
        {u"lmFontConditionFormulaType", 181, lmFontConditionFormulaType},
        {u"lmFontStyleConditionFormulaType", 182, lmFontStyleConditionFormulaType},
        {u"lmFontSizeConditionFormulaType", 183, lmFontSizeConditionFormulaType},
        {u"lmFontStrikeOutConditionFormulaType", 184, lmFontStrikeOutConditionFormulaType},
        {u"lmFontUnderLineConditionFormulaType", 185, lmFontUnderLineConditionFormulaType}}},
    {u"LMFormulaSyntax", "E686F553-021B-4422-B535-C63480B8B312", {{u"lmLumoraSyntaxFormula", 0, lmLumoraSyntaxFormula},
        {u"lmBasicSyntaxFormula", 1, lmBasicSyntaxFormula}}},
    {u"LMGraphColor", "CC56D523-179B-426B-98F5-741844BE6CF3", {{u"lmColorGraph", 0, lmColorGraph},
        {u"lmBlackAndWhiteGraph", 1, lmBlackAndWhiteGraph}}},
    {u"LMGraphDataPoint", "8E8CEE98-C546-4703-B9FB-98EE72D7B7FA", {{u"lmNone", 0, lmNone},
        {u"lmShowLabel", 1, lmShowLabel}, {u"lmShowValue", 2, lmShowValue}}},
    {u"LMGraphDataType", "FB16C57A-C6EC-43A2-8409-661E975ABB08", {{u"lmGroupGraph", 0, lmGroupGraph},
        {u"lmDetailGraph", 1, lmDetailGraph}, {u"lmCrossTabGraph", 2, lmCrossTabGraph},
        {u"lmOlapGraph", 3, lmOlapGraph}}},
    {u"LMGraphDirection", "6D36E28C-4B2A-438E-BC06-905EACCFC46F", {{u"lmHorizontalGraph", 0, lmHorizontalGraph},
        {u"lmVerticalGraph", 1, lmVerticalGraph}}},
    {u"LMGraphType", "A5559C93-85F4-4986-AE46-4B69DC725210", {{u"lmSideBySideBarGraph", 0, lmSideBySideBarGraph},
        {u"lmStackedBarGraph", 1, lmStackedBarGraph}, {u"lmPercentBarGraph", 2, lmPercentBarGraph},
        {u"lmFaked3DSideBySideBarGraph", 3, lmFaked3DSideBySideBarGraph},
        {u"lmFaked3DStackedBarGraph", 4, lmFaked3DStackedBarGraph},
        {u"lmFaked3DPercentBarGraph", 5, lmFaked3DPercentBarGraph}, {u"lmRegularLineGraph", 10, lmRegularLineGraph},
        {u"lmStackedLineGraph", 11, lmStackedLineGraph}, {u"lmPercentageLineGraph", 12, lmPercentageLineGraph},
        {u"lmLineGraphWithMarkers", 13, lmLineGraphWithMarkers},
        {u"lmStackedLineGraphWithMarkers", 14, lmStackedLineGraphWithMarkers},
        {u"lmPercentageLineGraphWithMarkers", 15, lmPercentageLineGraphWithMarkers},
        {u"lmStackedAreaGraph", 21, lmStackedAreaGraph}, {u"lmPercentAreaGraph", 22, lmPercentAreaGraph},
        {u"lmFaked3DStackedAreaGraph", 24, lmFaked3DStackedAreaGraph},
        {u"lmFaked3DPercentAreaGraph", 25, lmFaked3DPercentAreaGraph}, {u"lmRegularPieGraph", 30, lmRegularPieGraph},
        {u"lmFaked3DRegularPieGraph", 31, lmFaked3DRegularPieGraph}, {u"lmMultiplePieGraph", 32, lmMultiplePieGraph},
        {u"lmMultipleProportionalPieGraph", 33, lmMultipleProportionalPieGraph},
        {u"lmRegularDoughnutGraph", 40, lmRegularDoughnutGraph},
        {u"lmMultipleDoughnutGraph", 41, lmMultipleDoughnutGraph},
        {u"lmMultipleProportionalDoughnutGraph", 42, lmMultipleProportionalDoughnutGraph},
        {u"lmThreeDRegularGraph", 50, lmThreeDRegularGraph}, {u"lmThreeDPyramidGraph", 51, lmThreeDPyramidGraph},
        {u"lmThreeDOctagonGraph", 52, lmThreeDOctagonGraph}, {u"lmThreeDCutCornersGraph", 53, lmThreeDCutCornersGraph},
        {u"lmThreeDSurfaceRegularGraph", 60, lmThreeDSurfaceRegularGraph},
        {u"lmThreeDSurfaceWithSidesGraph", 61, lmThreeDSurfaceWithSidesGraph},
        {u"lmThreeDSurfaceHoneycombGraph", 62, lmThreeDSurfaceHoneycombGraph},
        {u"lmXyScatterGraph", 70, lmXyScatterGraph}, {u"lmRegularRadarGraph", 80, lmRegularRadarGraph},
        {u"lmStackedRadarGraph", 81, lmStackedRadarGraph}, {u"lmRegularBubbleGraph", 90, lmRegularBubbleGraph},
        {u"lmHighLowGraph", 100, lmHighLowGraph}, {u"lmHighLowOpenCloseGraph", 104, lmHighLowOpenCloseGraph},
        {u"lmUnknownGraph", 1000, lmUnknownGraph}}},
    {u"LMGridObjectCursorHitType", "C3E6A3B1-5B2F-4E91-A7C4-8D1F06B2E5A9", {{u"lmHitNothing", -1, lmHitNothing},
        {u"lmHitBottomBorder", 0, lmHitBottomBorder}, {u"lmHitRightBorder", 1, lmHitRightBorder},
        {u"lmHitBottomRightCorner", 2, lmHitBottomRightCorner}, {u"lmHitRow", 3, lmHitRow},
        {u"lmHitColumn", 4, lmHitColumn}, {u"lmHitCell", 5, lmHitCell}, {u"lmHitRowLabel", 6, lmHitRowLabel},
        {u"lmHitColumnLabel", 7, lmHitColumnLabel}, {u"lmHitField", 8, lmHitField}}},
    {u"LMGridlineType", "31878AE7-94F3-4CF1-BFB7-D45F4E2EB693", {{u"lmNoGridlines", 0, lmNoGridlines},
        {u"lmMinorGridlines", 1, lmMinorGridlines}, {u"lmMajorGridlines", 2, lmMajorGridlines},
        {u"lmMajorAndMinorGridlines", 3, lmMajorAndMinorGridlines}}},
    {u"LMGroupCondition", "BD21246A-0019-43C7-B9DD-98AA45721871", {{u"lmGCDaily", 0, lmGCDaily},
        {u"lmGCWeekly", 1, lmGCWeekly}, {u"lmGCBiweekly", 2, lmGCBiweekly}, {u"lmGCSemimonthly", 3, lmGCSemimonthly},
        {u"lmGCMonthly", 4, lmGCMonthly}, {u"lmGCQuarterly", 5, lmGCQuarterly},
        {u"lmGCSemiAnnually", 6, lmGCSemiAnnually}, {u"lmGCAnnually", 7, lmGCAnnually}, {u"lmGCToYes", 8, lmGCToYes},
        {u"lmGCToNo", 9, lmGCToNo}, {u"lmGCEveryYes", 10, lmGCEveryYes}, {u"lmGCEveryNo", 11, lmGCEveryNo},
        {u"lmGCNextIsYes", 12, lmGCNextIsYes}, {u"lmGCNextIsNo", 13, lmGCNextIsNo}, {u"lmGCAnyValue", 14, lmGCAnyValue},
        {u"lmGCBySecond", 15, lmGCBySecond}, {u"lmGCByMinute", 16, lmGCByMinute}, {u"lmGCByHour", 17, lmGCByHour},
        {u"lmGCByAMPM", 18, lmGCByAMPM}}},
    {u"LMHierarchicalSummaryType", "B175C0CE-411F-4CDC-9D2A-7871831848D1", {
        {u"lmHierarchicalSummaryNone", 0, lmHierarchicalSummaryNone},
        {u"lmSummaryAcrossHierarchy", 1, lmSummaryAcrossHierarchy}}},
    {u"LMHourType", "CE64F996-D61D-4514-BDD4-AD66EAF4AA17", {{u"lmNumericHour", 0, lmNumericHour},
        {u"lmNumericHourNoLeadingZero", 1, lmNumericHourNoLeadingZero}, {u"lmNoHour", 2, lmNoHour}}},
    {u"LMHyperlinkType", "A76DF1C4-6337-41C1-A3C0-77D5D13F7519", {{u"lmHyperlinkWebsite", 0, lmHyperlinkWebsite},
        {u"lmHyperlinkEmail", 1, lmHyperlinkEmail}, {u"lmHyperlinkHtml", 2, lmHyperlinkHtml},
        {u"lmHyperlinkLumoraReport", 3, lmHyperlinkLumoraReport},
        {u"lmHyperlinkWebsiteFieldValue", 4, lmHyperlinkWebsiteFieldValue},
        {u"lmHyperlinkEmailFieldValue", 5, lmHyperlinkEmailFieldValue},
        {u"lmHyperlinkUndefined", 6, lmHyperlinkUndefined}, {u"lmHyperlinkDrilldown", 7, lmHyperlinkDrilldown},
        {u"lmHyperlinkReportObject", 8, lmHyperlinkReportObject}}},
    {u"LMLeadingDayPosition", "A36CA96A-D946-4FD4-82C2-35EAB3B31EA9", {{u"lmLeadingDayOfWeek", 0, lmLeadingDayOfWeek},
        {u"lmTrailingDayOfWeek", 1, lmTrailingDayOfWeek}}},
    {u"LMLeadingDayType", "D6F20CA2-3F3C-44F9-8FAE-75E2319B60F2", {{u"lmShortLeadingDay", 0, lmShortLeadingDay},
        {u"lmLongLeadingDay", 1, lmLongLeadingDay}, {u"lmNoLeadingDay", 2, lmNoLeadingDay}}},
    {u"LMLegendPosition", "36373DE3-6AFC-495E-A72F-6DA48CEE3B24", {{u"lmPlaceRight", 4, lmPlaceRight},
        {u"lmPlaceLeft", 5, lmPlaceLeft}, {u"lmPlaceBottom", 6, lmPlaceBottom}}},
    {u"LMLineSpacingType", "B36FFD65-0B7D-451C-BF0F-E1D3CA966643", {{u"lmMultipleSpacing", 0, lmMultipleSpacing},
        {u"lmExactSpacing", 1, lmExactSpacing}}},
    {u"LMLineStyle", "32932EE6-26D5-40A1-B6C7-5EF2E53A0F10", {{u"lmLSNoLine", 0, lmLSNoLine},
        {u"lmLSSingleLine", 1, lmLSSingleLine}, {u"lmLSDoubleLine", 2, lmLSDoubleLine},
        {u"lmLSDashLine", 3, lmLSDashLine}, {u"lmLSDotLine", 4, lmLSDotLine}}},
    {u"LMMarkerShape", "B1734BCD-59C4-4F7E-9812-E2B71D24C6FA", {{u"lmRectangleShape", 1, lmRectangleShape},
        {u"lmCircleShape", 4, lmCircleShape}, {u"lmDiamondShape", 5, lmDiamondShape},
        {u"lmTriangleShape", 8, lmTriangleShape}}},
    {u"LMMarkerSize", "12DB3546-168F-4812-929D-D167554672FC", {{u"lmSmallMarkers", 0, lmSmallMarkers},
        {u"lmMediumSmallMarkers", 1, lmMediumSmallMarkers}, {u"lmMediumMarkers", 2, lmMediumMarkers},
        {u"lmMediumLargeMarkers", 3, lmMediumLargeMarkers}, {u"lmLargeMarkers", 4, lmLargeMarkers}}},
    {u"LMMinuteType", "C2035C1D-C0D1-412E-ADE5-CBCCAB883FA2", {{u"lmNumericMinute", 0, lmNumericMinute},
        {u"lmNumericMinuteNoLeadingZero", 1, lmNumericMinuteNoLeadingZero}, {u"lmNoMinute", 2, lmNoMinute}}},
    {u"LMMonthType", "76C76A73-65E2-4536-8605-6C998E8A7608", {{u"lmNumericMonth", 0, lmNumericMonth},
        {u"lmLeadingZeroNumericMonth", 1, lmLeadingZeroNumericMonth}, {u"lmShortMonth", 2, lmShortMonth},
        {u"lmLongMonth", 3, lmLongMonth}, {u"lmNoMonth", 4, lmNoMonth}}},
    {u"LMNegativeType", "2DB911E9-D8DA-418F-86F8-80103DA32B50", {{u"lmNotNegative", 0, lmNotNegative},
        {u"lmLeadingMinus", 1, lmLeadingMinus}, {u"lmTrailingMinus", 2, lmTrailingMinus},
        {u"lmBracketed", 3, lmBracketed}}},
    {u"LMNumberFormat", "177C2724-0497-40B2-BBE4-93F1C4681CB8", {{u"lmNoDecimal", 0, lmNoDecimal},
        {u"lmOneDecimal", 1, lmOneDecimal}, {u"lmTwoDecimal", 2, lmTwoDecimal},
        {u"lmCurrencyNoDecimal", 3, lmCurrencyNoDecimal}, {u"lmCurrencyTwoDecimal", 4, lmCurrencyTwoDecimal},
        {u"lmPercentNoDecimal", 5, lmPercentNoDecimal}, {u"lmPercentOneDecimal", 6, lmPercentOneDecimal},
        {u"lmPercentTwoDecimal", 7, lmPercentTwoDecimal}, {u"lmCustomNumberFormat", 8, lmCustomNumberFormat},
        {u"lmThousandsNoDecimal", 9, lmThousandsNoDecimal}, {u"lmMillionsNoDecimal", 10, lmMillionsNoDecimal},
        {u"lmCurrencyThousands", 11, lmCurrencyThousands}, {u"lmCurrencyMillions", 12, lmCurrencyMillions}}},
    {u"LMNumericFieldFormatConditionFormulaType", nullptr, {
        {u"lmNDecimalPlacesConditionFormulaType", 100, lmNDecimalPlacesConditionFormulaType},
        {u"lmRoundingFormatConditionFormulaType", 101, lmRoundingFormatConditionFormulaType},
        {u"lmEnableUseLeadZeroConditionFormulaType", 102, lmEnableUseLeadZeroConditionFormulaType},
        {u"lmNegativeFormatConditionFormulaType", 103, lmNegativeFormatConditionFormulaType},
        {u"lmCurrencySymbolFormatConditionFormulaType", 104, lmCurrencySymbolFormatConditionFormulaType},
        {u"lmEnableSuppressIfZeroConditionFormulaType", 105, lmEnableSuppressIfZeroConditionFormulaType},
        {u"lmThousandsSeparatorConditionFormulaType", 106, lmThousandsSeparatorConditionFormulaType},
        {u"lmThousandSymbolConditionFormulaType", 107, lmThousandSymbolConditionFormulaType},
        {u"lmDecimalSymbolConditionFormulaType", 108, lmDecimalSymbolConditionFormulaType},
        {u"lmCurrencySymbolConditionFormulaType", 109, lmCurrencySymbolConditionFormulaType},
        {u"lmHasOneSymbolPerPageConditionFormulaType", 110, lmHasOneSymbolPerPageConditionFormulaType},
        {u"lmCurrencyPositionConditionFormulaType", 111, lmCurrencyPositionConditionFormulaType},
        {u"lmDisplayReverseSignConditionFormulaType", 112, lmDisplayReverseSignConditionFormulaType},
        {u"lmZeroValueStringConditionFormulaType", 113, lmZeroValueStringConditionFormulaType},
        {u"lmAllowFieldClippingConditionFormulaType", 114, lmAllowFieldClippingConditionFormulaType}}},
    {u"LMObjectFormatConditionFormulaType", nullptr, {
        {u"lmEnableSuppressConditionFormulaType", 60, lmEnableSuppressConditionFormulaType},
        {u"lmEnableKeepTogetherConditionFormulaType", 61, lmEnableKeepTogetherConditionFormulaType},
        {u"lmEnableCloseAtPageBreakConditionFormulaType", 62, lmEnableCloseAtPageBreakConditionFormulaType},
        {u"lmHorizontalAlignmentConditionFormulaType", 63, lmHorizontalAlignmentConditionFormulaType},
        {u"lmEnableCanGrowConditionFormulaType", 64, lmEnableCanGrowConditionFormulaType},
        {u"lmToolTipTextConditionFormulaType", 65, lmToolTipTextConditionFormulaType},
        {u"lmRotationConditionFormulaType", 66, lmRotationConditionFormulaType},
        {u"lmHyperLinkConditionFormulaType", 67, lmHyperLinkConditionFormulaType},
        {u"lmCssClassConditionFormulaType", 68, lmCssClassConditionFormulaType}}},
    {u"LMObjectKind", "607E573F-150A-471A-B3F9-2365DDC51555", {{u"lmFieldObject", 1, lmFieldObject},
        {u"lmTextObject", 2, lmTextObject}, {u"lmLineObject", 3, lmLineObject}, {u"lmBoxObject", 4, lmBoxObject},
        {u"lmSubreportObject", 5, lmSubreportObject}, {u"lmOleObject", 6, lmOleObject},
        {u"lmGraphObject", 7, lmGraphObject}, {u"lmCrossTabObject", 8, lmCrossTabObject},
        {u"lmBlobFieldObject", 9, lmBlobFieldObject}, {u"lmMapObject", 10, lmMapObject},
        {u"lmOlapGridObject", 11, lmOlapGridObject}}},
    {u"LMObjectMoveDirection", "C3E6A3B2-5B2F-4E91-A7C4-8D1F06B2E5A9", {{u"lmMoveForward", 0, lmMoveForward},
        {u"lmMoveBackward", 1, lmMoveBackward}, {u"lmMoveToFront", 2, lmMoveToFront},
        {u"lmMoveToBack", 3, lmMoveToBack}}},
    {u"LMParameterFieldType", "CE1B8940-48E8-41F7-8CBC-4ABAEDB68A94", {{u"lmReportParameter", 0, lmReportParameter},
        {u"lmQueryParameter", 1, lmQueryParameter}, {u"lmStoreProcedureParameter", 2, lmStoreProcedureParameter}}},
    {u"LMParameterPicklistSortMethod", "BF9A3FE9-45CE-4F51-A2D4-57CE34746511", {{u"lmNoSort", 0, lmNoSort},
        {u"lmAlphanumericAscending", 1, lmAlphanumericAscending},
        {u"lmAlphanumericDescending", 2, lmAlphanumericDescending}, {u"lmNumericAscending", 3, lmNumericAscending},
        {u"lmNumericDescending", 4, lmNumericDescending}}},
    {u"LMPieLegendLayout", "F5DFC13D-19DB-46FB-8F12-156D14349E91", {{u"lmPercentLayout", 0, lmPercentLayout},
        {u"lmAmountLayout", 1, lmAmountLayout}, {u"lmBothLayout", 2, lmBothLayout},
        {u"lmNoneLayout", 3, lmNoneLayout}}},
    {u"LMPieSize", "BAF38131-3596-4613-95FB-C93469658EA1", {{u"lmMinimumPieSize", 64, lmMinimumPieSize},
        {u"lmSmallPieSize", 48, lmSmallPieSize}, {u"lmAveragePieSize", 32, lmAveragePieSize},
        {u"lmLargePieSize", 16, lmLargePieSize}, {u"lmMaximumPieSize", 0, lmMaximumPieSize}}},
    {u"LMRangeInfo", "51EE58BA-A47D-487C-9811-3B2B7A4C771E", {
        {u"lmRangeNotIncludeUpperLowerBound", 0, lmRangeNotIncludeUpperLowerBound},
        {u"lmRangeIncludeUpperBound", 1, lmRangeIncludeUpperBound},
        {u"lmRangeIncludeLowerBound", 2, lmRangeIncludeLowerBound}, {u"lmRangeNoUpperBound", 4, lmRangeNoUpperBound},
        {u"lmRangeNoLowerBound", 8, lmRangeNoLowerBound}}},
    {u"LMRotationAngle", "B92EDEA9-952C-42D8-99B1-88303992E13D", {{u"lmRotate0", 0, lmRotate0},
        {u"lmRotate90", 1, lmRotate90}, {u"lmRotate270", 2, lmRotate270}}},
    {u"LMRoundingType", "1E40C2C2-FC4E-4723-8C36-399495DE8EE4", {{u"lmRoundToTenBillionth", 1, lmRoundToTenBillionth},
        {u"lmRoundToBillionth", 2, lmRoundToBillionth}, {u"lmRoundToHundredMillionth", 3, lmRoundToHundredMillionth},
        {u"lmRoundToTenMillionth", 4, lmRoundToTenMillionth}, {u"lmRoundToMillionth", 5, lmRoundToMillionth},
        {u"lmRoundToHundredThousandth", 6, lmRoundToHundredThousandth},
        {u"lmRoundToTenThousandth", 7, lmRoundToTenThousandth}, {u"lmRoundToThousandth", 8, lmRoundToThousandth},
        {u"lmRoundToHundredth", 9, lmRoundToHundredth}, {u"lmRoundToTenth", 10, lmRoundToTenth},
        {u"lmRoundToUnit", 11, lmRoundToUnit}, {u"lmRoundToTen", 12, lmRoundToTen},
        {u"lmRoundToHundred", 13, lmRoundToHundred}, {u"lmRoundToThousand", 14, lmRoundToThousand},
        {u"lmRoundToTenThousand", 15, lmRoundToTenThousand},
        {u"lmRoundToHundredThousand", 16, lmRoundToHundredThousand}, {u"lmRoundToMillion", 17, lmRoundToMillion}}},
    {u"LMRunningTotalCondition", "9E74AE45-18AF-4834-9944-92FC33F94C17", {
        {u"lmRTEvalNoCondition", 0, lmRTEvalNoCondition}, {u"lmRTEvalOnChangeOfField", 1, lmRTEvalOnChangeOfField},
        {u"lmRTEvalOnChangeOfGroup", 2, lmRTEvalOnChangeOfGroup}, {u"lmRTEvalOnFormula", 3, lmRTEvalOnFormula}}},
    {u"LMSecondType", "63FE2ED5-0DAC-4DB8-AEC4-1857DEF0F943", {{u"lmNumericSecond", 0, lmNumericSecond},
        {u"lmNumericSecondNoLeadingZero", 1, lmNumericSecondNoLeadingZero},
        {u"lmNumericNoSecond", 2, lmNumericNoSecond}}},
    {u"LMSliceDetachment", "A9C68D97-8B1E-4F84-8F72-4036D9B72432", {{u"lmNoDetachment", 0, lmNoDetachment},
        {u"lmSmallestSlice", 1, lmSmallestSlice}, {u"lmLargestSlice", 2, lmLargestSlice}}},
    {u"LMSortDirection", "3AC69D33-9080-463F-9F67-A6A4A3852817", {{u"lmAscendingOrder", 0, lmAscendingOrder},
        {u"lmDescendingOrder", 1, lmDescendingOrder}, {u"lmOriginalOrder", 2, lmOriginalOrder},
        {u"lmSpecifiedOrder", 3, lmSpecifiedOrder}}},
    {u"LMSpecialVarType", "086DCC33-B229-49D6-9E9A-308B240D3A33", {{u"lmSVTPrintDate", 0, lmSVTPrintDate},
        {u"lmSVTPrintTime", 1, lmSVTPrintTime}, {u"lmSVTModificationDate", 2, lmSVTModificationDate},
        {u"lmSVTModificationTime", 3, lmSVTModificationTime}, {u"lmSVTDataDate", 4, lmSVTDataDate},
        {u"lmSVTDataTime", 5, lmSVTDataTime}, {u"lmSVTRecordNumber", 6, lmSVTRecordNumber},
        {u"lmSVTPageNumber", 7, lmSVTPageNumber}, {u"lmSVTGroupNumber", 8, lmSVTGroupNumber},
        {u"lmSVTTotalPageCount", 9, lmSVTTotalPageCount}, {u"lmSVTReportTitle", 10, lmSVTReportTitle},
        {u"lmSVTReportComments", 11, lmSVTReportComments}, {u"lmSVTRecordSelection", 12, lmSVTRecordSelection},
        {u"lmSVTGroupSelection", 13, lmSVTGroupSelection}, {u"lmSVTFilename", 14, lmSVTFilename},
        {u"lmSVTFileAuthor", 15, lmSVTFileAuthor}, {u"lmSVTFileCreationDate", 16, lmSVTFileCreationDate},
        {u"lmSVTPageNofM", 17, lmSVTPageNofM}}},
    {u"LMStringFieldConditionFormulaType", nullptr, {
        {u"lmTextInterpretationConditionFormulaType", 200, lmTextInterpretationConditionFormulaType}}},
    {u"LMSubreportConditionFormulaType", nullptr, {
        {u"lmCaptionConditionFormulaType", 220, lmCaptionConditionFormulaType},
        {u"lmDrillDownTabTextConditionFormulaType", 221, lmDrillDownTabTextConditionFormulaType}}},
    {u"LMSummaryType", "CB816535-5984-48E3-BEFE-1A101DBE0DDB", {{u"lmSTSum", 0, lmSTSum},
        {u"lmSTAverage", 1, lmSTAverage}, {u"lmSTSampleVariance", 2, lmSTSampleVariance},
        {u"lmSTSampleStandardDeviation", 3, lmSTSampleStandardDeviation}, {u"lmSTMaximum", 4, lmSTMaximum},
        {u"lmSTMinimum", 5, lmSTMinimum}, {u"lmSTCount", 6, lmSTCount}, {u"lmSTPopVariance", 7, lmSTPopVariance},
        {u"lmSTPopStandardDeviation", 8, lmSTPopStandardDeviation}, {u"lmSTDistinctCount", 9, lmSTDistinctCount},
        {u"lmSTDCorrelation", 10, lmSTDCorrelation}, {u"lmSTDCovariance", 11, lmSTDCovariance},
        {u"lmSTDWeightedAvg", 12, lmSTDWeightedAvg}, {u"lmSTDMedian", 13, lmSTDMedian},
        {u"lmSTDPercentile", 14, lmSTDPercentile}, {u"lmSTDNthLargest", 15, lmSTDNthLargest},
        {u"lmSTDNthSmallest", 16, lmSTDNthSmallest}, {u"lmSTDMode", 17, lmSTDMode},
        {u"lmSTDNthMostFrequent", 18, lmSTDNthMostFrequent}, {u"lmSTDPercentage", 19, lmSTDPercentage}}},
    {u"LMTextFormat", "84B93CA4-C5FF-41D3-92D1-78DD4A00A28E", {{u"lmStandardText", 0, lmStandardText},
        {u"lmRTFText", 1, lmRTFText}, {u"lmHTMLText", 2, lmHTMLText}}},
    {u"LMTimeBase", "55331562-E0FB-45F9-8AB1-C52FE11687D8", {{u"lm12Hour", 0, lm12Hour}, {u"lm24Hour", 1, lm24Hour}}},
    {u"LMTimeFieldFormatConditionFormulaType", nullptr, {
        {u"lmTimeBaseConditionFormulaType", 160, lmTimeBaseConditionFormulaType},
        {u"lmAMPMFormatConditionFormulaType", 161, lmAMPMFormatConditionFormulaType},
        {u"lmHourFormatConditionFormulaType", 162, lmHourFormatConditionFormulaType},
        {u"lmMinuteFormatConditionFormulaType", 163, lmMinuteFormatConditionFormulaType},
        {u"lmSecondFormatConditionFormulaType", 164, lmSecondFormatConditionFormulaType},
        {u"lmPMStringConditionFormulaType", 165, lmPMStringConditionFormulaType},
        {u"lmAMStringConditionFormulaType", 166, lmAMStringConditionFormulaType},
        {u"lmMinuteSecondSeparatorConditionFormulaType", 167, lmMinuteSecondSeparatorConditionFormulaType},
        {u"lmHourMinuteSeparatorConditionFormulaType", 168, lmHourMinuteSeparatorConditionFormulaType}}},
    {u"LMViewingAngle", "599521DB-02ED-4781-9ED9-BC3340134CEA", {{u"lmStandardView", 1, lmStandardView},
        {u"lmTallView", 2, lmTallView}, {u"lmTopView", 3, lmTopView}, {u"lmDistortedView", 4, lmDistortedView},
        {u"lmShortView", 5, lmShortView}, {u"lmGroupEyeView", 6, lmGroupEyeView},
        {u"lmGroupEmphasisView", 7, lmGroupEmphasisView}, {u"lmFewSeriesView", 8, lmFewSeriesView},
        {u"lmFewGroupsView", 9, lmFewGroupsView}, {u"lmDistortedStdView", 10, lmDistortedStdView},
        {u"lmThickGroupsView", 11, lmThickGroupsView}, {u"lmShorterView", 12, lmShorterView},
        {u"lmThickSeriesView", 13, lmThickSeriesView}, {u"lmThickStdView", 14, lmThickStdView},
        {u"lmBirdsEyeView", 15, lmBirdsEyeView}, {u"lmMaxView", 16, lmMaxView}}},
    {u"LMYearType", "42A43098-B711-43F2-BE1A-1BA23CE492C5", {{u"lmShortYear", 0, lmShortYear},
        {u"lmLongYear", 1, lmLongYear}, {u"lmNoYear", 2, lmNoYear}}},
};

// Brings a GUID into the form the table uses, so that ids are compared as text and a mismatch
// prints readably. The first three fields are printed as numbers and the last eight as single
// bytes, two before the hyphen and six after it. For LMAlignment the bytes 94 and A5 form the
// fourth group and 48 81 80 38 94 59 the fifth.
std::string guidText(const GUID& guid)
{
    // The text is 32 digits and 4 hyphens, 36 characters, and needs a 37th for the terminating
    // zero.
    char text[40];
    // The zero padding matters: without it a field such as 0019 would print as 19 and the text
    // would no longer agree with the table.
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    // The conversion to std::string copies the text out of the local array before that goes away.
    return text;
}

// Opens the type library and maps type names to their positions in it. GoogleTest builds a new
// fixture object for each test, so the library is loaded and the map filled anew and the tests
// share no state. typeNamed leads from a name to a type description and constantsOf from there to
// its constants.
class ReportObjectEnumerationsTest : public ::testing::Test {
protected:
    // The assertions in here are fatal. When SetUp fails that way, GoogleTest does not run the
    // test body, so the tests can use library without checking it for null.
    void SetUp() override
    {
        // Asks for version 10.0 of the library in the neutral locale. The reference that comes
        // back is owned by the ComPtr.
        ASSERT_EQ(LoadRegTypeLib(LIBID_LumoraDesignRunTime, 10, 0, 0, library.out()), S_OK);
        // Walks through types of all kinds, not just enumerations; the first test checks the kind
        // after the lookup.
        for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
            BSTR name = nullptr;
            // The index parameter is signed because -1 stands for the library itself, hence the
            // cast. The null arguments leave out the description, the help context and the help
            // file, which the map does not need.
            ASSERT_EQ(library->GetDocumentation(static_cast<INT>(index), &name, nullptr, nullptr, nullptr), S_OK);
            // emplace keeps an existing entry, so if two types had the same name the one with the
            // lower index would stay in the map.
            indexes.emplace(takenText(name), index);
        }
    }

    // Looks the name up with case and fetches the type at the stored index. An unknown name is no
    // failure here: the pointer comes back empty, and the calling test asserts on it before use.
    ComPtr<ITypeInfo> typeNamed(const std::u16string& name)
    {
        ComPtr<ITypeInfo> info;
        auto found = indexes.find(name);
        if (found != indexes.end()) {
            // The ASSERT macros return without a value, so they do not compile in a function with
            // a result. The failure is recorded and the caller goes on to check the pointer.
            EXPECT_EQ(library->GetTypeInfo(found->second, info.out()), S_OK);
        }
        return info;
    }

    // The constants of `info` in declaration order, as name and value.
    static std::vector<std::pair<std::u16string, LONG>> constantsOf(ITypeInfo* info)
    {
        // An enumeration's members are stored as variables of the type, so the list is built by
        // walking the variable descriptions and asking for each one's name by its member id.
        std::vector<std::pair<std::u16string, LONG>> result;
        TYPEATTR* attributes = nullptr;
        EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
        // The failure is already recorded. The empty list then makes the size comparison in the
        // first test fail too, while there is no structure to read or release.
        if (!attributes)
            return result;
        // Copied out first, because the structure may not be read after ReleaseTypeAttr.
        const WORD count = attributes->cVars;
        info->ReleaseTypeAttr(attributes);
        // Index order is declaration order, and the first test relies on it when it compares
        // position by position.
        for (UINT index = 0; index < count; ++index) {
            VARDESC* member = nullptr;
            EXPECT_EQ(info->GetVarDesc(index, &member), S_OK);
            // Skipping a member leaves the list short, so the size check in the first test reports
            // it as well.
            if (!member)
                continue;
            BSTR name = nullptr;
            UINT names = 0;
            // The name is asked for by memid, not by index, as the two are separate numbers. A
            // constant has no parameters, so room for one name is enough.
            EXPECT_EQ(info->GetNames(member->memid, &name, 1, &names), S_OK);
            VARIANT value;
            VariantInit(&value);
            // lpvarValue shares a union with the offset of ordinary fields and holds a pointer
            // just for VAR_CONST, which is why the kind is checked ahead of it.
            EXPECT_EQ(member->varkind, VAR_CONST);
            EXPECT_NE(member->lpvarValue, nullptr);
            if (member->lpvarValue) {
                // The constant may be stored in another integer type, such as VT_I2. Converting
                // into a separate VARIANT brings it to a LONG and leaves the library's own value
                // untouched.
                EXPECT_EQ(VariantChangeType(&value, member->lpvarValue, 0, VT_I4), S_OK);
            }
            result.emplace_back(takenText(name), value.lVal);
            // Has to come last in the pass: memid and the VARIANT behind lpvarValue belong to the
            // descriptor and go with it.
            info->ReleaseVarDesc(member);
        }
        return result;
    }

    // Holds the library for the length of a test; the indexes in the map mean positions in this
    // very library.
    ComPtr<ITypeLib> library;
    // Filled once in SetUp and just read afterwards. The key is the type's name in its declared
    // case, the value its position for GetTypeInfo.
    std::map<std::u16string, UINT> indexes;
};

// Compares the table with the library row by row: the type's kind, its id, the lookup by that id,
// then the constants. An extra, missing, renamed, moved or renumbered constant in a listed
// enumeration fails. The walk starts from the table, so an enumeration that the library has and
// the table lacks goes unreported; a new one needs its own row.
TEST_F(ReportObjectEnumerationsTest, EveryEnumerationHasItsIdAndItsConstantsInOrder)
{
    for (const Enumeration& expected : ReportObjectEnumerations) {
        // Narrowed character by character, which is enough for these ASCII names. The copy serves
        // the trace; the lookup below uses the UTF-16 name.
        std::string name(expected.name, expected.name + std::char_traits<char16_t>::length(expected.name));
        // Adds the enumeration's name to failures reported within this pass, those from inside
        // typeNamed and constantsOf included.
        SCOPED_TRACE(name);
        ComPtr<ITypeInfo> info = typeNamed(expected.name);
        // Fatal, because the next lines call through the pointer. It ends the test, so the rows
        // after a missing enumeration are not examined in that run.
        ASSERT_TRUE(info) << "the library declares the enumeration";
        TYPEATTR* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->typekind, TKIND_ENUM);
        // A type declared without an id is expected to report a GUID of zeros. guidText returns a
        // std::string, so the comparison is by content, and with upper-case digits on both sides.
        EXPECT_EQ(guidText(attributes->guid), expected.guid ? expected.guid : "00000000-0000-0000-0000-000000000000");
        info->ReleaseTypeAttr(attributes);
        // Rows without an id are left out: eleven of them share the GUID of zeros, so it could not
        // lead to one particular type.
        if (expected.guid) {
            ComPtr<ITypeInfo> byGuid;
            TYPEATTR* found = nullptr;
            ASSERT_EQ(info->GetTypeAttr(&found), S_OK);
            // A copy, since the GUID lives in the structure that the next line gives back.
            const GUID guid = found->guid;
            info->ReleaseTypeAttr(found);
            // Looked up with the id that the library itself reported, which has been compared with
            // the table above.
            ASSERT_EQ(library->GetTypeInfoOfGuid(guid, byGuid.out()), S_OK);
            // Compares the interface pointers, so the library has to hand out the same ITypeInfo
            // object by id and by index; an equal but separate object would fail.
            EXPECT_EQ(byGuid.get(), info.get()) << "the id finds this enumeration and no other type";
        }
        std::vector<std::pair<std::u16string, LONG>> declared = constantsOf(info.get());
        // Must stop the test on a difference: the loop indexes expected.constants with positions
        // from declared and would run past its end if the library had more.
        ASSERT_EQ(declared.size(), expected.constants.size());
        for (size_t at = 0; at < declared.size(); ++at) {
            const EnumConstant& constant = expected.constants[at];
            // Compared with case, position by position. A swap of two constants is reported at
            // both positions.
            EXPECT_EQ(declared[at].first, constant.name) << "constant " << at;
            EXPECT_EQ(declared[at].second, constant.value) << "constant " << at;
            // Has nothing to do with the library: it sets the number compiled in from the header
            // against the literal, so that C++ hosts and those reading the type library get the
            // same value.
            EXPECT_EQ(constant.header, constant.value) << "the generated header's constant " << at;
        }
    }
}

// Searches the whole library for every constant of the table under an upper-case spelling, as
// callers that ignore case may do, and follows the hit back to its enumeration. This covers what
// the first test does not: that a name is unique across the library and leads to the right owner.
TEST_F(ReportObjectEnumerationsTest, TheLibraryFindsEveryConstantByNameIgnoringCase)
{
    for (const Enumeration& expected : ReportObjectEnumerations) {
        for (const EnumConstant& constant : expected.constants) {
            // FindName takes a writable buffer, so it gets a copy made afresh for each constant
            // and not the table's literal.
            std::u16string upper(constant.name);
            // Changes the letters a to z and leaves digits alone: lm12Hour becomes LM12HOUR. For
            // the letter l that is 0x6C - 0x61 + 0x41, or 0x4C, the letter L. The cast brings the
            // int result back to char16_t.
            for (char16_t& c : upper)
                c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
            // Two places although one hit is expected; with room for one, a second declaration of
            // the name could not be seen.
            ITypeInfo* found[2] = {};
            MEMBERID ids[2] = {};
            // Goes in as the capacity of both arrays and comes back as the number of hits, so it
            // has to be set anew for each search.
            USHORT count = 2;
            // The 0 in the hash position leaves it to the library to work out the name's hash.
            ASSERT_EQ(library->FindName(upper.data(), 0, found, ids, &count), S_OK);
            // Fatal, since found[0] is used next and holds a type just when there was a hit.
            ASSERT_EQ(count, 1) << "a constant's name is declared once";
            BSTR owner = nullptr;
            // MEMBERID_NIL asks for the name of the type itself; passing ids[0] would give the
            // constant's name.
            ASSERT_EQ(found[0]->GetDocumentation(MEMBERID_NIL, &owner, nullptr, nullptr, nullptr), S_OK);
            // The enumeration's name is expected in its declared spelling although the search was
            // made in upper case.
            EXPECT_EQ(takenText(owner), expected.name);
            // FindName hands out an owned reference in a plain pointer, so no ComPtr releases it.
            found[0]->Release();
        }
    }
}

// Checks chosen numbers that an enumeration skips or that lie just before its first value.
// LMGraphType jumps from 5 to 10 and from 15 to 21, so 6 and 20 must be free; LMLegendPosition
// starts at 4, so 3 must be. Consecutive numbering of LMGraphType, for example, would put a member
// on 6.
TEST_F(ReportObjectEnumerationsTest, ASparseEnumerationHasNoMemberInItsGaps)
{
    struct Gap {
        const char16_t* enumeration;
        LONG value;
    };
    // Gap is spelled out in front of every element, because the element type of a bare list in a
    // range-based for cannot be deduced from nested braces. The 8 for LMPieSize lies between 0 and
    // 16, the 2 for LMMarkerShape between 1 and 4, and the -2 for LMGridObjectCursorHitType just
    // below its first value of -1.
    for (const Gap& gap : {Gap{u"LMGraphType", 6}, Gap{u"LMGraphType", 20}, Gap{u"LMLegendPosition", 3},
                           Gap{u"LMMarkerShape", 2}, Gap{u"LMPieSize", 8}, Gap{u"LMRangeInfo", 3},
                           Gap{u"LMViewingAngle", 0}, Gap{u"LMGridObjectCursorHitType", -2}}) {
        ComPtr<ITypeInfo> info = typeNamed(gap.enumeration);
        // Fatal, because constantsOf calls through the pointer.
        ASSERT_TRUE(info);
        // The list returned is a temporary that the loop keeps alive until it ends, so the
        // references to name and value stay valid.
        for (const auto& [name, value] : constantsOf(info.get())) {
            // Not fatal, so the remaining members and gaps are still checked. The name is narrowed
            // for the message.
            EXPECT_NE(value, gap.value) << "a member of a gap: " << std::string(name.begin(), name.end());
        }
    }
    // The range constants are single bits, 1, 2, 4 and 8, with 0 for neither bound. That is why 3
    // is missing from the enumeration and yet a meaningful value: 1 | 2 says that both bounds
    // belong to the range.
    EXPECT_EQ(lmRangeIncludeUpperBound | lmRangeIncludeLowerBound, 3) << "the range flags combine";
}

} // namespace
