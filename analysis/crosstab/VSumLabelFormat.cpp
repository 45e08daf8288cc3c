/*
 * Carries a label's look over a rebuild: captureLabelFormat copies the object format and border
 * and shares the text definition by a counted use, the map keeps the result by key, and applyTo
 * puts it on the label made later. A definition held here has one use, taken by setTextDefinition
 * and let go by it or by the destructor.
 */
#include "analysis/crosstab/VSumLabelFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObject.h"

#include <new>

// Both formats exist from the start, so the getters and applyTo can dereference them even when the
// captured label had none to copy.
VGridLabelFormatBase::VGridLabelFormatBase()
    : m_objectFormat(std::make_unique<RDReportObjectFormat>()), m_adornment(std::make_unique<RDAdornmentType>())
{
}

VGridLabelFormatBase::~VGridLabelFormatBase() = default;

VSumLabelFormat::~VSumLabelFormat()
{
    if (m_textDefinition)
        m_textDefinition->release();
}

uint32_t VSumLabelFormat::setTextDefinition(RDTextDefinition* definition)
{
    // Without this test, setting the definition already held could release its last use before
    // addUse takes a new one.
    if (definition == m_textDefinition)
        return 0;
    if (m_textDefinition)
        m_textDefinition->release();
    m_textDefinition = definition;
    if (m_textDefinition)
        m_textDefinition->addUse();
    return 0;
}

uint32_t VSumLabelFormat::captureLabelFormat(const RDReportObject& label, VSumLabelFormat*& format)
{
    format = nullptr;
    try {
        auto captured = std::make_unique<VSumLabelFormat>();
        if (const auto* objectFormat = dynamic_cast<const RDReportObjectFormat*>(label.getObjectFormat()))
            captured->m_objectFormat = std::make_unique<RDReportObjectFormat>(*objectFormat);
        if (const auto* border = dynamic_cast<const RDAdornmentType*>(label.getAdornmentType()))
            captured->m_adornment = std::make_unique<RDAdornmentType>(*border, false);
        if (const auto* text = dynamic_cast<const RDTextObject*>(&label))
            static_cast<void>(captured->setTextDefinition(text->getTextDefinition()));
        format = captured.release();
        return 0;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

uint32_t VSumLabelFormat::applyTo(RDReportObject& label) const
{
    if (uint32_t status = label.setObjectFormat(*m_objectFormat))
        return status;
    if (uint32_t status = label.setAdornmentType(*m_adornment))
        return status;
    auto* text = dynamic_cast<RDTextObject*>(&label);
    if (!text)
        return 0;
    if (m_textDefinition && text->getTextDefinition() != m_textDefinition)
        text->setTextDefinition(m_textDefinition);
    return text->updateLayout(false);
}

bool VSumLabelFormatMap::keep(const CString& key, VSumLabelFormat* format)
{
    // The old format goes first, so when setAt then fails the key has no entry at all. Either way
    // the caller no longer owns `format`.
    removeKeyAndDelete(key);
    if (setAt(key, format))
        return true;
    delete format;
    return false;
}

VSumLabelFormat* VSumLabelFormatMap::find(const CString& key) const
{
    CObject* value = nullptr;
    // The cast relies on entries having been put in through keep, which takes nothing but a
    // VSumLabelFormat.
    return lookup(key, value) ? static_cast<VSumLabelFormat*>(value) : nullptr;
}
