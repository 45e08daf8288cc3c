#pragma once
// What an edit of a running total gives back on undo and redo beyond its
// plain values: the summarized field, the evaluate and the reset condition
// and the second summarized field, kept as bytes so that undo and redo of
// other commands may delete and make again the fields they name. Loading
// finds each field again, or makes it anew, through the field manager.
#include "commands/framework/FieldDefinitionImage.h"

class RDFieldDefinition;
class RDRTotalConditionRef;
class RDRunningTotalFieldDefinition;

// The four parts read back from an image. The conditions are new and
// activated; whoever takes them gives each a running total's reference
// (RDRunningTotalFieldDefinition::setEvaluateCondition); ones not taken go
// with the state.
struct RDRunningTotalConditionState {
    RDRunningTotalConditionState() = default;
    ~RDRunningTotalConditionState();
    RDRunningTotalConditionState(const RDRunningTotalConditionState&) = delete;
    RDRunningTotalConditionState& operator=(const RDRunningTotalConditionState&) = delete;

    RDFieldDefinition* summarizedField = nullptr;
    RDRTotalConditionRef* evaluateCondition = nullptr;
    RDRTotalConditionRef* resetCondition = nullptr;
    RDFieldDefinition* secondField = nullptr;
};

// A condition no running total took a reference on belongs to no one
// else: it is deleted; one that is taken, or none, is left alone.
void deleteUntakenCondition(RDRTotalConditionRef* condition);

// Stores the running total's summarized field, its two conditions in the
// order it keeps them and its second field into `image`; false (the image
// left as it was) when storing failed.
bool storeRunningTotalConditionImage(const RDRunningTotalFieldDefinition& runningTotal, RDStoredImage& image);
// Reads an image back through `manager`; the image stays as it was. The
// reader's status; 14596 for an empty image or no manager.
[[nodiscard]] uint32_t loadRunningTotalConditionImage(const RDStoredImage& image, RDFieldManager* manager,
    RDRunningTotalConditionState& state);
