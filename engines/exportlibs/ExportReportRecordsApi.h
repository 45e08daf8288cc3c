/*
 * Maps the fields of report records to byte positions: a record is written once as a macro list of
 * field, offset and width, and whoever passes a macro as F turns it into tables or constants. The
 * enums at the end use it for an offset constant per field. TableBuilder::addRecord makes a record
 * from its size constant and set fills it; a reader resolves the handle and reads through
 * RecordView. Records lead to one another by handle, and a kind field beside a kindRecord handle
 * tells which layout to read there. Both sides must share offsets, widths and sizes.
 */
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
// The size is a number of its own, not worked out from the list, so it has to change with it: the
// last field starts at 14 and takes 4 bytes, 14 + 4 = 18. This is the number addRecord takes;
// XR_CommonFormat_size from the enums below looks alike but is the offset of the size field, 0.
// useSystemDefaults has no formula field after it.
#define XR_COMMON_FORMAT_SIZE 18

// An option's formula stands at the option's offset plus its width: negativeType is 2 bytes at 14
// and its formula is at 16, thousandsSeparators is 4 bytes at 20 and its formula is at 24. The
// width has to be right when writing: set with width 4 on decimalPlaces at 36 would also overwrite
// the first two bytes of decimalPlacesFormula at 38. zeroValueString at 108 stands alone, without
// a formula.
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
// Fields are packed without padding, so many 4-byte ones, such as decimalPlacesFormula at 38, lie
// at offsets that are not multiples of 4. A plain struct of the same members would get padding and
// not match; ReadField and WriteField put values together byte by byte and need no alignment.
#define XR_NUMBER_FORMAT_SIZE 112

#define XR_BOOLEAN_FORMAT_FIELDS(F) \
    F(BooleanFormat, size, 0, 2) \
    F(BooleanFormat, zero, 2, 4) \
    F(BooleanFormat, outputType, 6, 2) \
    F(BooleanFormat, outputTypeFormula, 8, 4)
#define XR_BOOLEAN_FORMAT_SIZE 12

// The parts run year, month, day here, while the date display record below has day, month, year,
// so copy between them field by field and not as a block. Types take 2 bytes and separators 4:
// with its formula an option takes 6 bytes up to leadingDayType at 36, and 8 from firstSeparator
// at 42 on.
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

// Five types with their formulas fill the bytes 6 to 35 (5 x 6 = 30); from amString at 36 on come
// texts, which are handles and step by 8. Handle 0 resolves without an error to an empty text, so
// a caller has to ask for `present` to tell a text that was not given from one given empty.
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
// Holds just the order and the separator between the two parts; how the date and the time
// themselves look is in the date and time records.
#define XR_DATE_TIME_FORMAT_SIZE 20

// The indents have 2 bytes, and ReadField fills the upper bits with zeros. An indent of -100 would
// be stored as the bytes 9C FF and read back as 65,436 until the caller casts it to int16_t.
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
    F(ExportNumberDisplayRecord, size, 0, 2) \
    F(ExportNumberDisplayRecord, zero, 2, 4) \
    F(ExportNumberDisplayRecord, alignment, 6, 2) \
    F(ExportNumberDisplayRecord, suppressIfZero, 8, 4) \
    F(ExportNumberDisplayRecord, negativeType, 12, 2) \
    F(ExportNumberDisplayRecord, thousandsSeparators, 14, 4) \
    F(ExportNumberDisplayRecord, useLeadingZero, 18, 4) \
    F(ExportNumberDisplayRecord, decimalPlaces, 22, 2) \
    F(ExportNumberDisplayRecord, roundingType, 24, 2) \
    F(ExportNumberDisplayRecord, currencySymbolType, 26, 2) \
    F(ExportNumberDisplayRecord, reserved28, 28, 4) \
    F(ExportNumberDisplayRecord, useOneSymbolPerPage, 32, 4) \
    F(ExportNumberDisplayRecord, currencyLeading, 36, 4) \
    F(ExportNumberDisplayRecord, currencyInsideNegative, 40, 4) \
    F(ExportNumberDisplayRecord, thousandSymbol, 44, 2) \
    F(ExportNumberDisplayRecord, decimalSymbol, 46, 2) \
    F(ExportNumberDisplayRecord, currencySymbol, 48, 4) \
    F(ExportNumberDisplayRecord, reserved52, 52, 8)
