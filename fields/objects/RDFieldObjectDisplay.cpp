// How a field object shows itself: the formatted object it hands page
// formatting, its preferred size and its size for another font, the
// header-summary query and its definition-export record.
#include "fields/objects/RDFieldObject.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/FormulaFieldValueSource.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cstring>

namespace {

using Field = RDFieldDefinitionInterface;

// External leading is counted, so this is the distance from one line to the next. getSizeForFont
// measures the old and the new font with it, which keeps its line counts comparable.
int32_t lineHeight(const LogicalFont& font)
{
    return font.getAscent() + font.getDescent() + font.getExternalLeading();
}

// An extent scaled by new / old, kept when the old width is 0.
int32_t scaled(int32_t extent, int32_t newWidth, int32_t oldWidth)
{
    if (oldWidth == 0)
        return extent;
    // The product is formed in 64 bits so that a large extent cannot overflow before the division.
    // The result is cut towards zero: 1000 scaled from width 6 to 7 gives 1166.
    return static_cast<int32_t>(static_cast<int64_t>(extent) * newWidth / oldWidth);
}

// The characters of the sample text of a value type (strings: their
// length), in the least form of the sample value formatting: the longest
// text the type's default format gives.
int32_t sampleLength(int32_t type, int32_t stringLength)
{
    if (type == Field::StringType)
        return stringLength;
    // This range test runs before the switch, so the switch only sees types that are neither
    // strings nor plain numbers.
    if (type >= 0 && type <= Field::NumberType)
        return 9; // "55,555.56"
    switch (type) {
    case Field::CurrencyType:
        return 10; // "$55,555.56"
    case Field::BooleanType:
        return 5;
    case Field::DateType:
        return 10;
    case Field::TimeType:
        return 11;
    case Field::DateTimeType:
        return 22;
    default:
        // A type without a sample gives 0 characters; getNaturalSize then still succeeds, with a
        // width of 0 and the height of the font.
        return 0;
    }
}

// A value of a record may lie at any byte: read it as bytes.
template <typename Value> Value valueAt(const void* value)
{
    // Copying the bytes avoids a misaligned read through a cast pointer. The caller must pick a
    // Value no larger than what the pointer leads to.
    Value read{};
    std::memcpy(&read, value, sizeof read);
    return read;
}

// The empty values a formatted object is not given.
bool isEmptyValue(int32_t type, const void* value, const RDEffectiveFieldOptions& options)
{
    // Currency has a switch of its own. The numeric switch is picked for every other type, but is
    // looked at only inside the number range below.
    const bool suppressZero = type == Field::CurrencyType ? options.currencySuppressIfZero
                                                          : options.numericSuppressIfZero;
    if (type >= 0 && type <= Field::CurrencyType) {
        // Without suppression a zero is an ordinary value and is shown.
        if (!suppressZero)
            return false;
        switch (type) {
        case 0:
        case 1:
            return valueAt<uint8_t>(value) == 0;
        case 2:
        case 3:
            return valueAt<uint16_t>(value) == 0;
        case 4:
        case 5:
            return valueAt<uint32_t>(value) == 0;
        // The remaining types of the range, number and currency among them, are read as doubles.
        // Negative zero compares equal to 0.0 and so counts as empty too.
        default:
            // A NaN is a value to show.
            return valueAt<double>(value) == 0.0;
        }
    }
    // A string is empty when its first character is the terminator, so at least two bytes must be
    // readable even for an empty one.
    if (type == Field::StringType || type == Field::PersistentMemoType)
        return valueAt<char16_t>(value) == 0;
    // All bits set marks a missing date or time. Zero is not the mark, so a time stored as 0 is
    // still shown.
    if (type == Field::DateType || type == Field::TimeType)
        return valueAt<uint32_t>(value) == 0xFFFFFFFF;
    if (type == Field::DateTimeType) {
        uint32_t halves[2];
        std::memcpy(halves, value, sizeof halves);
        // Both halves must carry the mark; a value with only one half missing is shown.
        return halves[0] == 0xFFFFFFFF && halves[1] == 0xFFFFFFFF;
    }
    return false;
}

// Both methods that make formatted objects ask this before they lock a source or take a use of a
// format, so a refusal has nothing to undo.
bool hasFormattedClass(int32_t type)
{
    return (type >= 0 && type <= Field::DateTimeType) || (type >= Field::BitmapType && type <= Field::ChartType);
}

} // namespace

