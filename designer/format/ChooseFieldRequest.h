#pragma once
// What a dialog that offers "Other Fields..." hands the field chooser, and
// the run of the chooser. The chooser lives above the format pages and
// installs itself; until one is installed every run answers that nothing
// was chosen.
#include <vector>

class CWnd;
class RDFieldDefinitionInterface;
class RDReportDefinition;

struct ChooseFieldRequest {
    CWnd* owner = nullptr;
    RDReportDefinition* definition = nullptr;
    // The fields offered, in the order shown.
    std::vector<RDFieldDefinitionInterface*> fields;
};

// Runs the chooser on the request: one of the offered fields, or none when
// the user cancelled.
using FieldChooserRunner = RDFieldDefinitionInterface* (*)(const ChooseFieldRequest& request);
// Installs the chooser (none: nothing is ever chosen); returns the one before.
FieldChooserRunner SetFieldChooserRunner(FieldChooserRunner runner);
// The installed chooser's answer; none without one, and none for a field
// the request did not offer.
RDFieldDefinitionInterface* ChooseFieldFor(const ChooseFieldRequest& request);
