/*
 * Builds one compound step out of child commands: a group insertion for each copied options entry,
 * then a single summary insertion. The constructor copies the options and takes holds on the
 * fields; it cannot return a status, so it keeps a failure in m_copyStatus, which setup reports
 * before it makes a child. Each child is set up right after it is added, and the first failure
 * ends setup.
 */
#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"

#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDMultipleSummaryAndGroupsCommand, RDMultipleCommandReverseUndoCommand)

RDMultipleSummaryAndGroupsCommand::RDMultipleSummaryAndGroupsCommand(RDReportDocument* document,
    int32_t groupNumber, RDFieldDefinition* field, int32_t operation, RDFieldDefinition* secondField,
    int32_t argument, const RDSummaryFieldOptions& options, const std::vector<const RDGroupOptions*>& groupOptions,
    const CSDWordPairArray& valuePairs)
    : RDMultipleCommandReverseUndoCommand(document, RDInsertSummaryCommand::NameId), m_groupNumber(groupNumber),
      m_field(field), m_operation(operation), m_secondField(secondField), m_argument(argument), m_options(options),
      m_valuePairs(valuePairs)
{
    // Either field may be null. The destructor walks the same two pointers, so a field passed in
    // both places is held twice and released twice.
    for (RDFieldDefinition* held : {m_field, m_secondField}) {
        if (held)
            held->addHold();
    }
    for (const RDGroupOptions* entry : groupOptions) {
        if (!entry) {
            m_copyStatus = Status::NotSupported;
            break;
        }
        // A failed allocation still leaves a null entry in the list. Setup dereferences the
        // entries, so it must test m_copyStatus first.
        m_groupOptions.emplace_back(new (std::nothrow) RDGroupOptions(*entry));
        if (!m_groupOptions.back())
            m_copyStatus = Status::MemoryFull;
    }
}

RDMultipleSummaryAndGroupsCommand::~RDMultipleSummaryAndGroupsCommand()
{
    for (RDFieldDefinition* held : {m_field, m_secondField}) {
        if (held)
            held->releaseHold();
    }
}

uint32_t RDMultipleSummaryAndGroupsCommand::setup()
{
    if (m_copyStatus)
        return ReportError(m_copyStatus);
    // The flags are matched to the entries by index, so the two lists must have the same length.
    if (m_valuePairs.getSize() != static_cast<int32_t>(m_groupOptions.size()))
        return ReportError(Status::NotSupported);
    // With two entries the children are the insertion of entry 0, that of entry 1, then the
    // summary.
    for (size_t i = 0; i < m_groupOptions.size(); ++i) {
        DWORD repeat = 0;
        DWORD keep = 0;
        m_valuePairs.getAt(static_cast<int32_t>(i), repeat, keep);
        auto* group = new (std::nothrow) RDInsertGroupAreaPairCommand(getDocument(), *m_groupOptions[i],
            static_cast<int16_t>(repeat), static_cast<int16_t>(keep), 1);
        if (!group || !addCommand(group))
            return ReportError(Status::MemoryFull);
        if (uint32_t status = group->setup())
            return status;
    }
    auto* summary = new (std::nothrow) RDInsertSummaryCommand(getDocument(), m_groupNumber, m_field, m_operation,
        m_secondField, m_argument, m_options);
    if (!summary || !addCommand(summary))
        return ReportError(Status::MemoryFull);
    if (uint32_t status = summary->setup())
        return status;
    // Reached only when every child is set up; after an early return above, the copies stay until
    // the command goes.
    m_groupOptions.clear();
    (void)m_valuePairs.setSize(0);
    return 0;
}
