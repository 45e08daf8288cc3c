#pragma once
// The records that tell a format library about the report's fields: field
// formats and their display forms, fonts, field definitions and field
// objects. Same rules as ExportLibraryApi.h: packed little-endian blocks
// beginning with their size, 32-bit handles for references and texts.
// A "formula" field holds the text of the condition formula of the option
// before it, 0 when the option has none.
#include "engines/exportlibs/ExportLibraryApi.h"

// clang-format off
#define XR_COMMON_FORMAT_FIELDS(F) \
    F(CommonFormat, size, 0, 2) \
    F(CommonFormat, zero, 2, 4) \
    F(CommonFormat, suppressIfDuplicated, 6, 4) \
    F(CommonFormat, suppressIfDuplicatedFormula, 10, 4) \
    F(CommonFormat, useSystemDefaults, 14, 4)
#define XR_COMMON_FORMAT_SIZE 18

#define XR_NUMBER_FORMAT_FIELDS(F) \
    F(NumberFormat, size, 0, 2) \
    F(NumberFormat, zero, 2, 4) \
    F(NumberFormat, suppressIfZero, 6, 4) \
    F(NumberFormat, suppressIfZeroFormula, 10, 4) \
    F(NumberFormat, negativeType, 14, 2) \
    F(NumberFormat, negativeTypeFormula, 16, 4) \
    F(NumberFormat, thousandsSeparators, 20, 4) \
    F(NumberFormat, thousandsSeparatorsFormula, 24, 4) \
    F(NumberFormat, useLeadingZero, 28, 4) \
    F(NumberFormat, useLeadingZeroFormula, 32, 4) \
    F(NumberFormat, decimalPlaces, 36, 2) \
    F(NumberFormat, decimalPlacesFormula, 38, 4) \
    F(NumberFormat, roundingType, 42, 2) \
    F(NumberFormat, roundingTypeFormula, 44, 4) \
    F(NumberFormat, currencySymbolType, 48, 2) \
    F(NumberFormat, currencySymbolTypeFormula, 50, 4) \
    F(NumberFormat, useOneSymbolPerPage, 54, 4) \
    F(NumberFormat, useOneSymbolPerPageFormula, 58, 4) \
    F(NumberFormat, currencyPositionType, 62, 2) \
    F(NumberFormat, currencyPositionTypeFormula, 64, 4) \
    F(NumberFormat, thousandSymbol, 68, 4) \
    F(NumberFormat, thousandSymbolFormula, 72, 4) \
    F(NumberFormat, decimalSymbol, 76, 4) \
    F(NumberFormat, decimalSymbolFormula, 80, 4) \
    F(NumberFormat, currencySymbol, 84, 4) \
    F(NumberFormat, currencySymbolFormula, 88, 4) \
    F(NumberFormat, allowFieldClipping, 92, 4) \
    F(NumberFormat, allowFieldClippingFormula, 96, 4) \
    F(NumberFormat, displayReverseSign, 100, 4) \
    F(NumberFormat, displayReverseSignFormula, 104, 4) \
    F(NumberFormat, zeroValueString, 108, 4)
#define XR_NUMBER_FORMAT_SIZE 112

#define XR_BOOLEAN_FORMAT_FIELDS(F) \
    F(BooleanFormat, size, 0, 2) \
    F(BooleanFormat, zero, 2, 4) \
    F(BooleanFormat, outputType, 6, 2) \
    F(BooleanFormat, outputTypeFormula, 8, 4)
#define XR_BOOLEAN_FORMAT_SIZE 12

#define XR_DATE_FORMAT_FIELDS(F) \
    F(DateFormat, size, 0, 2) \
    F(DateFormat, zero, 2, 4) \
    F(DateFormat, windowsDefaultType, 6, 2) \
    F(DateFormat, windowsDefaultTypeFormula, 8, 4) \
    F(DateFormat, dateOrder, 12, 2) \
    F(DateFormat, dateOrderFormula, 14, 4) \
    F(DateFormat, yearType, 18, 2) \
    F(DateFormat, yearTypeFormula, 20, 4) \
    F(DateFormat, monthType, 24, 2) \
    F(DateFormat, monthTypeFormula, 26, 4) \
    F(DateFormat, dayType, 30, 2) \
    F(DateFormat, dayTypeFormula, 32, 4) \
    F(DateFormat, leadingDayType, 36, 2) \
    F(DateFormat, leadingDayTypeFormula, 38, 4) \
    F(DateFormat, firstSeparator, 42, 4) \
    F(DateFormat, firstSeparatorFormula, 46, 4) \
    F(DateFormat, secondSeparator, 50, 4) \
    F(DateFormat, secondSeparatorFormula, 54, 4) \
    F(DateFormat, leadingDaySeparator, 58, 4) \
    F(DateFormat, leadingDaySeparatorFormula, 62, 4) \
    F(DateFormat, prefixSeparator, 66, 4) \
    F(DateFormat, prefixSeparatorFormula, 70, 4) \
    F(DateFormat, suffixSeparator, 74, 4) \
    F(DateFormat, suffixSeparatorFormula, 78, 4)
#define XR_DATE_FORMAT_SIZE 82

