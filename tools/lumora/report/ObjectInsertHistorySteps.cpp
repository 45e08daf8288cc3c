/*
 * Runs the steps that add objects to the report and those that move them through the clipboard.
 * Insert and paste build a command and run it through ExecuteHistoryCommand, so they enter the
 * command history; copy and clipboard-save execute no command. Copy gathers its data in an
 * RDClipboardData and puts it on the clipboard, from where paste and clipboard-save each read it
 * afresh. Paste keeps what it read in one static object, because its commands are given a pointer
 * to that data.
 */
#include "tools/lumora/report/ObjectInsertHistorySteps.h"

#include "commands/objects/RDInsertDrawingObjectCommands.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "commands/objects/RDPasteMultipleObjectsCommand.h"
#include "commands/objects/RDPasteObjectCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <fstream>
#include <new>

namespace {

using Words = std::vector<std::string>;

// Expects `word` with its braces, as RunInsertStep has checked. The new object gets the font and
// colour kept for new field objects, so the step needs no words for them.
uint32_t insertField(RDReportDocument& document, const std::string& word, RDSection* section, const RECT& rectangle,
    HistoryStepOutcome& outcome, std::string& problem)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinition* field = nullptr;
    // Cuts off the braces: "{Orders.ID}" has 11 characters, and substr(1, 9) leaves Orders.ID. A
    // failed search returns its status, while a search that succeeds with no field is a refusal of
    // the word.
    if (uint32_t status = fields->findFieldByFormulaName(CString::FromUtf8(word.substr(1, word.size() - 2)), field))
        return status;
    if (!field)
        return RefuseHistoryStep(problem, "the report has no field " + word);
    LogicalFont* font = NewObjectFonts::getFont(&definition, NewObjectFonts::FieldKind);
    if (!font)
        return ReportError(Status::NotSupported);
    LOGFONTW logFont{};
    font->getLogFont(logFont, false);
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDInsertFieldObjectCommand(&document, field, logFont, section, rectangle, 0,
            NewObjectFonts::getColour(NewObjectFonts::FieldKind)),
        outcome);
}

// What the last copy put on the clipboard, as the last paste read it: a
// paste command reads its data when it is performed, right away.
RDClipboardData& pastedData()
{
    // Static, so the pointer a paste command receives remains valid after the step returns. The
    // next paste overwrites the contents.
    static RDClipboardData data;
    return data;
}

} // namespace

uint32_t RunInsertStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Stays null unless there are exactly six words. The test of `section` comes first in the
    // condition below, so words[2] to words[5] are never read from a shorter list.
    RDSection* section = words.size() == 6 ? FindHistorySection(document, words[1]) : nullptr;
    const std::string kind = words.empty() ? std::string() : words[0];
    // More than two characters means that at least one stands between the braces; "{}" is refused
    // as a kind.
    const bool field = kind.size() > 2 && kind.front() == '{' && kind.back() == '}';
    const auto twips = [&words](size_t index, int32_t& value) {
        return ReadHistoryNumber(words[index], 0, HistoryMaximumTwips, value);
    };
    if (!section || (kind != "line" && kind != "box" && !field) || !twips(2, x) || !twips(3, y) || !twips(4, width)
        || !twips(5, height))
        return RefuseHistoryStep(problem, std::string("insert takes ") + InsertStepOperands
                + ", SECTION an index of the report's sections, the rest whole twips from 0 to 31680");
    const RECT rectangle{x, y, x + width, y + height};
    if (field)
        return insertField(document, kind, section, rectangle, outcome, problem);
    const POINT end{rectangle.right, rectangle.bottom};
    // A line or box can be given separate sections for its start and its end; here both are the
    // same section, and `end` is the rectangle's lower right corner.
    if (kind == "line")
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDInsertLineObjectCommand(&document, section, rectangle, section, end), outcome);
    return ExecuteHistoryCommand(document,
        new (std::nothrow) RDInsertBoxObjectCommand(&document, section, rectangle, section, end), outcome);
}

