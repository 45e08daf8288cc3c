/*
 * Turns the text and align steps into the designer's own commands and runs them through
 * ExecuteHistoryCommand. Each step checks its words and finds its objects by name before it builds
 * a command, so a refused step leaves the report as it was. The text step first has
 * oneParagraphLike prepare the new definition, while align gathers its objects into a list for a
 * single command.
 */
#include "tools/lumora/report/TextHistorySteps.h"

#include "commands/formats/RDMultipleObjectAlignmentCommand.h"
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <memory>
#include <new>

namespace {

using Words = std::vector<std::string>;

// One paragraph of `text` in the font, colour and spacing of the object's
// first run.
uint32_t oneParagraphLike(const RDTextObject& object, const CString& text, RDTextDefinition*& made)
{
    // Cleared at once, so the caller holds null after any failure.
    made = nullptr;
    std::unique_ptr<RDTextDefinition> definition(new (std::nothrow) RDTextDefinition);
    auto* paragraph = new (std::nothrow) RDParagraph(object.getReportDefinition());
    // The tests stop at the first failure, so the paragraph is inserted only when both allocations
    // worked. If not inserted it still belongs to this function and is deleted below; deleting
    // null does nothing.
    if (!definition || !paragraph || !definition->insertParagraph(paragraph, -1)) {
        delete paragraph;
        return ReportError(Status::MemoryFull);
    }
    // On failure the unique_ptr frees the half-made definition.
    if (uint32_t status = definition->appendTextWithFont(text, object.getFont(), object.getTextColour(),
            object.getCharacterSpacing(), true))
        return status;
    // From here the definition belongs to the caller.
    made = definition.release();
    return 0;
}

} // namespace

uint32_t RunTextStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    if (words.size() < 2)
        return RefuseHistoryStep(problem, std::string("text takes ") + TextStepOperands
            + ", the TEXT being every word after the object's name");
    RDReportObject* object = FindHistoryObject(document, words[0]);
    if (!object)
        return RefuseHistoryStep(problem, "the report has no object " + words[0]);
    // Must come before the casts to RDTextObject below, which check nothing themselves.
    if (!object->isTextObject())
        return RefuseHistoryStep(problem, words[0] + " is no text object");
    std::string text;
    // Joins the words with single spaces: Text1, Hello, world sets "Hello world".
    for (size_t i = 1; i < words.size(); ++i)
        text += (i == 1 ? "" : " ") + words[i];
    RDTextDefinition* definition = nullptr;
    if (uint32_t status = oneParagraphLike(*static_cast<RDTextObject*>(object), CString::FromUtf8(text), definition))
        return status;
    auto* command = new (std::nothrow)
        RDSetTextObjectDefinitionCommand(&document, static_cast<RDTextObject*>(object), definition);
    // Without a command nobody has taken the definition, so it is deleted here; once the command
    // exists this function no longer frees it.
    if (!command) {
        delete definition;
        return ReportError(Status::MemoryFull);
    }
    return ExecuteHistoryCommand(document, command, outcome);
}

uint32_t RunAlignStep(RDReportDocument& document, const Words& words, HistoryStepOutcome& outcome,
    std::string& problem)
{
    using Command = RDMultipleObjectAlignmentCommand;
    const std::pair<const char*, int32_t> alignments[] = {
        {"left", Command::LeftAlignment},
        {"right", Command::RightAlignment},
        {"centre", Command::CentreAlignment},
    };
    // Stays -1 when the last word is no mode or fewer than two words were given, so the values in
    // the table must not be negative.
    int32_t alignment = -1;
    for (const auto& [word, value] : alignments) {
        if (words.size() >= 2 && words.back() == word)
            alignment = value;
    }
    if (alignment < 0)
        return RefuseHistoryStep(problem, std::string("align takes ") + AlignStepOperands);
    RDReportObjectList objects;
    // Stops before the last word, the mode. At least one object name is left, since two words were
    // required above.
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        RDReportObject* object = FindHistoryObject(document, words[i]);
        if (!object)
            return RefuseHistoryStep(problem, "the report has no object " + words[i]);
        if (!object->isFieldObject() && !object->isTextObject())
            return RefuseHistoryStep(problem, "align takes field and text objects; " + words[i] + " is neither");
        // find gives an index, 0 or more, for an object already in the list, so `align A A left`
        // is refused at the second A. Comparing objects also catches two words that lead to the
        // same one.
        if (objects.find(object) >= 0)
            return RefuseHistoryStep(problem, "align names " + words[i] + " twice");
        if (!objects.add(object))
            return ReportError(Status::MemoryFull);
    }
    return ExecuteHistoryCommand(document, new (std::nothrow) Command(&document, objects, alignment), outcome);
}