// The display form is no copy of the number format: alignment comes in at 6 and moves
// suppressIfZero to 8, the currency position is two flags at 36 and 40 in place of one type, and
// thousandSymbol and decimalSymbol have 2 bytes, too few for the handles the number format keeps
// there. The 8 reserved bytes at 52 are wider than ReadField and WriteField take: through them
// they read as 0 and are not written.
#define XR_NUMBER_DISPLAY_SIZE 60

// Two kinds of head occur in these records. Here 2 reserved bytes follow the size, which puts
// `zero` at 4 and the first field of its own at 8; in the number display record `zero` is at 2 and
// alignment at 6. Reading alignment at the other record's offset would give part of the head.
#define XR_BOOLEAN_DISPLAY_FIELDS(F) \
    F(ExportBooleanDisplayRecord, size, 0, 2) \
    F(ExportBooleanDisplayRecord, reserved2, 2, 2) \
    F(ExportBooleanDisplayRecord, zero, 4, 4) \
    F(ExportBooleanDisplayRecord, alignment, 8, 2) \
    F(ExportBooleanDisplayRecord, outputType, 10, 2) \
    F(ExportBooleanDisplayRecord, reserved12, 12, 4)
#define XR_BOOLEAN_DISPLAY_SIZE 16

// Also for time and date-time fields, from the date sub-format.
#define XR_DATE_DISPLAY_FIELDS(F) \
    F(ExportDateDisplayRecord, size, 0, 2) \
    F(ExportDateDisplayRecord, zero, 2, 4) \
    F(ExportDateDisplayRecord, alignment, 6, 2) \
    F(ExportDateDisplayRecord, dateOrder, 8, 2) \
    F(ExportDateDisplayRecord, dayType, 10, 2) \
    F(ExportDateDisplayRecord, monthType, 12, 2) \
    F(ExportDateDisplayRecord, yearType, 14, 2) \
    F(ExportDateDisplayRecord, firstSeparator, 16, 4) \
    F(ExportDateDisplayRecord, secondSeparator, 20, 4)
// Of the date format's five separators only the first two have a place here; the leading day,
// prefix and suffix ones cannot be passed on in this record.
#define XR_DATE_DISPLAY_SIZE 24

#define XR_STRING_DISPLAY_FIELDS(F) \
    F(ExportStringDisplayRecord, size, 0, 2) \
    F(ExportStringDisplayRecord, reserved2, 2, 2) \
    F(ExportStringDisplayRecord, zero, 4, 4) \
    F(ExportStringDisplayRecord, alignment, 8, 2) \
    F(ExportStringDisplayRecord, reserved10, 10, 2) \
    F(ExportStringDisplayRecord, canGrow, 12, 4) \
    F(ExportStringDisplayRecord, zero16, 16, 2) \
    F(ExportStringDisplayRecord, reserved18, 18, 6)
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
// The logical font ends where fontHandle begins: five 4-byte numbers, eight single bytes and the
// 64-byte face name make 20 + 8 + 64 = 92, and 6 + 92 = 98. As offset 6 is not a multiple of 4,
// copy the bytes into a logical font rather than cast a pointer to them. The platform's height is
// signed, negative for a character height, and ReadField gives it back unsigned, so cast it to
// int32_t.
#define XR_FONT_SIZE 114
// The face name does not go through ReadField or WriteField, which take at most 4 bytes; its 64
// bytes have to be copied or scanned where they lie. The 32 units leave 31 for the name itself.
// WideUnitsBeforeTerminator over them gives 32 when no unit is zero, which means a name without
// its terminator.
#define XR_FONT_FACE_UNITS 32

// Read kind before following kindRecord, as the kind records put different things at the same
// offset: at 6 the formula and unbound records have a 4-byte text, the summary record a 2-byte
// operation. A text handle read from a summary record would be made of the operation and the low
// half of `summarised`.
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
// This record and the special kind's have the same size, 16, and a 2-byte value at the same
// offset, 8. Neither the size nor the bytes tell them apart, only the kind in the field
// definition.
#define XR_GROUP_NAME_KIND_SIZE 16
#define XR_PARAMETER_KIND_FIELDS(F) \
    F(ParameterKind, size, 0, 2) \
    F(ParameterKind, reserved2, 2, 2) \
    F(ParameterKind, zero, 4, 4)