#define XR_TIME_FORMAT_FIELDS(F) \
    F(TimeFormat, size, 0, 2) \
    F(TimeFormat, zero, 2, 4) \
    F(TimeFormat, timeBase, 6, 2) \
    F(TimeFormat, timeBaseFormula, 8, 4) \
    F(TimeFormat, amPmType, 12, 2) \
    F(TimeFormat, amPmTypeFormula, 14, 4) \
    F(TimeFormat, hourType, 18, 2) \
    F(TimeFormat, hourTypeFormula, 20, 4) \
    F(TimeFormat, minuteType, 24, 2) \
    F(TimeFormat, minuteTypeFormula, 26, 4) \
    F(TimeFormat, secondType, 30, 2) \
    F(TimeFormat, secondTypeFormula, 32, 4) \
    F(TimeFormat, amString, 36, 4) \
    F(TimeFormat, amStringFormula, 40, 4) \
    F(TimeFormat, pmString, 44, 4) \
    F(TimeFormat, pmStringFormula, 48, 4) \
    F(TimeFormat, hourMinuteSeparator, 52, 4) \
    F(TimeFormat, hourMinuteSeparatorFormula, 56, 4) \
    F(TimeFormat, minuteSecondSeparator, 60, 4) \
    F(TimeFormat, minuteSecondSeparatorFormula, 64, 4)
#define XR_TIME_FORMAT_SIZE 68

#define XR_DATE_TIME_FORMAT_FIELDS(F) \
    F(DateTimeFormat, size, 0, 2) \
    F(DateTimeFormat, zero, 2, 4) \
    F(DateTimeFormat, order, 6, 2) \
    F(DateTimeFormat, orderFormula, 8, 4) \
    F(DateTimeFormat, separator, 12, 4) \
    F(DateTimeFormat, separatorFormula, 16, 4)
#define XR_DATE_TIME_FORMAT_SIZE 20

#define XR_STRING_FORMAT_FIELDS(F) \
    F(StringFormat, size, 0, 2) \
    F(StringFormat, zero, 2, 4) \
    F(StringFormat, wordWrap, 6, 4) \
    F(StringFormat, wordWrapFormula, 10, 4) \
    F(StringFormat, firstLineIndent, 14, 2) \
    F(StringFormat, firstLineIndentFormula, 16, 4) \
    F(StringFormat, leftIndent, 20, 2) \
    F(StringFormat, leftIndentFormula, 22, 4) \
    F(StringFormat, rightIndent, 26, 2) \
    F(StringFormat, rightIndentFormula, 28, 4) \
    F(StringFormat, maxNumberOfLines, 32, 2) \
    F(StringFormat, maxNumberOfLinesFormula, 34, 4) \
    F(StringFormat, textFormat, 38, 2) \
    F(StringFormat, textFormatFormula, 40, 4)
#define XR_STRING_FORMAT_SIZE 44

// Display records: a field's format as a field object shows it, without
// formulas. Reserved bytes are not filled.
#define XR_NUMBER_DISPLAY_FIELDS(F) \
    F(NumberDisplay, size, 0, 2) \
    F(NumberDisplay, zero, 2, 4) \
    F(NumberDisplay, alignment, 6, 2) \
    F(NumberDisplay, suppressIfZero, 8, 4) \
    F(NumberDisplay, negativeType, 12, 2) \
    F(NumberDisplay, thousandsSeparators, 14, 4) \
    F(NumberDisplay, useLeadingZero, 18, 4) \
    F(NumberDisplay, decimalPlaces, 22, 2) \
    F(NumberDisplay, roundingType, 24, 2) \
    F(NumberDisplay, currencySymbolType, 26, 2) \
    F(NumberDisplay, reserved28, 28, 4) \
    F(NumberDisplay, useOneSymbolPerPage, 32, 4) \
    F(NumberDisplay, currencyLeading, 36, 4) \
    F(NumberDisplay, currencyInsideNegative, 40, 4) \
    F(NumberDisplay, thousandSymbol, 44, 2) \
    F(NumberDisplay, decimalSymbol, 46, 2) \
    F(NumberDisplay, currencySymbol, 48, 4) \
    F(NumberDisplay, reserved52, 52, 8)
#define XR_NUMBER_DISPLAY_SIZE 60

#define XR_BOOLEAN_DISPLAY_FIELDS(F) \
    F(BooleanDisplay, size, 0, 2) \
    F(BooleanDisplay, reserved2, 2, 2) \
    F(BooleanDisplay, zero, 4, 4) \
    F(BooleanDisplay, alignment, 8, 2) \
    F(BooleanDisplay, outputType, 10, 2) \
    F(BooleanDisplay, reserved12, 12, 4)
#define XR_BOOLEAN_DISPLAY_SIZE 16

// Also for time and date-time fields, from the date sub-format.
#define XR_DATE_DISPLAY_FIELDS(F) \
    F(DateDisplay, size, 0, 2) \
    F(DateDisplay, zero, 2, 4) \
    F(DateDisplay, alignment, 6, 2) \
    F(DateDisplay, dateOrder, 8, 2) \
    F(DateDisplay, dayType, 10, 2) \
    F(DateDisplay, monthType, 12, 2) \
    F(DateDisplay, yearType, 14, 2) \
    F(DateDisplay, firstSeparator, 16, 4) \
    F(DateDisplay, secondSeparator, 20, 4)
#define XR_DATE_DISPLAY_SIZE 24

