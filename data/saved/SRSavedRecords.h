#pragma once
// The saved records of a data source, as far as its record batches need
// them: whether records read back must be converted, and the conversion.
// The saved records themselves build on this.
#include "foundation/object/CSObject.h"

#include <cstdint>

class SRMemos;

class SRSavedRecords : public CSObject {
    DECLARE_DYNAMIC(SRSavedRecords)
public:
    // The record kinds handed to the converter: 1 for records of database
    // batches (manager kind 2), 2 for the others.
    static constexpr uint32_t DatabaseRecordKind = 1;
    static constexpr uint32_t FormulaRecordKind = 2;

    // Whether records of `recordKind` read back are used as they are stored;
    // by default they are.
    virtual bool storesUnconverted(uint32_t recordKind) const;
    // Turns a record read back (`size` bytes) into the current form in
    // place; by default nothing to do.
    [[nodiscard]] virtual uint32_t convertRecord(uint8_t* record, uint32_t size, uint32_t recordKind);
    // Hands a closed batch (`batchNumber` of the manager of `kind`) to the
    // compression of the saved records; by default it stays as it is.
    [[nodiscard]] virtual uint32_t queueBatchForCompression(uint32_t kind, uint32_t batchNumber);
    // Places the memo data of batch `batchNumber` of `memos`, loaded from
    // saved data, in its data stream (SRMemos::placeBatchData); by default
    // there is none to place: 14596.
    [[nodiscard]] virtual uint32_t placeMemoBatchData(SRMemos& memos, uint32_t batchNumber);

protected:
    SRSavedRecords() = default;
};