// There is nothing past the head, so the kind in the field definition says all there is; the
// record only gives kindRecord a block to lead to.
#define XR_PARAMETER_KIND_SIZE 8

// The formats of a field: a field's record holds the common format and
// the one typed format of its value type; the default record all seven.
#define XR_FIELD_FORMAT_FIELDS(F) \
    F(ExportFieldFormatRecord, size, 0, 2) \
    F(ExportFieldFormatRecord, zero, 2, 4) \
    F(ExportFieldFormatRecord, common, 6, 4) \
    F(ExportFieldFormatRecord, number, 10, 4) \
    F(ExportFieldFormatRecord, boolean, 14, 4) \
    F(ExportFieldFormatRecord, date, 18, 4) \
    F(ExportFieldFormatRecord, time, 22, 4) \
    F(ExportFieldFormatRecord, dateTime, 26, 4) \
    F(ExportFieldFormatRecord, string, 30, 4)
// A slot left at 0 resolves to null, and a RecordView over null reads each field as 0, which looks
// the same as a format whose options are all 0. Test valid() before using a typed format. The
// slots step by 4 from common at 6, so the string format is at 6 + 6 x 4 = 30.
#define XR_FIELD_FORMAT_SIZE 34

// An element of a paragraph leads here when its kind is 1 and to a text run when it is 0. Both
// records have a font at 6, but at 10 this one has a format record and the text run a text, so a
// reader that skips the kind would take one for the other.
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
// left has 4 bytes at 38 beside the 2 bytes of left16 at 6; width has 2 bytes only. A field past
// the record's own size reads as 0 and not as an error: from a record that declares 38 bytes, left
// comes back as 0. A reader that must know the difference compares size() with this constant
// first.
#define XR_FIELD_OBJECT_SIZE 42

// How a section or area behaves; each flag has its formula field at 46
// on, in the order of the flags.
#define XR_SECTION_OPTIONS_FIELDS(F) \
    F(ExportSectionOptionsRecord, size, 0, 2) \
    F(ExportSectionOptionsRecord, zero, 2, 4) \
    F(ExportSectionOptionsRecord, visible, 6, 4) \
    F(ExportSectionOptionsRecord, newPageBefore, 10, 4) \
    F(ExportSectionOptionsRecord, newPageAfter, 14, 4) \
    F(ExportSectionOptionsRecord, keepTogether, 18, 4) \
    F(ExportSectionOptionsRecord, suppressIfBlank, 22, 4) \
    F(ExportSectionOptionsRecord, resetPageNumberAfter, 26, 4) \
    F(ExportSectionOptionsRecord, printAtBottomOfPage, 30, 4) \
    F(ExportSectionOptionsRecord, showArea, 34, 4) \
    F(ExportSectionOptionsRecord, underlaySection, 38, 4) \
    F(ExportSectionOptionsRecord, backColour, 42, 4) \
    F(ExportSectionOptionsRecord, visibleFormula, 46, 4) \
    F(ExportSectionOptionsRecord, newPageBeforeFormula, 50, 4) \
    F(ExportSectionOptionsRecord, newPageAfterFormula, 54, 4) \
    F(ExportSectionOptionsRecord, keepTogetherFormula, 58, 4) \
    F(ExportSectionOptionsRecord, suppressIfBlankFormula, 62, 4) \
    F(ExportSectionOptionsRecord, resetPageNumberAfterFormula, 66, 4) \
    F(ExportSectionOptionsRecord, printAtBottomOfPageFormula, 70, 4) \
    F(ExportSectionOptionsRecord, showAreaFormula, 74, 4) \
    F(ExportSectionOptionsRecord, underlaySectionFormula, 78, 4) \
    F(ExportSectionOptionsRecord, backColourFormula, 82, 4)
// A formula stands 40 bytes after its option: visible 6 and 46, keepTogether 18 and 58, backColour
// 42 and 82. An option put in between would change that distance for the whole record, so both
// halves have to be moved together.
#define XR_SECTION_OPTIONS_SIZE 86