// On false the size is 0 by 0. The installed services are only tested for presence here; nothing
// is called through them.
bool RDFieldObject::getNaturalSize(SIZE& size) const
{
    size = SIZE{0, 0};
    LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    if (!font || !m_field || !getReportDefinition() || !RDFieldObjectFormatServices::get())
        return false;
    const int32_t limit = isFieldObjectInCrossTab() ? 12 : PreferredLengthLimit;
    int32_t type = m_field->getValueType();
    // The value length is in bytes and a character takes two, so a string field of 60 bytes counts
    // as 30 characters.
    int32_t length = static_cast<int32_t>(m_field->getValueLength() / 2);
    if (type == Field::StringType && length > limit)
        length = limit;
    // A memo's own length is not used: it is sized as a string of exactly the limit, which is 12
    // characters in a cross-tab.
    if (type == Field::TransientMemoType || type == Field::PersistentMemoType) {
        length = limit;
        type = Field::StringType;
    }
    // A plain number in a font with an average width of 100 gets 9 * 100 = 900. No margins are
    // added here.
    size.cx = sampleLength(type, length) * font->getAverageCharWidth();
    size.cy = font->getHeight();
    return true;
}

// Works out the size this object would need in another font and sets nothing on the object itself.
// The width follows the ratio of average character widths, the height follows the line height.
void RDFieldObject::getSizeForFont(int32_t& height, int32_t& width, const LogicalFont& font) const
{
    const SIZE current = getSize();
    height = current.cy;
    width = current.cx;
    const LogicalFont* old = m_fontColour ? m_fontColour->getFont() : nullptr;
    const RDReportObjectFormatInterface* objectFormat = getObjectFormat();
    const bool rotated = objectFormat && objectFormat->getRotationDegrees() != 0;
    // The two references alias the outputs, so the code below need not care about rotation: in a
    // rotated object the text runs along the height, and the width holds the lines.
    int32_t& along = rotated ? height : width;
    int32_t& across = rotated ? width : height;
    // A font without an average character width keeps the old extent.
    along = scaled(along, font.getAverageCharWidth(), old ? old->getAverageCharWidth() : 0);
    const int32_t newLine = lineHeight(font);
    if (!isGrowable()) {
        const int32_t type = m_field ? m_field->getValueType() : -1;
        // Strings and memos that cannot grow go back to the current size, which undoes the scaling
        // made above. Other types, and an object without a field (type -1), keep the scaled extent
        // and get exactly one new line.
        if (type == Field::StringType || type == Field::TransientMemoType || type == Field::PersistentMemoType) {
            height = current.cy;
            width = current.cx;
        } else {
            across = newLine;
        }
        return;
    }
    const int32_t oldLine = old ? lineHeight(*old) : 0;
    const int32_t currentAcross = rotated ? current.cx : current.cy;
    // Only whole lines of the old font count, with at least one: an extent of 500 with an old line
    // of 200 holds 2 lines, so a new line of 240 gives 480. An old line height of 0 also counts as
    // one line.
    const int32_t lines = oldLine > 0 ? std::max(1, currentAcross / oldLine) : 1;
    across = newLine * lines;
}

// A non-zero flag answers false whatever the field is, and so does an object that stands in no
// section.
bool RDFieldObject::isNonStringSummaryInHeader(int32_t flag) const
{
    if (!m_field || !m_field->isSummaryField() || flag != 0 || m_field->getValueType() == Field::StringType)
        return false;
    const RDSection* section = getSection();
    return section && section->getSectionCode().getHeader() == 1;
}

