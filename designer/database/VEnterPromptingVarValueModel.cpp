/*
 * Keeps working copies of the prompted parameters and decides when an edit is accepted, what fills
 * a blank one and what goes back to the caller. The constructor makes the copies, fillEntries ties
 * list rows to them through m_entryCopies, and showSelected hands the chosen copy with its group
 * to the panel. select and ok both commit the panel first and stop if it refuses. ok then runs
 * complete over the copies, and copyBack pairs them with the caller's records by order alone.
 */
#include "designer/database/VEnterPromptingVarValueModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <new>

namespace {

using Field = RDFieldDefinitionInterface;

CString enterPromptFormatted(UINT id, std::initializer_list<MessageArgument> arguments)
{
    // A null result becomes an empty string, so callers need no test.
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? CString(text.get()) : CString();
}

bool enterPromptInGroup(const RDPromptingVarFieldDefinition* field)
{
    // A null field counts as ungrouped, and so does a parameter that is not Boolean, even if it
    // has a place in a group.
    return field && field->getValueType() == Field::BooleanType && field->getPlaceInGroup();
}

// The subreport whose fields hold the parameter; none for the main report.
const RDReportDocument* enterPromptSubreportOf(RDReportDocument* document, const RDPromptingVarFieldDefinition* field)
{
    for (int32_t index = 0; document && index < document->getSubDocumentCount(); ++index) {
        const RDReportDocument* sub = document->getSubDocument(index);
        const RDReportDefinition* definition = sub ? sub->getReportDefinition() : nullptr;
        if (definition && field->getFieldManagerInterface() == definition->getFieldManager())
            return sub;
    }
    // Without a match among the subdocuments, a document that is itself not top-level counts as
    // the subreport.
    return document && !document->isTopLevel() ? document : nullptr;
}

} // namespace

VEnterPromptingVarValueModel::VEnterPromptingVarValueModel(RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, int32_t today, int32_t now)
    : m_today(today), m_now(now)
{
    for (DSPromptingVarValue* parameter : parameters) {
        const RDPromptingVarFieldDefinition* field = parameter ? parameter->getFieldDefinition() : nullptr;
        if (field && field->getPromptingWord() == 1)
            continue;
        auto* copy = new (std::nothrow) DSPromptingVarValue(*parameter);
        if (!copy) {
            m_copyFailed = true;
            // Stopping, rather than skipping this record, keeps the copies free of gaps, which the
            // pairing in copyBack needs.
            break;
        }
        m_copies.emplace_back(copy);
    }
    fillEntries(document);
    // The test is on m_entryCopies because m_entries is never empty by now: it holds at least the
    // placeholder. With no real entry the selection stays -1.
    if (!m_entryCopies.empty()) {
        m_selection = 0;
        showSelected();
    }
}

CString VEnterPromptingVarValueModel::caption()
{
    return PromptString(17157);
}

void VEnterPromptingVarValueModel::fillEntries(RDReportDocument* document)
{
    for (size_t i = 0; i < m_copies.size(); ++i) {
        const RDPromptingVarFieldDefinition* field = m_copies[i]->getFieldDefinition();
        if (!field)
            continue;
        const RDReportDocument* sub = enterPromptSubreportOf(document, field);
        CString text;
        if (enterPromptInGroup(field)) {
            const int32_t group = field->getGroupNumber();
            text = sub ? enterPromptFormatted(18068, {group, sub->getSubreportName()})
                       : enterPromptFormatted(18069, {group});
        } else {
            text = sub ? enterPromptFormatted(18070, {field->getName(), sub->getSubreportName()}) : field->getName();
        }
        // A text already listed is not added again, so a Boolean group gets one row, tied to its
        // first member. With copies A, two members of group 3, and B, m_entryCopies becomes {0, 1,
        // 3}.
        if (std::find(m_entries.begin(), m_entries.end(), text) != m_entries.end())
            continue;
        m_entries.push_back(text);
        m_entryCopies.push_back(i);
    }
    if (m_entries.empty())
        m_entries.push_back(PromptString(26201));
}

std::vector<DSPromptingVarValue*> VEnterPromptingVarValueModel::groupOf(size_t index) const
{
    const RDPromptingVarFieldDefinition* field = m_copies[index]->getFieldDefinition();
    if (!enterPromptInGroup(field))
        return {m_copies[index].get()};
    std::vector<DSPromptingVarValue*> members;
    for (const auto& copy : m_copies) {
        const RDPromptingVarFieldDefinition* other = copy->getFieldDefinition();
        // The group number alone is not enough: the main report and a subreport may use the same
        // one, so the field managers must match too.
        if (enterPromptInGroup(other) && other->getGroupNumber() == field->getGroupNumber()
            && other->getFieldManagerInterface() == field->getFieldManagerInterface())
            members.push_back(copy.get());
    }
    return members;
}

void VEnterPromptingVarValueModel::showSelected()
{
    if (m_selection < 0 || m_selection >= static_cast<int32_t>(m_entryCopies.size()))
        return;
    const size_t index = m_entryCopies[static_cast<size_t>(m_selection)];
    m_panel.show(m_copies[index].get(), groupOf(index), m_today, m_now);
}

