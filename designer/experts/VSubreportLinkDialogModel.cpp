/*
 * Edits the links between a container report and its subreports as a list of items and turns that
 * list into commands at the end. open() reads the items from the subreport objects, or in document
 * mode lists just the one document. selectLink then rebuilds the parameter and field choices, and
 * the choose methods take indexes into these. Edits stay in the items until a command is built,
 * except that picking a column which is not yet a field creates the field in the subreport at
 * once. apply() serves the standalone dialog and buildPageLinkCommand the page; both return null
 * when there is nothing to do.
 */
#include "designer/experts/VSubreportLinkDialogModel.h"

#include "automation/sections/SubreportLinkParameters.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDChangeSubreportLinkCommand.h"
#include "commands/groups/RDDeleteSubreportLinkCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/experts/SubreportLinkConditions.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr int32_t ReportFieldsHeaderId = 16840;
constexpr int32_t DatabaseFieldsHeaderId = 16841;
// "%1s field link", the link group's caption.
constexpr int32_t LinkCaptionId = 17293;
// No filter on the value type.
constexpr int32_t NoValueTypeFilter = 255;

// Null without a definition and also when its field manager is of another class, so callers need
// one test for both.
RDFieldManager* linkModelFields(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

CString linkModelString(int32_t id)
{
    CString text;
    text.LoadString(static_cast<UINT>(id));
    return text;
}

// Case is ignored, and an empty prefix matches any text.
bool linkModelStartsWith(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

// The report's fields (formulas, summaries, running totals), then its
// database fields; `withParameters` puts the parameters among the first.
void linkModelReportFields(const RDFieldManager& fields, bool withParameters,
    std::vector<RDFieldDefinitionInterface*>& report, std::vector<RDFieldDefinitionInterface*>& database)
{
    for (int32_t i = 0; i < fields.getNFormulaFields(true); ++i)
        report.push_back(fields.getFormulaField(i, true));
    for (int32_t i = 0; withParameters && i < fields.getNPromptingVarFields(false, false); ++i)
        report.push_back(fields.getPromptingVarField(i, false, false));
    for (int32_t i = 0; i < fields.getNSummaryFields(); ++i)
        report.push_back(fields.getSummaryField(i));
    for (int32_t i = 0; i < fields.getNRunningTotalFields(); ++i)
        report.push_back(fields.getRunningTotalField(i));
    for (int32_t i = 0; i < fields.getNDatabaseFields(); ++i)
        database.push_back(fields.getDatabaseField(i));
    const auto none = [](const RDFieldDefinitionInterface* field) { return field == nullptr; };
    // Null entries go, so that callers can use each field without a test of their own.
    report.erase(std::remove_if(report.begin(), report.end(), none), report.end());
    database.erase(std::remove_if(database.begin(), database.end(), none), database.end());
}

// Whether the subreport links the parameter to another container field.
bool linkModelLinkedElsewhere(const RDSubreportObject* object, const RDFieldDefinitionInterface* parameter,
    const RDFieldDefinitionInterface* containerField)
{
    if (!object || !object->getLinkObject())
        return false;
    const uint16_t number = parameter->getParameterNumber();
    const RDPromptingVarLinkItem* link = object->getLinkObject()->getLinks().find(&number);
    // A parameter that has no link, or is linked to this same container field, counts as not
    // linked elsewhere.
    return link && link->getMainField() && link->getMainField() != containerField;
}

// The columns of the definition's tables, "alias.name" with their value
// types, that no database field of its report names.
std::vector<std::pair<CString, int32_t>> linkModelColumns(const RDReportDefinition* definition,
    const std::vector<RDFieldDefinitionInterface*>& registered)
{
    std::vector<std::pair<CString, int32_t>> columns;
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!data)
        return columns;
    const DBDatabaseTableList& tables = data->getTables(true);
    for (int32_t t = 0; t < tables.getSize(); ++t) {
        const DBDatabaseTable& table = *tables.getTable(t);
        DBDatabaseFieldList fields;
        // An unreadable table costs only its own columns. The error is cleared so that a later
        // look at the current error doesn't find this one.
        if (table.getFields(fields) != 0) {
            ClearCurrentError();
            continue;
        }
        for (int32_t f = 0; f < fields.getSize(); ++f) {
            const CString name = table.getAlias() + u"." + fields.getField(f)->getName();
            const bool known = std::any_of(registered.begin(), registered.end(),
                [&name](const RDFieldDefinitionInterface* field) { return field->getFormulaName() == name; });
            if (!known)
                columns.emplace_back(name, fields.getField(f)->getValueType());
        }
    }
    return columns;
}

} // namespace