#define XR_STRING_DISPLAY_FIELDS(F) \
    F(StringDisplay, size, 0, 2) \
    F(StringDisplay, reserved2, 2, 2) \
    F(StringDisplay, zero, 4, 4) \
    F(StringDisplay, alignment, 8, 2) \
    F(StringDisplay, reserved10, 10, 2) \
    F(StringDisplay, canGrow, 12, 4) \
    F(StringDisplay, zero16, 16, 2) \
    F(StringDisplay, reserved18, 18, 6)
#define XR_STRING_DISPLAY_SIZE 24

// A font as the platform's logical font (92 bytes at offset 6; the face
// name is 32 UTF-16 units with the terminator).
#define XR_FONT_FIELDS(F) \
    F(Font, size, 0, 2) \
    F(Font, zero, 2, 4) \
    F(Font, height, 6, 4) \
    F(Font, width, 10, 4) \
    F(Font, escapement, 14, 4) \
    F(Font, orientation, 18, 4) \
    F(Font, weight, 22, 4) \
    F(Font, italic, 26, 1) \
    F(Font, underline, 27, 1) \
    F(Font, strikeOut, 28, 1) \
    F(Font, charSet, 29, 1) \
    F(Font, outPrecision, 30, 1) \
    F(Font, clipPrecision, 31, 1) \
    F(Font, quality, 32, 1) \
    F(Font, pitchAndFamily, 33, 1) \
    F(Font, faceName, 34, 64) \
    F(Font, fontHandle, 98, 4) \
    F(Font, colour, 102, 4) \
    F(Font, colourFormula, 106, 4) \
    F(Font, sizeTwips, 110, 4)
#define XR_FONT_SIZE 114
#define XR_FONT_FACE_UNITS 32

#define XR_FIELD_DEFINITION_FIELDS(F) \
    F(FieldDefinition, size, 0, 2) \
    F(FieldDefinition, zero, 2, 4) \
    F(FieldDefinition, name, 6, 4) \
    F(FieldDefinition, kind, 10, 2) \
    F(FieldDefinition, kindRecord, 12, 4) \
    F(FieldDefinition, valueType, 16, 2) \
    F(FieldDefinition, shortLength, 18, 2) \
    F(FieldDefinition, length, 20, 4)
#define XR_FIELD_DEFINITION_SIZE 24

// Kind records of a field definition, by its kind (offset 10).
#define XR_FORMULA_KIND_FIELDS(F) \
    F(FormulaKind, size, 0, 2) \
    F(FormulaKind, zero, 2, 4) \
    F(FormulaKind, text, 6, 4) \
    F(FormulaKind, uncompiled, 10, 4)
#define XR_FORMULA_KIND_SIZE 14
#define XR_SUMMARY_KIND_FIELDS(F) \
    F(SummaryKind, size, 0, 2) \
    F(SummaryKind, zero, 2, 4) \
    F(SummaryKind, operation, 6, 2) \
    F(SummaryKind, summarised, 8, 4)
#define XR_SUMMARY_KIND_SIZE 12
#define XR_UNBOUND_KIND_FIELDS(F) \
    F(UnboundKind, size, 0, 2) \
    F(UnboundKind, zero, 2, 4) \
    F(UnboundKind, text, 6, 4)
#define XR_UNBOUND_KIND_SIZE 10
#define XR_SPECIAL_KIND_FIELDS(F) \
    F(SpecialKind, size, 0, 2) \
    F(SpecialKind, reserved2, 2, 2) \
    F(SpecialKind, zero, 4, 4) \
    F(SpecialKind, special, 8, 2) \
    F(SpecialKind, reserved10, 10, 6)
#define XR_SPECIAL_KIND_SIZE 16
#define XR_GROUP_NAME_KIND_FIELDS(F) \
    F(GroupNameKind, size, 0, 2) \
    F(GroupNameKind, reserved2, 2, 2) \
    F(GroupNameKind, zero, 4, 4) \
    F(GroupNameKind, group, 8, 2) \
    F(GroupNameKind, reserved10, 10, 6)
#define XR_GROUP_NAME_KIND_SIZE 16
#define XR_PARAMETER_KIND_FIELDS(F) \
    F(ParameterKind, size, 0, 2) \
    F(ParameterKind, reserved2, 2, 2) \
    F(ParameterKind, zero, 4, 4)
#define XR_PARAMETER_KIND_SIZE 8

// The formats of a field: a field's record holds the common format and
// the one typed format of its value type; the default record all seven.
#define XR_FIELD_FORMAT_FIELDS(F) \
    F(FieldFormat, size, 0, 2) \
    F(FieldFormat, zero, 2, 4) \
    F(FieldFormat, common, 6, 4) \
    F(FieldFormat, number, 10, 4) \
    F(FieldFormat, boolean, 14, 4) \
    F(FieldFormat, date, 18, 4) \
    F(FieldFormat, time, 22, 4) \
    F(FieldFormat, dateTime, 26, 4) \
    F(FieldFormat, string, 30, 4)
#define XR_FIELD_FORMAT_SIZE 34

#define XR_FIELD_FORMAT_INFO_FIELDS(F) \
    F(FieldFormatInfo, size, 0, 2) \
    F(FieldFormatInfo, zero, 2, 4) \
    F(FieldFormatInfo, font, 6, 4) \
    F(FieldFormatInfo, format, 10, 4) \
    F(FieldFormatInfo, definition, 14, 4)