// Finds all the objects before copying, so an unknown name ends the step with the clipboard not
// yet written. The outcome is left alone, as no command runs.
uint32_t RunCopyStep(RDReportDocument& document, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (words.empty())
        return RefuseHistoryStep(problem, std::string("copy takes ") + CopyStepOperands);
    std::vector<RDReportObject*> objects;
    for (const std::string& name : words) {
        RDReportObject* object = FindHistoryObject(document, name);
        if (!object)
            return RefuseHistoryStep(problem, "the report has no object " + name);
        objects.push_back(object);
    }
    RDClipboardData data;
    if (uint32_t status = RDObjectClipboard::copyObjectsToDataSource(objects, data))
        return status;
    // A single object is also stored through copyToDataSource, in the same data as the list form.
    // The clipboard is written once, after both have succeeded.
    if (objects.size() == 1) {
        if (uint32_t status = RDObjectClipboard::copyToDataSource(*objects.front(), data, nullptr))
            return status;
    }
    return data.putOnClipboard() ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RunPasteStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    int32_t x = 0;
    int32_t y = 0;
    RDSection* section = words.size() == 3 ? FindHistorySection(document, words[0]) : nullptr;
    if (!section || !ReadHistoryNumber(words[1], 0, HistoryMaximumTwips, x)
        || !ReadHistoryNumber(words[2], 0, HistoryMaximumTwips, y))
        return RefuseHistoryStep(problem, std::string("paste takes ") + PasteStepOperands
                + ", SECTION an index of the report's sections, X and Y whole twips from 0 to 31680");
    RDClipboardData& data = pastedData();
    // Read on every paste, so a copy made since the last one is seen.
    data = RDClipboardData::fromClipboard();
    std::vector<RDObjectClipboard::ObjectDescriptor> descriptors;
    // The list form is tried first. Without it, the single-object format must be on offer, or
    // there is nothing to paste.
    if (!RDObjectClipboard::readObjectDescriptors(data, descriptors)) {
        if (!data.offers(RDObjectClipboard::objectFormat()))
            return RefuseHistoryStep(problem, "the clipboard holds no report objects");
        RDObjectClipboard::ObjectDescriptor descriptor;
        (void)RDObjectClipboard::readObjectDescriptor(data, descriptor);
        // The descriptor supplies the size and the words the place: X 1000, Y 500 and a size of
        // 2000 by 300 give {1000, 500, 3000, 800}.
        const RECT rectangle{x, y, x + descriptor.size.cx, y + descriptor.size.cy};
        return ExecuteHistoryCommand(document,
            new (std::nothrow) RDPasteObjectCommand(&document, &data, section, rectangle, section, rectangle.right,
                rectangle.bottom),
            outcome);
    }
    // The command starts with an empty rectangle at X, Y; the objects' own rectangles follow as
    // entries, which must all be added before the command is executed.
    auto* command = new (std::nothrow) RDPasteMultipleObjectsCommand(&document, &data, section, RECT{x, y, x, y});
    // A null command skips the loop and goes on to ExecuteHistoryCommand, which handles that case.
    for (size_t i = 0; command && i < descriptors.size(); ++i) {
        const RDObjectClipboard::ObjectDescriptor& placed = descriptors[i];
        // Each descriptor's point is an offset from X, Y, which keeps the objects' arrangement:
        // pasting at (1000, 500) with point (200, 100) and size 800 by 240 gives {1200, 600, 2000,
        // 840}.
        const RECT content{x + placed.point.x, y + placed.point.y, x + placed.point.x + placed.size.cx,
            y + placed.point.y + placed.size.cy};
        command->addEntry(section, content, section, POINT{content.right, content.bottom});
    }
    return ExecuteHistoryCommand(document, command, outcome);
}

// Writes one record for each listed format the clipboard holds: the slot in two bytes, the length
// in four, then the data, with both numbers lowest byte first. A block of 300 bytes in slot 1
// starts 01 00 2C 01 00 00. With none of the formats present, the file is made empty.
uint32_t RunClipboardSaveStep(RDReportDocument&, const Words& words, HistoryStepOutcome&, std::string& problem)
{
    if (words.size() != 1 || words[0].empty() || words[0].front() == '-')
        return RefuseHistoryStep(problem, std::string("clipboard-save takes ") + ClipboardSaveStepOperands);
    // The position in this array is the slot number stored in the file, so reordering it changes
    // what a saved file means. A format that is absent is skipped without renumbering the others.
    const UINT formats[] = {RDObjectClipboard::objectFormat(), RDObjectClipboard::descriptorFormat(),
        RDObjectClipboard::repositoryFormat(), RDObjectClipboard::oleDescriptorFormat(),
        RDObjectClipboard::multiObjectsFormat(), RDObjectClipboard::multiObjectDescriptorsFormat()};
    const RDClipboardData data = RDClipboardData::fromClipboard();
    std::string bytes;
    for (uint16_t slot = 0; slot < std::size(formats); ++slot) {
        const RDClipboardBlock* block = data.getBlock(formats[slot]);
        if (!block)
            continue;
        const uint32_t length = static_cast<uint32_t>(block->size());
        bytes += static_cast<char>(slot & 0xFF);
        bytes += static_cast<char>(slot >> 8);
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
        bytes.append(block->begin(), block->end());
    }
    std::ofstream file(words[0], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Tested after close, which flushes what is still buffered; a failed open, write or close all
    // leave the stream in a failed state, so one test covers them.
    if (!file)
        return RefuseHistoryStep(problem, "the clipboard could not be written to " + words[0]);
    return 0;
}