// A section: its height, options and objects.
#define XR_SECTION_FIELDS(F) \
    F(ExportSectionRecord, size, 0, 2) \
    F(ExportSectionRecord, zero, 2, 4) \
    F(ExportSectionRecord, height, 6, 2) \
    F(ExportSectionRecord, options, 8, 4) \
    F(ExportSectionRecord, objectCount, 12, 2) \
    F(ExportSectionRecord, objects, 14, 4) \
    F(ExportSectionRecord, xmlTags, 18, 4)
// objectCount has 2 bytes, and WriteField keeps just the low ones: 65,536 objects would be stored
// as 0. ResolveHandleArray takes a count of 0 as an empty list and returns true without looking at
// the handle, so the objects would vanish without an error. A writer has to keep the count within
// 65,535.
#define XR_SECTION_SIZE 22

// A report object: its place (low 16 bits, then whole), formats, kind.
#define XR_OBJECT_FIELDS(F) \
    F(ExportObjectRecord, size, 0, 2) \
    F(ExportObjectRecord, zero, 2, 4) \
    F(ExportObjectRecord, top16, 6, 2) \
    F(ExportObjectRecord, left16, 8, 2) \
    F(ExportObjectRecord, width16, 10, 2) \
    F(ExportObjectRecord, height16, 12, 2) \
    F(ExportObjectRecord, format, 14, 4) \
    F(ExportObjectRecord, border, 18, 4) \
    F(ExportObjectRecord, kind, 22, 2) \
    F(ExportObjectRecord, kindRecord, 24, 4) \
    F(ExportObjectRecord, xmlTags, 28, 4) \
    F(ExportObjectRecord, name, 32, 4) \
    F(ExportObjectRecord, top, 36, 4) \
    F(ExportObjectRecord, left, 40, 4) \
    F(ExportObjectRecord, width, 44, 4) \
    F(ExportObjectRecord, height, 48, 4)
// The four 16-bit fields hold a place only while it fits: a left of 70,000 is 70,000 - 65,536 =
// 4,464 in left16 and whole in left at 40. Use the fields from 36 on where the record has them.
// kind at 22 has to be read before kindRecord, whose layout depends on it.
#define XR_OBJECT_SIZE 52

// All ten options have their formula right behind them. The two alignments and the rotation take 2
// bytes, so their formula is 2 further on (rotation 66, formula 68); the other seven take 4
// (canGrow 42, formula 46).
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
    F(ExportBorderRecord, size, 0, 2) \
    F(ExportBorderRecord, zero, 2, 4) \
    F(ExportBorderRecord, top, 6, 2) \
    F(ExportBorderRecord, left, 8, 2) \
    F(ExportBorderRecord, right, 10, 2) \
    F(ExportBorderRecord, bottom, 12, 2) \
    F(ExportBorderRecord, tightHorizontal, 14, 4) \
    F(ExportBorderRecord, tightVertical, 18, 4) \
    F(ExportBorderRecord, dropShadow, 22, 4) \
    F(ExportBorderRecord, borderColour, 26, 4) \
    F(ExportBorderRecord, backColour, 30, 4) \
    F(ExportBorderRecord, topFormula, 34, 4) \
    F(ExportBorderRecord, leftFormula, 38, 4) \
    F(ExportBorderRecord, rightFormula, 42, 4) \
    F(ExportBorderRecord, bottomFormula, 46, 4) \
    F(ExportBorderRecord, tightHorizontalFormula, 50, 4) \
    F(ExportBorderRecord, zero54, 54, 4) \
    F(ExportBorderRecord, dropShadowFormula, 58, 4) \
    F(ExportBorderRecord, borderColourFormula, 62, 4) \
    F(ExportBorderRecord, backColourFormula, 66, 4)
// The line styles run top, left, right, bottom, while EpfBorder has left, right, top, bottom, so
// copy them by name. The formulas start at 34 and step by 4 in the order of the options. The one
// of tightVertical, the sixth option, would fall at 34 + 5 x 4 = 54; zero54 keeps that place, so
// that dropShadowFormula stays at 58.
#define XR_BORDER_SIZE 70

// The kind record of BLOB field, OLE, chart and map objects.
#define XR_EMPTY_FIELDS(F) \
    F(Empty, size, 0, 2) \
    F(Empty, reserved2, 2, 2) \
    F(Empty, zero, 4, 4)
