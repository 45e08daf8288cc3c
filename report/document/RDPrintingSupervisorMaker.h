#pragma once
// How a report document makes and deletes its printing supervisor, which
// the automation layer defines: it installs the two functions, so that the
// document owns its supervisor without knowing the class.
class CMPrintingSupervisor;
class RDReportDocument;

class RDPrintingSupervisorMaker {
public:
    // Makes the supervisor of `document`; null when it cannot be made.
    using Maker = CMPrintingSupervisor* (*)(RDReportDocument& document);
    using Deleter = void (*)(CMPrintingSupervisor* supervisor);

    // Installs both (null: documents have no supervisor).
    static void install(Maker maker, Deleter deleter);
    // The installed maker's supervisor of `document`; null without one.
    static CMPrintingSupervisor* make(RDReportDocument& document);
    // Deletes a supervisor that make gave.
    static void destroy(CMPrintingSupervisor* supervisor);
};
