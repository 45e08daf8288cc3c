#include "database/parameters/DBParameterPromptHost.h"

namespace {

IDBParameterPromptHost* installedHost = nullptr;

} // namespace

DBParameterPromptAnswer HeadlessParameterPromptHost::askParameterValues(DBParameterPromptQuestion& question)
{
    Asked asked;
    asked.tableAlias = question.tableAlias;
    for (const DBParameterPromptEntry& entry : question.entries) {
        const int32_t count = !entry.values ? 0
            : entry.values->holdsRanges()   ? entry.values->getNumberOfRanges()
                                            : entry.values->getNumberOfValues();
        asked.parameters.emplace_back(entry.name, count);
    }
    m_asked.push_back(std::move(asked));
    return DBParameterPromptAnswer::Ok;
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