// The record is the same for these kinds, so only the kind in the object record tells them apart.
#define XR_EMPTY_SIZE 8

// A text is read downwards: the text's paragraphs, a paragraph's elements, then the run or field
// record of an element. Read the count before the handle at each level, since with a count of 0
// the handle is not looked at.
#define XR_TEXT_FIELDS(F) \
    F(Text, size, 0, 2) \
    F(Text, zero, 2, 4) \
    F(Text, paragraphCount, 6, 2) \
    F(Text, paragraphs, 8, 4) \
    F(Text, suppressIfDuplicated, 12, 4) \
    F(Text, textOption, 16, 4)
#define XR_TEXT_SIZE 20

// Two lists hang on a paragraph, and the count of each stands right before its handle: 14 for the
// elements at 16, 20 for the tabs at 22. With the wrong count ResolveHandleArray fails when the
// array is shorter, but when it is longer it returns true with the last entries left out.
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

// left comes before top here, while the object record above and the picture record below have top
// first. Both are 2 bytes wide, so no width or size check would notice the two being swapped.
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
// A 2-byte field followed by a 4-byte one, the shape of a count and its list, comes four times, at
// 10, 16, 22 and 28; only the pair at 16 is the objects, the others are named as zeros. Their
// bytes still count, as they hold the objects and the end of the record in place.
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
    F(ExportGridObjectRecord, size, 0, 2) \
    F(ExportGridObjectRecord, zero, 2, 4) \
    F(ExportGridObjectRecord, rowHeadingCount, 6, 2) \
    F(ExportGridObjectRecord, rowHeadings, 8, 4) \
    F(ExportGridObjectRecord, columnHeadingCount, 12, 2) \
    F(ExportGridObjectRecord, columnHeadings, 14, 4) \
    F(ExportGridObjectRecord, firstSummary, 18, 4) \
    F(ExportGridObjectRecord, summaryCount, 22, 2) \
    F(ExportGridObjectRecord, summaries, 24, 4) \
    F(ExportGridObjectRecord, showGrid, 28, 4) \
    F(ExportGridObjectRecord, lineCount, 32, 2) \
    F(ExportGridObjectRecord, lines, 34, 4) \
    F(ExportGridObjectRecord, hasHeadingObject, 38, 4) \
    F(ExportGridObjectRecord, headingObject, 42, 4) \
    F(ExportGridObjectRecord, olap, 46, 4) \
    F(ExportGridObjectRecord, styleWord14, 50, 4) \
    F(ExportGridObjectRecord, styleWord15, 54, 4) \
    F(ExportGridObjectRecord, suppressEmptyRows, 58, 4) \
    F(ExportGridObjectRecord, suppressEmptyColumns, 62, 4) \
    F(ExportGridObjectRecord, layoutMode, 66, 2) \
    F(ExportGridObjectRecord, layoutValue, 68, 4)
// The heading counts take in the grand total: a grid with two row groupings has a rowHeadingCount
// of 3, and a loop over the groupings alone starts at entry 1. firstSummary at 18 stands before
// summaryCount and is not an entry of the list at 24.
#define XR_GRID_OBJECT_SIZE 72
// When reading, take the count from lineCount at 32 and not from this constant: asked for more
// handles than the array holds, ResolveHandleArray gives false and an empty list, not the lines
// there are.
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
    F(ExportGridRecord, size, 0, 2) \
    F(ExportGridRecord, zero, 2, 4) \
    F(ExportGridRecord, rowCount, 6, 2) \
    F(ExportGridRecord, columnCount, 8, 2) \
    F(ExportGridRecord, rows, 10, 4) \
    F(ExportGridRecord, objectListCount, 14, 2) \
    F(ExportGridRecord, objectLists, 16, 4) \
    F(ExportGridRecord, levelRows, 20, 2) \
    F(ExportGridRecord, value22, 22, 4) \
    F(ExportGridRecord, value26, 26, 4) \
    F(ExportGridRecord, reserved30, 30, 2) \
    F(ExportGridRecord, reserved32, 32, 2) \
    F(ExportGridRecord, rowSpans, 34, 4) \
    F(ExportGridRecord, columnSpans, 38, 4) \
    F(ExportGridRecord, one, 42, 4)
