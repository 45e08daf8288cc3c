// Reads arbitrary bytes as RTF text into a text definition of a report
// that holds a font manager (on no printer), then checks what came back:
// at least one paragraph for a text that was read, each paragraph's
// elements text elements whose texts hold no line break.
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/TextImport.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    definition->setFontManager(std::make_unique<FontManager>());
    auto* text = new RDTextDefinition;
    text->addUse();
    const uint32_t status =
        ImportRtfText(std::string_view(reinterpret_cast<const char*>(data), size), *text, definition);
    if (status == Status::Ok && text->getParagraphCount() == 0)
        std::abort();
    for (int32_t p = 0; p < text->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = text->getParagraph(p);
        for (int32_t e = 0; e < paragraph->getElementCount(); ++e) {
            const RDParagraphElement* element = paragraph->getElement(e);
            if (!element->isTextElement())
                std::abort();
            const CString value = element->getText();
            for (int32_t i = 0; i < value.GetLength(); ++i) {
                const char16_t c = value.GetAt(i);
                if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u2029')
                    std::abort();
            }
        }
    }
    text->release();
    return 0;
}