bool VEnterPromptingVarValueModel::select(int32_t index, Failure& failure)
{
    // Choosing the shown row again, or a row without a copy such as the placeholder, succeeds
    // without a commit. False therefore always means a refused commit.
    if (index == m_selection || index < 0 || index >= static_cast<int32_t>(m_entryCopies.size()))
        return true;
    if (!m_panel.commit(failure))
        return false;
    m_selection = index;
    showSelected();
    return true;
}

bool VEnterPromptingVarValueModel::complete(size_t index, Failure& failure)
{
    DSPromptingVarValue& copy = *m_copies[index];
    const bool held = copy.holdsRanges() ? copy.getNumberOfRanges() > 0 : copy.getNumberOfValues() > 0;
    if (copy.isNullValue() || held)
        return true;
    const RDPromptingVarFieldDefinition* field = copy.getFieldDefinition();
    if (!field)
        return true;
    if (enterPromptInGroup(field)) {
        // A group is written as a whole through all its members, so no member takes a default of
        // its own.
        VParameterValuePanel::writeGroup(groupOf(index), -1, {}, false);
        return true;
    }
    PromptValue value;
    const int32_t type = field->getValueType();
    // The empty branch is deliberate: a first default is already in value, and the branches below
    // must not replace it.
    if (field->getDefaultValue(0, value)) {
    } else if (type == Field::DateType || type == Field::TimeType || type == Field::DateTimeType) {
        int32_t date = m_today, seconds = m_now;
        if (field->getEnableRangeLimit()) {
            const int32_t* limits = field->getLimits();
            const int32_t offset = type == Field::DateType ? 0 : type == Field::TimeType ? 2 : 4;
            if (type == Field::TimeType) {
                // A negative limit means no bound. With now at 30000 and limits of 36000 and
                // 72000, seconds becomes 36000; the upper limit then changes nothing.
                seconds = limits[2] >= 0 ? std::max(seconds, limits[2]) : seconds;
                seconds = limits[3] >= 0 ? std::min(seconds, limits[3]) : seconds;
            } else {
                date = limits[offset] >= 0 ? std::max(date, limits[offset]) : date;
                const int32_t last = limits[type == Field::DateType ? 1 : 6];
                date = last >= 0 ? std::min(date, last) : date;
            }
        }
        value.isNull = false;
        value.integer = type == Field::TimeType ? seconds : date;
        value.timePart = type == Field::DateTimeType ? seconds : 0;
    } else if (type == Field::BooleanType) {
        value.isNull = false;
        value.integer = 0;
    } else if (type == Field::StringType) {
        // A plain string may stay blank and is stored as a non-null value. With a range limit or
        // an edit mask the user has to supply the text.
        if (field->getEnableRangeLimit() || !field->getEditMask().IsEmpty()) {
            failure = {PromptString(17046), PromptString(18050), VParameterValuePanel::DiscretePosition, -1};
            return false;
        }
        value.isNull = false;
    } else {
        failure = {caption(), VParameterValuePanel::missingValueText(type), VParameterValuePanel::DiscretePosition,
            -1};
        return false;
    }
    // Position -1 tells the dialog that no entry is at fault.
    if (copy.setValue(&value) != 0) {
        failure = {caption(), PromptString(14594), -1, -1};
        return false;
    }
    return true;
}

bool VEnterPromptingVarValueModel::ok(Failure& failure)
{
    if (!m_panel.commit(failure))
        return false;
    // Copies completed before a failing one keep their filled-in values, so a second OK passes
    // over them.
    for (size_t i = 0; i < m_copies.size(); ++i) {
        if (complete(i, failure))
            continue;
        auto entry = std::find(m_entryCopies.begin(), m_entryCopies.end(), i);
        const auto at = static_cast<int32_t>(entry - m_entryCopies.begin());
        // The failing parameter is brought up only when it has a row of its own and is not already
        // shown.
        if (entry != m_entryCopies.end() && at != m_selection) {
            m_selection = at;
            showSelected();
        }
        // complete reports the single-value position, which a range parameter does not use, so the
        // failure is moved to the range's start.
        if (m_panel.kind() == VParameterValuePanel::Kind::Range && failure.position == 0)
            failure.position = VParameterValuePanel::StartPosition;
        return false;
    }
    m_panel.clear();
    return true;
}

void VEnterPromptingVarValueModel::reset()
{
    // Nothing is committed first, so what is typed in the panel does not reach the copies. A copy
    // left without a value here is dealt with by complete on OK.
    for (const auto& copy : m_copies) {
        copy->clearValues();
        PromptValue value;
        if (const RDPromptingVarFieldDefinition* field = copy->getFieldDefinition();
            field && field->getDefaultValue(0, value))
            (void)copy->setValue(&value);
    }
    showSelected();
}

void VEnterPromptingVarValueModel::copyBack(const std::vector<DSPromptingVarValue*>& parameters) const
{
    size_t next = 0;
    for (DSPromptingVarValue* parameter : parameters) {
        const RDPromptingVarFieldDefinition* field = parameter ? parameter->getFieldDefinition() : nullptr;
        // This must remain the same test as in the constructor, and the records must come in the
        // same order. For records A, B and C with B skipped, C receives m_copies[1]; a different
        // test would shift values onto the wrong records.
        if (field && field->getPromptingWord() == 1)
            continue;
        // There are fewer copies than records when copying stopped early; the remaining records
        // stay untouched.
        if (next >= m_copies.size())
            break;
        (void)parameter->copyFrom(*m_copies[next++]);
    }
}