// The steps depend on each other: lock and read the value, compute the format from it, choose the
// kind, make the object, then give it the value. On every failure out stays null, and what was
// taken so far is given back.
uint32_t RDFieldObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    out = nullptr;
    RDFieldFormatInterface* fieldFormat = getFieldFormat();
    if (!m_field || !fieldFormat)
        return ReportError(Status::NotSupported);
    const int32_t type = m_field->getValueType();
    // A value type page formatting has no class for is refused as what it
    // is, not as a lack of memory.
    if (!hasFormattedClass(type))
        return ReportError(Status::NotSupported);
    PFFieldValueSource* source = nullptr;
    // Success may still leave the source null. The object is then made without a value, which is
    // why the later steps test the source.
    if (uint32_t status = context.getValueSource(m_field, context.getValueSourceSetting(), fieldFormat, source))
        return status;
    // The value is read first: the field format's own formulas (decimals,
    // rounding, signs, symbols) may ask for the value the field shows.
    const void* value = nullptr;
    if (source) {
        if (uint32_t status = source->lock())
            return status;
        // From a successful lock on, each way out must unlock exactly once. A failed lock returns
        // above without unlocking.
        if (uint32_t status = source->read(type, value)) {
            source->unlock();
            return status;
        }
    }
    // Shared by the exits below. The value came from the locked source, so every use of it has to
    // stay before this call.
    auto unlock = [&] {
        if (source)
            source->unlock();
    };
    RDUseCountedFormat* effective = nullptr;
    // Wraps the context's formula data source together with the type and value just read; the
    // value is null here when there is no source.
    FormulaShownValueSource shown(context.getFormulaDataSource(), type, value);
    if (uint32_t status = fieldFormat->computeEffectiveFieldFormat(&shown, type, effective)) {
        unlock();
        return status;
    }
    // This use keeps the format alive while the object is made. The options are copied out as
    // plain flags, so they can still be read after the use is dropped below.
    effective->addUse();
    const RDEffectiveFieldOptions options = fieldFormat->describeEffective(*effective);

    // OtherField stands unless the type is a persistent memo or a string that fails the
    // single-line test.
    PFFormattedFieldObject::Kind kind = PFFormattedFieldObject::Kind::OtherField;
    if (type == Field::PersistentMemoType) {
        kind = PFFormattedFieldObject::Kind::StringField;
    } else if (type == Field::StringType) {
        const LogicalFont* font = getFieldFont();
        const int32_t line = font ? font->getHeight() + font->getExternalLeading() : 0;
        const RDReportObjectFormatInterface* objectFormat = getObjectFormat();
        // The height may be up to one and a half lines: a font height of 200 with leading 20 gives
        // a line of 220 and a limit of 330. Without a font the limit is 0, so an object with any
        // height takes the string kind.
        const bool singleLine = !isGrowable() && !hasGeometryConditionFormula() && getHeight() <= line + line / 2
            && !(objectFormat && objectFormat->getRotationDegrees() != 0) && options.plainSingleLineString;
        kind = singleLine ? PFFormattedFieldObject::Kind::OtherField : PFFormattedFieldObject::Kind::StringField;
    }
    PFFormattedFieldObject* made = context.makeFormattedFieldObject(kind, *this);
    if (!made) {
        unlock();
        effective->releaseUse();
        return ReportError(Status::MemoryFull);
    }
    made->setEffectiveFormat(effective);
    effective->releaseUse();
    bool duplicate = false;
    // The context is asked last, only when there is a source, the format suppresses duplicates and
    // the test is not disabled. The object exists by now, so a failure must delete it as well as
    // unlock.
    if (source && options.suppressIfDuplicated && !context.isDuplicateTestDisabled()) {
        if (uint32_t status = context.isDuplicate(m_field, duplicate)) {
            unlock();
            delete made;
            return status;
        }
    }
    // A duplicate, missing or empty value does not stop the object from being made: it is returned
    // with status 0 and simply has no value set.
    if (!duplicate && value && !isEmptyValue(type, value, options))
        made->setValue(type, value);
    unlock();
    out = made;
    return 0;
}

// Succeeds with no object, so a caller must be ready for null with status 0. The formatted object
// of a cell comes from createFormattedObjectInGrid instead.
uint32_t RDFieldObjectInCrossTab::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext&)
{
    out = nullptr;
    return 0;
}

// The caller supplies the value source, which may be null. Unlike the path outside a grid, the
// format is computed before the value is read and no duplicate test is made. The use of the format
// is held to the end, so each failure after addUse has to release it.
uint32_t RDFieldObjectInCrossTab::createFormattedObjectInGrid(PFFormattedReportObject*& out,
    PFFormattingContext& context, PFFieldValueSource* source, FormulaDataSource* formulas)
{
    out = nullptr;
    RDFieldDefinition* field = getField();
    RDFieldFormatInterface* fieldFormat = getFieldFormat();
    if (!field || !fieldFormat)
        return ReportError(Status::NotSupported);
    const int32_t type = field->getValueType();
    if (!hasFormattedClass(type))
        return ReportError(Status::NotSupported);
    RDUseCountedFormat* effective = nullptr;
    // Formulas passed in take precedence; the context's data source serves only when there are
    // none.
    if (uint32_t status = fieldFormat->computeEffectiveFieldFormat(
            formulas ? formulas : context.getFormulaDataSource(), type, effective))
        return status;
    effective->addUse();
    const RDEffectiveFieldOptions options = fieldFormat->describeEffective(*effective);
    // Strings and persistent memos take the string kind here without any single-line test.
    const bool stringKind = type == Field::StringType || type == Field::PersistentMemoType;
    PFFormattedFieldObject* made = context.makeFormattedFieldObject(
        stringKind ? PFFormattedFieldObject::Kind::StringFieldInGrid : PFFormattedFieldObject::Kind::OtherFieldInGrid,
        *this);
    if (!made) {
        effective->releaseUse();
        return ReportError(Status::MemoryFull);
    }
    made->setEffectiveFormat(effective);
    if (source) {
        // When the lock fails there is nothing to unlock, but the object and the use of the format
        // must still go.
        if (uint32_t status = source->lock()) {
            effective->releaseUse();
            delete made;
            return status;
        }
        const void* value = nullptr;
        if (uint32_t status = source->read(type, value)) {
            source->unlock();
            effective->releaseUse();
            delete made;
            return status;
        }
        // A grid cell shows every date, time and date-time value; only a
        // suppressed zero and an empty string stay out.
        const bool emptyInGrid = (type >= 0 && type <= Field::CurrencyType) || stringKind;
        if (value && !(emptyInGrid && isEmptyValue(type, value, options)))
            made->setValue(type, value);
        source->unlock();
    }
    effective->releaseUse();
    out = made;
    return 0;
}

