/*
 * Keeps one grid line's width, style, colour and drawn flag, and moves them to and from three
 * stored forms: the report record, the page record and the plain layout. The setters tie width and
 * style together, while the loaders fill the fields directly. Each reader must follow its writer's
 * field order, which differs between the forms.
 */
#include "analysis/grid/RDLineInGridObjectInfo.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <algorithm>

RDLineInGridObjectInfo& RDLineInGridObjectInfo::operator=(const RDLineInGridObjectInfo& other)
{
    width = other.width;
    style = other.style;
    colour = other.colour;
    shown = other.shown;
    return *this;
}

bool RDLineInGridObjectInfo::operator==(const RDLineInGridObjectInfo& other) const
{
    return width == other.width && style == other.style && colour == other.colour && shown == other.shown;
}

void RDLineInGridObjectInfo::setWidth(int32_t w)
{
    // A width of 500 becomes 360 and -5 becomes 0. Width 20 on a dotted line (4) makes it single,
    // while width 0 leaves it dotted.
    width = std::clamp(w, 0, MaxWidth);
    if (width != 0 && style != 1)
        style = 1;
}

void RDLineInGridObjectInfo::setStyle(uint32_t s, bool& cleared)
{
    style = s;
    // The reverse of setWidth: here the new style wins and the width gives way. Width 20 set to
    // style 4 ends as width 0 with `cleared` true; style 1 keeps the 20.
    cleared = width != 0 && s != 1;
    if (cleared)
        width = 0;
}

uint32_t writeGridPackedWord(CSRecordArchive& archive, uint32_t value)
{
    // Bit 15 marks the two-byte form, so the value may not use it; higher bits are dropped. 5 is
    // written as the byte 05, while 300 (0x12C) becomes 0x812C, the bytes 81 2C.
    value &= 0x7FFF;
    if (value < 0x80)
        return archive.writeByte(static_cast<uint8_t>(value));
    return archive.writeWord(static_cast<uint16_t>(value | 0x8000));
}

uint32_t readGridPackedWord(CSRecordArchive& archive, uint32_t& value)
{
    uint8_t first = 0;
    if (uint32_t status = archive.readByte(first))
        return status;
    if ((first & 0x80) == 0) {
        value = first;
        return 0;
    }
    uint8_t second = 0;
    if (uint32_t status = archive.readByte(second))
        return status;
    // For the bytes 81 2C this gives (1 << 8) | 0x2C = 300.
    value = (static_cast<uint32_t>(first & 0x7F) << 8) | second;
    return 0;
}

uint32_t RDLineInGridObjectInfo::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writeLong(width))
        return status;
    if (uint32_t status = writeGridPackedWord(archive, style))
        return status;
    if (uint32_t status = archive.writeDword(colour))
        return status;
    if (uint32_t status = archive.writeWord(shown))
        return status;
    return archive.endRecord();
}

uint32_t RDLineInGridObjectInfo::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Values go straight into the fields, so a failure part way leaves the line partly loaded.
    if (uint32_t status = archive.readLong(width))
        return status;
    if (uint32_t status = readGridPackedWord(archive, style))
        return status;
    if (uint32_t status = archive.readDword(colour))
        return status;
    if (uint32_t status = archive.readWord(shown))
        return status;
    return archive.endRecordRead();
}

uint32_t RDLineInGridObjectInfo::storeLineType(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, PageRecordVersion, 1))
        return status;
    // Unlike record 325, the width comes last, where a reader can do without it, and the drawn
    // flag is not written.
    if (uint32_t status = writeGridPackedWord(archive, style))
        return status;
    if (uint32_t status = archive.writeDword(colour))
        return status;
    if (uint32_t status = archive.writeLong(width))
        return status;
    return archive.endRecord();
}

uint32_t RDLineInGridObjectInfo::loadLineType(CSRecordArchive& archive)
{
    uint16_t version = PageRecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(PageRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readGridPackedWord(archive, style))
        return status;
    if (uint32_t status = archive.readDword(colour))
        return status;
    // Cleared first so that a reused object does not keep its old width when fewer than the 4
    // bytes of a width are left.
    width = 0;
    if (archive.bytesLeftInRecord() >= 4) {
        if (uint32_t status = archive.readLong(width))
            return status;
    }
    shown = 1;
    return archive.endRecordRead();
}

uint32_t RDLineInGridObjectInfo::writeLayout(CSArchive& archive) const
{
    if (uint32_t status = archive.writeLongSafe(width))
        return status;
    // A full 16-bit word, not the packed form of the records.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(style)))
        return status;
    if (uint32_t status = archive.writeDwordSafe(colour))
        return status;
    return archive.writeWordSafe(shown);
}

uint32_t RDLineInGridObjectInfo::readLayout(CSArchive& archive)
{
    if (uint32_t status = archive.readLongSafe(width))
        return status;
    // The stored style is 16 bits but the field is 32, so it is read into a word and widened.
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    style = word;
    if (uint32_t status = archive.readDwordSafe(colour))
        return status;
    return archive.readWordSafe(shown);
}