#define XR_FIELD_FORMAT_INFO_SIZE 18

#define XR_FIELD_OBJECT_FIELDS(F) \
    F(FieldObject, size, 0, 2) \
    F(FieldObject, zero, 2, 4) \
    F(FieldObject, left16, 6, 2) \
    F(FieldObject, width, 8, 2) \
    F(FieldObject, font, 10, 4) \
    F(FieldObject, suppressIfDuplicated, 14, 4) \
    F(FieldObject, shown, 18, 4) \
    F(FieldObject, useSystemDefaults, 22, 4) \
    F(FieldObject, display, 26, 4) \
    F(FieldObject, definition, 30, 4) \
    F(FieldObject, border, 34, 4) \
    F(FieldObject, left, 38, 4)
#define XR_FIELD_OBJECT_SIZE 42

// How a section or area behaves; each flag has its formula field at 46
// on, in the order of the flags.
#define XR_SECTION_OPTIONS_FIELDS(F) \
    F(SectionOptions, size, 0, 2) \
    F(SectionOptions, zero, 2, 4) \
    F(SectionOptions, visible, 6, 4) \
    F(SectionOptions, newPageBefore, 10, 4) \
    F(SectionOptions, newPageAfter, 14, 4) \
    F(SectionOptions, keepTogether, 18, 4) \
    F(SectionOptions, suppressIfBlank, 22, 4) \
    F(SectionOptions, resetPageNumberAfter, 26, 4) \
    F(SectionOptions, printAtBottomOfPage, 30, 4) \
    F(SectionOptions, showArea, 34, 4) \
    F(SectionOptions, underlaySection, 38, 4) \
    F(SectionOptions, backColour, 42, 4) \
    F(SectionOptions, visibleFormula, 46, 4) \
    F(SectionOptions, newPageBeforeFormula, 50, 4) \
    F(SectionOptions, newPageAfterFormula, 54, 4) \
    F(SectionOptions, keepTogetherFormula, 58, 4) \
    F(SectionOptions, suppressIfBlankFormula, 62, 4) \
    F(SectionOptions, resetPageNumberAfterFormula, 66, 4) \
    F(SectionOptions, printAtBottomOfPageFormula, 70, 4) \
    F(SectionOptions, showAreaFormula, 74, 4) \
    F(SectionOptions, underlaySectionFormula, 78, 4) \
    F(SectionOptions, backColourFormula, 82, 4)
#define XR_SECTION_OPTIONS_SIZE 86

// A section: its height, options and objects.
#define XR_SECTION_FIELDS(F) \
    F(Section, size, 0, 2) \
    F(Section, zero, 2, 4) \
    F(Section, height, 6, 2) \
    F(Section, options, 8, 4) \
    F(Section, objectCount, 12, 2) \
    F(Section, objects, 14, 4) \
    F(Section, xmlTags, 18, 4)
#define XR_SECTION_SIZE 22

// A report object: its place (low 16 bits, then whole), formats, kind.
#define XR_OBJECT_FIELDS(F) \
    F(Object, size, 0, 2) \
    F(Object, zero, 2, 4) \
    F(Object, top16, 6, 2) \
    F(Object, left16, 8, 2) \
    F(Object, width16, 10, 2) \
    F(Object, height16, 12, 2) \
    F(Object, format, 14, 4) \
    F(Object, border, 18, 4) \
    F(Object, kind, 22, 2) \
    F(Object, kindRecord, 24, 4) \
    F(Object, xmlTags, 28, 4) \
    F(Object, name, 32, 4) \
    F(Object, top, 36, 4) \
    F(Object, left, 40, 4) \
    F(Object, width, 44, 4) \
    F(Object, height, 48, 4)
#define XR_OBJECT_SIZE 52

#define XR_OBJECT_FORMAT_FIELDS(F) \
    F(ObjectFormat, size, 0, 2) \
    F(ObjectFormat, zero, 2, 4) \
    F(ObjectFormat, shown, 6, 4) \
    F(ObjectFormat, shownFormula, 10, 4) \
    F(ObjectFormat, horAlignment, 14, 2) \
    F(ObjectFormat, horAlignmentFormula, 16, 4) \
    F(ObjectFormat, verAlignment, 20, 2) \
    F(ObjectFormat, verAlignmentFormula, 22, 4) \
    F(ObjectFormat, keepTogether, 26, 4) \
    F(ObjectFormat, keepTogetherFormula, 30, 4) \
    F(ObjectFormat, closeBorder, 34, 4) \
    F(ObjectFormat, closeBorderFormula, 38, 4) \
    F(ObjectFormat, canGrow, 42, 4) \
    F(ObjectFormat, canGrowFormula, 46, 4) \
    F(ObjectFormat, toolTip, 50, 4) \
    F(ObjectFormat, toolTipFormula, 54, 4) \
    F(ObjectFormat, hyperlink, 58, 4) \
    F(ObjectFormat, hyperlinkFormula, 62, 4) \
    F(ObjectFormat, rotation, 66, 2) \
    F(ObjectFormat, rotationFormula, 68, 4) \
    F(ObjectFormat, displayString, 72, 4) \
    F(ObjectFormat, displayStringFormula, 76, 4)
#define XR_OBJECT_FORMAT_SIZE 80