namespace {

// The kind code byte of the definition export.
uint8_t exportKindCode(const RDFieldDefinitionInterface* field)
{
    // The first matching test decides the low four bits, and no match leaves 0. The timing flags
    // are added above them: a summary field evaluated while printing gives 6 | 0x20 = 0x26.
    uint8_t code = 0;
    if (field->isDatabaseField())
        code = 1;
    else if (field->isFormulaField())
        code = 5;
    else if (field->isSummaryField())
        code = 6;
    else if (field->isSpecialVarField())
        code = 7;
    else if (field->isGroupNameField())
        code = 8;
    else if (field->isParameterField())
        code = 9;
    if (field->isBeforeReadingRecords())
        code |= 0x10;
    if (field->isWhilePrintingRecords())
        code |= 0x20;
    return code;
}

// A missing field still writes an empty name and a zero byte, so the layout keeps its shape. The
// group number follows only for a summary field, which a reader can tell from the kind byte.
uint32_t writeSummarizedField(CSRecordArchive& archive, const RDFieldDefinition* field)
{
    if (uint32_t status = archive.writeString(field ? field->getFormulaName() : CString()))
        return status;
    if (uint32_t status = archive.writeByte(field ? exportKindCode(field) : 0))
        return status;
    if (field && field->isSummaryField())
        return archive.writePackedWord(field->getGroupNumberOfSummary());
    return 0;
}

} // namespace

// The base object's layout is written inside this record, ahead of the field's own items. Null
// fields write placeholders instead of leaving items out, so positions stay fixed up to the
// summary part.
uint32_t RDFieldObject::writeLayout(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(LayoutRecordTag, LayoutVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    if (uint32_t status = archive.writeString(m_field ? m_field->getFormulaName() : CString()))
        return status;
    if (uint32_t status = archive.writePackedWord(m_field ? m_field->getValueType() : 0))
        return status;
    const RDReportObjectFormatInterface* objectFormat = getDesignObjectFormat();
    // The display string flag is combined with the kind code: 0x26 with such a formula becomes
    // 0x66.
    uint8_t kind = m_field ? exportKindCode(m_field) : 0;
    if (objectFormat && objectFormat->hasDisplayStringFormula())
        kind |= 0x40;
    if (uint32_t status = archive.writeByte(kind))
        return status;
    CString toolTip;
    // The status is dropped on purpose: the string is written as it stands, empty if nothing was
    // put into it.
    static_cast<void>(RDReportObject::getToolTipText(toolTip));
    if (uint32_t status = archive.writeString(toolTip))
        return status;
    if (uint32_t status = archive.writeString(const_cast<RDFieldObject*>(this)->getName()))
        return status;
    // The cast gives null for a missing field as well as for one of another class, and the record
    // then ends after the name.
    if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(m_field)) {
        const RDFieldDefinition* second = summary->getSecondField();
        const uint16_t location = summary->getLocationKind();
        // The location kind shares its byte with a flag for a second field: location 2 with a
        // second field is written as 0x12.
        if (uint32_t status = archive.writeByte(static_cast<uint8_t>(location + (second ? 0x10 : 0))))
            return status;
        if (location == RDSummaryFieldDefinition::AreaPairLocation) {
            if (uint32_t status = archive.writePackedWord(summary->getOperation()))
                return status;
            if (uint32_t status = archive.writePackedWord(summary->getGroupNumber()))
                return status;
            if (uint32_t status = writeSummarizedField(archive, summary->getSummarizedField()))
                return status;
            // No placeholder is written for an absent second field, because the 0x10 flag above
            // already tells whether one follows.
            if (second) {
                if (uint32_t status = writeSummarizedField(archive, second))
                    return status;
            }
        }
    }
    return archive.endRecord();
}