// The rows handle at 10 goes with rowCount at 6, not with columnCount, which stands between them;
// objectLists at 16 does follow its own count at 14.
#define XR_GRID_SIZE 46

// Row kinds: 0 data, 1 subtotal, 2 suppressed, 3 grand total, 4 heading.
#define XR_GRID_ROW_FIELDS(F) \
    F(ExportGridRowRecord, size, 0, 2) \
    F(ExportGridRowRecord, zero, 2, 4) \
    F(ExportGridRowRecord, height, 6, 2) \
    F(ExportGridRowRecord, cells, 8, 4) \
    F(ExportGridRowRecord, level, 12, 4) \
    F(ExportGridRowRecord, value, 16, 2) \
    F(ExportGridRowRecord, kind, 18, 2) \
    F(ExportGridRowRecord, cellCount, 20, 4)
// cellCount stands after the cells handle and has 4 bytes, unlike a section's objectCount; read
// with width 2 it would lose its upper half. ResolveHandleArray passes a slot of 0 on as 0, so an
// index into its result is still the slot's number. ResolveBlock then gives null for it, which
// here means an empty slot and not a damaged table.
#define XR_GRID_ROW_SIZE 24

// A slot without a cell is 0 in the row's array. The value: a heading
// cell's text, a data cell's value bytes as the totaller holds them (the
// summary's value type says how to read them), 0 for none.
#define XR_GRID_CELL_FIELDS(F) \
    F(ExportGridCellRecord, size, 0, 2) \
    F(ExportGridCellRecord, zero, 2, 4) \
    F(ExportGridCellRecord, left16, 6, 2) \
    F(ExportGridCellRecord, top, 8, 2) \
    F(ExportGridCellRecord, width, 10, 2) \
    F(ExportGridCellRecord, height, 12, 2) \
    F(ExportGridCellRecord, object, 14, 4) \
    F(ExportGridCellRecord, value, 18, 4) \
    F(ExportGridCellRecord, left, 22, 4) \
    F(ExportGridCellRecord, span, 26, 4) \
    F(ExportGridCellRecord, grouping, 30, 2) \
    F(ExportGridCellRecord, kind, 32, 2)
// Look at the kind of the cell before reading its value as a text. A data cell's bytes may hold
// zeros anywhere and need not end in one, so the string functions could cut them short or report a
// damaged string. Of the cell's place only left has a 4-byte field, at 22; top, width and height
// have 2 bytes.
#define XR_GRID_CELL_SIZE 34

// The root of the report tree: names, the printer, margins, formulas, sort
// fields, areas (or older-version areas below library version 0x500).
#define XR_REPORT_FIELDS(F) \
    F(ExportReportRecord, size, 0, 2) \
    F(ExportReportRecord, zero, 2, 4) \
    F(ExportReportRecord, name, 6, 4) \
    F(ExportReportRecord, path, 10, 4) \
    F(ExportReportRecord, comments, 14, 4) \
    F(ExportReportRecord, documentWord, 18, 2) \
    F(ExportReportRecord, driver, 20, 4) \
    F(ExportReportRecord, device, 24, 4) \
    F(ExportReportRecord, port, 28, 4) \
    F(ExportReportRecord, devMode, 32, 4) \
    F(ExportReportRecord, rightMargin, 36, 2) \
    F(ExportReportRecord, leftMargin, 38, 2) \
    F(ExportReportRecord, bottomMargin, 40, 2) \
    F(ExportReportRecord, topMargin, 42, 2) \
    F(ExportReportRecord, olderAreaCount, 44, 2) \
    F(ExportReportRecord, definitionWord, 46, 2) \
    F(ExportReportRecord, olderAreas, 48, 4) \
    F(ExportReportRecord, recordSelection, 52, 4) \
    F(ExportReportRecord, groupSelection, 56, 4) \
    F(ExportReportRecord, recordSortCount, 60, 2) \
    F(ExportReportRecord, recordSortFields, 62, 4) \
    F(ExportReportRecord, groupSortCount, 66, 2) \
    F(ExportReportRecord, groupSortFields, 68, 4) \
    F(ExportReportRecord, areaCount, 72, 2) \
    F(ExportReportRecord, areas, 74, 4) \
    F(ExportReportRecord, multiColumn, 78, 4) \
    F(ExportReportRecord, version, 82, 4) \
    F(ExportReportRecord, recordSorts, 86, 4) \
    F(ExportReportRecord, groupSorts, 90, 4) \
    F(ExportReportRecord, one94, 94, 4) \
    F(ExportReportRecord, definitionValue, 98, 4) \
    F(ExportReportRecord, definitionValue2, 102, 4) \
    F(ExportReportRecord, xmlTags, 106, 4) \
    F(ExportReportRecord, one110, 110, 4) \
    F(ExportReportRecord, definitionWord2, 114, 2) \
    F(ExportReportRecord, definitionText, 116, 4) \
    F(ExportReportRecord, bufferSize, 120, 4) \
    F(ExportReportRecord, tempFolder, 124, 4)
