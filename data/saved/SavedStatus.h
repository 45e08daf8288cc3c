#pragma once
// The codes under which the saved-record batches, their managers and their
// companions report a failure, with the failing code as the cause. They
// belong to the batch error group, whose caption is the group's only text.
#include <cstdint>

namespace SRStatus {
constexpr uint32_t BatchErrorGroup = 29568;
// Reading an item of a batch failed.
constexpr uint32_t GetItemFailed = 29572;
// Paging a batch out, or releasing its items, failed.
constexpr uint32_t PageOutFailed = 29574;
// An item address was asked of a batch whose items are not in memory.
constexpr uint32_t NoItemAddress = 29577;
// Paging out a record batch failed.
constexpr uint32_t RecordPageOutFailed = 29579;
// An item address was asked of a pointer batch without items in memory.
constexpr uint32_t NoPointerItemAddress = 29581;
// The manager's item read failed (plain and pointer managers).
constexpr uint32_t ManagerGetItemFailed = 29582;
constexpr uint32_t ManagerAppendFailed = 29584;
constexpr uint32_t FlushBeforePagingFailed = 29585;
constexpr uint32_t NoStream = 29587;
constexpr uint32_t FlushFailed = 29588;
constexpr uint32_t PagingFailed = 29589;
constexpr uint32_t FillBufferFailed = 29590;
constexpr uint32_t PointerGetItemFailed = 29591;
constexpr uint32_t PointerAppendFailed = 29592;
constexpr uint32_t PointerFillBufferFailed = 29594;
// A record manager could not make the batch of its open records.
constexpr uint32_t RecordBatchFailed = 29593;
// A record part could not be stored (its spilled values or its item).
constexpr uint32_t RecordPartFailed = 29604;
// A spilled value could not be read back.
constexpr uint32_t SpilledValueFailed = 29605;
// Closing the open batch of a record manager failed.
constexpr uint32_t CloseFailed = 29609;
// A batch or item number out of range.
constexpr uint32_t OutOfRange = 29611;
// A read buffer could not give the item.
constexpr uint32_t ReadBufferFailed = 29613;
// The items are not in memory, or there is no fill buffer.
constexpr uint32_t NoItemsInMemory = 29614;
constexpr uint32_t NullItem = 29615;
// The batch file manager gave no stream.
constexpr uint32_t NoStreamGiven = 29616;
// The manager has no batch file manager.
constexpr uint32_t NoFileManager = 29617;
} // namespace SRStatus

// The codes of the saved records' own operations, in the saved-data error
// group.
namespace SRDataStatus {
constexpr uint32_t SavedDataErrorGroup = 29632;
// Storing a record's database part failed.
constexpr uint32_t AddRecordFailed = 29636;
// Storing a record's formula part failed.
constexpr uint32_t AddFormulaPartFailed = 29637;
// Closing the batches at the end of the first pass failed.
constexpr uint32_t FinishFailed = 29639;
// A record number could not be mapped to its batch and position.
constexpr uint32_t PositionFailed = 29642;
constexpr uint32_t ReadDatabasePartFailed = 29643;
constexpr uint32_t ReadFormulaPartFailed = 29644;
// A record could not be put in its place in the sort order of its batch.
constexpr uint32_t OrderFailed = 29656;
// Storing a rebuilt formula part failed.
constexpr uint32_t AddRebuiltFormulaFailed = 29663;
// Preparing a manager for saving failed: the database records, the
// formula records, the database memo values, the formula memo values, the
// index.
constexpr uint32_t PrepareDatabaseFailed = 29645;
constexpr uint32_t PrepareFormulaFailed = 29646;
constexpr uint32_t PrepareDatabaseMemosFailed = 29647;
constexpr uint32_t PrepareFormulaMemosFailed = 29648;
constexpr uint32_t PrepareIndexFailed = 29649;
// The formula records could not be prepared again (also the index).
constexpr uint32_t ResetFormulaFailed = 29665;
// Sorting the records of one batch failed.
constexpr uint32_t SortBatchFailed = 29666;
// The managers could not be made.
constexpr uint32_t CreateManagersFailed = 29667;
// Forgetting all data and making the managers again failed.
constexpr uint32_t ResetFailed = 29668;
// Loading or saving the saved data failed.
constexpr uint32_t SavedDataFailed = 29669;
// A temporary stream the saved data needs is missing.
constexpr uint32_t MissingTempStream = 29671;
} // namespace SRDataStatus
