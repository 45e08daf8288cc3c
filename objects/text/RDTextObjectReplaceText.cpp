// Replacing the whole text of a text object by a plain string, as the
// automation model's SetText asks. The new text is built in a definition
// of its own first, so that a failure leaves the old text, its embedded
// fields included, as it was.
#include "objects/text/RDTextObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextDefinition.h"

#include <memory>
#include <new>

const RDParagraphElement* RDTextObject::getFirstTextElement() const
{
    for (int32_t p = 0; p < getParagraphCount(); ++p) {
        const RDParagraph* paragraph = getParagraph(p);
        for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
            if (paragraph->getElement(e)->isTextElement())
                return paragraph->getElement(e);
        }
    }
    return nullptr;
}

uint32_t RDTextObject::replaceText(const CString& text)
{
    if (!getSection() || isInInstanceMode())
        return setPlainText(text);
    std::unique_ptr<RDTextDefinition> definition(new (std::nothrow) RDTextDefinition);
    std::unique_ptr<RDParagraph> paragraph(new (std::nothrow) RDParagraph(getReportDefinition()));
    if (!definition || !paragraph)
        return ReportError(Status::MemoryFull);
    if (const RDParagraph* first = getParagraph(0)) {
        if (uint32_t status = paragraph->copyFormatFrom(*first))
            return status;
    }
    if (!definition->insertParagraph(paragraph.get(), -1))
        return ReportError(Status::MemoryFull);
    paragraph.release();
    // A text whose first paragraph holds only fields, or nothing, takes the
    // font of its first run elsewhere, else the font of a new text object.
    uint32_t status = 0;
    if (const RDParagraphElement* model = getFirstTextElement()) {
        RDFontColour format(model->getFontColour(), false);
        status = definition->appendText(text, format, model->getCharacterSpacing(), true);
    } else {
        status = definition->appendTextWithFont(text, NewObjectFonts::getFont(getReportDefinition(),
            NewObjectFonts::TextKind), NewObjectFonts::getColour(NewObjectFonts::TextKind), 0, true);
    }
    if (status)
        return status;
    setTextDefinition(definition.release());
    return updateLayout(true);
}