// Line styles: 0 none, 1 single, 2 double, 3 dashed, 4 dotted.
#define XR_BORDER_FIELDS(F) \
    F(Border, size, 0, 2) \
    F(Border, zero, 2, 4) \
    F(Border, top, 6, 2) \
    F(Border, left, 8, 2) \
    F(Border, right, 10, 2) \
    F(Border, bottom, 12, 2) \
    F(Border, tightHorizontal, 14, 4) \
    F(Border, tightVertical, 18, 4) \
    F(Border, dropShadow, 22, 4) \
    F(Border, borderColour, 26, 4) \
    F(Border, backColour, 30, 4) \
    F(Border, topFormula, 34, 4) \
    F(Border, leftFormula, 38, 4) \
    F(Border, rightFormula, 42, 4) \
    F(Border, bottomFormula, 46, 4) \
    F(Border, tightHorizontalFormula, 50, 4) \
    F(Border, zero54, 54, 4) \
    F(Border, dropShadowFormula, 58, 4) \
    F(Border, borderColourFormula, 62, 4) \
    F(Border, backColourFormula, 66, 4)
#define XR_BORDER_SIZE 70

// The kind record of BLOB field, OLE, chart and map objects.
#define XR_EMPTY_FIELDS(F) \
    F(Empty, size, 0, 2) \
    F(Empty, reserved2, 2, 2) \
    F(Empty, zero, 4, 4)
#define XR_EMPTY_SIZE 8

#define XR_TEXT_FIELDS(F) \
    F(Text, size, 0, 2) \
    F(Text, zero, 2, 4) \
    F(Text, paragraphCount, 6, 2) \
    F(Text, paragraphs, 8, 4) \
    F(Text, suppressIfDuplicated, 12, 4) \
    F(Text, textOption, 16, 4)
#define XR_TEXT_SIZE 20

#define XR_PARAGRAPH_FIELDS(F) \
    F(Paragraph, size, 0, 2) \
    F(Paragraph, zero, 2, 4) \
    F(Paragraph, alignment, 6, 2) \
    F(Paragraph, firstLineIndent, 8, 2) \
    F(Paragraph, leftIndent, 10, 2) \
    F(Paragraph, rightIndent, 12, 2) \
    F(Paragraph, elementCount, 14, 2) \
    F(Paragraph, elements, 16, 4) \
    F(Paragraph, tabCount, 20, 2) \
    F(Paragraph, tabs, 22, 4)
#define XR_PARAGRAPH_SIZE 26

// Kind 0 a text run record, 1 a field element's format-info record.
#define XR_ELEMENT_FIELDS(F) \
    F(Element, size, 0, 2) \
    F(Element, zero, 2, 4) \
    F(Element, kind, 6, 2) \
    F(Element, record, 8, 4)
#define XR_ELEMENT_SIZE 12

#define XR_TEXT_RUN_FIELDS(F) \
    F(TextRun, size, 0, 2) \
    F(TextRun, zero, 2, 4) \
    F(TextRun, font, 6, 4) \
    F(TextRun, text, 10, 4)
#define XR_TEXT_RUN_SIZE 14

#define XR_TAB_STOP_FIELDS(F) \
    F(TabStop, size, 0, 2) \
    F(TabStop, reserved2, 2, 2) \
    F(TabStop, zero, 4, 4) \
    F(TabStop, position, 8, 2) \
    F(TabStop, alignment, 10, 2) \
    F(TabStop, reserved12, 12, 4)
#define XR_TAB_STOP_SIZE 16

// Lines and boxes alike.
#define XR_LINE_FIELDS(F) \
    F(Line, size, 0, 2) \
    F(Line, reserved2, 2, 2) \
    F(Line, zero, 4, 4) \
    F(Line, start, 8, 4) \
    F(Line, end, 12, 4) \
    F(Line, empty, 16, 4)
#define XR_LINE_SIZE 20

#define XR_POINT_FIELDS(F) \
    F(Point, size, 0, 2) \
    F(Point, reserved2, 2, 2) \
    F(Point, zero, 4, 4) \
    F(Point, section, 8, 2) \
    F(Point, left, 10, 2) \
    F(Point, top, 12, 2) \
    F(Point, reserved14, 14, 2)
#define XR_POINT_SIZE 16

// Older-version areas: a picture (BLOB field, OLE, chart, map) and a line
// of field and text objects.
#define XR_PICTURE_FIELDS(F) \
    F(Picture, size, 0, 2) \
    F(Picture, reserved2, 2, 2) \
    F(Picture, zero, 4, 4) \
    F(Picture, top, 8, 2) \
    F(Picture, left, 10, 2) \
    F(Picture, width, 12, 2) \
    F(Picture, height, 14, 2) \
    F(Picture, kind, 16, 2) \
    F(Picture, reserved18, 18, 2) \
    F(Picture, empty, 20, 4)
#define XR_PICTURE_SIZE 24

#define XR_LINE_OF_OBJECTS_FIELDS(F) \
    F(LineOfObjects, size, 0, 2) \
    F(LineOfObjects, zero, 2, 4) \
    F(LineOfObjects, lineHeight, 6, 2) \
    F(LineOfObjects, lineHeight2, 8, 2) \
    F(LineOfObjects, zero10, 10, 2) \
    F(LineOfObjects, zero12, 12, 4) \
    F(LineOfObjects, objectCount, 16, 2) \
    F(LineOfObjects, objects, 18, 4) \
    F(LineOfObjects, zero22, 22, 2) \
    F(LineOfObjects, zero24, 24, 4) \
    F(LineOfObjects, zero28, 28, 2) \
    F(LineOfObjects, zero30, 30, 4)
