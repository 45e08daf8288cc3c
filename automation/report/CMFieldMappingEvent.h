#pragma once
// The report's FieldMapping event as the database layer's field-mapping
// host: when a report of the event mapping type must map its fields onto
// a changed table, the report's event sinks are handed one
// CMFieldMappingData per report field (index -1) and one per column of the
// new table, and their answer is read back from the report fields'
// indexes. Every other question, and a report with no event sink to
// answer (it would lose every field it could keep), goes to the host
// installed before.
#include "database/verify/DBFieldMappingHost.h"

class CMFieldMappingEvent final : public IDBFieldMappingHost {
public:
    // Puts the one host in front of the installed one; once only.
    static void install();

    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override;
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override;

private:
    explicit CMFieldMappingEvent(IDBFieldMappingHost* next) : m_next(next) {}

    // The event's answer: Automatic when a sink left the use-default flag
    // set, else Chosen with each report field's index in its mappedTo.
    DBFieldMappingAnswer askReport(DBFieldMappingQuestion& question);

    IDBFieldMappingHost* m_next;
};
