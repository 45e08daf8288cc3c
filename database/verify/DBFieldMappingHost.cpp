/*
 * Holds the one installed mapping host for the whole program and falls back on a shared headless
 * host.
 */
#include "database/verify/DBFieldMappingHost.h"

namespace {

IDBFieldMappingHost* installedHost = nullptr;

} // namespace

DBFieldMappingAnswer HeadlessFieldMappingHost::askFieldMapping(DBFieldMappingQuestion& question)
{
    // Stores a copy and leaves the question's fields untouched, so the proposed mapping stands.
    m_asked.push_back(question);
    return DBFieldMappingAnswer::Automatic;
}

void HeadlessFieldMappingHost::fieldsMapped(const DBFieldMappingOutcome& outcome)
{
    m_told.push_back(outcome);
}

void HeadlessFieldMappingHost::clear()
{
    m_asked.clear();
    m_told.clear();
}

IDBFieldMappingHost* SetFieldMappingHost(IDBFieldMappingHost* host)
{
    IDBFieldMappingHost* previous = installedHost;
    installedHost = host;
    return previous;
}

IDBFieldMappingHost& GetFieldMappingHost()
{
    return installedHost ? *installedHost : GetHeadlessFieldMappingHost();
}

HeadlessFieldMappingHost& GetHeadlessFieldMappingHost()
{
    // Built on first use and shared by all callers, so its records pile up until clear.
    static HeadlessFieldMappingHost host;
    return host;
}