void VSubreportLinkDialogModel::setDocumentMode(RDReportDocument* document)
{
    // Items and choices belong to the former document, so a change of document drops them; setting
    // the same document again keeps the edits.
    if (document != m_document) {
        m_items.clear();
        m_parameters.clear();
        m_fields.clear();
        m_selected = -1;
    }
    m_document = document;
}

void VSubreportLinkDialogModel::open()
{
    m_subreports.clear();
    if (m_document) {
        // The document stands in the list without a subreport object, which is why the item
        // lookups of this mode go by document.
        m_subreports.push_back({nullptr, m_document, m_document->getSubreportName()});
    } else if (m_container) {
        const RDSubreportObjectList& objects = m_container->getSubreportObjects();
        for (int32_t i = 0; i < objects.getSize(); ++i) {
            auto* object = static_cast<RDSubreportObject*>(objects.getAt(i));
            m_subreports.push_back({object, object->getSubreportDocument(), object->getSubreportName()});
        }
    }
    m_shown = m_subreports.empty() ? -1 : 0;
    // Shows the initial subreport when it is among those listed; otherwise the first one stays
    // shown.
    for (size_t i = 0; !m_document && m_initial && m_initial->isSubreportObject() && i < m_subreports.size(); ++i) {
        if (m_subreports[i].object == m_initial)
            m_shown = static_cast<int32_t>(i);
    }
    // Outside document mode the items are read afresh from the report, which drops edits that were
    // not applied. In document mode they are kept, so the page can be opened again with its links.
    if (!m_document) {
        m_items.clear();
        for (const Subreport& subreport : m_subreports) {
            RDFieldManager* fields = linkModelFields(subreport.object->getSubreportDefinition());
            const RDSubreportPromptingVarLinkObject* links = subreport.object->getLinkObject();
            for (int32_t i = 0; fields && links && i < links->getLinks().getSize(); ++i) {
                const RDPromptingVarLinkItem* link = links->getLinks().item(i);
                const uint16_t number = link->getParameterNumber();
                RDFieldDefinitionInterface* parameter = link->getParameterField();
                // A link that doesn't hold its parameter is resolved by number in the subreport.
                // If that fails too, or the container field is missing, the link is not listed.
                if (!parameter)
                    parameter = fields->findPromptingVarFieldById(number);
                if (!parameter || !link->getMainField())
                    continue;
                std::unique_ptr<VLinkListItem> item(new (std::nothrow)
                        VLinkListItem(m_container, subreport.object, nullptr, link->getMainField()));
                if (!item)
                    continue;
                item->setSelectField(link->getSubreportField());
                item->setParameterField(parameter);
                m_items.add(std::move(item));
            }
        }
    }
    selectLink(0);
}

const VSubreportLinkDialogModel::Subreport* VSubreportLinkDialogModel::shown() const
{
    return m_shown >= 0 && m_shown < static_cast<int32_t>(m_subreports.size())
        ? &m_subreports[static_cast<size_t>(m_shown)]
        : nullptr;
}

void VSubreportLinkDialogModel::chooseSubreport(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_subreports.size()))
        return;
    // Set before selectLink, which counts the items of the shown subreport.
    m_shown = index;
    selectLink(0);
}

std::vector<VLinkListItem*> VSubreportLinkDialogModel::shownItems() const
{
    const Subreport* subreport = shown();
    if (!subreport)
        return {};
    // Items are found by their subreport object, or in document mode by their document; the other
    // one is passed as null, just as addLink passes it when it makes an item.
    return m_items.itemsOf(subreport->object, m_document ? subreport->document : nullptr);
}

