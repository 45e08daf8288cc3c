#pragma once
// The report document's automation face: the IReport part through which a
// host reaches the report, with its error-info support. The automation
// layer builds it; the report layer only asks it for its parts, so that the
// document answers IReport without knowing the automation classes.
#include "platform/base/Guid.h"

#include <memory>

class RDReportDocument;

class RDReportAutomationFace {
public:
    // Makes the face of `document`; null when it cannot be made.
    using Maker = std::unique_ptr<RDReportAutomationFace> (*)(RDReportDocument& document);
    // Installs `maker` (null: documents have no face) and returns the
    // previous one.
    static Maker setMaker(Maker maker);
    // The installed maker's face of `document`; null without a maker.
    static std::unique_ptr<RDReportAutomationFace> create(RDReportDocument& document);

    virtual ~RDReportAutomationFace() = default;
    // The part answering `iid` (IUnknown and IDispatch included), without a
    // reference; null for an interface the face does not have.
    virtual void* getInterface(REFIID iid) = 0;
    // The face's dual interface, which the document names as its dispatch
    // interface.
    virtual IID getDispatchIID() const = 0;
};