// The margins run right, left, bottom, top from 36 on, so copy them by name. The older areas are
// at 48 with their count at 44, the unrelated definitionWord standing between, and the areas at 74
// with their count at 72. recordSorts at 86 and groupSorts at 90 have no count beside them; the
// record's sort counts are those at 60 and 66.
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
// The four measures and the printing direction take 2 bytes each from 14 to 23, so a measure above
// 65,535 would lose its upper bits when written.
#define XR_MULTI_COLUMN_SIZE 24

// Area kinds: 0 report header, 1 page header, 2 group header, 3 details,
// 4 group footer, 6 page footer, 7 report footer.
#define XR_AREA_FIELDS(F) \
    F(ExportAreaRecord, size, 0, 2) \
    F(ExportAreaRecord, zero, 2, 4) \
    F(ExportAreaRecord, kind, 6, 2) \
    F(ExportAreaRecord, kindRecord, 8, 4) \
    F(ExportAreaRecord, options, 12, 4) \
    F(ExportAreaRecord, sectionCount, 16, 2) \
    F(ExportAreaRecord, sections, 18, 4) \
    F(ExportAreaRecord, link, 22, 4) \
    F(ExportAreaRecord, xmlTags, 26, 4)
// 5 is not among the kinds, so a table indexed by kind needs 8 entries, not 7. The kind also
// decides what kindRecord leads to; the detail area, for one, has a record of its own below.
#define XR_AREA_SIZE 30

// condition has 4 bytes at 8 here, while the grid heading's condition has 2 bytes at 10, so the
// two cannot be read by the same code.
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
// These numbers are not the area kinds: page is 0 and report 1 here, while a report header is area
// kind 0 and a page header 1. Details is 3 in both, so a mix-up would not show on a detail area.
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
    F(ExportFormattedValueRecord, size, 0, 2) \
    F(ExportFormattedValueRecord, first, 2, 4) \
    F(ExportFormattedValueRecord, second, 6, 4) \
    F(ExportFormattedValueRecord, third, 10, 4) \
    F(ExportFormattedValueRecord, empty14, 14, 4) \
    F(ExportFormattedValueRecord, seventh, 18, 4) \
    F(ExportFormattedValueRecord, eighth, 22, 4) \
    F(ExportFormattedValueRecord, text, 26, 4) \
    F(ExportFormattedValueRecord, layoutKind, 30, 2) \
    F(ExportFormattedValueRecord, ninth, 32, 4) \
    F(ExportFormattedValueRecord, tenth, 36, 4) \
    F(ExportFormattedValueRecord, empty40, 40, 4) \
    F(ExportFormattedValueRecord, fourth, 44, 4) \
    F(ExportFormattedValueRecord, fifth, 48, 4) \
    F(ExportFormattedValueRecord, sixth, 52, 4)
// The fields do not lie in the order of their names: third at 10 is followed by seventh at 18, and
// fourth to sixth come last, from 44 on, so they cannot be read in a loop. There is no `zero`
// after the size, and first begins at 2. A WideTextView only points at the bytes; to keep a text
// past the next call, copy it with ResolveWideString.
#define XR_FORMATTED_VALUE_SIZE 56

#define XR_RECORD_POSITION_FIELDS(F) \
    F(RecordPosition, size, 0, 2) \
    F(RecordPosition, recordNumber, 2, 4) \
    F(RecordPosition, groupHeaders, 6, 2) \
    F(RecordPosition, groupFooters, 8, 2) \
    F(RecordPosition, lastRecord, 10, 4)