std::vector<RDFieldDefinitionInterface*> VSubreportLinkDialogModel::availableFields() const
{
    std::vector<RDFieldDefinitionInterface*> report;
    std::vector<RDFieldDefinitionInterface*> database;
    if (const RDFieldManager* fields = linkModelFields(m_container))
        linkModelReportFields(*fields, true, report, database);
    database.insert(database.begin(), report.begin(), report.end());
    const std::vector<VLinkListItem*> items = shownItems();
    const auto linked = [&items](const RDFieldDefinitionInterface* field) {
        return std::any_of(items.begin(), items.end(),
            [field](const VLinkListItem* item) { return item->getContainerField() == field; });
    };
    // Only links of the shown subreport hide a field: one linked in another subreport is still
    // offered here, and removing a link brings its field back.
    database.erase(std::remove_if(database.begin(), database.end(), linked), database.end());
    return database;
}

// m_selected counts in a list that is built at each call, so the item is looked up again each time
// and an index that no longer fits gives null.
VLinkListItem* VSubreportLinkDialogModel::selectedItem() const
{
    const std::vector<VLinkListItem*> items = shownItems();
    return m_selected >= 0 && m_selected < static_cast<int32_t>(items.size()) ? items[static_cast<size_t>(m_selected)]
                                                                              : nullptr;
}

void VSubreportLinkDialogModel::selectLink(int32_t index)
{
    const int32_t count = static_cast<int32_t>(shownItems().size());
    // Held to the range so that removeLink can pass the old index: with 3 links and number 2
    // removed, 2 are left and number 1 is selected. The test for zero comes first because
    // std::clamp needs a lower bound that is not above the upper one.
    m_selected = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    const VLinkListItem* item = selectedItem();
    // The box starts checked exactly when the link already has a subreport field.
    m_selectData = item && item->getSelectField();
    fillParameterChoices(item);
    fillFieldChoices(item);
}

bool VSubreportLinkDialogModel::addLink(RDFieldDefinitionInterface* field)
{
    const Subreport* subreport = shown();
    if (!field || !subreport)
        return false;
    const CString name = field->getFormulaName();
    const std::vector<VLinkListItem*> items = shownItems();
    // A second link with the same display name is refused, even if it comes from a different field
    // object.
    if (std::any_of(items.begin(), items.end(), [&name](const VLinkListItem* item) {
            return item->getDisplayText() == name;
        }))
        return false;
    std::unique_ptr<VLinkListItem> made(new (std::nothrow) VLinkListItem(m_container,
        m_document ? nullptr : subreport->object, m_document ? subreport->document : nullptr, field));
    if (!made) {
        ShowError(ReportError(Status::MemoryFull));
        return false;
    }
    VLinkListItem* item = m_items.add(std::move(made));
    // Picked before selectLink, so that fillFieldChoices finds the field on the item and selects
    // its row.
    item->setSelectField(autoPickSelectField(*item));
    selectLink(static_cast<int32_t>(shownItems().size()) - 1);
    // selectLink has just derived this from the item and leaves it false when no compatible field
    // was found; a new link starts with the box checked all the same.
    m_selectData = true;
    // A subreport field named as the container field is the likelier pick.
    const CString bare = name.Mid(name.Find(u'.') + 1);
    // The first row wins whose name begins with the container field's, either whole or after the
    // first dot. For Orders.City a row Customer.City matches, and so does Customer.CityCode if it
    // comes earlier. In a name without a dot Find gives -1, so Mid starts at 0 and the whole name
    // is compared.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Headers have neither a field nor a column name.
        if (!m_fields[i].field && m_fields[i].column.IsEmpty())
            continue;
        const CString candidateName = m_fields[i].text;
        if (linkModelStartsWith(candidateName, name)
            || linkModelStartsWith(candidateName.Mid(candidateName.Find(u'.') + 1), bare)) {
            // For a column this creates the field. If that fails, the automatic pick stays and the
            // search ends all the same.
            if (RDFieldDefinitionInterface* field = resolveChoice(i)) {
                m_fieldIndex = static_cast<int32_t>(i);
                item->setSelectField(field);
            }
            break;
        }
    }
    return true;
}

void VSubreportLinkDialogModel::removeLink()
{
    VLinkListItem* item = selectedItem();
    if (!item)
        return;
    const int32_t index = m_selected;
    m_items.remove(item);
    selectLink(index);
}