#define XR_LINE_OF_OBJECTS_SIZE 34

// A grouping of a grid's rows or columns (entry 0: the grand total).
#define XR_GRID_HEADING_FIELDS(F) \
    F(GridHeading, size, 0, 2) \
    F(GridHeading, zero, 2, 4) \
    F(GridHeading, definition, 6, 4) \
    F(GridHeading, condition, 10, 2) \
    F(GridHeading, descending, 12, 2) \
    F(GridHeading, zero14, 14, 2) \
    F(GridHeading, gridValue, 16, 4) \
    F(GridHeading, suppressSubtotal, 20, 4) \
    F(GridHeading, suppressLabel, 24, 4)
#define XR_GRID_HEADING_SIZE 28

// The kind record of a cross-tab or OLAP grid object: its row and column
// heading records (entry 0 the grand total, then one per grouping), its
// summaries' field definitions, its 20 grid lines and options.
#define XR_GRID_OBJECT_FIELDS(F) \
    F(GridObject, size, 0, 2) \
    F(GridObject, zero, 2, 4) \
    F(GridObject, rowHeadingCount, 6, 2) \
    F(GridObject, rowHeadings, 8, 4) \
    F(GridObject, columnHeadingCount, 12, 2) \
    F(GridObject, columnHeadings, 14, 4) \
    F(GridObject, firstSummary, 18, 4) \
    F(GridObject, summaryCount, 22, 2) \
    F(GridObject, summaries, 24, 4) \
    F(GridObject, showGrid, 28, 4) \
    F(GridObject, lineCount, 32, 2) \
    F(GridObject, lines, 34, 4) \
    F(GridObject, hasHeadingObject, 38, 4) \
    F(GridObject, headingObject, 42, 4) \
    F(GridObject, olap, 46, 4) \
    F(GridObject, styleWord14, 50, 4) \
    F(GridObject, styleWord15, 54, 4) \
    F(GridObject, suppressEmptyRows, 58, 4) \
    F(GridObject, suppressEmptyColumns, 62, 4) \
    F(GridObject, layoutMode, 66, 2) \
    F(GridObject, layoutValue, 68, 4)
#define XR_GRID_OBJECT_SIZE 72
#define XR_GRID_LINE_COUNT 20

#define XR_GRID_LINE_FIELDS(F) \
    F(GridLine, size, 0, 2) \
    F(GridLine, reserved2, 2, 2) \
    F(GridLine, zero, 4, 4) \
    F(GridLine, index, 8, 2) \
    F(GridLine, reserved10, 10, 2) \
    F(GridLine, width, 12, 4) \
    F(GridLine, style, 16, 2) \
    F(GridLine, reserved18, 18, 2) \
    F(GridLine, colour, 20, 4) \
    F(GridLine, shown, 24, 4) \
    F(GridLine, reserved28, 28, 4)
#define XR_GRID_LINE_SIZE 32

// The kind record of an OLAP grid's section heading (object kind 10):
// 1 at 8 when it stands above the grid, at 12 the number of slicing
// dimensions it shows.
#define XR_OLAP_HEADING_FIELDS(F) \
    F(OlapHeading, size, 0, 2) \
    F(OlapHeading, reserved2, 2, 2) \
    F(OlapHeading, zero, 4, 4) \
    F(OlapHeading, above, 8, 4) \
    F(OlapHeading, dimension, 12, 4)
#define XR_OLAP_HEADING_SIZE 16

// The objects of one row of an OLAP grid's section heading, left to right.
#define XR_OBJECT_LIST_FIELDS(F) \
    F(ObjectList, size, 0, 2) \
    F(ObjectList, zero, 2, 4) \
    F(ObjectList, objectCount, 6, 2) \
    F(ObjectList, objects, 8, 4)
#define XR_OBJECT_LIST_SIZE 12

// A grid's computed contents, which getGridRecord hands out: its rows,
// heading rows first, each a row of cell slots (summaries x columns,
// heading columns first).
#define XR_GRID_FIELDS(F) \
    F(Grid, size, 0, 2) \
    F(Grid, zero, 2, 4) \
    F(Grid, rowCount, 6, 2) \
    F(Grid, columnCount, 8, 2) \
    F(Grid, rows, 10, 4) \
    F(Grid, objectListCount, 14, 2) \
    F(Grid, objectLists, 16, 4) \
    F(Grid, levelRows, 20, 2) \
    F(Grid, value22, 22, 4) \
    F(Grid, value26, 26, 4) \
    F(Grid, reserved30, 30, 2) \
    F(Grid, reserved32, 32, 2) \
    F(Grid, rowSpans, 34, 4) \
    F(Grid, columnSpans, 38, 4) \
    F(Grid, one, 42, 4)
#define XR_GRID_SIZE 46

// Row kinds: 0 data, 1 subtotal, 2 suppressed, 3 grand total, 4 heading.
#define XR_GRID_ROW_FIELDS(F) \
    F(GridRow, size, 0, 2) \
    F(GridRow, zero, 2, 4) \
    F(GridRow, height, 6, 2) \
    F(GridRow, cells, 8, 4) \
    F(GridRow, level, 12, 4) \
    F(GridRow, value, 16, 2) \
    F(GridRow, kind, 18, 2) \
    F(GridRow, cellCount, 20, 4)
