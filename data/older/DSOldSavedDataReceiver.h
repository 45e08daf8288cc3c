#pragma once
// The data subsystem's receiver of the data saved with a converted 4.x
// report. What the converter hands over becomes a `DSOldSavedData`:
// - the two words it is made with are the offset of the first record in
//   the database-record stream and the length of a record's database part;
// - the header's third saved-data word holds the constant database length
//   (low word) and the constant formula length (high word);
// - records of the first saved-data version hold no formula values: they
//   are evaluated again;
// - a registered field's two words are its value's index (its present bit)
//   and its offset (in the record's database part, or in its formula part);
// - the first expanded block is the database-record stream (the constant
//   part, then the records), the second the memo stream, the third the
//   index of 4 bytes a record.
// Attached, it checks itself against the converted report and becomes the
// saved records of the document's data source, read through its report
// state and converted record by record into the current layout.
#include "data/older/DSOldSavedData.h"
#include "report/convert4x/Convert4xSavedData.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSOldSavedDataReceiver final : public convert4x::SavedDataReceiver {
public:
    // Its own code: the saved data does not fit the converted report.
    static constexpr uint32_t SavedDataDoesNotFit = 31629;

    DSOldSavedDataReceiver(uint16_t firstRecordOffset, uint16_t recordLength);
    ~DSOldSavedDataReceiver() override;
    DSOldSavedDataReceiver(const DSOldSavedDataReceiver&) = delete;
    DSOldSavedDataReceiver& operator=(const DSOldSavedDataReceiver&) = delete;

    void describe(const convert4x::SavedDataDescription& description) override;
    [[nodiscard]] uint32_t registerField(RDFieldDefinitionInterface& field, uint16_t word1,
        uint16_t word2) override;
    [[nodiscard]] uint32_t readThirdBlock(const CString& path, uint32_t size) override;
    void takeFiles(std::unique_ptr<CSFile> first, std::unique_ptr<CSFile> second) override;
    void setFormulaCountChanged(bool changed) override { m_formulaCountChanged = changed; }
    [[nodiscard]] bool attach(RDReportDocument& document) override;

private:
    // The width of `field`'s value in the old records: 8-bit strings take
    // half the bytes of their current form.
    static uint32_t oldValueWidth(const RDFieldDefinitionInterface& field);

    [[nodiscard]] uint32_t check(const RDReportDefinition& definition);
    [[nodiscard]] uint32_t checkIndex() const;
    [[nodiscard]] uint32_t joinDataSource(RDReportDocument& document);

    std::unique_ptr<DSOldSavedData> m_data;
    // Where each registered database value lies in the old record.
    struct Slot {
        const RDFieldDefinitionInterface* field;
        uint16_t index;
        uint16_t offset;
    };
    std::vector<Slot> m_databaseSlots;
    std::vector<Slot> m_formulaSlots;
    std::vector<CString> m_filesToRemove;
    uint32_t m_indexBytes = 0;
    bool m_hasIndex = false;
    bool m_formulaCountChanged = false;
};

// Installs the receiver as the converter's maker of saved-data receivers.
void InstallOldSavedDataReceiver();