// Lists the proposed name for a new parameter, a header, and the subreport's parameters that fit
// the container field's type. Rows without a field leave the item without a parameter when chosen,
// which holds for the header as well as for the proposal.
void VSubreportLinkDialogModel::fillParameterChoices(const VLinkListItem* item)
{
    m_parameters.clear();
    m_parameterIndex = -1;
    if (!item)
        return;
    const int32_t filter = item->getContainerField()->getValueType();
    m_parameters.push_back({linkModelString(VSubreportLinkDialogModel::ParameterHeaderId), nullptr});
    if (const RDFieldManager* fields = linkModelFields(item->getSubreportDefinition())) {
        for (int32_t i = 0; i < fields->getNPromptingVarFields(false, false); ++i) {
            RDPromptingVarFieldDefinition* parameter = fields->getPromptingVarField(i, false, false);
            // Links to other container fields are looked up in the subreport object as it stands
            // in the report, not among the edited items. Without an object this test excludes
            // nothing.
            if (!parameter || !ValueTypesLinkCompatible(parameter->getValueType(), filter)
                || linkModelLinkedElsewhere(item->getSubreportObject(), parameter, item->getContainerField()))
                continue;
            m_parameters.push_back({parameter->getFormulaName(), parameter});
        }
    }
    // A link displayed as Orders.City proposes Pm-Orders.City. An existing parameter whose name
    // merely begins so, such as Pm-Orders.City1, counts as present, and then no proposal is added.
    const CString proposed = CString(u"Pm-") + item->getDisplayText();
    const bool present = std::any_of(m_parameters.begin(), m_parameters.end(),
        [&proposed](const SubreportLinkChoice& choice) { return linkModelStartsWith(choice.text, proposed); });
    if (!present)
        m_parameters.insert(m_parameters.begin(), {proposed, nullptr});
    // If the item's parameter is not among the rows, the index stays -1 and the list shows no
    // selection.
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (item->getParameterField() && m_parameters[i].field == item->getParameterField())
            m_parameterIndex = static_cast<int32_t>(i);
    }
    // Row 0 is the proposed name, or the header when no proposal was added.
    if (!item->getParameterField())
        m_parameterIndex = 0;
}

void VSubreportLinkDialogModel::fillFieldChoices(const VLinkListItem* item)
{
    m_fields.clear();
    // Row 0 is the first header, which is added below in every case, so the index is valid once
    // this has run; setSelectData relies on that.
    m_fieldIndex = 0;
    const RDFieldManager* fields = item ? linkModelFields(item->getSubreportDefinition()) : nullptr;
    const int32_t filter = item ? item->getContainerField()->getValueType() : NoValueTypeFilter;
    std::vector<RDFieldDefinitionInterface*> report;
    std::vector<RDFieldDefinitionInterface*> database;
    if (fields)
        linkModelReportFields(*fields, false, report, database);
    const auto header = [](int32_t id) {
        return SubreportLinkChoice{CString(u"-----") + linkModelString(id) + u"-----", nullptr};
    };
    const auto addFields = [&](const std::vector<RDFieldDefinitionInterface*>& list) {
        for (RDFieldDefinitionInterface* field : list) {
            if (filter == NoValueTypeFilter || ValueTypesLinkCompatible(field->getValueType(), filter))
                m_fields.push_back({field->getFormulaName(), field});
        }
    };
    m_fields.push_back(header(ReportFieldsHeaderId));
    addFields(report);
    const std::vector<std::pair<CString, int32_t>> columns =
        item ? linkModelColumns(item->getSubreportDefinition(), database) : std::vector<std::pair<CString, int32_t>>();
    // Tested before the type filter, so this header can appear with no rows under it.
    if (!database.empty() || !columns.empty()) {
        m_fields.push_back(header(DatabaseFieldsHeaderId));
        addFields(database);
        // These columns are not yet fields of the subreport. The row keeps the name in `column`,
        // and resolveChoice makes the field once the row is picked.
        for (const auto& [name, type] : columns) {
            if (filter == NoValueTypeFilter || ValueTypesLinkCompatible(type, filter))
                m_fields.push_back({name, nullptr, name});
        }
    }
    for (size_t i = 0; item && item->getSelectField() && i < m_fields.size(); ++i) {
        if (m_fields[i].field == item->getSelectField())
            m_fieldIndex = static_cast<int32_t>(i);
    }
}

