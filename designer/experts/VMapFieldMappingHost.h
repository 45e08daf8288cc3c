#pragma once
// The designer's field-mapping host: a question the database layer asks
// (a table of the report replaced or changed) is answered with the map
// fields dialog's automatic mapping and, when fields stay unmapped and the
// report prompts, with the dialog itself, OK giving the user's mapping and
// Cancel cancelling. Questions of the event mapping type and what was
// mapped go to the host installed before.
#include "database/verify/DBFieldMappingHost.h"

class VMapFieldMappingHost final : public IDBFieldMappingHost {
public:
    // Puts the one host in front of the installed one (the headless one when
    // none is); nothing while it is installed.
    static void install();

    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override;
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override;

private:
    explicit VMapFieldMappingHost(IDBFieldMappingHost* next) : m_next(next) {}

    IDBFieldMappingHost* m_next;
};
