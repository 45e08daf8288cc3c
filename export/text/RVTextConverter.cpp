/*
 * Turns rich text or HTML into a text definition through the import functions, and on request
 * flattens such a definition into a UTF-16 string. Both conversions first empty the converter's
 * one map of embedded fields, so nothing from an earlier conversion stays in it. The plain-text
 * path picks one of them by the interpretation, works on a temporary definition and fills the
 * string only when the import succeeded.
 */
#include "export/text/RVTextConverter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/TextImport.h"

#include <new>

namespace {

constexpr int32_t RichText = 1;
constexpr int32_t HtmlText = 2;

} // namespace

uint32_t RVTextConverter::convertRtf(const CString& text, RDTextDefinition& definition)
{
    m_embeddedFields.deleteAll();
    return ImportRtfText(text, definition, m_owner);
}

uint32_t RVTextConverter::convertHtml(const CString& text, RDTextDefinition& definition, LogicalFont* baseFont)
{
    m_embeddedFields.deleteAll();
    return ImportHtmlText(text, definition, m_owner, baseFont);
}

uint32_t RVTextConverter::convertToPlainText(const CString& text, int32_t interpretation, std::u16string& plain)
{
    plain.clear();
    if (interpretation != RichText && interpretation != HtmlText)
        return ReportError(Status::NotSupported);
    auto* definition = new (std::nothrow) RDTextDefinition();
    if (!definition)
        return ReportError(Status::MemoryFull);
    // Paired with the release() at the end, which a failed import passes through as well.
    definition->addUse();
    uint32_t status = interpretation == RichText ? convertRtf(text, *definition)
                                                 : convertHtml(text, *definition, nullptr);
    if (status == Status::Ok) {
        CString joined;
        definition->getPlainText(joined, true);
        // Assigning can throw; caught here, the failure becomes a status and the definition is
        // still released.
        try {
            plain.assign(joined.view());
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
    }
    definition->release();
    return status;
}