// Takes the first field of a compatible type, in the order formulas, summaries, running totals,
// database fields. Columns that are not yet fields are left out, as they would first have to be
// created. Null when nothing fits.
RDFieldDefinitionInterface* VSubreportLinkDialogModel::autoPickSelectField(const VLinkListItem& item) const
{
    const RDFieldManager* fields = linkModelFields(item.getSubreportDefinition());
    if (!fields)
        return nullptr;
    std::vector<RDFieldDefinitionInterface*> report;
    std::vector<RDFieldDefinitionInterface*> database;
    linkModelReportFields(*fields, false, report, database);
    report.insert(report.end(), database.begin(), database.end());
    const int32_t type = item.getContainerField()->getValueType();
    for (RDFieldDefinitionInterface* field : report) {
        if (ValueTypesLinkCompatible(field->getValueType(), type))
            return field;
    }
    return nullptr;
}

void VSubreportLinkDialogModel::chooseParameter(int32_t index)
{
    VLinkListItem* item = selectedItem();
    if (!item || index < 0 || index >= static_cast<int32_t>(m_parameters.size()))
        return;
    m_parameterIndex = index;
    item->setParameterField(m_parameters[static_cast<size_t>(index)].field);
}

void VSubreportLinkDialogModel::chooseSelectField(int32_t index)
{
    VLinkListItem* item = selectedItem();
    if (!item || index < 0 || index >= static_cast<int32_t>(m_fields.size()))
        return;
    // A header can't be chosen, so the index moves down to the next real row: with headers in rows
    // 0 and 1 and a field in row 2, choosing 0 gives 2. With nothing but headers from there on,
    // the former choice stays.
    while (index < static_cast<int32_t>(m_fields.size()) && !m_fields[static_cast<size_t>(index)].field
        && m_fields[static_cast<size_t>(index)].column.IsEmpty())
        ++index;
    if (index >= static_cast<int32_t>(m_fields.size()))
        return;
    // Resolved before anything is stored, so a field that can't be created leaves the index and
    // the item as they were.
    RDFieldDefinitionInterface* field = resolveChoice(static_cast<size_t>(index));
    if (!field)
        return;
    m_fieldIndex = index;
    item->setSelectField(field);
}

// Creates the database field for a column row on first use and keeps it in the row, so later calls
// return it directly. The field is made at once, not by the command built later. The index must
// lie within m_fields; a header gives null.
RDFieldDefinitionInterface* VSubreportLinkDialogModel::resolveChoice(size_t index)
{
    SubreportLinkChoice& choice = m_fields[index];
    const VLinkListItem* item = selectedItem();
    RDFieldManager* fields = item ? linkModelFields(item->getSubreportDefinition()) : nullptr;
    if (!choice.field && !choice.column.IsEmpty() && fields) {
        RDFieldDefinition* made = nullptr;
        if (fields->findOrCreateDatabaseFieldByName(choice.column, made) == 0)
            choice.field = made;
        else
            ShowError(GetCurrentError().getCode());
    }
    return choice.field;
}

void VSubreportLinkDialogModel::setSelectData(bool checked)
{
    VLinkListItem* item = selectedItem();
    m_selectData = checked;
    if (!item)
        return;
    // The box was checked while the current row had no usable field, such as a header. A
    // compatible field is picked instead, and the refill moves the index to its row.
    if (checked && !resolveChoice(static_cast<size_t>(m_fieldIndex))) {
        item->setSelectField(autoPickSelectField(*item));
        fillFieldChoices(item);
        return;
    }
    // A cleared box keeps showing the last choice, disabled.
    const int32_t shownIndex = m_fieldIndex;
    item->setSelectField(checked ? resolveChoice(static_cast<size_t>(m_fieldIndex)) : nullptr);
    fillFieldChoices(item);
    // With its field cleared, the item made the refill fall back to row 0, hence the index saved
    // above.
    if (!checked)
        m_fieldIndex = shownIndex;
}