#define XR_GRID_ROW_SIZE 24

// A slot without a cell is 0 in the row's array. The value: a heading
// cell's text, a data cell's value bytes as the totaller holds them (the
// summary's value type says how to read them), 0 for none.
#define XR_GRID_CELL_FIELDS(F) \
    F(GridCell, size, 0, 2) \
    F(GridCell, zero, 2, 4) \
    F(GridCell, left16, 6, 2) \
    F(GridCell, top, 8, 2) \
    F(GridCell, width, 10, 2) \
    F(GridCell, height, 12, 2) \
    F(GridCell, object, 14, 4) \
    F(GridCell, value, 18, 4) \
    F(GridCell, left, 22, 4) \
    F(GridCell, span, 26, 4) \
    F(GridCell, grouping, 30, 2) \
    F(GridCell, kind, 32, 2)
#define XR_GRID_CELL_SIZE 34

// The root of the report tree: names, the printer, margins, formulas, sort
// fields, areas (or older-version areas below library version 0x500).
#define XR_REPORT_FIELDS(F) \
    F(Report, size, 0, 2) \
    F(Report, zero, 2, 4) \
    F(Report, name, 6, 4) \
    F(Report, path, 10, 4) \
    F(Report, comments, 14, 4) \
    F(Report, documentWord, 18, 2) \
    F(Report, driver, 20, 4) \
    F(Report, device, 24, 4) \
    F(Report, port, 28, 4) \
    F(Report, devMode, 32, 4) \
    F(Report, rightMargin, 36, 2) \
    F(Report, leftMargin, 38, 2) \
    F(Report, bottomMargin, 40, 2) \
    F(Report, topMargin, 42, 2) \
    F(Report, olderAreaCount, 44, 2) \
    F(Report, definitionWord, 46, 2) \
    F(Report, olderAreas, 48, 4) \
    F(Report, recordSelection, 52, 4) \
    F(Report, groupSelection, 56, 4) \
    F(Report, recordSortCount, 60, 2) \
    F(Report, recordSortFields, 62, 4) \
    F(Report, groupSortCount, 66, 2) \
    F(Report, groupSortFields, 68, 4) \
    F(Report, areaCount, 72, 2) \
    F(Report, areas, 74, 4) \
    F(Report, multiColumn, 78, 4) \
    F(Report, version, 82, 4) \
    F(Report, recordSorts, 86, 4) \
    F(Report, groupSorts, 90, 4) \
    F(Report, one94, 94, 4) \
    F(Report, definitionValue, 98, 4) \
    F(Report, definitionValue2, 102, 4) \
    F(Report, xmlTags, 106, 4) \
    F(Report, one110, 110, 4) \
    F(Report, definitionWord2, 114, 2) \
    F(Report, definitionText, 116, 4) \
    F(Report, bufferSize, 120, 4) \
    F(Report, tempFolder, 124, 4)
#define XR_REPORT_SIZE 128

#define XR_SORT_FIELDS(F) \
    F(Sort, size, 0, 2) \
    F(Sort, zero, 2, 4) \
    F(Sort, field, 6, 4) \
    F(Sort, direction, 10, 2)
#define XR_SORT_SIZE 12

#define XR_MULTI_COLUMN_FIELDS(F) \
    F(MultiColumn, size, 0, 2) \
    F(MultiColumn, zero, 2, 4) \
    F(MultiColumn, name, 6, 4) \
    F(MultiColumn, secondText, 10, 4) \
    F(MultiColumn, detailWidth, 14, 2) \
    F(MultiColumn, detailHeight, 16, 2) \
    F(MultiColumn, horizontalGap, 18, 2) \
    F(MultiColumn, verticalGap, 20, 2) \
    F(MultiColumn, printingDirection, 22, 2)
#define XR_MULTI_COLUMN_SIZE 24

// Area kinds: 0 report header, 1 page header, 2 group header, 3 details,
// 4 group footer, 6 page footer, 7 report footer.
#define XR_AREA_FIELDS(F) \
    F(Area, size, 0, 2) \
    F(Area, zero, 2, 4) \
    F(Area, kind, 6, 2) \
    F(Area, kindRecord, 8, 4) \
    F(Area, options, 12, 4) \
    F(Area, sectionCount, 16, 2) \
    F(Area, sections, 18, 4) \
    F(Area, link, 22, 4) \
    F(Area, xmlTags, 26, 4)
#define XR_AREA_SIZE 30

#define XR_GROUP_FIELDS(F) \
    F(Group, size, 0, 2) \
    F(Group, zero, 2, 4) \
    F(Group, number, 6, 2) \
    F(Group, condition, 8, 4) \
    F(Group, optionWord1, 12, 2) \
    F(Group, optionWord2, 14, 2) \
    F(Group, optionValue1, 16, 4) \
    F(Group, optionValue2, 20, 4)
#define XR_GROUP_SIZE 24

// Pair kinds: page 0, report 1, group 2, details 3, other 4.
#define XR_AREA_LINK_FIELDS(F) \
    F(AreaLink, size, 0, 2) \
    F(AreaLink, zero, 2, 4) \
    F(AreaLink, pairKind, 6, 2) \
    F(AreaLink, xmlTags, 8, 4)
