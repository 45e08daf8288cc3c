/*
 * Stores a cross-tab description and builds a working one from it again. fromDescription splits it
 * into stored groups, stored summaries and m_values, which keeps the options and styles; load puts
 * the parts together again with the fields of a given field manager. The fields of loaded
 * summaries are recorded in the CrossTabLoadedDescription, which gives up their uses when it is
 * destroyed, so they should be used only while it lives.
 */
#include "analysis/crosstab/CrossTabDescriptionSnapshot.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

CrossTabLoadedDescription::~CrossTabLoadedDescription()
{
    // The description goes first: it refers to the fields without a use.
    description.clear();
    // A field is listed once for each time load recorded it, so one that serves two summaries is
    // released twice.
    for (RDFieldDefinition* field : m_used)
        field->releaseUse();
}

uint32_t CrossTabDescriptionSnapshot::storeGroups(
    const std::vector<std::unique_ptr<CrossTabDescription::GroupEntry>>& from,
    std::vector<std::unique_ptr<StoredGroup>>& to)
{
    to.clear();
    // make_unique and the vector report lack of memory by throwing, which is turned into a status
    // here. After a failure `to` may end in a partly filled group, so the snapshot must not be
    // loaded.
    try {
        to.reserve(from.size());
        for (const std::unique_ptr<CrossTabDescription::GroupEntry>& entry : from) {
            StoredGroup& stored = *to.emplace_back(std::make_unique<StoredGroup>());
            if (uint32_t status = stored.group.storeGroupOptions(entry->options))
                return status;
            stored.group.backgroundColour = entry->colour;
            stored.group.alias = entry->alias;
            stored.extra = entry->extra;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t CrossTabDescriptionSnapshot::fromDescription(const CrossTabDescription& description)
{
    m_summaries.clear();
    uint32_t status = storeGroups(description.columnGroups, m_columns);
    status = status ? status : storeGroups(description.rowGroups, m_rows);
    if (status)
        return status;
    try {
        m_summaries.reserve(description.summarizedFields.size());
        for (const CrossTabDescription::SummaryEntry& entry : description.summarizedFields) {
            StoredSummary& stored = *m_summaries.emplace_back(std::make_unique<StoredSummary>());
            // `n` is kept in 16 bits and read back the same way, so values from 0 to 65535 come
            // back unchanged.
            if (uint32_t fieldStatus = stored.field.store(entry.field, entry.operation,
                    static_cast<uint16_t>(entry.n), entry.secondField, entry.percentage, 0))
                return fieldStatus;
            stored.optionWord = entry.optionWord;
            stored.format = entry.format;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if ((status = m_values.copyFrom(description)) != 0)
        return status;
    // The groups and summaries are already stored in their own form. Dropping them here keeps
    // m_values from holding on to field pointers of the source description.
    m_values.clear();
    return 0;
}

uint32_t CrossTabDescriptionSnapshot::load(RDFieldManager* fieldManager, CrossTabLoadedDescription& loaded) const
{
    CrossTabDescription& description = loaded.description;
    if (uint32_t status = description.copyFrom(m_values))
        return status;
    description.clear();
    // One loop serves both lists; the flag tells which side of the description the groups join,
    // columns first.
    for (const auto& [list, rows] : {std::pair{&m_columns, false}, std::pair{&m_rows, true}}) {
        for (const std::unique_ptr<StoredGroup>& group : *list) {
            const StoredGroup& stored = *group;
            const std::unique_ptr<RDGroupOptions> options(stored.group.loadGroupOptions(fieldManager));
            if (!options)
                return ReportError(Status::MemoryFull);
            const uint32_t status = rows
                ? description.addRowGroup(*options, stored.group.backgroundColour, stored.group.alias, stored.extra)
                : description.addColumnGroup(*options, stored.group.backgroundColour, stored.group.alias,
                      stored.extra);
            if (status)
                return status;
        }
    }
    for (const std::unique_ptr<StoredSummary>& summary : m_summaries) {
        const StoredSummary& stored = *summary;
        CrossTabDescription::SummaryEntry entry;
        uint16_t n = 0;
        uint16_t base = 0;
        if (uint32_t status = stored.field.load(fieldManager, entry.field, entry.operation, n, entry.secondField,
                entry.percentage, base))
            return status;
        if (!entry.field)
            return ReportError(Status::NotSupported);
        // Room for both fields is reserved before either is recorded, so the two push_back calls
        // cannot run out of memory halfway. If reserving fails, m_used does not know these fields
        // yet and their uses are released here.
        try {
            loaded.m_used.reserve(loaded.m_used.size() + 2);
        } catch (const std::bad_alloc&) {
            entry.field->releaseUse();
            if (entry.secondField)
                entry.secondField->releaseUse();
            return ReportError(Status::MemoryFull);
        }
        loaded.m_used.push_back(entry.field);
        if (entry.secondField)
            loaded.m_used.push_back(entry.secondField);
        entry.n = n;
        entry.optionWord = stored.optionWord;
        entry.format = stored.format;
        // The uses are recorded by now, so the destructor of `loaded` releases them even if this
        // fails.
        if (uint32_t status = description.addSummary(entry))
            return status;
    }
    return 0;
}
