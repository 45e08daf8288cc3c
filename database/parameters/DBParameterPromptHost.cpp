/*
 * Keeps the one installed prompt host and implements the headless fallback that answers from
 * supplied values. A question goes through askParameterValues, which looks up each entry by name,
 * lets take write the supplied answer into the entry's value set and logs the question whatever
 * the outcome. GetParameterPromptHost chooses between the installed host and the shared headless
 * one at each call.
 */
#include "database/parameters/DBParameterPromptHost.h"

#include <algorithm>

namespace {

IDBParameterPromptHost* installedHost = nullptr;

} // namespace

void HeadlessParameterPromptHost::supply(const CString& name, Supplied answer)
{
    // A name supplied again replaces its earlier answer in place, so the list holds one entry per
    // name and the lookup in askParameterValues has no duplicates to choose from.
    for (auto& [held, supplied] : m_supplied) {
        if (held.CompareNoCase(name) == 0) {
            supplied = std::move(answer);
            return;
        }
    }
    m_supplied.emplace_back(name, std::move(answer));
}

bool HeadlessParameterPromptHost::take(const Supplied& supplied, DBPromptingVarValueItem& values)
{
    values.clearValues();
    if (supplied.ranges) {
        // Values are consumed in pairs: four values give the ranges 0-1 and 2-3, and a last value
        // without a partner is not used.
        for (size_t index = 0; index + 1 < supplied.values.size(); index += 2) {
            const Value& start = supplied.values[index];
            const Value& end = supplied.values[index + 1];
            if (values.addRange(start.isNull ? nullptr : &start, end.isNull ? nullptr : &end,
                    DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::IncludeUpperBound))
                return false;
        }
        return true;
    }
    if (supplied.values.empty())
        return values.setValue(nullptr) == 0;
    for (const Value& value : supplied.values) {
        if (values.addValue(value.isNull ? nullptr : &value))
            return false;
    }
    return true;
}

DBParameterPromptAnswer HeadlessParameterPromptHost::askParameterValues(DBParameterPromptQuestion& question)
{
    Asked asked;
    asked.tableAlias = question.tableAlias;
    bool answered = true;
    for (const DBParameterPromptEntry& entry : question.entries) {
        // Counted before take changes the set, so the log shows what the parameter started with.
        const int32_t count = !entry.values ? 0
            : entry.values->holdsRanges()   ? entry.values->getNumberOfRanges()
                                            : entry.values->getNumberOfValues();
        asked.parameters.emplace_back(entry.name, count);
        const auto supplied = std::find_if(m_supplied.begin(), m_supplied.end(),
            [&](const auto& held) { return held.first.CompareNoCase(entry.name) == 0; });
        if (supplied != m_supplied.end() && entry.values) {
            // A refusal does not end the loop: the remaining entries are still filled and logged,
            // and the whole question then answers Cancel.
            if (!take(supplied->second, *entry.values))
                answered = false;
        } else if (count == 0 && !(entry.values && entry.values->hasValue())) {
            // Nothing remembered and no default: there is no answer to give.
            answered = false;
        }
    }
    m_asked.push_back(std::move(asked));
    return answered ? DBParameterPromptAnswer::Ok : DBParameterPromptAnswer::Cancel;
}

IDBParameterPromptHost* SetParameterPromptHost(IDBParameterPromptHost* host)
{
    IDBParameterPromptHost* previous = installedHost;
    installedHost = host;
    return previous;
}

IDBParameterPromptHost& GetParameterPromptHost()
{
    return installedHost ? *installedHost : GetHeadlessParameterPromptHost();
}

HeadlessParameterPromptHost& GetHeadlessParameterPromptHost()
{
    static HeadlessParameterPromptHost host;
    return host;
}
