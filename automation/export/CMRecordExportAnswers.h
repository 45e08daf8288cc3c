#pragma once
// Answering the Export dialog and the libraries' option prompts from the
// export option record, for a host that was given the options it would
// otherwise ask for (a command line): the dialog's format and destination
// are those the record's FormatType and DestinationType are exported by,
// and each prompt answers the block the record's values make.
#include "automation/export/CMExportJobOptions.h"

#include <string>
#include <vector>

class RXExportDialog;
struct CMExportOptionRecord;

// Selects in `dialog` the format and the destination the record names;
// false with `problem` saying which the dialog does not offer.
bool SelectRecordExportChoices(RXExportDialog& dialog, const CMExportOptionRecord& record, std::string& problem);

// The record's blocks, their texts added to job.texts. 0, or 31416 for a
// type without a table row or a page range a block cannot hold.
[[nodiscard]] uint32_t BuildRecordOptionBlocks(const CMExportOptionRecord& record, CMExportJobOptions& job,
    std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock);
