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

    // The host installed for the designer's run, and the one before put back
    // at its end, so that commands run after it in the same process map
    // without asking. Nothing when the host was installed already.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        IDBFieldMappingHost* m_previous = nullptr;
        bool m_installedHere = false;
    };

    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override;
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override;

private:
    explicit VMapFieldMappingHost(IDBFieldMappingHost* next) : m_next(next) {}
    static VMapFieldMappingHost& instance();

    IDBFieldMappingHost* m_next;
};
