/*
 * Builds a small report in memory, with no file or database, and supplies a record to feed it.
 * GroupedReport wires document, definition and field manager together, then adds fields, groups,
 * summaries and finally the totaller info, each stage running only if the one before it succeeded.
 * RowRecord answers lookups by the address of a field definition, so it has to be built from the
 * same definitions the report holds. Check ready() before using the report's pointers.
 */
#pragma once
// The report the totaller benches total: grouped by region, city and
// product with a sum, a count and an average of the amount at each level,
// and a record whose four values point into rows a bench prepared.
#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

#include <array>
#include <memory>

namespace totallerbench {

// Also indexes the field array when groups are made, so it can be at most 3: index 3 is the
// numeric Amount, not a grouping field.
constexpr int kLevels = 3;

// A record whose four values point into the prepared rows.
class RowRecord : public DSRecord {
public:
    // The order of the fields matters: point() fills the values by position, as region, city,
    // product, amount.
    RowRecord(const std::array<RDFieldDefinition*, 4>& fields) : DSRecord(nullptr, false), m_fields(fields)
    {
        for (size_t i = 0; i < 4; ++i) {
            m_values[i] = new DSFieldDataValue(fields[i], nullptr);
            m_values[i]->addRef();
        }
    }
    ~RowRecord() override
    {
        for (DSFieldDataValue* value : m_values)
            value->release();
    }

    // Moves the record to another row by repointing the same four value objects, so a value
    // fetched earlier through getFieldValue changes with it.
    void point(const char16_t* region, const char16_t* city, const char16_t* product, const double* amount)
    {
        m_values[0]->setValuePointer(region);
        m_values[1]->setValuePointer(city);
        m_values[2]->setValuePointer(product);
        m_values[3]->setValuePointer(amount);
    }

    // Matches by pointer, not by name. An unknown field still returns 0 but leaves the value null,
    // so a caller has to test the value, not the status.
    uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool = false, bool = false,
        DSFieldOffsetItem* = nullptr) override
    {
        value = nullptr;
        for (size_t i = 0; i < 4; ++i)
            if (m_fields[i] == field)
                value = m_values[i];
        return 0;
    }

private:
    std::array<RDFieldDefinition*, 4> m_fields;
    std::array<DSFieldDataValue*, 4> m_values{};
};

// A report grouped by region, city and product, with a sum, a count and an
// average of the amount at each group level.
class GroupedReport {
public:
    GroupedReport()
    {
        RDFieldManager::installMakers();
        m_document = std::make_unique<RDReportDocument>();
        m_definition = new RDReportDefinition(m_document.get());
        m_document->setReportDefinition(m_definition);
        m_fields = new RDFieldManager(m_definition);
        m_definition->setFieldManager(m_fields);
        m_ready = m_definition->createDefaultAreaPairs() == 0;
        const char16_t* const names[] = {u"Region", u"City", u"Product", u"Amount"};
        for (size_t i = 0; i < 4 && m_ready; ++i) {
            auto* field = new RDDatabaseFieldDefinition(m_fields, u"Sales", names[i],
                i < 3 ? RDFieldDefinition::StringType : RDFieldDefinition::NumberType);
            m_ready = m_fields->addField(field);
            if (!m_ready) {
                // Only a field the manager refused is deleted here; one it accepted is not.
                delete field;
                break;
            }
            field->addHold();
            fields[i] = field;
        }
        for (int level = 0; level < kLevels && m_ready; ++level) {
            // The level serves as group number and field index alike: 0 groups on Region, 1 on
            // City, 2 on Product.
            auto* group = new RDGroupAreaPair(static_cast<uint16_t>(level), m_definition);
            m_ready = m_definition->insertGroupAreaPair(group);
            if (!m_ready) {
                delete group;
                break;
            }
            group->setGroupOptions(RDGroupOptions(fields[level], 0, 0));
            const int32_t operations[] = {DSSummaryOperation::Sum, DSSummaryOperation::Count,
                DSSummaryOperation::Average};
            for (int i = 0; i < 3 && m_ready; ++i) {
                RDSummaryFieldDefinition* made = nullptr;
                m_ready = m_fields->createSummaryField(group, fields[3], operations[i], nullptr, 0, made, 0, -1, 0) == 0;
                if (m_ready) {
                    made->addUse();
                    // Filed by level, then by operation in the order above: summaries[1][2] is the
                    // average amount of a city.
                    summaries[level][i] = made;
                }
            }
        }
        if (m_ready) {
            DSReportDefinitionTotallerSource source(*m_definition, 0);
            m_ready = DSTotallerInfo::create(info, source, false, false, 0) == 0;
        }
    }
    ~GroupedReport()
    {
        // Runs before the members are destroyed, so the document still exists when the info is
        // released.
        if (info)
            info->release();
    }
    bool ready() const { return m_ready; }

    // Entries stay null from the point where construction stopped.
    std::array<RDFieldDefinition*, 4> fields{};
    std::array<std::array<RDSummaryFieldDefinition*, 3>, kLevels> summaries{};
    DSTotallerInfo* info = nullptr;

private:
    std::unique_ptr<RDReportDocument> m_document;
    RDReportDefinition* m_definition = nullptr;
    RDFieldManager* m_fields = nullptr;
    bool m_ready = false;
};

} // namespace totallerbench
