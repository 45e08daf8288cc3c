/*
 * Turns a link between a container field and a subreport into undoable commands, and keeps the
 * dialog's list of such links. makeLinkCommand drops out when the model already has the link;
 * otherwise makeChangeCommand gets a parameter from createLinkParameter if the item has none, lets
 * buildConditionCommands rewrite the selection formulas, and wraps the result in one command. The
 * steps share the item's three fields, each held by a use count while set, so the parameter must
 * be set before the conditions are built.
 */
#include "designer/experts/VLinkListItem.h"

#include "automation/sections/SubreportLinkParameters.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDChangeSubreportLinkCommand.h"
#include "commands/parameters/RDPromptVarProperties.h"
#include "designer/experts/LinkParameterCommand.h"
#include "designer/experts/SubreportLinkConditions.h"
#include "designer/experts/VLinkListItemReference.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

#include <new>

namespace {

// The base name and then base??01 to base??98.
constexpr int32_t LinkItemNameCount = 99;

void linkItemHold(RDFieldDefinitionInterface* field)
{
    if (field)
        field->addUse();
}

void linkItemRelease(RDFieldDefinitionInterface* field)
{
    if (field)
        field->releaseUse();
}

CString linkItemCandidate(const CString& base, int32_t counter)
{
    if (counter == 0)
        return base;
    const char16_t digits[] = {u'?', u'?', static_cast<char16_t>(u'0' + counter / 10),
        static_cast<char16_t>(u'0' + counter % 10), u'\0'};
    return base + CString(digits);
}

// Null for a missing definition and also for a field manager of another type, so callers test just
// the result.
RDFieldManager* linkItemFields(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The formula that a condition on `field` belongs in.
uint32_t linkItemUseKindOf(const RDFieldDefinitionInterface& field)
{
    // The same rule picks the formula for a new condition and the one searched for the old
    // condition, so a change here affects both.
    return field.isWhilePrintingRecords() ? RDFieldDefinitionInterface::GroupSelection
                                          : RDFieldDefinitionInterface::RecordSelection;
}

} // namespace

// The display text is copied once here and does not follow a later renaming of the field.
VLinkListItem::VLinkListItem(RDReportDefinition* container, RDSubreportObject* object, RDReportDocument* subreport,
    RDFieldDefinitionInterface* containerField)
    : m_container(container), m_subreportObject(object), m_subreportDocument(subreport),
      m_containerField(containerField), m_displayText(containerField ? containerField->getFormulaName() : CString())
{
    linkItemHold(m_containerField);
}

VLinkListItem::~VLinkListItem()
{
    linkItemRelease(m_containerField);
    linkItemRelease(m_selectField);
    linkItemRelease(m_parameterField);
}

void VLinkListItem::setSelectField(RDFieldDefinitionInterface* field)
{
    // Holding before releasing matters when the same field is set again: a count of 1 goes to 2
    // and back to 1, and never touches 0.
    linkItemHold(field);
    linkItemRelease(m_selectField);
    m_selectField = field;
}

void VLinkListItem::setParameterField(RDFieldDefinitionInterface* field)
{
    linkItemHold(field);
    linkItemRelease(m_parameterField);
    m_parameterField = field;
}

// A document given directly wins over the object's own.
RDReportDocument* VLinkListItem::getSubreportDocument() const
{
    if (m_subreportDocument)
        return m_subreportDocument;
    return m_subreportObject ? m_subreportObject->getSubreportDocument() : nullptr;
}

RDReportDefinition* VLinkListItem::getSubreportDefinition() const
{
    RDReportDocument* document = getSubreportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

// Links are found by the parameter's number, not its name. In document mode there is no subreport
// object, so the answer is null.
RDPromptingVarLinkItem* VLinkListItem::currentLink() const
{
    if (!m_subreportObject || !m_subreportObject->getLinkObject() || !m_parameterField)
        return nullptr;
    const uint16_t number = m_parameterField->getParameterNumber();
    return m_subreportObject->getLinkObject()->getLinks().find(&number);
}

CSCommand* VLinkListItem::makeLinkCommand()
{
    if (m_parameterField) {
        const RDPromptingVarLinkItem* link = currentLink();
        // Both ends must match for the link to count as unchanged; another select field alone is
        // enough to need a command.
        if (link && link->getMainField() == m_containerField && link->getSubreportField() == m_selectField)
            return nullptr;
    }
    // Without a subreport object this passes null, and makeChangeCommand then makes nothing.
    return makeChangeCommand(m_subreportObject ? m_subreportObject->getSubreportDocument() : nullptr);
}

CSCommand* VLinkListItem::makeChangeCommand(RDReportDocument* subreport)
{
    if (!subreport || !m_container)
        return nullptr;
    std::unique_ptr<CSCommand> made;
    // The change command below needs m_parameterField, which createLinkParameter sets. `made`
    // stays empty when an existing parameter was found, and the change is then returned without a
    // group.
    if (!m_parameterField && !createLinkParameter(made))
        return nullptr;
    CSCommand* leaving = nullptr;
    CSCommand* entering = nullptr;
    // An ordinary parameter takes the select field as it is, without
    // touching the formulas.
    if (m_parameterField->isCreatedForLink())
        buildConditionCommands(leaving, entering);
    auto* change = new (std::nothrow) RDChangeSubreportLinkCommand(m_container->getDocument(), m_parameterField,
        m_containerField, m_selectField, subreport, leaving, entering);
    // The change command would have taken the two formula steps; as it does not exist, they are
    // deleted here.
    if (!change) {
        delete leaving;
        delete entering;
        ShowError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    if (!made)
        return change;
    // Undoing the link then deletes the parameter it made.
    auto* group = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_container->getDocument(),
        RDChangeSubreportLinkCommand::NameId);
    if (!group || !group->addCommand(made.release()) || !group->addCommand(change)) {
        delete group;
        ShowError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    return group;
}

RDFieldDefinitionInterface* VLinkListItem::createLinkParameter(std::unique_ptr<CSCommand>& made)
{
    made.reset();
    RDFieldManager* fields = linkItemFields(getSubreportDefinition());
    if (!fields || !m_containerField)
        return nullptr;
    // A container parameter with no select field gets no link parameter made for it.
    if (!m_selectField && m_containerField->isParameterField())
        return nullptr;
    const CString base = CString(u"Pm-") + m_containerField->getFormulaName();
    CString name;
    bool free = false;
    for (int32_t counter = 0; counter < LinkItemNameCount && !free; ++counter) {
        name = linkItemCandidate(base, counter);
        RDPromptingVarFieldDefinition* existing = fields->findPromptingVarFieldByName(name);
        if (!existing) {
            free = true;
            break;
        }
        // With no existing links to look in, a taken name cannot be shown to be this field's own,
        // so the next one is tried.
        if (m_subreportDocument || !m_subreportObject || !m_subreportObject->getLinkObject())
            continue;
        const uint16_t number = existing->getParameterNumber();
        const RDPromptingVarLinkItem* link = m_subreportObject->getLinkObject()->getLinks().find(&number);
        // The parameter is already fed by this container field, so it is reused and `made` stays
        // empty. One fed by another field is passed over.
        if (link && link->getMainField() == m_containerField) {
            setParameterField(existing);
            return existing;
        }
    }
    if (!free)
        return nullptr;
    RDPromptVarProperties properties;
    // When the container field is itself a parameter, its properties are the starting point; name,
    // prompt text and value type are then replaced.
    if (auto* own = dynamic_cast<RDPromptingVarFieldDefinition*>(m_containerField))
        properties = RDPromptVarProperties::of(*own);
    properties.name = name;
    properties.promptText = name;
    // Numeric value types all become NumberType; other types are kept as they are.
    properties.valueType = IsNumericValueType(m_containerField->getValueType()) ? RDFieldDefinitionInterface::NumberType
                                                                                 : m_containerField->getValueType();
    auto command = std::make_unique<LinkParameterCommand>(getSubreportDocument(), properties);
    // The parameter is made now and not when the command is later handled, because the item has to
    // hold it and the condition text has to name it.
    RDPromptingVarFieldDefinition* parameter = command->make();
    if (!parameter) {
        ShowError(GetCurrentError().getCode());
        return nullptr;
    }
    setParameterField(parameter);
    made = std::move(command);
    return parameter;
}

void VLinkListItem::buildConditionCommands(CSCommand*& leaving, CSCommand*& entering)
{
    leaving = nullptr;
    entering = nullptr;
    RDReportDefinition* subreport = getSubreportDefinition();
    RDReportDocument* document = getSubreportDocument();
    if (!subreport || !m_parameterField)
        return;
    // The link as the model has it, whose select field may differ from the item's; that old field
    // is needed to recognize the condition to take out.
    const RDPromptingVarLinkItem* link = currentLink();
    RDFieldDefinitionInterface* oldSelect = link ? link->getSubreportField() : nullptr;
    if (!m_selectField) {
        // With no select field there is only an old condition to remove, and only if the link
        // still comes from the same container field.
        if (!link || link->getMainField() != m_containerField || !oldSelect)
            return;
        CString text;
        for (const uint32_t useKind : {RDFieldDefinitionInterface::GroupSelection,
                 RDFieldDefinitionInterface::RecordSelection}) {
            RDFieldDefinitionInterface* formula = subreport->getSelectionFormula(useKind);
            // Group selection is searched first, then record selection; the first formula that has
            // the condition is changed and the search ends.
            if (RemoveLinkCondition(formula, m_parameterField, oldSelect, text)) {
                leaving = MakeFormulaTextCommand(document, formula, text);
                return;
            }
        }
        return;
    }
    const uint32_t enteringKind = linkItemUseKindOf(*m_selectField);
    // A formula is needed to carry the condition, so an empty one is created if the subreport has
    // none of this kind.
    if (!subreport->getSelectionFormula(enteringKind) && subreport->createEmptySelectionFormula(enteringKind) != 0) {
        ShowError(GetCurrentError().getCode());
        return;
    }
    RDFieldDefinitionInterface* formula = subreport->getSelectionFormula(enteringKind);
    if (!formula)
        return;
    CString working = formula->getFormulaText();
    if (oldSelect) {
        RDFieldDefinitionInterface* old = subreport->getSelectionFormula(linkItemUseKindOf(*oldSelect));
        CString without;
        if (RemoveLinkCondition(old, m_parameterField, oldSelect, without)) {
            // If the old condition sits in another formula, that one gets its own step. If it is
            // the same formula, removal and addition go into one text; two separate steps would
            // each start from the old text and the later would overwrite the earlier.
            if (old != formula)
                leaving = MakeFormulaTextCommand(document, old, without);
            else
                working = without;
        }
    }
    if (!working.IsEmpty()) {
        // Text A and condition B become A, a line with "and", then B. A formula that counts as
        // empty though it has text gets just the line break, as there is nothing to join; with no
        // text at all the condition stands alone.
        if (!IsNullOrEmptyFormula(formula))
            working += u"\r\nand";
        working += u"\r\n";
    }
    working += LinkConditionText(*m_selectField, *m_parameterField);
    entering = MakeFormulaTextCommand(document, formula, working);
}

std::unique_ptr<VLinkListItemReference> VLinkListItem::makeReference() const
{
    std::unique_ptr<VLinkListItemReference> reference(new (std::nothrow) VLinkListItemReference);
    if (!reference || !m_containerField)
        return nullptr;
    reference->containerFieldName = m_containerField->getFormulaName();
    if (m_selectField)
        reference->selectFieldName = m_selectField->getFormulaName();
    // A parameter made for a link is left out of the reference; only an ordinary one is kept by
    // name.
    if (m_parameterField && !m_parameterField->isCreatedForLink())
        reference->parameterName = m_parameterField->getFormulaName();
    return reference;
}

VLinkListItem* VLinkItemList::add(std::unique_ptr<VLinkListItem> item)
{
    m_items.push_back(std::move(item));
    // The pointer stays good when the vector grows, because the items live on the heap; it ends
    // with remove or clear.
    return m_items.back().get();
}

void VLinkItemList::remove(const VLinkListItem* item)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == item) {
            // Erasing destroys the item, which releases its fields. A pointer that is not in the
            // list changes nothing.
            m_items.erase(it);
            return;
        }
    }
}

std::vector<VLinkListItem*> VLinkItemList::itemsOf(const RDSubreportObject* object,
    const RDReportDocument* document) const
{
    std::vector<VLinkListItem*> items;
    for (const auto& item : m_items) {
        // With a document set, items that have a subreport object are left out even if that
        // object's document is the same one. The list keeps ownership of the items returned.
        if (document ? item->getSubreportDocument() == document && !item->getSubreportObject()
                     : item->getSubreportObject() == object)
            items.push_back(item.get());
    }
    return items;
}
