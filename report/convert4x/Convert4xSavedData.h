#pragma once
// The data saved with a 4.x report, handed to the data subsystem, which
// alone can read it: the converter makes a receiver through the installed
// maker, registers the fields the old records hold, and gives it the
// expanded saved-data files; the receiver then checks itself against the
// converted report and attaches to the document's data sources. Without an
// installed maker the saved data is dropped and the report converts
// without it.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class CSFile;
class RDFieldDefinitionInterface;
class RDReportDocument;

namespace convert4x {

// What the header says of the saved data, beyond the two words the
// receiver is made with.
struct SavedDataDescription {
    uint32_t parameter3 = 0;
    // A day number (0xFFFFFFFF: no date) and seconds since midnight.
    uint32_t date = 0xFFFFFFFF;
    uint32_t time = 0;
    // The saved-data version record's last byte was 0.
    bool firstVersion = false;
};

class SavedDataReceiver {
public:
    virtual ~SavedDataReceiver() = default;
    virtual void describe(const SavedDataDescription& description) = 0;
    // A field the old records hold, with the two words of its reference;
    // a status (31626 when its entry cannot be made).
    [[nodiscard]] virtual uint32_t registerField(RDFieldDefinitionInterface& field, uint16_t word1,
        uint16_t word2) = 0;
    // The third saved block, expanded into the file at `path`, `size`
    // bytes as the header gives it; a status.
    [[nodiscard]] virtual uint32_t readThirdBlock(const CString& path, uint32_t size) = 0;
    // The first and second blocks' files (the second may be none), open,
    // the receiver's to close and remove from disk.
    virtual void takeFiles(std::unique_ptr<CSFile> first, std::unique_ptr<CSFile> second) = 0;
    virtual void setFormulaCountChanged(bool changed) = 0;
    // Once the report is converted: checks itself against its definition
    // and joins the document's data sources. False when it cannot be kept;
    // the caller then deletes it.
    [[nodiscard]] virtual bool attach(RDReportDocument& document) = 0;
};

// Null when the receiver cannot be made.
using SavedDataMaker = std::unique_ptr<SavedDataReceiver> (*)(uint16_t parameter1, uint16_t parameter2);

// Installs `maker` (null: none); returns the previous one.
SavedDataMaker installSavedDataMaker(SavedDataMaker maker);
SavedDataMaker getSavedDataMaker();

} // namespace convert4x