// As in the formatted value there is no `zero` field: recordNumber begins at 2, where most of the
// records above have one, so code that skips a 6-byte head would miss it.
#define XR_RECORD_POSITION_SIZE 14

// The XML tags of a report element, and one tag.
#define XR_XML_TAGS_FIELDS(F) \
    F(XmlTags, size, 0, 2) \
    F(XmlTags, zero, 2, 4) \
    F(XmlTags, flag, 6, 4) \
    F(XmlTags, name, 10, 4) \
    F(XmlTags, count, 14, 4) \
    F(XmlTags, tags, 18, 4)
// count has 4 bytes here, not 2 like the area and section counts in this header, so it has to be
// read with width 4.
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
// At 10 this record and the tag list both have a name, but at 14 the list has its count and a tag
// its value, so the handles of the list must be read with the constants of this record.
#define XR_XML_TAG_SIZE 26

// The kind record of the detail area.
#define XR_DETAIL_FIELDS(F) \
    F(ExportDetailRecord, size, 0, 2) \
    F(ExportDetailRecord, zero, 2, 4) \
    F(ExportDetailRecord, value, 6, 2) \
    F(ExportDetailRecord, definitionKind2, 8, 4) \
    F(ExportDetailRecord, zero12, 12, 14) \
    F(ExportDetailRecord, text26, 26, 4) \
    F(ExportDetailRecord, text30, 30, 4) \
    F(ExportDetailRecord, grid, 34, 4)
// zero12 spans 14 bytes, 12 to 25, as one field. ReadField gives 0 for it and WriteField leaves it
// alone, as both stop at 4 bytes; it stays zero because addRecord starts from zeroed bytes.
#define XR_DETAIL_SIZE 38

// An area as format libraries below version 0x500 see it: lines of field
// and text objects, and pictures.
#define XR_OLDER_AREA_FIELDS(F) \
    F(ExportOlderAreaRecord, size, 0, 2) \
    F(ExportOlderAreaRecord, zero, 2, 4) \
    F(ExportOlderAreaRecord, kind, 6, 2) \
    F(ExportOlderAreaRecord, kindRecord, 8, 4) \
    F(ExportOlderAreaRecord, height, 12, 2) \
    F(ExportOlderAreaRecord, options, 14, 4) \
    F(ExportOlderAreaRecord, lineCount, 18, 2) \
    F(ExportOlderAreaRecord, lines, 20, 4) \
    F(ExportOlderAreaRecord, pictureCount, 24, 2) \
    F(ExportOlderAreaRecord, pictures, 26, 4)
// kind and kindRecord are at the same offsets as in the area record, but from 12 on the two part:
// here a 2-byte height comes first and moves options to 14. Choose the layout by the list the
// handle came from, olderAreas or areas, as the head does not tell.
#define XR_OLDER_AREA_SIZE 30
// clang-format on

#define XR_REPORT_FIELD_OFFSET_CONSTANT(record, field, offset, width) XR_##record##_##field = offset,
// The macro joins record and field into a name, so the list above gives XR_CommonFormat_size = 0
// up to XR_CommonFormat_useSystemDefaults = 14; the comma after the last one is allowed. The names
// are global, so a record and field pair may occur once only. The constants carry no width: a
// caller of set or u gives it from the list. A new record needs its list, its size and a line
// here.
enum { XR_COMMON_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_NUMBER_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_BOOLEAN_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_TIME_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_TIME_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_STRING_FORMAT_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
// The full record name is part of the constant, which keeps the two number records apart:
// XR_NumberFormat_suppressIfZero is 6, XR_ExportNumberDisplayRecord_suppressIfZero is 8. The
// enumerators turn into plain integers, so the compiler does not notice a constant used on the
// wrong record.
enum { XR_NUMBER_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_BOOLEAN_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_DATE_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
enum { XR_STRING_DISPLAY_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
// XR_Font_faceName is 34 and is meant for the record's byte pointer; check first that the record's
// size reaches 34 + 64 = 98.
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
// XR_ExportOlderAreaRecord_options is 14 and XR_ExportAreaRecord_options 12; the older area read
// with the other constant would give its height in the low half of the handle.
enum { XR_OLDER_AREA_FIELDS(XR_REPORT_FIELD_OFFSET_CONSTANT) };
