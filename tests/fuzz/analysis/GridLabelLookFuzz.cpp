// Reads arbitrary bytes as a record of the saved-look stream onto the
// labels and cells of a cross-tab. The first byte chooses the record (its
// value modulo 3: an object look onto the column's total label, a text
// object look onto it, a field object look onto a cell's field object) and,
// with bit 2 set, takes the rest of the input as the stream; with bit 2
// clear the stream is the one written from the same kind of object of
// another cross-tab (a label with its own text and border, a field with two
// highlighting items) and the input damages it: two bytes (little-endian)
// give the length it is cut to, then each three bytes an offset
// (little-endian) and a mask that byte is flipped by. Every input must end
// with a status, never a crash or a leak; an object look that is refused
// leaves the label's size and border as they were.
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/VGridLabelLook.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/text/RDTextObject.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

RDFieldDefinition* lookFuzzField(RDFieldManager& fields, const char16_t* table, const char16_t* name, int32_t type)
{
    auto* field = new RDDatabaseFieldDefinition(&fields, table, name, type);
    if (!fields.addField(field)) {
        delete field;
        return nullptr;
    }
    field->addHold();
    return field;
}

struct LookFuzzGrid {
    std::unique_ptr<RDCrossTabObject> grid;
    RDTextObject* label = nullptr;
    RDFieldObject* cell = nullptr;
};

LookFuzzGrid lookFuzzGrid(RDSection* section, RDFieldDefinition* row, RDFieldDefinition* column,
    RDFieldDefinition* summary)
{
    LookFuzzGrid made;
    made.grid.reset(RDCrossTabObject::createCrossTab(section));
    if (!made.grid)
        return made;
    RDCrossTabDefinition& definition = *made.grid->getCrossTabDefinition();
    if (definition.addRowGrouping(row) || definition.addColumnGrouping(column)
        || definition.addSummary(summary, 0, nullptr, 0, 0, 0))
        return made;
    made.label = dynamic_cast<RDTextObject*>(definition.column(1)->getTotalLabel());
    RDGridCell* cell = made.grid->getCell(1, 1);
    made.cell = cell ? dynamic_cast<RDFieldObject*>(cell->getSummaryObject(0)) : nullptr;
    return made;
}

// The stream of `kind` written from `source`, given a look of its own first.
std::vector<uint8_t> lookFuzzWritten(LookFuzzGrid& source, int kind)
{
    if (const auto* border = dynamic_cast<const RDAdornmentType*>(source.label->getAdornmentType())) {
        RDAdornmentType changed(*border, false);
        changed.setLeftLineStyle(2);
        changed.setBackColor(0x00C0FF);
        static_cast<void>(source.label->setAdornmentType(changed));
    }
    static_cast<void>(source.label->replaceText(u"Every region"));
    for (int32_t code : {4, 7}) {
        auto* item = new CurrentFieldHighlightingItem();
        item->operatorCode = code;
        item->fontColour = 0x0000FF;
        static_cast<void>(source.cell->addHighlightingItem(item));
    }
    CMemFile file;
    {
        CSArchive archive(&file, CArchive::store);
        uint32_t status = 0;
        if (kind == 0)
            status = VGridLabelLook::writeObjectLook(archive, *source.label);
        else if (kind == 1)
            status = VGridLabelLook::writeTextObjectLook(archive, *source.label);
        else
            status = VGridLabelLook::writeFieldObjectLook(archive, *source.cell);
        if (status)
            return {};
        archive.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The written stream cut and flipped as the input says.
void lookFuzzDamage(std::vector<uint8_t>& bytes, const uint8_t* data, size_t size)
{
    if (size >= 2) {
        const size_t keep = static_cast<size_t>(data[0] | (data[1] << 8));
        if (keep < bytes.size())
            bytes.resize(keep);
    }
    for (size_t at = 2; at + 3 <= size && !bytes.empty(); at += 3) {
        const size_t offset = static_cast<size_t>(data[at] | (data[at + 1] << 8)) % bytes.size();
        bytes[offset] ^= data[at + 2];
    }
}

int32_t lookFuzzBorderWord(const RDReportObject& object)
{
    const auto* border = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    return border ? border->getLeftLineStyle() * 31 + static_cast<int32_t>(border->getBackColor()) : -1;
}

void readLook(const uint8_t* data, size_t size)
{
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs())
        return;
    definition->setFontManager(std::make_unique<FontManager>());
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDFieldDefinition* country = lookFuzzField(*fields, u"customers", u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* region = lookFuzzField(*fields, u"customers", u"region", RDFieldDefinition::StringType);
    RDFieldDefinition* amount = lookFuzzField(*fields, u"order_lines", u"amount", RDFieldDefinition::NumberType);
    RDSection* section = definition->getSection(4, 0, 0, true);
    if (!section || !country || !region || !amount)
        return;
    LookFuzzGrid target = lookFuzzGrid(section, country, region, amount);
    if (!target.label || !target.cell)
        return;
    const int kind = data[0] % 3;
    std::vector<uint8_t> bytes;
    if (data[0] & 4) {
        bytes.assign(data + 1, data + size);
    } else {
        LookFuzzGrid source = lookFuzzGrid(section, country, region, amount);
        if (!source.label || !source.cell)
            return;
        bytes = lookFuzzWritten(source, kind);
        lookFuzzDamage(bytes, data + 1, size - 1);
    }
    const int32_t width = target.label->getWidth();
    const int32_t height = target.label->getHeight();
    const int32_t border = lookFuzzBorderWord(*target.label);
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CSArchive archive(&file, CArchive::load);
    uint32_t status = 0;
    if (kind == 0)
        status = VGridLabelLook::readObjectLook(archive, fields, *target.label);
    else if (kind == 1)
        status = VGridLabelLook::readTextObjectLook(archive, fields, *target.label);
    else
        status = VGridLabelLook::readFieldObjectLook(archive, fields, *target.cell);
    archive.Abort();
    if (kind == 0 && status != 0
        && (target.label->getWidth() != width || target.label->getHeight() != height
            || lookFuzzBorderWord(*target.label) != border))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), installCrossTabObjectKind(), true);
    (void)started;
    if (size == 0 || size > (1u << 16))
        return 0;
    readLook(data, size);
    return 0;
}
