// The hyperlink of a report object: its kind and text, kept in the object
// format, the bookmark that the kinds leading into a report need, and the
// classification of an undefined hyperlink read from a file.
#include "report/objects/RDReportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"

#include <memory>
#include <new>

namespace {

constexpr UINT WebPrefixId = 24385;
constexpr UINT MailPrefixId = 24386;
constexpr uint32_t HyperlinkTextFormulaUse = RDFieldDefinitionInterface::FormatFormula;

// The text stays empty when the string resource cannot be loaded, and beginsWith() then answers
// false for it.
CString prefixText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

bool beginsWith(const CString& text, const CString& prefix)
{
    // An empty prefix has to be refused, because the comparison of zero characters would succeed
    // for every text.
    return !prefix.IsEmpty() && text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

bool endsWith(const CString& text, const CString& suffix)
{
    // An empty suffix matches every text here, so classifyHyperlink() checks that the field's form
    // is not empty before it calls this.
    return text.GetLength() >= suffix.GetLength() && text.Right(suffix.GetLength()) == suffix;
}

} // namespace

// These kinds need a bookmark: setHyperlinkKind() makes one for them when it is lacking and drops
// it when the kind changes to one outside this list.
bool RDReportObject::hasReportPartTarget(uint32_t kind)
{
    return kind == RDHyperlinkDrilldown || kind == RDHyperlinkReportObject || kind == RDHyperlinkReportObjectDisabled
        || kind == RDHyperlinkReportObjectAbsolute || kind == RDHyperlinkReportObjectRelative;
}

uint32_t RDReportObject::getHyperlinkKind() const
{
    return m_objectFormat ? m_objectFormat->getHyperlinkKind() : HyperlinkUndefined;
}

uint32_t RDReportObject::getEffectiveHyperlinkKind() const
{
    // Goes through getObjectFormat(), whereas getHyperlinkKind() reads m_objectFormat directly and
    // answers undefined when the object has no format of its own.
    const RDReportObjectFormatInterface* format = getObjectFormat();
    return format ? format->getHyperlinkKind() : HyperlinkUndefined;
}

uint32_t RDReportObject::setHyperlinkKind(uint32_t kind)
{
    // An unchanged kind succeeds before the formats are checked, so setting undefined on an object
    // without a format answers 0 rather than NotSupported.
    if (kind == getHyperlinkKind())
        return 0;
    const RDReportObjectFormatInterface* effective = getObjectFormat();
    if (!effective || !m_objectFormat)
        return ReportError(Status::NotSupported);
    if (hasReportPartTarget(kind) && !m_reportPartBookmark) {
        m_reportPartBookmark = new (std::nothrow) RDReportPartBookmark(getReportDefinition(), this);
        if (!m_reportPartBookmark)
            return ReportError(Status::MemoryFull);
    }
    // The kind is set on a copy that setObjectFormat() then applies, so the change takes the same
    // path as any other format change. The copy stays owned here and is freed on return.
    std::unique_ptr<RDReportObjectFormatInterface> copy(effective->clone());
    if (!copy)
        return ReportError(Status::MemoryFull);
    copy->setHyperlinkKind(kind);
    if (uint32_t status = setObjectFormat(*copy))
        return status;
    // The bookmark is dropped only after the new format has been accepted; a refused change keeps
    // the old target.
    if (!hasReportPartTarget(kind))
        setReportPartBookmark(nullptr);
    if (RDReportDefinition* definition = getReportDefinition()) {
        // Keeps the definition's record of hyperlinked objects in step with the kind. Changing
        // from one defined kind to another calls addHyperlinkedObject() again for the same object.
        if (kind == HyperlinkUndefined)
            definition->removeHyperlinkedObject(this);
        else
            definition->addHyperlinkedObject(this);
    }
    return 0;
}

// A formula whose text is empty counts as no text here, although getHyperlinkText() still reports
// it as a formula.
bool RDReportObject::hasHyperlinkText() const
{
    if (!m_objectFormat)
        return false;
    if (!m_objectFormat->getHyperlinkText().IsEmpty())
        return true;
    RDFieldDefinitionInterface* formula = m_objectFormat->getHyperlinkConditionFormula();
    return formula && !formula->getFormulaText().IsEmpty();
}

// A formula takes precedence over plain text as soon as it exists, even with an empty formula
// text; `isFormula` tells the caller how to read the result.
void RDReportObject::getHyperlinkText(CString& text, bool& isFormula) const
{
    const RDReportObjectFormatInterface* format = getObjectFormat();
    RDFieldDefinitionInterface* formula = format ? format->getHyperlinkConditionFormula() : nullptr;
    isFormula = formula != nullptr;
    text = formula ? formula->getFormulaText() : (format ? format->getHyperlinkText() : CString());
}

bool RDReportObject::setHyperlinkText(const CString& text, bool asFormula)
{
    const RDReportObjectFormatInterface* effective = getObjectFormat();
    if (!effective)
        return false;
    std::unique_ptr<RDReportObjectFormatInterface> copy(effective->clone());
    if (!copy)
        return false;
    if (asFormula) {
        RDFieldDefinitionInterface* formula = copy->getHyperlinkConditionFormula();
        // A formula already on the copy is reused and only its text changes; a new field is made
        // just when there is none.
        if (!formula) {
            RDReportDefinition* definition = getReportDefinition();
            RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
            if (!manager || manager->createFormulaField(u"???", formula, HyperlinkTextFormulaUse) != 0 || !formula)
                return false;
            // The setter takes over one use of the formula, so that use has to be added before the
            // call.
            formula->addUse();
            copy->setHyperlinkConditionFormula(formula);
        }
        formula->setFormulaText(text, 0);
    } else {
        copy->setHyperlinkText(text);
    }
    return setObjectFormat(*copy) == 0;
}

// Settles the kind from what the object holds, with the bookmark before plain text and plain text
// before a formula. A kind that is already defined is kept. The result is written straight into
// m_objectFormat, without the copy that setHyperlinkKind() makes.
void RDReportObject::classifyHyperlink()
{
    if (m_objectFormat && m_objectFormat->getHyperlinkKind() == HyperlinkUndefined
        && (hasHyperlinkText() || m_reportPartBookmark)) {
        uint32_t kind = RDHyperlinkWebsite;
        if (m_reportPartBookmark) {
            // A report address or data context leads to an object of a report; an object name
            // alone means a drilldown. A bookmark with none of the three leaves the kind
            // undefined.
            if (!m_reportPartBookmark->getReportURI().IsEmpty() || !m_reportPartBookmark->getDataContext().IsEmpty())
                kind = RDHyperlinkReportObject;
            else if (!m_reportPartBookmark->getReportObjectName().IsEmpty())
                kind = RDHyperlinkDrilldown;
            else
                kind = RDHyperlinkUndefined;
        } else if (CString text = m_objectFormat->getHyperlinkText(); !text.IsEmpty()) {
            // Case-sensitive, as stored files expect.
            if (beginsWith(text, prefixText(WebPrefixId)))
                kind = RDHyperlinkWebsite;
            else if (beginsWith(text, prefixText(MailPrefixId)))
                kind = RDHyperlinkEmail;
            else
                kind = RDHyperlinkHtml;
        } else {
            // Only the formula has text: a string field's value joined to a
            // quoted prefix.
            RDFieldDefinitionInterface* field = isFieldObject() ? getFieldDefinition() : nullptr;
            // The formula counts as a field value only if it ends with the form of this object's
            // own string field; otherwise the kind stays website. Mid(1) skips the opening quote:
            // for a field form {A.B}, the formula "xy" + {A.B} becomes xy" + {A.B}, whose start is
            // then compared with the mail prefix.
            RDFieldDefinitionInterface* formula = m_objectFormat->getHyperlinkConditionFormula();
            CString form = field ? field->getFormulaForm() : CString();
            if (field && formula && field->getValueType() == RDFieldDefinitionInterface::StringType && !form.IsEmpty()
                && endsWith(formula->getFormulaText(), form)) {
                CString afterQuote = formula->getFormulaText().Mid(1);
                kind = beginsWith(afterQuote, prefixText(MailPrefixId)) ? RDHyperlinkEmailFieldValue
                                                                          : RDHyperlinkWebsiteFieldValue;
            }
        }
        m_objectFormat->setHyperlinkKind(kind);
    }
    // Stands outside the block above so that objects whose kind was already defined are registered
    // as well.
    if (getHyperlinkKind() != HyperlinkUndefined) {
        if (RDReportDefinition* definition = getReportDefinition())
            definition->addHyperlinkedObject(this);
    }
}

// Takes ownership of the bookmark and deletes the one held before; nullptr just removes it.
// Passing the bookmark already held must do nothing, since it would otherwise be deleted and kept.
void RDReportObject::setReportPartBookmark(RDReportPartBookmark* bookmark)
{
    if (bookmark == m_reportPartBookmark)
        return;
    delete m_reportPartBookmark;
    m_reportPartBookmark = bookmark;
}

bool RDReportObject::hasReportPartBookmark() const
{
    // A bookmark that exists but is empty counts as none.
    return m_reportPartBookmark && !m_reportPartBookmark->isEmpty();
}

void RDReportObject::validateReportPartBookmark()
{
    if (m_reportPartBookmark)
        m_reportPartBookmark->dropInvalidFormulas();
}
