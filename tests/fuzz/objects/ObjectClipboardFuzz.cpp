// Reads arbitrary bytes as report objects on the clipboard. After the
// first byte the input is a run of blocks, each a 16-bit little-endian
// format slot (0 "Lumora Reports Object", 1 its descriptor, 2 a repository
// object, 3 the OLE object descriptor, 4 "MultiLumoraObjects", 5
// "MultiLumoraObjectDescriptors"; others are passed over), a 32-bit
// little-endian length and that many bytes (as many as remain). An even
// first byte pastes one object, an odd one reads the descriptors and every
// object of the multi-object copy. What is read joins a section of the
// report and is copied back, one object alone or all together. A first
// byte with bit 1 set also pastes the copy as the designer interface
// does: one paste command for its objects (at most 99, the first one
// undroppable), then undone and redone. Every input must end with a
// status, never a crash or a leak.
#include "commands/installation/RDObjectCommandsInstallation.h"
#include "commands/objects/RDPasteMultipleObjectsCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "foundation/fonts/FontManager.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// More objects than any seed holds; a run reads no more.
constexpr uint16_t MaxObjects = 64;

UINT formatOfSlot(uint16_t slot)
{
    switch (slot) {
    case 0:
        return RDObjectClipboard::objectFormat();
    case 1:
        return RDObjectClipboard::descriptorFormat();
    case 2:
        return RDObjectClipboard::repositoryFormat();
    case 3:
        return RDObjectClipboard::oleDescriptorFormat();
    case 4:
        return RDObjectClipboard::multiObjectsFormat();
    case 5:
        return RDObjectClipboard::multiObjectDescriptorsFormat();
    default:
        return 0;
    }
}

RDClipboardData blocksOfInput(const uint8_t* data, size_t size)
{
    RDClipboardData blocks;
    size_t at = 0;
    while (size - at >= 6) {
        uint16_t slot = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(data[at + 2 + i]) << (8 * i);
        at += 6;
        size_t taken = length < size - at ? length : size - at;
        if (UINT format = formatOfSlot(slot))
            blocks.setBlock(format, RDClipboardBlock(data + at, data + at + taken));
        at += taken;
    }
    return blocks;
}

void pasteOne(const RDClipboardData& blocks, RDSection* section)
{
    RDReportObject* object = nullptr;
    if (RDObjectClipboard::pasteObject(blocks, section, object) != 0 || !object)
        return;
    section->addObject(object);
    RDObjectClipboard::ObjectDescriptor descriptor;
    (void)RDObjectClipboard::readObjectDescriptor(blocks, descriptor);
    RDClipboardData copy;
    (void)RDObjectClipboard::copyToDataSource(*object, copy, nullptr);
}

void pasteAll(const RDClipboardData& blocks, RDSection* section)
{
    std::vector<RDObjectClipboard::ObjectDescriptor> descriptors;
    (void)RDObjectClipboard::readObjectDescriptors(blocks, descriptors);
    RDObjectClipboard::MultiObjectReader reader;
    if (reader.open(blocks) != 0)
        return;
    std::vector<RDReportObject*> objects;
    for (uint16_t i = 0; i < reader.getCount() && i < MaxObjects; ++i) {
        RDReportObject* object = nullptr;
        if (reader.readNext(section, object) != 0 || !object)
            break;
        section->addObject(object);
        objects.push_back(object);
    }
    if (!objects.empty()) {
        RDClipboardData copy;
        (void)RDObjectClipboard::copyObjectsToDataSource(objects, copy);
    }
}

// The designer interface's paste: the archive's count must be one a copy
// writes, every object gets an entry of its own and the first is passed
// over.
void pasteAsDesigner(const RDClipboardData& blocks, RDReportDocument& document, RDSection* section)
{
    uint16_t count = 0;
    {
        RDObjectClipboard::MultiObjectReader reader;
        if (reader.open(blocks) != 0)
            return;
        count = reader.getCount();
    }
    if (count == 0 || count > 99)
        return;
    auto* command = new RDPasteMultipleObjectsCommand(&document, &blocks, section, RECT{0, 0, 0, 0});
    for (uint16_t i = 0; i < count; ++i) {
        const RECT content{120 * i, 60, 120 * i + 1440, 300};
        command->addEntry(section, content, section, POINT{content.right, content.bottom});
    }
    command->addSkippedIndex(0);
    // A failing run deletes the command.
    if (document.executeCommand(command) != 0)
        return;
    (void)document.undoCommand();
    (void)document.redoCommand();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    InstallObjectCommandMakers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    definition->setFontManager(std::make_unique<FontManager>());
    if (definition->createDefaultAreaPairs() != 0 || definition->getSections().getSize() < 3)
        return 0;
    // The detail section, as most copies come from one.
    RDSection* section = definition->getSections().section(2);
    const RDClipboardData blocks = blocksOfInput(data + 1, size - 1);
    if (data[0] & 1)
        pasteAll(blocks, section);
    else
        pasteOne(blocks, section);
    if (data[0] & 2)
        pasteAsDesigner(blocks, *document, section);
    document->clearCommandHistory();
    return 0;
}