VSubreportLinkDialogModel::Controls VSubreportLinkDialogModel::controls() const
{
    Controls controls;
    const VLinkListItem* item = selectedItem();
    controls.removeEnabled = item != nullptr;
    controls.addEnabled = shown() != nullptr;
    controls.linkGroupShown = !shownItems().empty();
    CString caption = linkModelString(LinkCaptionId);
    // Without a selected link the name in the caption is empty.
    caption.Replace(u"%1s", item ? item->getDisplayText() : CString());
    controls.linkCaption = caption;
    if (!item)
        return controls;
    const RDFieldDefinitionInterface* parameter = item->getParameterField();
    // An existing parameter that was not created for a link leaves no field to choose, so the box
    // is shown cleared and disabled. m_selectData itself is untouched, so choosing a new parameter
    // afterwards shows the box in its former state.
    if (parameter && !parameter->isCreatedForLink()) {
        controls.selectDataEnabled = false;
        controls.selectData = false;
        controls.fieldListEnabled = false;
        return controls;
    }
    controls.selectDataEnabled = true;
    controls.selectData = m_selectData;
    controls.fieldListEnabled = m_selectData;
    return controls;
}

CSCommand* VSubreportLinkDialogModel::apply()
{
    // Document and page mode commit through buildPageLinkCommand instead.
    if (m_document || m_page || !m_container)
        return nullptr;
    std::unique_ptr<RDMultipleCommandReverseUndoCommand> composite(
        new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_container->getDocument(), CommandNameId));
    if (!composite) {
        ShowError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    for (const Subreport& subreport : m_subreports) {
        for (VLinkListItem* item : m_items.itemsOf(subreport.object, nullptr)) {
            if (CSCommand* command = item->makeLinkCommand())
                (void)composite->addCommand(command);
        }
    }
    // Removals are added after the added and changed links of all subreports. They are found by
    // comparing each subreport's parameters with the items that are left.
    for (const Subreport& subreport : m_subreports)
        commitRemovedLinks(*subreport.object, *composite);
    // Null tells the caller that no link changed; the empty composite is freed on return.
    if (composite->getCommandCount() == 0)
        return nullptr;
    return composite.release();
}

CSCommand* VSubreportLinkDialogModel::buildPageLinkCommand()
{
    if (!m_container || !m_document)
        return nullptr;
    std::unique_ptr<RDMultipleCommandReverseUndoCommand> composite(
        new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_container->getDocument(), CommandNameId));
    if (!composite) {
        ShowError(ReportError(Status::MemoryFull));
        return nullptr;
    }
    // These items carry no subreport object, so they are found by the document, and their commands
    // are made against it.
    for (VLinkListItem* item : m_items.itemsOf(nullptr, m_document)) {
        if (CSCommand* command = item->makeChangeCommand(m_document))
            (void)composite->addCommand(command);
    }
    if (composite->getCommandCount() == 0)
        return nullptr;
    return composite.release();
}