#define XR_AREA_LINK_SIZE 12

#define XR_SUBREPORT_FIELDS(F) \
    F(Subreport, size, 0, 2) \
    F(Subreport, zero, 2, 4) \
    F(Subreport, report, 6, 4) \
    F(Subreport, onDemand, 10, 4) \
    F(Subreport, captionFont, 14, 4)
#define XR_SUBREPORT_SIZE 18

// A value as the value services formatted it; the texts point into the
// formatted value and are valid until the next call.
#define XR_FORMATTED_VALUE_FIELDS(F) \
    F(FormattedValue, size, 0, 2) \
    F(FormattedValue, first, 2, 4) \
    F(FormattedValue, second, 6, 4) \
    F(FormattedValue, third, 10, 4) \
    F(FormattedValue, empty14, 14, 4) \
    F(FormattedValue, seventh, 18, 4) \
    F(FormattedValue, eighth, 22, 4) \
    F(FormattedValue, text, 26, 4) \
    F(FormattedValue, layoutKind, 30, 2) \
    F(FormattedValue, ninth, 32, 4) \
    F(FormattedValue, tenth, 36, 4) \
    F(FormattedValue, empty40, 40, 4) \
    F(FormattedValue, fourth, 44, 4) \
    F(FormattedValue, fifth, 48, 4) \
    F(FormattedValue, sixth, 52, 4)
#define XR_FORMATTED_VALUE_SIZE 56

#define XR_RECORD_POSITION_FIELDS(F) \
    F(RecordPosition, size, 0, 2) \
    F(RecordPosition, recordNumber, 2, 4) \
    F(RecordPosition, groupHeaders, 6, 2) \
    F(RecordPosition, groupFooters, 8, 2) \
    F(RecordPosition, lastRecord, 10, 4)
#define XR_RECORD_POSITION_SIZE 14

// The XML tags of a report element, and one tag.
#define XR_XML_TAGS_FIELDS(F) \
    F(XmlTags, size, 0, 2) \
    F(XmlTags, zero, 2, 4) \
    F(XmlTags, flag, 6, 4) \
    F(XmlTags, name, 10, 4) \
    F(XmlTags, count, 14, 4) \
    F(XmlTags, tags, 18, 4)
#define XR_XML_TAGS_SIZE 22

#define XR_XML_TAG_FIELDS(F) \
    F(XmlTag, size, 0, 2) \
    F(XmlTag, zero, 2, 4) \
    F(XmlTag, object, 6, 4) \
    F(XmlTag, name, 10, 4) \
    F(XmlTag, value, 14, 4) \
    F(XmlTag, thirdText, 18, 4) \
    F(XmlTag, refersToObject, 22, 2) \
    F(XmlTag, kind, 24, 2)
#define XR_XML_TAG_SIZE 26

// The kind record of the detail area.
#define XR_DETAIL_FIELDS(F) \
    F(Detail, size, 0, 2) \
    F(Detail, zero, 2, 4) \
    F(Detail, value, 6, 2) \
    F(Detail, definitionKind2, 8, 4) \
    F(Detail, zero12, 12, 14) \
    F(Detail, text26, 26, 4) \
    F(Detail, text30, 30, 4) \
    F(Detail, grid, 34, 4)
#define XR_DETAIL_SIZE 38

// An area as format libraries below version 0x500 see it: lines of field
// and text objects, and pictures.
#define XR_OLDER_AREA_FIELDS(F) \
    F(OlderArea, size, 0, 2) \
    F(OlderArea, zero, 2, 4) \
    F(OlderArea, kind, 6, 2) \
    F(OlderArea, kindRecord, 8, 4) \
    F(OlderArea, height, 12, 2) \
    F(OlderArea, options, 14, 4) \
    F(OlderArea, lineCount, 18, 2) \
    F(OlderArea, lines, 20, 4) \
    F(OlderArea, pictureCount, 24, 2) \
    F(OlderArea, pictures, 26, 4)
#define XR_OLDER_AREA_SIZE 30
// clang-format on

#define XR_REPORT_FIELD_OFFSET_CONSTANT(record, field, offset, width) XR_##record##_##field = offset,
enum { XR_COMMON_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_NUMBER_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_BOOLEAN_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_TIME_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_TIME_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_STRING_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_NUMBER_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_BOOLEAN_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_STRING_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FONT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FIELD_DEFINITION_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FORMULA_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SUMMARY_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_UNBOUND_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SPECIAL_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GROUP_NAME_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_PARAMETER_KIND_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FIELD_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FIELD_FORMAT_INFO_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FIELD_OBJECT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SECTION_OPTIONS_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SECTION_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_OBJECT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_OBJECT_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_BORDER_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_EMPTY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_TEXT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_PARAGRAPH_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_ELEMENT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_TEXT_RUN_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_TAB_STOP_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_LINE_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_POINT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_PICTURE_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_LINE_OF_OBJECTS_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_HEADING_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_OBJECT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_LINE_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_OLAP_HEADING_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_OBJECT_LIST_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_ROW_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GRID_CELL_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_REPORT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SORT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_MULTI_COLUMN_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_AREA_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_GROUP_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_AREA_LINK_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_SUBREPORT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_FORMATTED_VALUE_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_RECORD_POSITION_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_XML_TAGS_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_XML_TAG_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DETAIL_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_OLDER_AREA_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
