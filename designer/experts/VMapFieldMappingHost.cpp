/*
 * Answers the database layer's field-mapping questions in stages: a question of another mapping
 * type goes to the next host, one that automatic mapping completes returns at once, and the rest
 * opens the dialog on a model built from the question. A single static host object keeps the link
 * to the host behind it. The install function and Scope put that object into the layer's host
 * slot, and Scope takes it out again.
 */
#include "designer/experts/VMapFieldMappingHost.h"

#include "designer/experts/VMapFieldDialog.h"
#include "platform/user/MessageBox.h"

#include <utility>
#include <vector>

DBFieldMappingAnswer VMapFieldMappingHost::askFieldMapping(DBFieldMappingQuestion& question)
{
    if (question.mappingType != DBPromptFieldMapping)
        return m_next->askFieldMapping(question);
    if (VMapFieldDialogModel::autoMapQuestion(question))
        return DBFieldMappingAnswer::Chosen;
    std::vector<VMapField> reportFields;
    for (const DBMappingEntry& entry : question.fields)
        reportFields.push_back({entry.name, entry.secondName, entry.valueType});
    std::vector<VMapField> columns;
    for (const DBMappingColumn& column : question.columns)
        columns.push_back({column.name, column.secondName, column.valueType});
    VMapFieldDialogModel model(std::move(reportFields), std::move(columns), true);
    // Pairs the question already holds go in before the automatic pass. A pair that map refuses,
    // such as one whose column is taken, is left to that pass and then to the user.
    for (size_t at = 0; at < question.fields.size(); ++at) {
        if (question.fields[at].mappedTo >= 0)
            (void)model.map(static_cast<int32_t>(at), question.fields[at].mappedTo);
    }
    (void)model.autoMapFields();
    const VMapFieldTreeTexts texts{question.tableAlias, question.columnsTableAlias, question.columnsTableAlias};
    VMapFieldDialog dialog(model, texts, nullptr);
    if (dialog.DoModal() != IDOK)
        return DBFieldMappingAnswer::Cancel;
    // The model lists mapped pairs only, so without this reset a field the user unmapped would
    // keep its earlier column.
    for (DBMappingEntry& entry : question.fields)
        entry.mappedTo = -1;
    const std::vector<int32_t>& mappedFields = model.getMappedReportFields();
    for (size_t at = 0; at < mappedFields.size(); ++at)
        question.fields[static_cast<size_t>(mappedFields[at])].mappedTo = model.getMappedDatabaseFields()[at];
    return DBFieldMappingAnswer::Chosen;
}

void VMapFieldMappingHost::fieldsMapped(const DBFieldMappingOutcome& outcome)
{
    m_next->fieldsMapped(outcome);
}

VMapFieldMappingHost& VMapFieldMappingHost::instance()
{
    static VMapFieldMappingHost host(nullptr);
    return host;
}

void VMapFieldMappingHost::install()
{
    VMapFieldMappingHost& host = instance();
    if (&GetFieldMappingHost() == &host)
        return;
    // The host replaced becomes the next one, which receives what this host does not answer.
    IDBFieldMappingHost* previous = SetFieldMappingHost(&host);
    host.m_next = previous ? previous : &GetHeadlessFieldMappingHost();
}

VMapFieldMappingHost::Scope::Scope()
{
    // When the host is already in place m_installedHere stays false, so a nested Scope leaves
    // removal to the outer one.
    if (&GetFieldMappingHost() == &instance())
        return;
    m_previous = &GetFieldMappingHost();
    m_installedHere = true;
    install();
}

VMapFieldMappingHost::Scope::~Scope()
{
    // A host set over this one in the meantime is left alone. The headless host stands for none
    // installed, so it is put back as null.
    if (m_installedHere && &GetFieldMappingHost() == &instance())
        SetFieldMappingHost(m_previous == &GetHeadlessFieldMappingHost() ? nullptr : m_previous);
}