// Finds removed links by what is missing: each parameter of the subreport that no item uses is
// looked at. One not created for a link is only unlinked. One created for a link also loses its
// conditions in both selection formulas, and is itself deleted when no formula needs it any more.
void VSubreportLinkDialogModel::commitRemovedLinks(RDSubreportObject& object, RDMultipleCommandCommand& composite)
{
    RDReportDefinition* subreport = object.getSubreportDefinition();
    RDFieldManager* fields = linkModelFields(subreport);
    if (!fields)
        return;
    RDFieldDefinitionInterface* record = subreport->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    RDFieldDefinitionInterface* group = subreport->getSelectionFormula(RDFieldDefinitionInterface::GroupSelection);
    // Text and syntax of both formulas are saved, because this method must leave them as it found
    // them and carry the change in the commands alone.
    const CString recordText = record ? record->getFormulaText() : CString();
    const CString groupText = group ? group->getFormulaText() : CString();
    const uint32_t recordSyntax = record ? record->getSyntax() : 0;
    const uint32_t groupSyntax = group ? group->getSyntax() : 0;
    const std::vector<VLinkListItem*> items = m_items.itemsOf(&object, nullptr);
    RDReportDocument* document = object.getSubreportDocument();
    for (int32_t i = 0; i < fields->getNPromptingVarFields(false, false); ++i) {
        RDPromptingVarFieldDefinition* parameter = fields->getPromptingVarField(i, false, false);
        if (!parameter || std::any_of(items.begin(), items.end(), [parameter](const VLinkListItem* item) {
                return item->getParameterField() == parameter;
            }))
            continue;
        const uint16_t number = parameter->getParameterNumber();
        const RDPromptingVarLinkItem* link =
            object.getLinkObject() ? object.getLinkObject()->getLinks().find(&number) : nullptr;
        if (!parameter->isCreatedForLink()) {
            if (link)
                (void)composite.addCommand(makeUnlinkCommand(object, parameter));
            continue;
        }
        // A parameter created for a link may have none now; it still goes through the clean-up
        // below.
        if (link) {
            auto* unlink = new (std::nothrow) RDDeleteSubreportLinkCommand(m_container->getDocument(), &object,
                parameter);
            if (!unlink || !composite.addCommand(unlink))
                ShowError(ReportError(Status::MemoryFull));
        }
        // The subreport field of the old link is handed on with the parameter to find the
        // conditions; without a link there is none.
        const RDFieldDefinitionInterface* select = link ? link->getSubreportField() : nullptr;
        bool free = true;
        for (RDFieldDefinitionInterface* formula : {record, group}) {
            std::unique_ptr<RDMultipleCommandReverseUndoCommand> removals(
                new (std::nothrow) RDMultipleCommandReverseUndoCommand(document, -1));
            // Without a place for the commands the conditions stay, so the parameter they name has
            // to stay too.
            if (!removals) {
                free = false;
                continue;
            }
            // The call stands to the left of `&& free` so that the group formula is still worked
            // on after the record formula has failed.
            free = RemoveLinkConditions(document, formula, parameter, select, *removals) && free;
            if (removals->getCommandCount() > 0)
                (void)composite.addCommand(removals.release());
        }
        // Another formula of the subreport may still use it.
        const CString form = parameter->getFormulaForm();
        // The parameter's formula form is searched for as plain text, so a mention inside a string
        // or a remark keeps the parameter too. The two selection formulas are skipped, as the loop
        // above has dealt with them.
        for (int32_t f = 0; free && f < fields->getNFormulaFields(false); ++f) {
            const RDFieldDefinitionInterface* formula = fields->getFormulaField(f, false);
            if (formula && formula != record && formula != group && formula->getFormulaText().Find(form.GetString()) >= 0)
                free = false;
        }
        // Added after the commands that take out the conditions, so that the selection formulas no
        // longer name the parameter when it is deleted.
        if (free) {
            auto* removal = new (std::nothrow) RDDeletePromptVarCommand(document, parameter);
            if (!removal || !composite.addCommand(removal))
                ShowError(ReportError(Status::MemoryFull));
        }
    }
    // Put back only after the last parameter, so each pass works on the texts as the passes before
    // it left them.
    if (record)
        record->setFormulaText(recordText, recordSyntax);
    if (group)
        group->setFormulaText(groupText, groupSyntax);
}

// Expresses the unlinking as a link change with null for everything but the parameter and the
// documents; the parameter itself is not deleted. Null when memory runs out, after the error has
// been shown.
CSCommand* VSubreportLinkDialogModel::makeUnlinkCommand(RDSubreportObject& object,
    RDFieldDefinitionInterface* parameter)
{
    CSCommand* command = new (std::nothrow) RDChangeSubreportLinkCommand(m_container->getDocument(), parameter,
        nullptr, nullptr, object.getSubreportDocument(), nullptr, nullptr);
    if (!command)
        ShowError(ReportError(Status::MemoryFull));
    return command;
}

void VSubreportLinkDialogModel::storeLinksAsReferences(VLinkItemRefList& references) const
{
    references.clear();
    for (VLinkListItem* item : m_items.itemsOf(nullptr, m_document)) {
        if (!item->getContainerField())
            continue;
        std::unique_ptr<VLinkListItemReference> reference = item->makeReference();
        // Storing ends at the first reference that can't be made; the list then holds those made
        // before it.
        if (!reference)
            return;
        references.push_back(std::move(reference));
    }
}

uint32_t VSubreportLinkDialogModel::loadLinksFromReferences(RDReportDocument* document,
    const VLinkItemRefList& references)
{
    setDocumentMode(document);
    open();
    // open() keeps the items in document mode, so links from an earlier load of the same document
    // would otherwise remain beside the new ones.
    m_items.clear();
    const uint32_t status = LinkItemsFromReferences(m_container, document, references, m_items);
    // Runs whatever the status, so the links that were read are selected and shown even when the
    // caller gets an error.
    selectLink(0);
    return status;
}

void VSubreportLinkDialogModel::clearLinks()
{
    // With no items left, selectLink sets the selection to -1, empties the parameter choices and
    // leaves the field choices with their first header alone.
    m_items.clear();
    selectLink(0);
}
