#pragma once
// What the text command tests share: the object command tests' report,
// with text laid out by page formatting's formatter, and a text object
// whose runs differ in font, colour and spacing, read back run by run.
#include "formatting/textlayout/TextLayoutInstallation.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextLayout.h"
#include "objects/text/RDTextObject.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <ostream>
#include <string>
#include <vector>

namespace textcommandstest {

using namespace objectcommandstest;

// One run as a user sees it.
struct TextRun {
    std::u16string text;
    std::u16string face;
    int32_t size;
    int32_t weight;
    uint32_t effects;
    uint32_t colour;
    int32_t spacing;
    bool operator==(const TextRun&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextRun& run)
{
    return out << "{" << std::string(run.text.begin(), run.text.end()) << ", "
               << std::string(run.face.begin(), run.face.end()) << " " << run.size << " w" << run.weight << " e"
               << run.effects << ", colour " << run.colour << ", spacing " << run.spacing << "}";
}

// Every paragraph's runs, in order.
inline std::vector<std::vector<TextRun>> runsOf(const RDTextObject& object)
{
    std::vector<std::vector<TextRun>> paragraphs;
    for (int32_t p = 0; p < object.getParagraphCount(); ++p) {
        const RDParagraph* paragraph = object.getParagraph(p);
        std::vector<TextRun> runs;
        for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
            const RDParagraphElement* element = paragraph->getElement(e);
            CSFontDescription font;
            if (LogicalFont* logical = element->getFontColour().getFont())
                logical->getFontDescription(font);
            const CString text = element->getText();
            runs.push_back(TextRun{std::u16string(text.GetString(), text.GetLength()),
                std::u16string(font.faceName.GetString(), font.faceName.GetLength()), font.size, font.weight,
                font.effects, element->getFontColour().getColour(), element->getCharacterSpacing()});
        }
        paragraphs.push_back(runs);
    }
    return paragraphs;
}

// Page formatting's text layout, for the life of the object.
class TextLayoutInstalled {
public:
    TextLayoutInstalled() { InstallFormattingTextLayout(); }
    ~TextLayoutInstalled() { InstallTextLayoutMakers(TextLayoutMakers{}); }
    TextLayoutInstalled(const TextLayoutInstalled&) = delete;
    TextLayoutInstalled& operator=(const TextLayoutInstalled&) = delete;
};

class TextObjectCommandsTest : public ObjectCommandsTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    uint32_t execute(CSCommand* command) { return document->executeCommand(command); }
    uint32_t undo() { return document->undoCommand(); }
    uint32_t redo() { return document->redoCommand(); }

    LogicalFont* font(const char16_t* face, int32_t size, uint16_t weight, uint16_t italic = 0)
    {
        return definition().getFontManager()->getFont(CString(face), 0, 0, size, italic, 0, 0, weight);
    }
    // "Plain " in 10-point Arial, black, spacing 0; "bold " in 12-point
    // bold Times, red, spacing 20; then a second paragraph "italic" in
    // 9-point italic Courier, blue, spacing -10.
    RDTextObject* mixedText(RDSection* section, const RECT& bounds)
    {
        RDTextObject* object = nullptr;
        EXPECT_EQ(CreateTextObject(object, section, CString(u"Plain "), font(u"Arial", 200, 400), 0), Status::Ok);
        RDTextDefinition* text = object->getTextDefinition();
        EXPECT_EQ(text->appendTextWithFont(CString(u"bold "), font(u"Times New Roman", 240, 700), 0x0000FF, 20, false),
            Status::Ok);
        EXPECT_TRUE(text->insertParagraph(new RDParagraph(&definition()), -1));
        EXPECT_EQ(text->appendTextWithFont(CString(u"italic"), font(u"Courier New", 180, 400, 1), 0xFF0000, -10, false),
            Status::Ok);
        section->addObject(object);
        object->setBounds(bounds);
        return object;
    }
    // A new definition of one paragraph of `value` in 10-point Arial.
    RDTextDefinition* oneParagraph(const CString& value)
    {
        auto* text = new RDTextDefinition;
        auto* paragraph = new RDParagraph(&definition());
        EXPECT_TRUE(text->insertParagraph(paragraph, -1));
        EXPECT_EQ(text->appendTextWithFont(value, font(u"Arial", 200, 400), 0, 0, true), Status::Ok);
        return text;
    }

    TextLayoutInstalled m_layout;
};

} // namespace textcommandstest
