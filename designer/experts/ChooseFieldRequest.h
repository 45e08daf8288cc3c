#pragma once
// What the select expert hands the field chooser when a field tab is to be
// added, and the run of the chooser. The chooser lives in the formula
// workshop's share of the designer, which installs it; until one is
// installed every run answers that nothing was chosen.
class CWnd;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

struct ChooseFieldRequest {
    CWnd* owner = nullptr;
    // The report's fields offered, those the filter lets through.
    RDFieldManagerInterface* fields = nullptr;
    bool (*filter)(const RDFieldDefinitionInterface* field) = nullptr;
    // After a run that chose one: the field, not held.
    RDFieldDefinitionInterface* chosen = nullptr;
};

// Runs the chooser on the request; nonzero when a field was chosen.
using FieldChooser = int (*)(ChooseFieldRequest& request);
// Installs the chooser (none: nothing is ever chosen); returns the one before.
FieldChooser SetFieldChooser(FieldChooser chooser);
// The installed chooser's answer; 0 (nothing chosen) without one.
int ChooseFieldFor(ChooseFieldRequest& request);

// The fields a selection condition may be put on: not memos, BLOBs and the
// picture-like types (value types 12 to 14 and 20 to 24), nor running totals.
bool SelectionFieldFilter(const RDFieldDefinitionInterface* field);
