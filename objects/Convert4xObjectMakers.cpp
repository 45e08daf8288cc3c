/*
 * Builds current report objects from the decoded text runs, elements, drawings and graphics of a
 * 4.x report. The converter reaches these functions through the table at the end, which
 * installConvert4xObjectMakers registers. A maker keeps its new object in a unique_ptr and hands
 * it over only when every step has worked, so a failure destroys the half-built object and answers
 * null or a nonzero status. Formats and borders are changed on a copy and then set back on the
 * object, which therefore sees no partly changed state.
 */
#include "objects/Convert4xObjectMakers.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/printers/Printer.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/PictureCropScale.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "platform/user/ClipboardFormats.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <new>

using namespace convert4x;

// Named so that the constants and helpers meet no others of the folder.
namespace convert4xobjects {
namespace {

// Value types as getValueType gives them. The memo types form a closed range, 12 and 13.
constexpr int32_t CurrencyType = 7;
constexpr int32_t StringType = 11;
constexpr int32_t FirstMemoType = 12;
constexpr int32_t LastMemoType = 13;
constexpr uint16_t WordWrapAndGrow = 2;
// Marks a symbol type that holds for currency fields alone.
constexpr uint16_t CurrencyOnlyBit = 0x8000;
// The longest string a field object is sized for when testing its growth.
constexpr uint32_t LongestGrowingString = 512;
// The old alignment 4 is the current 5.
constexpr uint16_t OldJustified = 4;
constexpr int32_t Justified = 5;
constexpr uint32_t NoColour = 0xFFFFFFFF;
// The least room a line or box keeps above a section's foot.
constexpr int32_t MinimumRoom = 20;

bool isMemoType4x(int32_t valueType)
{
    return valueType >= FirstMemoType && valueType <= LastMemoType;
}

// Appends a zero byte so that textAt reads a single character as an ended string. Byte 0 gives an
// empty text.
CString characterText4x(uint8_t c)
{
    if (c == 0)
        return CString();
    return textAt(Bytes {c, 0}, 0);
}

// The numbers passed to word are byte offsets into the old format item. Numeric and currency parts
// are filled from the same bytes, so both end up with the same symbols and rounding.
void setNumberFormat4x(RDNumericFieldFormat& number, const Convert4xFormat& item, uint16_t symbolType, bool emptyForNul)
{
    number.setSuppressIfZero(item.word(12));
    number.setNegativeType(item.word(14));
    number.setUseThousandsSeparators(item.word(16));
    number.setUseLeadingZero(item.word(18));
    number.setDecimalPlaces(item.decimalPlaces());
    number.setRoundingType(roundingTypeOf(item.roundingCode()));
    number.setDecimalPlaces(item.decimalPlaces());
    number.setCurrencySymbolType(symbolType);
    number.setUseOneSymbolPerPage(item.word(27));
    // The second flag is inverted: 0 at offset 31 passes true, anything else false.
    number.setCurrencyPosition(item.word(29) != 0, item.word(31) == 0);
    const uint8_t thousands = item.bytes[33];
    const uint8_t decimal = item.bytes[34];
    if (thousands || !emptyForNul)
        number.setThousandSymbol(characterText4x(thousands));
    else
        number.setThousandSymbol(CString());
    if (decimal || !emptyForNul)
        number.setDecimalSymbol(characterText4x(decimal));
    else
        number.setDecimalSymbol(CString());
    // The symbol takes the five bytes 35 to 39, right before the boolean type's word at 40.
    number.setCurrencySymbol(textAt(item.bytes, 35, 5));
}

// The field format of a field element from its format item.
uint32_t setFieldFormat4x(RDFieldObject& object, int32_t valueType, const Convert4xFormat& item)
{
    // A field object whose design format is of another class, or lacks its common or numeric part,
    // keeps the format it has. That counts as success, so the conversion goes on.
    const auto* current = dynamic_cast<const RDFieldFormat*>(object.getDesignFieldFormat());
    if (!current)
        return Status::Ok;
    RDFieldFormat format(*current);
    if (!format.getSubFormat(RDFieldFormat::CommonSlot) || !format.getSubFormat(RDFieldFormat::NumericSlot))
        return Status::Ok;
    format.getCommonFormat().setSuppressIfDuplicated(item.word(4));
    format.getCommonFormat().setUseSystemDefaults(item.word(10));
    if (format.getSubFormat(RDFieldFormat::BooleanSlot))
        format.getBooleanFormat().setOutputType(item.word(40));
    // For a word of 0x8001 a currency field gets symbol type 1 and any other field gets 0. A plain
    // 0x0001 gives 1 for both.
    uint16_t symbolType = item.word(23);
    if (symbolType & CurrencyOnlyBit)
        symbolType = valueType == CurrencyType ? static_cast<uint16_t>(symbolType & ~CurrencyOnlyBit) : 0;
    setNumberFormat4x(format.getNumericFormat(), item, symbolType, true);
    if (format.getSubFormat(RDFieldFormat::CurrencySlot))
        setNumberFormat4x(format.getCurrencyFormat(), item, symbolType, false);
    if (format.getSubFormat(RDFieldFormat::DateSlot)) {
        RDDateFieldFormat& date = format.getDateFormat();
        date.setWindowsDefaultType(1);
        date.setDateOrder(item.word(42));
        date.setYearType(item.word(48));
        date.setMonthType(item.word(46));
        date.setDayType(item.word(44));
        // The first separator takes bytes 50 to 55 and the second 56 to 63.
        date.setFirstSeparator(textAt(item.bytes, 50, 6));
        date.setSecondSeparator(textAt(item.bytes, 56, 8));
    }
    if (format.getSubFormat(RDFieldFormat::TimeSlot)) {
        RDTimeFieldFormat& time = format.getTimeFormat();
        time.setTimeBase(item.word(66) ? 1 : 0);
        // Offset 68 is decided first: 0 there gives hour type 2 whatever offset 70 holds.
        // Otherwise 0 at offset 70 gives 1, and any other value gives 0.
        time.setHourType(item.word(68) == 0 ? 2 : item.word(70) == 0 ? 1 : 0);
        time.setMinuteType(item.word(72) == 0 ? 1 : 0);
        time.setSecondType(item.word(74) ? 2 : 0);
    }
    if (format.getSubFormat(RDFieldFormat::StringSlot)) {
        RDStringFieldFormat& string = format.getStringFormat();
        const int32_t wrap = item.wrapCode();
        // The current wrap setting is the old code less one, so code 2 becomes 1. Code 0 leaves
        // the choice to the value type: 0 for a string, 1 for a memo. Fields of other types keep
        // the setting they had. growsForSplit4x reads the result later.
        if (valueType == StringType)
            string.setWordWrap(wrap == 0 ? 0 : wrap - 1);
        else if (isMemoType4x(valueType))
            string.setWordWrap(wrap == 0 ? 1 : wrap - 1);
        string.setMaxNumberOfLines(item.maxLines());
    }
    // Runs after all the item's values are in, so that a default applied here replaces them.
    // Without registered settings the item's own values stand.
    if (item.word(10)) {
        const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        if (settings)
            settings->applyDefaults(format, valueType);
    }
    return object.setFieldFormat(format);
}

// An object that has no adornment stays as it is and answers Ok.
uint32_t setBorder4x(RDReportObject& object, const Convert4xBorder& item)
{
    const RDAdornmentTypeInterface* current = object.getAdornmentType();
    if (!current)
        return Status::Ok;
    std::unique_ptr<RDAdornmentTypeInterface> border(current->clone());
    if (!border)
        return ReportError(Status::MemoryFull);
    border->setLineStyle(RDAdornmentTypeInterface::Left, item.left);
    border->setLineStyle(RDAdornmentTypeInterface::Right, item.right);
    border->setLineStyle(RDAdornmentTypeInterface::Top, item.top);
    border->setLineStyle(RDAdornmentTypeInterface::Bottom, item.bottom);
    // Only the concrete class has this setting; a border of another class goes on without it.
    if (auto* real = dynamic_cast<RDAdornmentType*>(border.get()))
        real->setTightHorizontal(item.tightHorizontal);
    border->setDropShadow(item.dropShadow != 0);
    border->setBorderLineColour(item.borderColour);
    // Any negative old colour means no background. The test is needed because a plain cast would
    // turn only -1 into NoColour, while -2 would become 0xFFFFFFFE.
    border->setBackgroundColour(
        item.backColour < 0 ? NoColour : static_cast<uint32_t>(item.backColour));
    return object.setAdornmentType(*border);
}

// Whether 'X' repeated as often as the field holds characters is wider
// than the object in its font.
bool sampleIsWider4x(RDFieldObject& object, RDFieldDefinition& field)
{
    // Changes the field definition itself, so a longer field keeps the length of 512 after this
    // test.
    if (field.getValueLength() > LongestGrowingString)
        field.setValueLength(LongestGrowingString);
    // The length counts two bytes to a character, and one character is taken off: 20 gives 9 and
    // the largest, 512, gives 255. Lengths of 0 to 3 leave nothing to measure.
    const int32_t count = static_cast<int32_t>(field.getValueLength() / 2) - 1;
    RDReportDefinition* definition = object.getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    LogicalFont* font = object.getFieldFont();
    // Without a sample, a printer or a font nothing can be measured, and the field counts as
    // fitting, so it does not grow.
    if (count <= 0 || !printer || !font)
        return false;
    CSPort& port = printer->getPort();
    if (!port.selectFont(font, 0))
        return false;
    // A sample exactly as wide as the object still fits.
    return port.getTextExtent(CString(u'X', count)).cx > object.getWidth();
}

// The field argument tells what the object is: with a field it must be an RDFieldObject, without
// one an RDTextObject, since the static casts below do not check. The object's bounds must be set
// before the call, because the growth test compares the sample with its width.
uint32_t setObjectFormat4x(RDReportObject& object, const Convert4xElement& element, RDFieldDefinition* field)
{
    const RDReportObjectFormatInterface* current = object.getObjectFormat();
    if (!current)
        return Status::Ok;
    std::unique_ptr<RDReportObjectFormatInterface> format(current->clone());
    if (!format)
        return ReportError(Status::MemoryFull);
    const Convert4xFormat& item = element.format;
    const uint16_t alignment = item.word(8);
    // Only code 4 is translated, to 5. The other codes pass through as they are.
    int32_t horizontal = alignment == OldJustified ? Justified : alignment;
    // The word at offset 6 says suppressed, the opposite of visible: 0 there makes the object
    // visible.
    if (auto* real = dynamic_cast<RDReportObjectFormat*>(format.get()))
        real->setVisible(item.word(6) == 0 ? 1 : 0);
    format->setCanGrow(false);
    const uint16_t wrap = item.wrapCode();
    if (field) {
        const int32_t type = field->getValueType();
        // A string field with wrap code 2 grows only if its sample is wider than the object. A
        // memo field grows with code 0 or 2 without being measured. All other fields keep the
        // false set above.
        if (type == StringType && wrap == WordWrapAndGrow) {
            format->setCanGrow(sampleIsWider4x(static_cast<RDFieldObject&>(object), *field));
        } else if (isMemoType4x(type) && (wrap == 0 || wrap == WordWrapAndGrow)) {
            format->setCanGrow(true);
        }
    } else {
        auto& text = static_cast<RDTextObject&>(object);
        // A text inside a cross-tab cell does not grow, even with wrap code 2.
        if (wrap == WordWrapAndGrow && !element.inCrossTabCell)
            format->setCanGrow(true);
        // A text needs a definite side, so 0 becomes left. A field keeps the 0.
        if (horizontal == 0)
            horizontal = RDReportObjectFormatInterface::LeftAlignment;
        // A text holds its alignment itself as well as in its format, so both are given the same
        // value.
        text.setHorAlignment(horizontal);
        text.setSuppressIfDuplicated(item.word(4) != 0);
    }
    format->setHorizontalAlignment(horizontal);
    return object.setObjectFormat(*format);
}

// Makes one text object whose first paragraph holds all the runs: the first run creates the
// object, and the others follow in order, each with its own font and colour. A missing section or
// an empty list gives null.
RDReportObject* makeRunsObject4x(RDSection* section, const std::vector<Convert4xRun>& runs)
{
    if (!section || runs.empty())
        return nullptr;
    RDTextObject* made = nullptr;
    if (CreateTextObject(made, section, runs.front().text, runs.front().font, runs.front().colour))
        return nullptr;
    std::unique_ptr<RDTextObject> object(made);
    RDParagraph* paragraph = object->getParagraph(0);
    if (!paragraph)
        return nullptr;
    for (size_t i = 1; i < runs.size(); ++i) {
        // One run that cannot be made or appended drops the whole text, so a caller never receives
        // a text with runs missing. An element without a font colour of its own counts as not
        // made.
        RDOwnedParagraphElement<RDTextElement> element(
            new (std::nothrow) RDTextElement(runs[i].text, runs[i].font, runs[i].colour, 0));
        if (!element || !element->hasOwnFontColour() || paragraph->appendElement(std::move(element)))
            return nullptr;
    }
    return object.release();
}

// Makes a field object when the element names a field and a text object otherwise. The bounds go
// in before the formats, since setObjectFormat4x measures against the width.
RDReportObject* makeElementObject4x(RDSection* section, const Convert4xElement& element)
{
    if (!section)
        return nullptr;
    std::unique_ptr<RDReportObject> object;
    auto* field = dynamic_cast<RDFieldDefinition*>(element.field);
    if (element.field) {
        // A field that is no RDFieldDefinition fails here instead of passing for a text, as the
        // null cast alone would suggest.
        if (!field)
            return nullptr;
        auto* made = new (std::nothrow) RDFieldObject(section, field, element.font, element.colour, true);
        // Owned before it is tested, so that a failed prepareFieldObject destroys it too.
        object.reset(made);
        if (!made || made->prepareFieldObject())
            return nullptr;
        made->setBounds(element.bounds);
        if (setFieldFormat4x(*made, field->getValueType(), element.format))
            return nullptr;
    } else {
        RDTextObject* made = nullptr;
        if (CreateTextObject(made, section, element.text, element.font, element.colour))
            return nullptr;
        object.reset(made);
        made->setBounds(element.bounds);
        made->setMaxNumberOfLines(element.format.maxLines());
    }
    if (element.border && setBorder4x(*object, *element.border))
        return nullptr;
    if (setObjectFormat4x(*object, element, field))
        return nullptr;
    return object.release();
}

// The start point belongs to the first section and the end point to endSection, which may be the
// same one. Both sections are required.
RDReportObject* makeDrawingObject4x(RDSection* section, const POINT& start, RDSection* endSection, const POINT& end,
    const Convert4xDrawing& drawing, bool extendToBottom)
{
    if (!section || !endSection)
        return nullptr;
    std::unique_ptr<RDDrawingObject> object;
    if (drawing.box) {
        object.reset(new (std::nothrow) RDBoxObject(section, start.x, start.y, endSection, end.x, end.y,
            drawing.style, drawing.width, drawing.colour, drawing.dropShadow, drawing.fillColour,
            drawing.closeAtPageBreak, extendToBottom));
    } else {
        object.reset(new (std::nothrow) RDLineObject(section, start.x, start.y, endSection, end.x, end.y,
            drawing.style, drawing.width, drawing.colour, extendToBottom));
    }
    if (!object)
        return nullptr;
    object->updateExtent(section, start.x, start.y);
    if (const RDReportObjectFormatInterface* current = object->getObjectFormat()) {
        std::unique_ptr<RDReportObjectFormatInterface> format(current->clone());
        auto* real = dynamic_cast<RDReportObjectFormat*>(format.get());
        // A failed clone lands here as well, because the cast of a null pointer is null.
        if (!real)
            return nullptr;
        real->setVisible(drawing.suppressed ? 0 : 1);
        if (object->setObjectFormat(*format))
            return nullptr;
    }
    return object.release();
}

// Pulls a drawing back into a section that is now the given height. Answers false, with nothing
// changed, for an object that is no drawing.
bool fitDrawing4x(RDReportObject& object, int32_t height)
{
    auto* drawing = dynamic_cast<RDDrawingObject*>(&object);
    if (!drawing)
        return false;
    // The lowest place for a top keeps the line's thickness free above the foot, but at least 20:
    // for a height of 300, a thickness of 15 gives 280 and one of 40 gives 260.
    const int32_t room = height - std::max(drawing->getLineThickness(), MinimumRoom);
    RDSection* endSection = drawing->getEndSection();
    const bool elsewhere = endSection && endSection != object.getSection();
    // An end in another section is bounded by that section's height, not by the height passed in.
    const int32_t endHeight = elsewhere ? endSection->getHeight() : height;
    POINT end = drawing->getEndPoint();
    // A level line within one section must move at both ends together or it would turn slanted.
    // With a height of 300 and a thickness of 10, one at 295 moves to 280 at both ends.
    const bool horizontal = object.isLineObject() && !elsewhere && end.y == object.getBounds().top;
    if (horizontal) {
        const int32_t top = std::min(object.getBounds().top, room);
        object.setTop(top);
        end.y = top;
    } else {
        // A box that runs into another section keeps the room above the foot, while a line that
        // does so may start on the foot itself. A box or slanted line within one section keeps its
        // top and has only its end limited.
        if (object.isBoxObject() && elsewhere)
            object.setTop(std::min(object.getBounds().top, room));
        else if (object.isLineObject() && elsewhere)
            object.setTop(std::min(object.getBounds().top, height));
        end.y = std::min(end.y, endHeight);
    }
    drawing->setEndPoint(end);
    // Comes last, when both the top and the end point have their final values.
    drawing->updateExtent(object.getSection(), object.getBounds().left, object.getBounds().top);
    return true;
}

// Null when the section, its definition or the document is absent; the callers turn that into
// NotSupported.
RDReportDocument* documentOf4x(RDSection* section)
{
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

// A static picture of the bitmap; 14563 for bits that are no bitmap.
uint32_t makePicture4x(RDSection* section, const Convert4xGraphic& graphic, RDOleObject*& object)
{
    // Tested before the document is touched, so bad bits do not cause a root storage to be made.
    if (!CSDIB::isValidDIB(graphic.bits.data(), graphic.bits.size()))
        return ReportError(Status::InvalidTlvRecord);
    RDReportDocument* document = documentOf4x(section);
    if (!document)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = document->ensureRootStorage())
        return status;
    // CF_DIB data is the bitmap header followed directly by colours and pixels, with no file
    // header, which is the form the bits were just checked for.
    RDClipboardData data;
    data.setBlock(CF_DIB, graphic.bits);
    return CreateOleObjectFromData(data, section, object);
}

// The object of the old file's sub-storage, copied into the document's
// own storage of a new item.
uint32_t makeOleObject4x(RDSection* section, const Convert4xGraphic& graphic, IStorage* storage, RDOleObject*& object)
{
    object = nullptr;
    RDReportDocument* document = documentOf4x(section);
    if (!document)
        return ReportError(Status::NotSupported);
    if (!storage)
        return StatusFromOleResult(STG_E_FILENOTFOUND);
    ComPtr<IStorage> source;
    // Structured storage lets a sub-storage be opened only with exclusive sharing, even for
    // reading.
    HRESULT result = storage->OpenStorage(graphic.storageName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
        source.out());
    if (FAILED(result))
        return StatusFromOleResult(result);
    // The copy is created inside the root storage, so that has to exist by then.
    if (const uint32_t status = document->ensureRootStorage())
        return status;
    auto item = std::unique_ptr<RDOleItem>(new (std::nothrow) RDOleItem(document));
    if (!item)
        return ReportError(Status::MemoryFull);
    ComPtr<IStorage> copy;
    // STGM_CREATE replaces an element that already has the item's name.
    result = document->getRootStorage()->CreateStorage(item->GetStorageName(),
        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, copy.out());
    if (SUCCEEDED(result))
        result = source->CopyTo(0, nullptr, nullptr, copy.get());
    if (SUCCEEDED(result))
        result = copy->Commit(STGC_DEFAULT);
    // Ends the exclusive hold on the copy before the item is loaded, since an element open in this
    // mode cannot be opened a second time.
    copy.reset();
    if (FAILED(result))
        return StatusFromOleResult(result);
    if (item->loadObject() != Status::Ok) {
        // The unique_ptr gives the item up first, because deleteWithStorage disposes of it
        // together with the copied storage and a second delete must not follow.
        item.release()->deleteWithStorage();
        return ReportError(Status::InvalidTlvRecord);
    }
    // The item is lent by get and released only once the object exists. If the allocation fails,
    // the constructor has not run and the item is still held here for removal.
    object = new (std::nothrow) RDOleObject(section, item.get());
    if (!object) {
        item.release()->deleteWithStorage();
        return ReportError(Status::MemoryFull);
    }
    (void)item.release();
    return Status::Ok;
}

// Only an OLE object uses the storage and only a blob picture uses the field. The result stays
// null unless the status is Ok.
uint32_t makeGraphic4x(RDSection* section, const Convert4xGraphic& graphic, IStorage* storage,
    RDFieldDefinitionInterface* field, RDReportObject*& object)
{
    object = nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDGraphicObject> made;
    SIZE natural = graphic.naturalSize;
    switch (graphic.kind) {
    case Convert4xGraphic::Kind::Picture:
    case Convert4xGraphic::Kind::OleObject: {
        RDOleObject* ole = nullptr;
        const uint32_t status = graphic.kind == Convert4xGraphic::Kind::Picture
            ? makePicture4x(section, graphic, ole)
            : makeOleObject4x(section, graphic, storage, ole);
        if (status)
            return status;
        made.reset(ole);
        // The object's own size replaces the one from the file. If it has none to give, the size
        // of the bounds stands in: left 100, right 400, top 50 and bottom 250 give 300 by 200.
        if (!ole->getNaturalSize(natural))
            natural = {graphic.bounds.right - graphic.bounds.left, graphic.bounds.bottom - graphic.bounds.top};
        break;
    }
    case Convert4xGraphic::Kind::BlobPicture: {
        auto* blob = new (std::nothrow) RDBlobFieldObject(section, field);
        if (!blob)
            return ReportError(Status::MemoryFull);
        made.reset(blob);
        // A blob field may come without bits; it is then made with no picture set.
        if (!graphic.bits.empty()) {
            HGLOBAL picture = GlobalBlockOf(graphic.bits.data(), graphic.bits.size());
            if (!picture)
                return ReportError(Status::MemoryFull);
            blob->setPicture(picture);
        }
        break;
    }
    // Charts are refused here, although isGraphic4x counts them as graphics.
    case Convert4xGraphic::Kind::Chart:
        return ReportError(Status::NotSupported);
    }
    PictureCropScale croppings;
    croppings.leftCropping = graphic.cropping.left;
    croppings.topCropping = graphic.cropping.top;
    croppings.rightCropping = graphic.cropping.right;
    croppings.bottomCropping = graphic.cropping.bottom;
    // Waits until the switch has settled the natural size, which the geometry takes along with the
    // croppings and bounds.
    made->setPictureGeometry(natural, croppings, graphic.bounds);
    if (const uint32_t status = setConvertedVisibility(*made, graphic.suppressed))
        return status;
    object = made.release();
    return Status::Ok;
}

bool isGraphic4x(const RDReportObject& object)
{
    return object.isChartObject() || object.isOleObject() || object.isBlobFieldObject();
}

// A text answers by its format's can-grow flag, a field by its value type and word wrap. A string
// field with old wrap code 2 has wrap 1 and answers true, even where the sample fitted and
// can-grow stayed off. A memo with code 0 also has wrap 1, while a string with code 0 has 0 and
// answers false.
bool growsForSplit4x(const RDReportObject& object)
{
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object)) {
        const RDReportObjectFormatInterface* format = text->getObjectFormat();
        return format && format->canGrow();
    }
    const auto* fieldObject = dynamic_cast<const RDFieldObject*>(&object);
    if (!fieldObject)
        return false;
    const auto* field = dynamic_cast<const RDFieldDefinition*>(fieldObject->getFieldDefinition());
    const auto* format = dynamic_cast<const RDFieldFormat*>(fieldObject->getFieldFormat());
    if (!field || !format || !format->getSubFormat(RDFieldFormat::StringSlot))
        return false;
    const int32_t type = field->getValueType();
    return (type == StringType || isMemoType4x(type)) && format->getStringFormat().getWordWrap() == 1;
}

// The entries are matched by position, so their order must follow the members of ObjectMakers.
const ObjectMakers convert4xMakers {makeRunsObject4x, makeElementObject4x, makeDrawingObject4x, fitDrawing4x,
    makeGraphic4x, isGraphic4x, growsForSplit4x};

} // namespace
} // namespace convert4xobjects

void installConvert4xObjectMakers()
{
    // Only the address is handed over. The table is a namespace constant, so it lasts beyond this
    // call.
    installObjectMakers(&convert4xobjects::convert4xMakers);
}

// Shared by the graphics made above and callers outside. An object without a format has nothing to
// hide and answers Ok.
uint32_t setConvertedVisibility(RDReportObject& object, bool suppressed)
{
    const RDReportObjectFormatInterface* current = object.getObjectFormat();
    if (!current)
        return Status::Ok;
    std::unique_ptr<RDReportObjectFormatInterface> format(current->clone());
    auto* real = dynamic_cast<RDReportObjectFormat*>(format.get());
    // Both a failed clone and a format of another class end here with MemoryFull.
    if (!real)
        return ReportError(Status::MemoryFull);
    real->setVisible(suppressed ? 0 : 1);
    return object.setObjectFormat(*format);
}
