// The saved records of a data source stored with a report file: records
// 44, 45, 46 in the data source's archive and the batches in numbered
// streams of a compound file, read back by a fresh object from both; the
// stream lengths as an independent reader sees them; the record-length
// widths of record 45; stream numbers kept or made anew across saves and
// offsets shifted when data moves; damaged input answered by status codes;
// the read path waiting for a batch the worker holds; and saved records of
// the formats before batches, each stream one imploded block, cut into
// batches on opening and written as batches by the next save.
#include "data/saved/SRSavedRecords.h"

#include "data/records/DSMemoValue.h"
#include "data/saved/SRBatch.h"
#include "data/saved/SRMemos.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/values/ValueBuffers.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/document/CSDoc.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/utilities/CSStatusSink.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/saved/OlderSavedData.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

using namespace savedtest;

namespace {

// The index must be the same when a memo value is stored by fill and when expectRecords asks for
// it. The database and formula indexes differ, so a value looked up in the wrong part would not
// pass as the right one.
constexpr uint16_t kSavedDatabaseMemoIndex = 3;
constexpr uint16_t kSavedFormulaMemoIndex = 5;
// The spilled place of a database part.
constexpr uint32_t kSavedSpillOffset = 100;
// A layout takes part in spilling only when its database part reaches offset 100 + 600 = 700.
// Layouts of 1000, 65535 and 70000 bytes do; those of 16, 120 and 200 bytes do not, and fill and
// expectRecords both leave the spill out for them.
constexpr uint32_t kSavedSpillSize = 600;

// Lets a unique_ptr end its hold on saved records through release() instead of delete. Objects
// from SRSavedRecords::create go through this; GatedSavedRecords objects live on the stack and do
// not.
struct SavedReleaser {
    void operator()(SRSavedRecords* records) const
    {
        if (records)
            records->release();
    }
};
using SavedRecordsPtr = std::unique_ptr<SRSavedRecords, SavedReleaser>;

// The database part of record `number`: its bytes, the duplicate flag bit
// clear.
Bytes savedDatabasePart(uint32_t number, uint32_t length)
{
    // The length must be at least 1, because the last byte is indexed as length - 1. fill checks
    // for a zero length and passes an empty buffer instead of calling this.
    Bytes bytes = itemBytes(number, length);
    bytes[length - 1] &= 0x7F;
    return bytes;
}

// Takes its bytes from another itemBytes seed than the database part of the same record: record 0
// uses seed 7000 here and seed 0 there. With at most 2500 records in a test, no formula part
// shares a seed with a database part.
Bytes savedFormulaPart(uint32_t number, uint32_t length)
{
    return savedDatabasePart(number + 7000, length);
}

// 530 records of 1000-byte database parts: the 524th closes the first
// batch, which goes to the worker.
void addThousandBytePartsPastTheFirstBatch(SRSavedRecords& records)
{
    // 524 parts of 1000 bytes are 524,000 bytes, and one more would pass the 524,288 bytes of 512
    // KB. Records 524 to 529 therefore stay behind in a second batch that is still open, so the
    // worker gets exactly one batch.
    for (uint32_t number = 0; number < 530; ++number) {
        Bytes database = savedDatabasePart(number, 1000);
        SRRecordParts parts;
        parts.database = database.data();
        // A failed ASSERT leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_EQ(records.addRecord(parts, nullptr, nullptr, false), Status::Ok);
    }
}

// Whether record `number` marks its memo values as unchanged since the
// record before; they then hold that record's bytes.
bool savedMemoUnchanged(uint32_t number)
{
    // Picks records 3, 10, 17 and so on. Record 0 is never picked, so there is always a record
    // before, and two picked records never follow each other, so the record before always carries
    // bytes of its own.
    return number % 7 == 3;
}

// Builds the expected memo bytes for fill and for the comparisons alike. An unchanged record takes
// the bytes of its predecessor: for record 10 with salt 1 the source is 9, giving seed 28 and
// length 10, just as for record 9. The salts 1 and 2 with the factor 3 keep database and formula
// seeds apart for every record. Lengths run from 1 to 40.
Bytes savedMemoBytes(uint32_t number, uint32_t salt)
{
    const uint32_t source = savedMemoUnchanged(number) ? number - 1 : number;
    Bytes bytes = itemBytes(source * 3 + salt, source % 40 + 1);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(byte | 1); // never a terminator
    return bytes;
}

bool savedHasSpill(uint32_t number)
{
    // Picks records 4, 14, 24 and so on. Tests that read spilled values by number depend on this:
    // 4 and 14 lie in the first batch of 524 records, 604 in the second.
    return number % 10 == 4;
}

Bytes savedSpilledBytes(uint32_t number)
{
    // The value is longer than the 600-byte place it stands for. For the records savedHasSpill
    // picks, number % 5 is 4, so the stored value has 708 bytes and can't be held in its place.
    return itemBytes(number + 13, 700 + (number % 5) * 2);
}

// The codes of the current error chain, head first.
std::vector<uint32_t> savedErrorChain()
{
    std::vector<uint32_t> codes;
    // The reference is kept in a local while the loop walks the raw cause pointers, so the chain
    // stays alive until the codes are copied. Without a current error the list comes back empty.
    const CSErrorInfoRef chain = GetCurrentError();
    for (CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// Looks at the whole chain and not just its head, because the methods under test answer with a
// general status such as SavedDataFailed and keep the specific one as a cause further down. Tests
// clear the current error first so that an older chain can't satisfy the check.
bool savedChainHas(uint32_t code)
{
    const std::vector<uint32_t> codes = savedErrorChain();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Saved records whose worker can be held at a gate or made to end.
class GatedSavedRecords : public SRSavedRecords {
public:
    // Calls initialise itself, since the override of compressBatch only takes effect in an object
    // of this class and SRSavedRecords::create hands out its own. EXPECT_EQ is used because a
    // constructor can't hold the return that ASSERT_EQ makes.
    GatedSavedRecords(const SRSavedRecordsLayout& layout, DSTempStreamMgr* streams)
    {
        EXPECT_EQ(initialise(layout, streams, 0), Status::Ok);
    }
    ~GatedSavedRecords() override
    {
        // The gate opens first, because a worker still waiting at it could never finish.
        // Compression is then reset here and not left to the base destructor: by that time the
        // mutex and the condition variable the override uses would be destroyed.
        openGate();
        resetCompression();
    }
    // Has to be called before the records that close a batch are added. A batch that has already
    // passed the gate isn't held any more.
    void closeGate()
    {
        std::lock_guard<std::mutex> lock(m_gateLock);
        m_gateOpen = false;
    }
    void openGate()
    {
        {
            std::lock_guard<std::mutex> lock(m_gateLock);
            m_gateOpen = true;
        }
        // Notifies after the lock is given up, so the woken worker can take the mutex at once. The
        // flag was set under the lock, so a worker about to wait can't miss the change.
        m_gateSignal.notify_all();
    }
    // True only while the worker is held at a closed gate. The flags are atomic because the test
    // thread polls and sets them without taking the gate's lock while the worker uses them.
    std::atomic<bool> atGate{false};
    std::atomic<bool> throwAtGate{false};
    // Not touched by this class: the thread that opens the gate in a test sets it just before
    // openGate, so a read that comes back can tell whether it did so before or after.
    std::atomic<bool> gateOpened{false};
    // A status the worker fails every batch with past the gate (0: none),
    // and how many batches it has failed.
    std::atomic<uint32_t> failAtGate{0};
    // Raised before the failing call returns, so a test can see the count while the worker still
    // holds the batch. Waiting for holdsNoBatch as well closes that gap.
    std::atomic<uint32_t> failedBatches{0};

protected:
    // Stands in front of the real compression and takes its choices in a fixed order: wait at the
    // gate, throw if asked, fail with a status if asked, and otherwise hand over to the base
    // class. With all flags at their defaults it behaves like SRSavedRecords.
    uint32_t compressBatch(uint32_t key, SRBatch& batch, bool& fresh) override
    {
        {
            std::unique_lock<std::mutex> lock(m_gateLock);
            // Set under the lock and before the wait, so a test that sees true knows that the gate
            // was closed when the worker came to it and that the batch isn't compressed yet.
            atGate = !m_gateOpen;
            // The predicate makes an open gate pass at once and sends a spurious wake-up back to
            // waiting.
            m_gateSignal.wait(lock, [this] { return m_gateOpen; });
            atGate = false;
        }
        // The exception leaves the override before the batch is compressed, so the worker ends
        // with the batch still in its hands. This is different from failAtGate, where the worker
        // gets a status and lets go of the batch.
        if (throwAtGate)
            throw std::runtime_error("the worker ends");
        // The status is read once, so the value tested and the value reported are the same even if
        // the test changes the flag meanwhile. ReportError also puts the status in the error
        // chain, where the next read's cause is looked for.
        if (const uint32_t failure = failAtGate.load()) {
            ++failedBatches;
            return ReportError(failure);
        }
        return SRSavedRecords::compressBatch(key, batch, fresh);
    }

private:
    std::mutex m_gateLock;
    std::condition_variable m_gateSignal;
    // Guarded by m_gateLock. It starts open, so tests that only use throwAtGate or failAtGate are
    // not held up.
    bool m_gateOpen = true;
};

class SRSavedRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Many tests inspect the error chain, and an error left by an earlier test in the same
        // process would be found there too.
        ClearCurrentError();
        // The process id and the test's name make the folder's name, so test processes running
        // side by side don't open each other's compound files.
        m_folder = std::filesystem::temp_directory_path()
            / ("lumora-saved-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // The implode library is shared by the whole process. It is unloaded before the search
        // folders change, so that the next use looks in the folders set here instead of going on
        // with a library loaded before.
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        GetHeadlessMessageSink().clear();
        // Tests may end early on a failed ASSERT and leave storages open. They are released before
        // the folder is removed, and entries whose opening failed are null and skipped.
        for (auto& [name, storage] : m_storages)
            if (storage)
                storage->Release();
        m_storages.clear();
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of TearDown; a
        // folder that stays behind doesn't change the test's result.
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The compound file `name` in the test's folder, made when `create`,
    // else opened for reading; kept open until released or the end.
    IStorage* storage(const std::string& name, bool create)
    {
        // A storage still open under the same name is released first, since both modes below open
        // the file exclusively. This also lets a test write a file and then call storage(name,
        // false) to reopen it for reading.
        releaseStorage(name);
        const std::u16string path = pathOf(name).u16string();
        IStorage* made = nullptr;
        // Creating uses STGM_CREATE, so a file of the same name is replaced by an empty one. Tests
        // that loop over cases rely on this to reuse a name.
        const HRESULT result = create
            ? StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &made)
            : StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &made);
        // EXPECT_EQ, because a function with a return value can't use ASSERT_EQ. On failure the
        // null pointer is still stored and returned, which is why the releasing code checks for
        // null.
        EXPECT_EQ(result, S_OK) << name;
        m_storages[name] = made;
        return made;
    }
    void releaseStorage(const std::string& name)
    {
        // A name that isn't open returns before closeAll, and that matters: closeAll closes the
        // streams of every storage, not just this one. Creating "second" for the first time
        // therefore leaves the streams alone that a loaded object still uses in "first".
        auto found = m_storages.find(name);
        if (found == m_storages.end())
            return;
        // Everything opened in the storage is closed first.
        EXPECT_EQ(m_permanent.closeAll(), Status::Ok);
        if (found->second)
            found->second->Release();
        m_storages.erase(found);
    }
    std::filesystem::path pathOf(const std::string& name) const { return m_folder / (name + ".rpt"); }
    SRPermanentStreams streamsOf(IStorage* storage) { return {&m_permanent, m_document.get(), storage}; }

    SavedRecordsPtr makeRecords(const SRSavedRecordsLayout& layout)
    {
        // All objects of a test share one temporary stream manager, so they must be gone before
        // the fixture is. create may hand back null, which some tests check.
        return SavedRecordsPtr(SRSavedRecords::create(layout, &m_temp));
    }

    // Builds a memo value that the fixture owns through m_values. The pointer returned stays valid
    // only until that list is cleared, so it is meant for the next add call and not for keeping.
    DSMemoValue* memoValue(uint16_t index, const Bytes& bytes, bool unchanged)
    {
        auto value = std::make_unique<DSMemoValue>();
        value->setMemoIndex(static_cast<int16_t>(index));
        value->setValueSize(static_cast<uint32_t>(bytes.size()));
        // The store word marks the value as unchanged since the record before. The bytes are
        // passed in full all the same, and savedMemoBytes has made them equal to those of the
        // record before.
        value->setStoreWord(unchanged ? SRMemos::UnchangedValue : 0);
        void* text = nullptr;
        // The buffer is two bytes longer than the value, while the value size set above counts
        // only the value's own bytes. Only those are copied in.
        AllocateValueBuffer(text, static_cast<uint32_t>(bytes.size()) + 2, nullptr);
        std::memcpy(text, bytes.data(), bytes.size());
        value->setValue(text);
        m_values.push_back(std::move(value));
        return m_values.back().get();
    }

    // Stores `count` records of the layout: memo values when the layout
    // has them, a spilled value in every tenth database part.
    void fill(SRSavedRecords& records, uint32_t count)
    {
        const SRSavedRecordsLayout& layout = records.getLayout();
        for (uint32_t number = 0; number < count; ++number) {
            // A part of length zero stays an empty buffer and is passed on as null below. This
            // also keeps savedDatabasePart from being called with length 0.
            Bytes database = layout.recordLength ? savedDatabasePart(number, layout.recordLength) : Bytes();
            Bytes formula = layout.formulaRecordLength ? savedFormulaPart(number, layout.formulaRecordLength) : Bytes();
            Bytes spilled = savedSpilledBytes(number);
            SRRecordParts parts;
            parts.database = layout.recordLength ? database.data() : nullptr;
            parts.formula = layout.formulaRecordLength ? formula.data() : nullptr;
            // The place at 100 to 699 must lie wholly inside the database part. With a layout of
            // 1000 bytes record 4 gets a spilled value; with 120 bytes no record does.
            // expectRecords repeats this condition, and the two must stay alike.
            if (layout.recordLength >= kSavedSpillOffset + kSavedSpillSize && savedHasSpill(number))
                parts.databaseSpilled.push_back(
                    {kSavedSpillOffset, kSavedSpillSize, spilled.data(), static_cast<uint32_t>(spilled.size())});
            // The memo arrays are passed even for a layout without memo values. expectRecords goes
            // by the layout's memo counts to decide whether there is anything to read back.
            DSMemoValue* databaseMemo[] = {
                memoValue(kSavedDatabaseMemoIndex, savedMemoBytes(number, 1), savedMemoUnchanged(number))};
            DSMemoValue* formulaMemo[] = {
                memoValue(kSavedFormulaMemoIndex, savedMemoBytes(number, 2), savedMemoUnchanged(number))};
            ASSERT_EQ(records.addRecord(parts, databaseMemo, formulaMemo, false), Status::Ok) << number;
            // Each record adds two values, so the list is emptied after every 33rd record and a
            // large fill doesn't pile up thousands of buffers. It may only happen after addRecord
            // has returned, as that call works with pointers into the list.
            if (m_values.size() > 64)
                m_values.clear();
        }
        ASSERT_EQ(records.finishFirstPass(), Status::Ok);
    }

    // Reads every record back and compares it with what fill stored.
    void expectRecords(SRSavedRecords& records, uint32_t count)
    {
        // The expected bytes are worked out again from the record number and the layout, so
        // nothing has to be kept from fill. The same check thus serves the object that was filled,
        // one loaded from a file and one converted from older data.
        const SRSavedRecordsLayout& layout = records.getLayout();
        ASSERT_EQ(records.getRecordCount(), count);
        std::vector<uint8_t> database;
        std::vector<uint8_t> formula;
        for (uint32_t number = 0; number < count; ++number) {
            bool available = false;
            ASSERT_EQ(records.getRecord(number, database, formula, available), Status::Ok) << number;
            ASSERT_TRUE(available) << number;
            if (layout.recordLength) {
                Bytes expected = savedDatabasePart(number, layout.recordLength);
                // Only the first recordLength bytes are compared, because the buffer getRecord
                // fills isn't required here to end exactly there.
                Bytes read(database.begin(), database.begin() + layout.recordLength);
                const bool spill = layout.recordLength >= kSavedSpillOffset + kSavedSpillSize && savedHasSpill(number);
                // What lies in the place of a spilled value is a slot of the store's own making,
                // so its content can't be predicted. It is zeroed on both sides, and the value is
                // checked through readSpilledValue instead.
                if (spill) {
                    // The place holds the slot; the value comes from the
                    // spilled data.
                    std::fill(expected.begin() + kSavedSpillOffset,
                        expected.begin() + kSavedSpillOffset + kSavedSpillSize, 0);
                    std::fill(read.begin() + kSavedSpillOffset, read.begin() + kSavedSpillOffset + kSavedSpillSize, 0);
                    std::vector<uint8_t> value;
                    ASSERT_EQ(records.readSpilledValue(number, false, kSavedSpillOffset, kSavedSpillSize, value),
                        Status::Ok)
                        << number;
                    // The whole value of 708 bytes has to come back, although the place given to
                    // the call is only 600 bytes long.
                    ASSERT_EQ(Bytes(value.begin(), value.end()), savedSpilledBytes(number)) << number;
                }
                ASSERT_EQ(read, expected) << number;
            }
            if (layout.formulaRecordLength) {
                ASSERT_EQ(Bytes(formula.begin(), formula.begin() + layout.formulaRecordLength),
                    savedFormulaPart(number, layout.formulaRecordLength))
                    << number;
            }
            // Read into buffers of the part lengths (filled with a mark
            // first), the record is the same, byte for byte.
            ASSERT_EQ(records.getDatabasePartLength(), layout.recordLength);
            ASSERT_EQ(records.getFormulaPartLength(), layout.formulaRecordLength);
            // Bytes that getRecordInto fails to write keep the mark 0xA5 and show up in the
            // comparison. Buffers of exactly the part length also leave no room for extra bytes.
            std::vector<uint8_t> databaseInto(layout.recordLength, 0xA5);
            std::vector<uint8_t> formulaInto(layout.formulaRecordLength, 0xA5);
            bool availableInto = false;
            // A part of length zero is passed as a null pointer with length 0, so layouts without
            // a formula part go through this call too.
            ASSERT_EQ(records.getRecordInto(number, databaseInto.empty() ? nullptr : databaseInto.data(),
                          layout.recordLength, formulaInto.empty() ? nullptr : formulaInto.data(),
                          layout.formulaRecordLength, availableInto),
                Status::Ok)
                << number;
            ASSERT_TRUE(availableInto) << number;
            // Compared with the raw result of getRecord, not with the zeroed copy, so both ways of
            // reading must also agree on the bytes in a spill slot.
            ASSERT_EQ(databaseInto, std::vector<uint8_t>(database.begin(), database.begin() + layout.recordLength))
                << number;
            ASSERT_EQ(formulaInto,
                std::vector<uint8_t>(formula.begin(), formula.begin() + layout.formulaRecordLength))
                << number;
            for (bool formulaPart : {false, true}) {
                if ((formulaPart ? layout.formulaMemoCount : layout.databaseMemoCount) == 0)
                    continue;
                DSMemoValue target;
                // The target tells by its index which memo value it wants, so it has to carry the
                // index fill stored the value under for that part.
                target.setMemoIndex(formulaPart ? kSavedFormulaMemoIndex : kSavedDatabaseMemoIndex);
                DSMemoValue* targets[] = {&target};
                ASSERT_EQ(records.readRecordMemos(number, formulaPart, targets, 1), Status::Ok) << number;
                uint32_t size = 0;
                const auto* bytes = static_cast<const uint8_t*>(target.getLoadedBytes(size));
                ASSERT_NE(bytes, nullptr) << number;
                // The loaded bytes may be more than the value, for instance by a terminator, so
                // they are cut to the value size. Salt 2 belongs to the formula part and salt 1 to
                // the database part, as in fill.
                ASSERT_EQ(Bytes(bytes, bytes + std::min(size, target.getValueSize())),
                    savedMemoBytes(number, formulaPart ? 2 : 1))
                    << number << (formulaPart ? " formula" : " database");
            }
        }
    }

    // Saves `records` into the storage; the archive's bytes.
    Bytes save(SRSavedRecords& records, IStorage* target)
    {
        // The status is carried out of the callback by reference, because SavedArchiveBytes::write
        // returns only the bytes. When the save fails, the last code of the error chain, the
        // innermost cause, is printed.
        uint32_t status = Status::Ok;
        Bytes bytes = SavedArchiveBytes::write(
            [&](CSRecordArchive& archive) { status = records.Save(archive, streamsOf(target)); });
        EXPECT_EQ(status, Status::Ok) << (savedErrorChain().empty() ? 0 : savedErrorChain().back());
        return bytes;
    }

    // A fresh object loaded from the archive and the storage; null when it
    // does not load.
    SavedRecordsPtr load(const Bytes& archiveBytes, IStorage* source, const SRSavedRecordsLayout& layout,
        uint32_t* failure = nullptr)
    {
        // Loading has two steps: loadSavedRecords takes in the description, and prepareLoadedData
        // makes the records readable. The second runs only if the first succeeded, and `failure`
        // gets the status of the step that failed. Batches are read when their records are asked
        // for, so the source storage must stay open as long as the result is used.
        SavedRecordsPtr records = makeRecords(layout);
        auto archive = SavedArchiveBytes::reader(archiveBytes);
        uint32_t status = records->loadSavedRecords(*archive, streamsOf(source));
        if (status == Status::Ok)
            status = records->prepareLoadedData();
        if (failure)
            *failure = status;
        // On failure the object is released on return and the caller sees only null, so a test
        // that wants to look at a half-loaded object calls the two steps itself.
        return status == Status::Ok ? std::move(records) : nullptr;
    }

    // The tags of the records of an archive, in order.
    static std::vector<uint16_t> tagsOf(const Bytes& bytes, std::map<uint16_t, uint16_t>* versions = nullptr)
    {
        std::vector<uint16_t> tags;
        auto archive = SavedArchiveBytes::reader(bytes);
        // Stops at the first header that can't be read, which for a whole archive is its end. A
        // damaged archive gives a shorter list, so the comparison with the expected tags fails
        // instead of the loop.
        for (;;) {
            uint16_t tag = 0;
            uint16_t version = 0;
            uint32_t length = 0;
            if (archive->readRecordHeader(tag, version, length) != Status::Ok)
                break;
            tags.push_back(tag);
            // When a tag occurs more than once, as 38 does with several sort fields, the version
            // of its last record stays in the map.
            if (versions)
                (*versions)[tag] = version;
            if (archive->skipRestOfRecord() != Status::Ok)
                break;
        }
        return tags;
    }

    // The records fill stores, as one block of each part.
    static Bytes olderRecordBlock(uint32_t count, uint32_t length, bool formulaPart)
    {
        Bytes block;
        for (uint32_t number = 0; number < count; ++number) {
            const Bytes part = formulaPart ? savedFormulaPart(number, length) : savedDatabasePart(number, length);
            block.insert(block.end(), part.begin(), part.end());
        }
        return block;
    }

    // Older saved data of `count` records in the storage `name`, the
    // formula stream left out unless `withFormulas`; the archive's bytes.
    Bytes writeOlderSavedData(const std::string& name, uint32_t count, bool withFormulas, int16_t inReadingOrder = 1)
    {
        // Each block is put behind some lead bytes, 37 for the records and 5 for the formulas, and
        // the description gives that offset. A reader that started at the beginning of the stream
        // would meet the lead instead of the block.
        IStorage* target = storage(name, true);
        const Bytes records = implodedBytes(olderRecordBlock(count, kOlderLayout.recordLength, false));
        const Bytes formulas = implodedBytes(olderRecordBlock(count, kOlderLayout.formulaRecordLength, true));
        OlderStreams streams;
        streams.records = OlderStream{21, 37, static_cast<uint32_t>(records.size())};
        // Without formulas the stream number is 0, which marks a stream as absent, while the
        // formula record length stays in the description. The loaded data then has formula fields
        // but no values for them.
        streams.formulas = OlderStream{withFormulas ? 22u : 0u, 5, static_cast<uint32_t>(formulas.size())};
        writeStream(target, streams.records.number, u"SavedRecordsStream", records, streams.records.first);
        if (withFormulas)
            writeStream(target, streams.formulas.number, u"FormulaRecordsStream", formulas, streams.formulas.first);
        // Released before returning, so that the file is complete and loadOlder can open it again
        // for reading.
        releaseStorage(name);
        return olderDescription(static_cast<uint16_t>(kOlderLayout.recordLength),
            static_cast<uint16_t>(kOlderLayout.formulaRecordLength), count, streams, inReadingOrder);
    }

    void writeStream(IStorage* target, uint32_t number, const char16_t* name, const Bytes& bytes, uint32_t lead)
    {
        writeOlderStream(m_permanent, m_document.get(), target, number, name, bytes, lead);
    }

    // A fresh object of the older layout loaded as `format` from the
    // archive and the storage `name`; the status of preparing its data.
    uint32_t loadOlder(SavedRecordsPtr& records, const Bytes& archiveBytes, const std::string& name, uint16_t format)
    {
        records = makeRecords(kOlderLayout);
        auto archive = SavedArchiveBytes::reader(archiveBytes);
        // Reading the description is expected to work for every older file, and a damaged or
        // unusable block only shows in prepareLoadedData. That is the status handed back, while
        // `records` is filled in either case for the caller to inspect.
        EXPECT_EQ(records->loadSavedRecords(*archive, streamsOf(storage(name, false)), format), Status::Ok);
        return records->prepareLoadedData();
    }

    // 120 bytes is below the 700 needed for spilling, and both memo counts are 0, because memo
    // values of the older formats are refused with NotSupported. Data of this layout can therefore
    // be converted completely.
    static constexpr SRSavedRecordsLayout kOlderLayout{120, 24, 0, 0};

    // The order of these members matters. Each manager is built from the members above it: m_temp
    // takes the address of m_documentStreams, and m_permanent takes the document. They are also
    // destroyed in reverse, so the module goes last.
    TestModule m_module;
    std::unique_ptr<RDReportDocument> m_document = std::make_unique<RDReportDocument>();
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_temp{&m_documentStreams};
    DSPmtStreamMgr m_permanent{m_document.get()};
    std::vector<std::unique_ptr<DSMemoValue>> m_values;
    std::filesystem::path m_folder;
    // The storages opened by storage() and not yet released, by name. An entry is null when
    // opening the file failed.
    std::map<std::string, IStorage*> m_storages;
};

// Uses every kind of stored data at once: database parts long enough for spilled values, formula
// parts, and one memo value in each part.
const SRSavedRecordsLayout kSavedFullLayout{1000, 16, 1, 1};

// Covers the whole way of the data: filling, reading while batches are being written out, saving,
// and reading again through a fresh object that has only the archive bytes and the reopened file.
TEST_F(SRSavedRecordsTest, TwoThousandFiveHundredRecordsWrittenOutByTheWorkerRoundTripThroughACompoundFile)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    ASSERT_NE(records, nullptr);
    fill(*records, 2500);
    // Read while the worker may still hold the last batches.
    expectRecords(*records, 2500);
    const Bytes archive = save(*records, storage("first", true));
    releaseStorage("first");

    IStorage* source = storage("first", false);
    SavedRecordsPtr loaded = load(archive, source, kSavedFullLayout);
    ASSERT_NE(loaded, nullptr) << (savedErrorChain().empty() ? 0 : savedErrorChain().back());
    EXPECT_EQ(loaded->getSavedRecordLength(), 1000u);
    EXPECT_EQ(loaded->getSavedFormulaRecordLength(), 16u);
    // 524 records of 1,000 bytes fill a 512 KB batch.
    EXPECT_EQ(loaded->getRecordStore()->getBatchCount(), 5u);
    // The list of record headers counts the record batches and the memo batches together, here 5 +
    // 3 = 8.
    EXPECT_EQ(loaded->getRecordHeaders().size(), size_t{5} + loaded->getMemoBatchCount());
    EXPECT_EQ(loaded->getMemoBatchCount(), 3u) << "1000 memo blocks a batch";
    EXPECT_EQ(loaded->getMemoHeaders().size(), 3u);
    expectRecords(*loaded, 2500);
}

// Compares the places given in record 45 with the stream lengths found by olefile, which shares no
// code with the storage used for writing. An error made the same way in writing and reading would
// otherwise go unseen.
TEST_F(SRSavedRecordsTest, EachStreamIsAsLongAsItsPlaceInRecordFortyFive)
{
    std::string python = "/usr/bin/python3";
    if (!storagetest::RunCommand(python + " -c 'import olefile'"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 1200);
    const Bytes archive = save(*records, storage("listed", true));
    releaseStorage("listed");

    const std::filesystem::path script = m_folder / "list.py";
    // The stream object is a temporary, so the script is written out and closed at the end of this
    // statement, before Python is started on it.
    std::ofstream(script) << "import sys, olefile\n"
                             "ole = olefile.OleFileIO(sys.argv[1])\n"
                             "for entry in ole.listdir(streams=True, storages=False):\n"
                             "    print('/'.join(entry) + '|' + str(ole.get_size(entry)))\n";
    const auto listing = storagetest::RunCommand(python + " " + storagetest::Quoted(script.string()) + " "
        + storagetest::Quoted(pathOf("listed").string()));
    ASSERT_TRUE(listing.has_value());
    std::map<std::string, uint64_t> sizes;
    std::istringstream lines(*listing);
    for (std::string line; std::getline(lines, line);) {
        // The size stands behind the last bar, so the split is searched from the end and a bar
        // inside an element's name would do no harm.
        const size_t bar = line.rfind('|');
        ASSERT_NE(bar, std::string::npos) << line;
        sizes[line.substr(0, bar)] = std::stoull(line.substr(bar + 1));
    }

    // Record 45 as a reader takes it from the archive.
    SavedRecordsPtr loaded = load(archive, storage("listed", false), kSavedFullLayout);
    ASSERT_NE(loaded, nullptr);
    struct Expected {
        SRSavedRecords::StreamIndex stream;
        const char* name;
    };
    const Expected streams[] = {{SRSavedRecords::RecordStream, "SavedRecordsStream"},
        {SRSavedRecords::FormulaStream, "FormulaRecordsStream"}, {SRSavedRecords::MemoStream, "MemoValuesStream"},
        {SRSavedRecords::DatabaseSpillStream, "DatabaseSpilledFields"}};
    for (const Expected& expected : streams) {
        const DSPmtStreamInfo& info = loaded->getStreamInfo(expected.stream);
        ASSERT_NE(info.streamNumber, 0u) << expected.name;
        // An element's name is the stream's name, a space, its number and the letter l. Stream
        // number 7 would be "SavedRecordsStream 7l".
        const std::string element = std::string(expected.name) + " " + std::to_string(info.streamNumber) + "l";
        ASSERT_EQ(sizes.count(element), 1u) << element << " in\n" << *listing;
        EXPECT_GT(info.second, 0u) << element;
        // `first` is where the data begins in the stream and `second` how long it is, so their sum
        // must be the stream's whole length: no bytes may follow the data.
        EXPECT_EQ(sizes[element], uint64_t{info.first} + info.second) << element;
    }
    // Nothing was spilled from the formula parts and no order was stored.
    EXPECT_EQ(loaded->getStreamInfo(SRSavedRecords::FormulaSpillStream).streamNumber, 0u);
    // A stream number of 0 means that the stream was never made. With two of the six absent, the
    // file must hold exactly the four streams listed above.
    EXPECT_EQ(loaded->getStreamInfo(SRSavedRecords::IndexStream).streamNumber, 0u);
    EXPECT_EQ(sizes.size(), 4u) << *listing;
    // The placements add up to the pieces the headers give.
    EXPECT_EQ(loaded->getStreamInfo(SRSavedRecords::DatabaseSpillStream).second,
        loaded->getStreamLength(SRSavedRecords::DatabaseSpillKind));
    EXPECT_EQ(loaded->getStreamInfo(SRSavedRecords::FormulaStream).second,
        loaded->getStreamLength(SRSavedRecords::FormulaRecordsKind));
}

TEST_F(SRSavedRecordsTest, TheDescriptionIsRecordsFortyFourFortyFiveTheSortInfosAndFortySix)
{
    struct Case {
        uint32_t sortFields;
        std::vector<uint16_t> tags;
    };
    // The sort infos stand between records 45 and 46, one record 38 for each sort field, so two
    // fields give 44, 45, 38, 38, 46.
    const Case cases[] = {{0, {44, 45, 46}}, {2, {44, 45, 38, 38, 46}}};
    for (const Case& test : cases) {
        SavedRecordsPtr records = makeRecords(kSavedFullLayout);
        for (uint32_t field = 0; field < test.sortFields; ++field) {
            SRSortFieldInfo info;
            info.valueType = 6;
            // The two fields differ in offset and direction, so addUnlessPresent takes in both.
            // Equal ones would be dropped, and the expected tags would not match.
            info.offset = 8 * field;
            info.length = 8;
            info.direction = static_cast<int16_t>(field);
            ASSERT_TRUE(records->getSortInfo().addUnlessPresent(info));
        }
        fill(*records, 30);
        const std::string name = "sorted" + std::to_string(test.sortFields);
        const Bytes archive = save(*records, storage(name, true));
        EXPECT_EQ(tagsOf(archive), test.tags) << test.sortFields;
        releaseStorage(name);
        SavedRecordsPtr loaded = load(archive, storage(name, false), kSavedFullLayout);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->getSortInfo() == records->getSortInfo());
        expectRecords(*loaded, 30);
    }
}

TEST_F(SRSavedRecordsTest, RecordLengthsPastSixteenBitsWidenRecordFortyFive)
{
    struct Case {
        uint32_t recordLength;
        uint32_t formulaLength;
        uint16_t version;
    };
    // 65535 is the largest length that fits in 16 bits and keeps version 0x701. Either length
    // going past it is enough for 0x702, as the cases 70000/8 and 16/70000 show.
    const Case cases[] = {{65535, 8, 0x701}, {70000, 8, 0x702}, {16, 70000, 0x702}, {200, 0, 0x701}};
    for (const Case& test : cases) {
        const SRSavedRecordsLayout layout{test.recordLength, test.formulaLength, 0, 0};
        SavedRecordsPtr records = makeRecords(layout);
        ASSERT_NE(records, nullptr);
        // Three records are enough, as the subject is the width of the lengths. None of records 0
        // to 2 is picked for spilling, so even the long parts are stored whole.
        fill(*records, 3);
        const std::string name = "wide" + std::to_string(test.recordLength) + "-" + std::to_string(test.formulaLength);
        const Bytes archive = save(*records, storage(name, true));
        std::map<uint16_t, uint16_t> versions;
        tagsOf(archive, &versions);
        EXPECT_EQ(versions[45], test.version) << name;
        releaseStorage(name);
        // The object is made with an empty layout, so the lengths checked next can only come from
        // the archive.
        SavedRecordsPtr loaded = load(archive, storage(name, false), SRSavedRecordsLayout{});
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_EQ(loaded->getSavedRecordLength(), test.recordLength) << name;
        EXPECT_EQ(loaded->getSavedFormulaRecordLength(), test.formulaLength) << name;
        // Without formula fields there is no formula stream.
        EXPECT_EQ(loaded->getStreamInfo(SRSavedRecords::FormulaStream).streamNumber != 0, test.formulaLength != 0);
        expectRecords(*loaded, 3);
    }
}

TEST_F(SRSavedRecordsTest, StreamNumbersStayForTheSameFileAndMovedDataShiftsItsHeaders)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 1100);
    IStorage* first = storage("first", true);
    const Bytes once = save(*records, first);
    // The entries stand in the order of StreamIndex, because the loops below index this array with
    // that enumeration. A new stream has to be added at its matching place.
    const std::array<DSPmtStreamInfo, 6> saved = {records->getStreamInfo(SRSavedRecords::RecordStream),
        records->getStreamInfo(SRSavedRecords::MemoStream), records->getStreamInfo(SRSavedRecords::FormulaStream),
        records->getStreamInfo(SRSavedRecords::IndexStream),
        records->getStreamInfo(SRSavedRecords::DatabaseSpillStream),
        records->getStreamInfo(SRSavedRecords::FormulaSpillStream)};
    // Saving unchanged records again to the same storage must neither write the batches a second
    // time nor move them, so even the archive bytes are equal.
    const Bytes twice = save(*records, first);
    EXPECT_EQ(twice, once) << "the same numbers, places and headers";
    for (uint32_t stream = 0; stream < SRSavedRecords::StreamCount; ++stream)
        EXPECT_TRUE(records->getStreamInfo(static_cast<SRSavedRecords::StreamIndex>(stream)) == saved[stream])
            << stream;
    releaseStorage("first");

    // Loaded from the first file and saved to a second, whose record stream
    // already holds 100 bytes of something else: the batches land behind
    // them and their headers move as far.
    SavedRecordsPtr loaded = load(once, storage("first", false), kSavedFullLayout);
    ASSERT_NE(loaded, nullptr);
    std::vector<uint32_t> offsets;
    // The offsets are copied as plain numbers before the save, because the save changes the header
    // objects themselves.
    for (const auto& header : loaded->getRecordHeaders())
        offsets.push_back(header->compressedOffset);
    IStorage* second = storage("second", true);
    // The document's counter gives the number the next stream will get. The test makes a stream
    // under that number beforehand, so that the save finds its record stream already in use.
    const uint32_t nextNumber = m_document->getObjectCounter();
    CSFileBase* before = m_permanent.openPermStream(nextNumber, u"SavedRecordsStream", DSPmtStreamMgr::CreateMode,
        m_document.get(), second);
    ASSERT_NE(before, nullptr);
    // Opening the stream raised the counter; the save is to take its number.
    m_document->setObjectCounter(nextNumber);
    // Takes a hold of its own on the stream, so that it stays open across the save. It is given
    // back by releasePermStream further down, before the storage is released.
    ASSERT_EQ(m_permanent.addRef(nextNumber, u"SavedRecordsStream", second), Status::Ok);
    const Bytes other(100, 0xA5);
    ASSERT_EQ(before->write(other.data(), 100), Status::Ok);
    const Bytes moved = save(*loaded, second);
    const DSPmtStreamInfo& info = loaded->getStreamInfo(SRSavedRecords::RecordStream);
    EXPECT_EQ(info.streamNumber, nextNumber);
    EXPECT_EQ(info.first, 100u);
    EXPECT_EQ(info.second, saved[SRSavedRecords::RecordStream].second);
    ASSERT_EQ(loaded->getRecordHeaders().size(), offsets.size());
    // Each header must move by the 100 bytes already in the stream, and by the same amount for
    // all: a batch at offset 0 in the first file is at 100 in the second.
    for (size_t index = 0; index < offsets.size(); ++index)
        EXPECT_EQ(loaded->getRecordHeaders()[index]->compressedOffset, offsets[index] + 100) << index;
    for (uint32_t stream = 0; stream < SRSavedRecords::StreamCount; ++stream) {
        const uint32_t number = loaded->getStreamInfo(static_cast<SRSavedRecords::StreamIndex>(stream)).streamNumber;
        // The index stream and the formula spill stream were never made and have number 0 in both
        // files, so only streams that exist are asked to have a new number.
        if (saved[stream].streamNumber != 0) {
            EXPECT_NE(number, saved[stream].streamNumber) << "another file, new numbers: " << stream;
        }
    }
    ASSERT_EQ(m_permanent.releasePermStream(nextNumber, u"SavedRecordsStream", second, m_document.get(), false),
        Status::Ok);
    // The loaded object reads its records still, and so does one loaded
    // from the second file.
    expectRecords(*loaded, 1100);
    releaseStorage("second");
    SavedRecordsPtr again = load(moved, storage("second", false), kSavedFullLayout);
    ASSERT_NE(again, nullptr) << (savedErrorChain().empty() ? 0 : savedErrorChain().back());
    expectRecords(*again, 1100);
}

// Damage done to the saved data after it was written.
enum class SavedDamage {
    CutArchive,
    NewerDescription,
    ShortRecordStream,
    MissingSpillStream,
    GarbledBatch,
    GarbledSpilledValues,
};

TEST_F(SRSavedRecordsTest, DamagedSavedDataIsAnsweredWithStatusCodes)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    // 700 records make two batches, records 0 to 523 and 524 to 699. The damage is done to the
    // first, and the second shows that reading goes on elsewhere.
    fill(*records, 700);
    const Bytes archive = save(*records, storage("good", true));
    const DSPmtStreamInfo recordStream = records->getStreamInfo(SRSavedRecords::RecordStream);
    const DSPmtStreamInfo spillStream = records->getStreamInfo(SRSavedRecords::DatabaseSpillStream);
    ASSERT_NE(spillStream.streamNumber, 0u);
    // The last bytes of the first batch's pieces: the inflated bytes all
    // come out before the damage shows.
    const SRBatchHeader& first = *records->getRecordHeaders().front();
    ASSERT_TRUE(first.spillPresent);
    // Four bytes before the end of the piece, counted from the start of the stream. These numbers
    // are worked out before the storage is released, and the damage is later written exactly
    // there.
    const uint32_t batchEnd = first.compressedOffset + first.compressedLength - 4;
    const uint32_t spillEnd = first.spillOffset + first.spillLength - 4;
    releaseStorage("good");
    // The file is read as raw bytes only after the storage has been released. Each case then
    // starts from a copy of its own, so damage from one case can't reach the next.
    const Bytes goodFile = [&] {
        std::ifstream in(pathOf("good"), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();

    struct Case {
        SavedDamage damage;
        const char* name;
        // Where the failure shows: loading, or reading the records.
        bool whenRead;
        uint32_t cause;
    };
    // `cause` is looked for anywhere in the error chain. The status returned is more general:
    // SavedDataFailed when loading, or a read status when the damage lies inside a batch.
    const Case cases[] = {
        {SavedDamage::CutArchive, "an archive cut inside record 45", false, Status::EndOfFile},
        {SavedDamage::NewerDescription, "record 45 of a newer version", false, Status::BadVersion},
        {SavedDamage::ShortRecordStream, "a record stream shorter than its place", false, Status::InvalidTlvRecord},
        {SavedDamage::MissingSpillStream, "a spilled-field stream gone", false, Status::MemoryFull},
        {SavedDamage::GarbledBatch, "a batch's bytes garbled", true, Status::CompressedDataDamaged},
        {SavedDamage::GarbledSpilledValues, "a batch's spilled values garbled", true, Status::CompressedDataDamaged},
    };
    for (const Case& test : cases) {
        ClearCurrentError();
        Bytes bytes = archive;
        const std::string name = std::string("damaged") + std::to_string(static_cast<int>(test.damage));
        {
            std::ofstream(pathOf(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(goodFile.data()), static_cast<std::streamsize>(goodFile.size()));
        }
        if (test.damage == SavedDamage::CutArchive) {
            // Record 45 begins after record 44, whose record is short.
            bytes.resize(bytes.size() / 2);
        } else if (test.damage == SavedDamage::NewerDescription) {
            // Built by hand with the three records in their usual order. Version 0x703 is one
            // above the highest a save writes in these tests, so the version alone has to be
            // enough for refusing it.
            bytes = SavedArchiveBytes::write([](CSRecordArchive& written) {
                ASSERT_EQ(written.beginRecord(SRSavedRecords::SortRecordTag, 0x701, 4), Status::Ok);
                ASSERT_EQ(written.writeWord(0), Status::Ok);
                ASSERT_EQ(written.endRecord(), Status::Ok);
                ASSERT_EQ(written.beginRecord(SRSavedRecords::DescriptionTag, 0x703, 4), Status::Ok);
                ASSERT_EQ(written.writeDword(0), Status::Ok);
                ASSERT_EQ(written.endRecord(), Status::Ok);
                ASSERT_EQ(written.beginRecord(SRSavedRecords::EndTag, 0x701, 0), Status::Ok);
                ASSERT_EQ(written.endRecord(), Status::Ok);
            });
        } else {
            // Opened directly and not through storage(), because it has to be writable. It is
            // released at the end of this block, since the load that follows opens the same file
            // exclusively.
            IStorage* writable = nullptr;
            const std::u16string path = pathOf(name).u16string();
            ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &writable),
                S_OK);
            CString element;
            if (test.damage == SavedDamage::MissingSpillStream) {
                ASSERT_TRUE(CSDoc::makeNamedStreamName(element, u"DatabaseSpilledFields", spillStream.streamNumber));
                ASSERT_EQ(writable->DestroyElement(element.GetString()), S_OK);
            } else if (test.damage == SavedDamage::GarbledSpilledValues) {
                CSOleStreamFile stream;
                ASSERT_TRUE(CSDoc::makeNamedStreamName(element, u"DatabaseSpilledFields", spillStream.streamNumber));
                ASSERT_TRUE(stream.openStream(writable, element, STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
                uint32_t position = 0;
                // Overwrites the last four bytes of the first batch's spilled values and leaves
                // the stream's length as it is. The places in the description still fit, so
                // loading succeeds and the damage shows only when a value is read.
                ASSERT_EQ(stream.seek(static_cast<int32_t>(spillEnd), CSFileBase::begin, position), Status::Ok);
                const Bytes garbage(4, 0xC3);
                ASSERT_EQ(stream.write(garbage.data(), 4), Status::Ok);
                ASSERT_EQ(stream.close(), Status::Ok);
            } else {
                CSOleStreamFile stream;
                ASSERT_TRUE(CSDoc::makeNamedStreamName(element, u"SavedRecordsStream", recordStream.streamNumber));
                ASSERT_TRUE(stream.openStream(writable, element, STGM_READWRITE | STGM_SHARE_EXCLUSIVE));
                if (test.damage == SavedDamage::ShortRecordStream) {
                    ULARGE_INTEGER size{};
                    // One byte less than first + second, the smallest shortening that makes the
                    // place in record 45 reach past the stream's end.
                    size.QuadPart = recordStream.first + recordStream.second - 1;
                    ASSERT_EQ(stream.getStream()->SetSize(size), S_OK);
                } else {
                    uint32_t position = 0;
                        ASSERT_EQ(stream.seek(static_cast<int32_t>(batchEnd), CSFileBase::begin, position), Status::Ok);
                    const Bytes garbage(4, 0x5C);
                    ASSERT_EQ(stream.write(garbage.data(), 4), Status::Ok);
                }
                ASSERT_EQ(stream.close(), Status::Ok);
            }
            writable->Release();
        }
        uint32_t failure = Status::Ok;
        SavedRecordsPtr loaded = load(bytes, storage(name, false), kSavedFullLayout, &failure);
        if (!test.whenRead) {
            EXPECT_EQ(loaded, nullptr) << test.name;
            EXPECT_EQ(failure, SRDataStatus::SavedDataFailed) << test.name;
            EXPECT_TRUE(savedChainHas(test.cause)) << test.name << " " << ::testing::PrintToString(savedErrorChain());
        } else if (test.damage == SavedDamage::GarbledSpilledValues) {
            ASSERT_NE(loaded, nullptr) << test.name;
            std::vector<uint8_t> database;
            std::vector<uint8_t> formula;
            bool available = false;
            // Record 4 lies in the damaged batch and has a spilled value. Its database part comes
            // from the record stream, which is intact, so only the value fails.
            ASSERT_EQ(loaded->getRecord(4, database, formula, available), Status::Ok) << "the record itself reads";
            std::vector<uint8_t> value;
            EXPECT_EQ(loaded->readSpilledValue(4, false, kSavedSpillOffset, kSavedSpillSize, value),
                SRDataStatus::PositionFailed);
            EXPECT_TRUE(savedChainHas(test.cause)) << test.name;
            // Another value of the batch answers the same; one of another
            // batch reads.
            ClearCurrentError();
            EXPECT_EQ(loaded->readSpilledValue(14, false, kSavedSpillOffset, kSavedSpillSize, value),
                SRDataStatus::PositionFailed);
            EXPECT_TRUE(savedChainHas(test.cause)) << test.name;
            // Record 604 lies in the second batch and has a spilled value too, since 604 % 10 is
            // 4.
            ASSERT_EQ(loaded->getRecord(604, database, formula, available), Status::Ok);
            ASSERT_EQ(loaded->readSpilledValue(604, false, kSavedSpillOffset, kSavedSpillSize, value), Status::Ok);
            EXPECT_EQ(Bytes(value.begin(), value.end()), savedSpilledBytes(604));
        } else {
            ASSERT_NE(loaded, nullptr) << test.name;
            std::vector<uint8_t> database;
            std::vector<uint8_t> formula;
            bool available = false;
            EXPECT_EQ(loaded->getRecord(0, database, formula, available), SRDataStatus::ReadDatabasePartFailed)
                << test.name;
            EXPECT_TRUE(savedChainHas(test.cause)) << test.name;
            // Asked again, the batch answers the same.
            ClearCurrentError();
            EXPECT_EQ(loaded->getRecord(1, database, formula, available), SRDataStatus::ReadDatabasePartFailed);
            EXPECT_TRUE(savedChainHas(test.cause)) << test.name;
            // The other batches read on.
            EXPECT_EQ(loaded->getRecord(600, database, formula, available), Status::Ok) << test.name;
            // Record 600 has no spilled value, so all 1000 bytes can be compared without zeroing a
            // place.
            EXPECT_EQ(Bytes(database.begin(), database.begin() + 1000), savedDatabasePart(600, 1000));
        }
        // The object is let go before its storage, because its loaded streams belong to that
        // storage.
        loaded.reset();
        releaseStorage(name);
    }
}

TEST_F(SRSavedRecordsTest, BatchHeadersAreReadOnlyFromFormatsThatHoldThem)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 40);
    const Bytes archive = save(*records, storage("formats", true));
    releaseStorage("formats");
    IStorage* source = storage("formats", false);
    struct Case {
        uint16_t format;
        bool reads;
    };
    // The same archive and file are read under four format numbers. 0x801 is the first that takes
    // in batch headers, and 0x800 lies just below the border.
    for (const Case& test : {Case{0x700, false}, Case{0x800, false}, Case{0x801, true}, Case{0x900, true}}) {
        ClearCurrentError();
        SavedRecordsPtr loaded = makeRecords(kSavedFullLayout);
        auto reader = SavedArchiveBytes::reader(archive);
        // Loading the description succeeds for all four formats. Only the header list and the
        // outcome of prepareLoadedData tell them apart.
        ASSERT_EQ(loaded->loadSavedRecords(*reader, streamsOf(source), test.format), Status::Ok) << test.format;
        EXPECT_EQ(loaded->getSavedFormat(), test.format);
        EXPECT_EQ(loaded->getRecordHeaders().empty(), !test.reads) << test.format;
        const uint32_t status = loaded->prepareLoadedData();
        if (test.reads) {
            ASSERT_EQ(status, Status::Ok) << test.format;
            expectRecords(*loaded, 40);
        } else {
            // Memo values of the older layout are not taken in.
            EXPECT_EQ(status, SRDataStatus::SavedDataFailed) << test.format;
            EXPECT_TRUE(savedChainHas(Status::NotSupported)) << test.format;
            EXPECT_FALSE(loaded->isPrepared());
        }
    }
}

TEST_F(SRSavedRecordsTest, TheVersionTestTellsTheNewerLayoutFromDataOfVersion700)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 5);
    const Bytes archive = save(*records, storage("versions", true));
    releaseStorage("versions");
    IStorage* source = storage("versions", false);
    struct Case {
        uint16_t format;
        bool above;
    };
    // The border is strict: 0x700 itself doesn't count as above, and 0x701 does. The data is never
    // prepared, so only the format number passed in decides.
    for (const Case& test : {Case{0x600, false}, Case{0x700, false}, Case{0x701, true}, Case{0x800, true},
             Case{0x900, true}}) {
        ClearCurrentError();
        SavedRecordsPtr loaded = makeRecords(kSavedFullLayout);
        auto reader = SavedArchiveBytes::reader(archive);
        ASSERT_EQ(loaded->loadSavedRecords(*reader, streamsOf(source), test.format), Status::Ok) << test.format;
        EXPECT_EQ(loaded->isAboveVersion700(), test.above) << test.format;
    }
}

TEST_F(SRSavedRecordsTest, RebuiltFormulaRecordsAreWrittenAgainBesideTheRecordsAsTheyWere)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 1100);
    IStorage* file = storage("rebuilt", true);
    (void)save(*records, file);
    const DSPmtStreamInfo recordsBefore = records->getStreamInfo(SRSavedRecords::RecordStream);
    const DSPmtStreamInfo formulasBefore = records->getStreamInfo(SRSavedRecords::FormulaStream);

    // Formulas of another length and other memo values.
    const SRSavedRecordsLayout rebuilt{1000, 24, 1, 1};
    // Replaces the formula side alone: parts grow from 16 to 24 bytes, and the database side of
    // the layout must stay the same. The formula records are then added again for every record
    // number and closed by finishFormulaRecords before the next save.
    ASSERT_EQ(records->resetFormulaRecords(rebuilt), Status::Ok);
    for (uint32_t number = 0; number < 1100; ++number) {
        // The offset of 40000 leads to seed 47000 for record 0 instead of 7000, so formula bytes
        // left from the first save would not match.
        const Bytes formula = savedFormulaPart(number + 40000, 24);
        // Takes the expected bytes of the following record and never marks a value as unchanged,
        // so each value is stored in its own right.
        DSMemoValue* memo[] = {memoValue(kSavedFormulaMemoIndex, savedMemoBytes(number + 1, 2), false)};
        ASSERT_EQ(records->addFormulaRecord(formula.data(), {}, number, memo), Status::Ok) << number;
        if (m_values.size() > 64)
            m_values.clear();
    }
    ASSERT_EQ(records->finishFormulaRecords(), Status::Ok);
    const Bytes archive = save(*records, file);
    // The record stream was not written again; the formula stream was,
    // under its number.
    EXPECT_TRUE(records->getStreamInfo(SRSavedRecords::RecordStream) == recordsBefore);
    EXPECT_EQ(records->getStreamInfo(SRSavedRecords::FormulaStream).streamNumber, formulasBefore.streamNumber);
    EXPECT_NE(records->getStreamInfo(SRSavedRecords::FormulaStream).second, formulasBefore.second);
    releaseStorage("rebuilt");

    SavedRecordsPtr loaded = load(archive, storage("rebuilt", false), rebuilt);
    ASSERT_NE(loaded, nullptr) << (savedErrorChain().empty() ? 0 : savedErrorChain().back());
    EXPECT_EQ(loaded->getSavedFormulaRecordLength(), 24u);
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    // Steps of 7 read 158 of the 1100 records. They reach all three batches and include records
    // with spilled values, such as 14.
    for (uint32_t number = 0; number < 1100; number += 7) {
        bool available = false;
        ASSERT_EQ(loaded->getRecord(number, database, formula, available), Status::Ok) << number;
        Bytes expected = savedDatabasePart(number, 1000);
        Bytes read(database.begin(), database.begin() + 1000);
        if (savedHasSpill(number)) {
            std::fill(expected.begin() + kSavedSpillOffset, expected.begin() + kSavedSpillOffset + kSavedSpillSize, 0);
            std::fill(read.begin() + kSavedSpillOffset, read.begin() + kSavedSpillOffset + kSavedSpillSize, 0);
        }
        EXPECT_EQ(read, expected) << number;
        EXPECT_EQ(Bytes(formula.begin(), formula.begin() + 24), savedFormulaPart(number + 40000, 24)) << number;
        DSMemoValue target;
        target.setMemoIndex(kSavedFormulaMemoIndex);
        DSMemoValue* targets[] = {&target};
        ASSERT_EQ(loaded->readRecordMemos(number, true, targets, 1), Status::Ok) << number;
        uint32_t size = 0;
        const auto* bytes = static_cast<const uint8_t*>(target.getLoadedBytes(size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(Bytes(bytes, bytes + std::min(size, target.getValueSize())), savedMemoBytes(number + 1, 2)) << number;
    }
}

// The saved records as format 0x500 wrote them, cut after `keep` bytes
// when given.
Bytes savedLegacyImage(uint16_t schema, size_t keep = SIZE_MAX)
{
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        // The fields follow each other without tags or lengths, so their order and widths are the
        // format. The numbers checked one by one later (7, 8, 9, 11, 12, 14) all differ, so two
        // fields read in the wrong order would show.
        EXPECT_EQ(archive.writeWordSafe(schema), Status::Ok);
        for (uint16_t value : {uint16_t{120}, uint16_t{32}, uint16_t{2}, uint16_t{1}})
            EXPECT_EQ(archive.writeWordSafe(value), Status::Ok);
        EXPECT_EQ(archive.writeDwordSafe(4321), Status::Ok);
        for (int16_t flag : {0, 7, 8, 1, 1, 1})
            EXPECT_EQ(archive.writeShortSafe(flag), Status::Ok);
        EXPECT_EQ(archive.writeWordSafe(uint16_t{9}), Status::Ok);
        // 2 + 8 + 4 + 12 + 2 = 28 bytes come before these stream numbers. An image cut after 30
        // bytes therefore ends in the middle of the first one.
        for (uint32_t number : {11u, 12u, 0u, 13u, 14u})
            EXPECT_EQ(archive.writeDwordSafe(number), Status::Ok);
        EXPECT_EQ(archive.writeShortSafe(int16_t{1}), Status::Ok);
        // Closing writes the archive's buffered bytes to the memory file, which is why the image
        // is taken only afterwards.
        archive.Close();
    }
    Bytes bytes(file.data(), file.data() + file.getLength());
    if (keep < bytes.size())
        bytes.resize(keep);
    return bytes;
}

TEST_F(SRSavedRecordsTest, SavedRecordsOfALegacyArchiveAreReadAndLeftForConversion)
{
    struct Case {
        const char* name;
        Bytes image;
        bool loads;
        uint32_t cause;
    };
    const Case cases[] = {
        {"format 0x500", savedLegacyImage(0x500), true, 0},
        {"another schema", savedLegacyImage(0x501), false, Status::BadVersion},
        {"cut in the stream numbers", savedLegacyImage(0x500, 30), false, 0},
    };
    for (const Case& test : cases) {
        ClearCurrentError();
        SavedRecordsPtr records = makeRecords(kSavedFullLayout);
        CSMemFile file;
        ASSERT_EQ(file.write(test.image.data(), static_cast<uint32_t>(test.image.size())), Status::Ok);
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        // Passes no storage: the description must be readable without opening any stream.
        const uint32_t status = records->loadLegacy(archive, streamsOf(nullptr));
        // Ends the archive without regard to how far the reading came, as it may have stopped in
        // the middle of the image.
        archive.Abort();
        if (!test.loads) {
            EXPECT_EQ(status, SRDataStatus::SavedDataFailed) << test.name;
            // The cut image has no fixed cause to look for. For it the test only asks that the
            // chain holds more than the outer status.
            if (test.cause) {
                EXPECT_TRUE(savedChainHas(test.cause)) << test.name;
            }
            EXPECT_GT(savedErrorChain().size(), 1u) << "the cause is kept: " << test.name;
            continue;
        }
        ASSERT_EQ(status, Status::Ok) << test.name;
        EXPECT_EQ(records->getSavedRecordLength(), 120u);
        EXPECT_EQ(records->getSavedFormulaRecordLength(), 32u);
        EXPECT_EQ(records->getLayout().databaseMemoCount, 2u);
        EXPECT_EQ(records->getLayout().formulaMemoCount, 1u);
        EXPECT_EQ(records->savedFlag1, 7u);
        EXPECT_EQ(records->savedFlag2, 8u);
        EXPECT_EQ(records->sortState, 9u);
        EXPECT_TRUE(records->hasIndex());
        EXPECT_FALSE(records->isPrepared());
        struct Stream {
            SRSavedRecords::StreamIndex stream;
            uint32_t number;
        };
        for (const Stream& stream : {Stream{SRSavedRecords::RecordStream, 11}, Stream{SRSavedRecords::MemoStream, 12},
                 Stream{SRSavedRecords::FormulaStream, 0}, Stream{SRSavedRecords::IndexStream, 14}}) {
            EXPECT_EQ(records->getStreamInfo(stream.stream).streamNumber, stream.number) << stream.stream;
            // A stream counts as loaded when its number is not 0, so the absent formula stream
            // does not, although no stream was opened here at all.
            EXPECT_EQ(records->isStreamLoaded(stream.stream), stream.number != 0) << stream.stream;
        }
        // Memo values of the older layout are not taken in.
        EXPECT_EQ(records->prepareLoadedData(), SRDataStatus::SavedDataFailed);
        EXPECT_TRUE(savedChainHas(Status::NotSupported));
    }
}

// Hears what a save tells of its progress.
class SavedProgressSink : public CSStatusSink {
public:
    void statusStart() override { ++starts; }
    void reportProgress(uint32_t current, uint32_t total, uint32_t, uint32_t) override
    {
        reports.emplace_back(current, total);
    }
    int starts = 0;
    std::vector<std::pair<uint32_t, uint32_t>> reports;
};

TEST_F(SRSavedRecordsTest, ASaveTellsItsProgressFromStartToEnd)
{
    SavedRecordsPtr records = makeRecords(kSavedFullLayout);
    fill(*records, 1100);
    auto* sink = new SavedProgressSink();
    // The test takes its own reference, so it can still read the sink's reports after the records
    // have let go of it. That reference is given back as the last step.
    sink->addRef();
    records->setProgress(sink);
    IStorage* file = storage("progress", true);
    (void)save(*records, file);
    EXPECT_EQ(sink->starts, 1);
    // A report per piece deflated at least: three record batches, their
    // formula parts, two memo batches with their memo data each, and the
    // spilled values of three batches.
    ASSERT_GE(sink->reports.size(), 3u + 3u + 2u * 2u * 2u + 3u);
    const uint32_t total = sink->reports.front().second;
    EXPECT_GT(total, 1100u * 1000u / 2) << "the records' bytes, squeezed or not";
    uint32_t before = 0;
    // Every report must carry the total of the first one. A total that changed during the save
    // would make the share that is done jump.
    for (const auto& [current, reportTotal] : sink->reports) {
        EXPECT_EQ(reportTotal, total);
        EXPECT_GE(current, before) << "progress only advances";
        EXPECT_LE(current, total);
        before = current;
    }
    EXPECT_EQ(sink->reports.back().first, total) << "the end is told";

    // Saved again to the same file: nothing to deflate, a start and an end.
    sink->reports.clear();
    (void)save(*records, file);
    EXPECT_EQ(sink->starts, 2);
    // With nothing to deflate, the single report has to be the end itself, current equal to total.
    ASSERT_EQ(sink->reports.size(), 1u);
    EXPECT_EQ(sink->reports.back().first, sink->reports.back().second);
    records->setProgress(nullptr);
    sink->release();
}

TEST_F(SRSavedRecordsTest, ASortInfoTakenInNumbersRecordsInReadingOrderWithoutSortFields)
{
    struct Case {
        uint32_t fields;
        bool setOrder;
        bool startsInOrder;
        bool inOrder;
    };
    // The flag setOrder decides whether the reading order is touched. If set, the order becomes
    // true without sort fields and false with them, whatever it was before; if not set, the
    // starting value stays.
    const Case cases[] = {{0, true, false, true}, {2, true, true, false}, {2, false, true, true}, {0, false, false, false}};
    for (const Case& test : cases) {
        SavedRecordsPtr records = makeRecords(kSavedFullLayout);
        records->setInReadingOrder(test.startsInOrder);
        SRRecordSortInfo sort;
        // A value outside the field list, so the comparison below also notices if only the fields
        // were taken over.
        sort.first = 17;
        for (uint32_t field = 0; field < test.fields; ++field) {
            SRSortFieldInfo info;
            info.offset = 4 * field;
            ASSERT_TRUE(sort.addUnlessPresent(info));
        }
        records->setSortInfo(sort, test.setOrder);
        EXPECT_TRUE(records->getSortInfo() == sort);
        EXPECT_EQ(records->getRecordStore()->isInReadingOrder(), test.inOrder) << test.fields << test.setOrder;
    }
}

TEST_F(SRSavedRecordsTest, TheReadingOrderReachesEveryManager)
{
    for (bool inOrder : {false, true}) {
        SavedRecordsPtr records = makeRecords(kSavedFullLayout);
        // The order is set in one place but kept by several managers, for the database and formula
        // parts and for the memo batches of each. A manager left out would number its records
        // differently from the rest.
        records->setInReadingOrder(inOrder);
        EXPECT_EQ(records->getRecordStore()->isInReadingOrder(), inOrder);
        EXPECT_EQ(records->getRecordStore()->getDatabaseManager()->isInReadingOrder(), inOrder);
        EXPECT_EQ(records->getRecordStore()->getFormulaManager()->isInReadingOrder(), inOrder);
        EXPECT_EQ(records->getMemos(false)->getBatches().isInReadingOrder(), inOrder);
        EXPECT_EQ(records->getMemos(true)->getBatches().isInReadingOrder(), inOrder);
    }
}

TEST_F(SRSavedRecordsTest, AReadWaitsForTheBatchTheWorkerHolds)
{
    GatedSavedRecords records(SRSavedRecordsLayout{1000, 0, 0, 0}, &m_temp);
    // Closed before the first record is added, so the worker can't slip through with batch 0.
    records.closeGate();
    // 524 records close the first batch, which the worker takes and holds.
    ASSERT_NO_FATAL_FAILURE(addThousandBytePartsPastTheFirstBatch(records));
    const auto start = std::chrono::steady_clock::now();
    // Polls until the worker stands at the gate, with a limit of 20 seconds so that a worker that
    // never comes fails the test instead of hanging it.
    while (!records.atGate && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(records.atGate.load());
    // Opens the gate 100 ms later from another thread, while this one is already inside getRecord.
    // The flag is set before the gate opens, so a read that had to wait for the gate must find it
    // true.
    std::thread opener([&records] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        records.gateOpened = true;
        records.openGate();
    });
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    bool available = false;
    const uint32_t status = records.getRecord(17, database, formula, available);
    // Taken before the join. Afterwards the flag would be true in any case and prove nothing.
    const bool openedFirst = records.gateOpened.load();
    // Joined before any ASSERT that may return, because destroying a thread that is still joinable
    // ends the program.
    opener.join();
    ASSERT_EQ(status, Status::Ok);
    EXPECT_TRUE(openedFirst) << "the read waited for the worker";
    EXPECT_EQ(Bytes(database.begin(), database.begin() + 1000), savedDatabasePart(17, 1000));
    EXPECT_EQ(records.getRecordStore()->getDatabaseManager()->getBatchesInStream(), 1u) << "finished before the read";
}

// A read order over paged-out records, and why it is there.
struct SavedReadOrder {
    const char* name;
    std::vector<uint32_t> numbers;
};

TEST_F(SRSavedRecordsTest, EachRecordReadsAsItselfInOrderAndAfterAJumpWithinOrAcrossBatches)
{
    // Batches of 524 records; a read window holds 262 database parts and
    // a whole batch of formula parts.
    constexpr uint32_t count = 1300;
    std::vector<uint32_t> inOrder(count);
    for (uint32_t number = 0; number < count; ++number)
        inOrder[number] = number;
    std::vector<uint32_t> thenJumps(inOrder.begin(), inOrder.begin() + 400);
    // The numbers go for the edges: 262 and 261 around half a batch, 523 and 524 between the first
    // and second batch, 1047 and 1048 between the second and third, 1299 and 0 at the ends, and
    // 700, 699, 701 as small steps within one batch.
    for (const uint32_t number : {10u, 300u, 262u, 261u, 523u, 524u, 1299u, 0u, 1047u, 1048u, 700u, 699u, 701u})
        thenJumps.push_back(number);
    const SavedReadOrder orders[] = {
        {"in order", inOrder},
        {"in order, then back, forth and across batches", thenJumps},
        {"backwards", std::vector<uint32_t>(inOrder.rbegin(), inOrder.rend())},
    };
    for (const SavedReadOrder& order : orders) {
        SCOPED_TRACE(order.name);
        // Each order gets a newly filled object, so no read window left by the order before can
        // help or disturb the reads.
        SavedRecordsPtr records = makeRecords(SRSavedRecordsLayout{1000, 16, 0, 0});
        ASSERT_TRUE(records);
        fill(*records, count);
        // Waits until the worker has written all batches out. Without this some reads would be
        // answered from batches still in memory and would not use the read window.
        ASSERT_EQ(records->drainCompressionQueues(), Status::Ok);
        ASSERT_EQ(records->getRecordStore()->getDatabaseManager()->getBatchesInStream(), 3u);
        Bytes database(1000);
        Bytes formula(16);
        for (const uint32_t number : order.numbers) {
            // The buffers are used again for every record. Filling them with 0xA5 keeps the bytes
            // of the record before from passing as a part that was never written.
            std::fill(database.begin(), database.end(), uint8_t{0xA5});
            std::fill(formula.begin(), formula.end(), uint8_t{0xA5});
            bool available = false;
            ASSERT_EQ(records->getRecordInto(number, database.data(), 1000, formula.data(), 16, available),
                Status::Ok)
                << number;
            ASSERT_TRUE(available) << number;
            Bytes expected = savedDatabasePart(number, 1000);
            if (savedHasSpill(number)) {
                // The place holds the spill slot, not the value.
                for (Bytes* part : {&database, &expected})
                    std::fill(part->begin() + kSavedSpillOffset, part->begin() + kSavedSpillOffset + kSavedSpillSize,
                        uint8_t{0});
            }
            ASSERT_EQ(database, expected) << number;
            ASSERT_EQ(formula, savedFormulaPart(number, 16)) << number;
        }
    }
}

TEST_F(SRSavedRecordsTest, AFailureOfTheWorkerIsAnsweredByTheNextReadAndTheRecordsStayReadable)
{
    GatedSavedRecords records(SRSavedRecordsLayout{1000, 0, 0, 0}, &m_temp);
    // Stays set for the rest of the test, yet only one batch fails: 530 records close just the
    // first one.
    records.failAtGate = SRStatus::PagingFailed;
    ASSERT_NO_FATAL_FAILURE(addThousandBytePartsPastTheFirstBatch(records));
    // Once the worker has failed batch 0 it holds no key: the read that
    // follows must still answer the failure, once.
    const auto start = std::chrono::steady_clock::now();
    while (records.failedBatches.load() == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(records.failedBatches.load(), 1u);
    // The worker counts the failure before it lets go of the batch: the
    // read waits until it holds none, however slowly the worker runs.
    while (!records.holdsNoBatch() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(records.holdsNoBatch());
    Bytes database(1000);
    bool available = false;
    // The failure happened on the worker, and the read is the first call that can report it. The
    // status set at the gate has to be in the chain as its cause.
    EXPECT_EQ(records.getRecordInto(3, database.data(), 1000, nullptr, 0, available),
        SRDataStatus::ReadDatabasePartFailed);
    EXPECT_TRUE(savedChainHas(SRStatus::PagingFailed));
    ClearCurrentError();
    // The failure is reported only once. After that, records 3, 523 and 0 come from the batch that
    // failed and 524 and 529 from the one still open.
    for (const uint32_t number : {3u, 523u, 524u, 529u, 0u}) {
        ASSERT_EQ(records.getRecordInto(number, database.data(), 1000, nullptr, 0, available), Status::Ok) << number;
        EXPECT_TRUE(available);
        EXPECT_EQ(database, savedDatabasePart(number, 1000)) << number;
    }
    // The batch must keep its items when writing it out fails, because no other copy of its
    // records exists.
    EXPECT_TRUE(records.getRecordStore()->getDatabaseManager()->getBatch(0)->hasItemsInMemory());
}

TEST_F(SRSavedRecordsTest, AReadOfABatchAWorkerLeftQueuedFailsAtOnce)
{
    GatedSavedRecords records(SRSavedRecordsLayout{1000, 0, 0, 0}, &m_temp);
    // The worker ends by an exception while it holds the batch, so nobody will ever finish it. A
    // read that simply waited for the batch would wait forever, hence the time limit checked
    // below.
    records.throwAtGate = true;
    ASSERT_NO_FATAL_FAILURE(addThousandBytePartsPastTheFirstBatch(records));
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    bool available = false;
    // The worker ended while it held batch 0; the read does not hang.
    const auto start = std::chrono::steady_clock::now();
    const uint32_t status = records.getRecord(3, database, formula, available);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(status, SRDataStatus::ReadDatabasePartFailed);
    EXPECT_TRUE(savedChainHas(Status::NotSupported));
}

} // namespace


// Each case goes through writeOlderSavedData and loadOlder, and the records are then compared by
// the same expectRecords that serves current data. The counts 1, 999, 1001 and 2500 lie around the
// batch size of 1000 used for older data.
TEST_F(SRSavedRecordsTest, OlderSavedRecordsAreExplodedOnceIntoBatchesAndReadBackEqual)
{
    struct Case {
        uint16_t format;
        uint32_t count;
        int16_t inReadingOrder;
    };
    // Records of another stored order are numbered as they lie in the
    // block too.
    for (const Case& test : {Case{0x600, 1, 1}, Case{0x701, 999, 1}, Case{0x702, 2500, 1}, Case{0x800, 1001, 1},
             Case{0x702, 1500, 0}}) {
        ClearCurrentError();
        // The format appears in decimal, so 0x702 gives "1794". The reading order is part of the
        // name because 0x702 occurs twice.
        const std::string name = "older" + std::to_string(test.format) + "-" + std::to_string(test.inReadingOrder);
        const Bytes archive = writeOlderSavedData(name, test.count, true, test.inReadingOrder);
        SavedRecordsPtr records;
        ASSERT_EQ(loadOlder(records, archive, name, test.format), Status::Ok) << test.format;
        EXPECT_TRUE(records->isPrepared());
        EXPECT_FALSE(records->areFormulasInvalid());
        ASSERT_NE(records->getRecordStore(), nullptr);
        // Rounds up to whole batches of 1000: 999 records give 1 batch, 1001 give 2 and 2500 give
        // 3.
        EXPECT_EQ(records->getRecordStore()->getBatchCount(), (test.count + 999) / 1000) << test.format;
        expectRecords(*records, test.count);
        // The loaded streams are let go: the data lives in batches now.
        EXPECT_FALSE(records->isStreamLoaded(SRSavedRecords::RecordStream));
        EXPECT_FALSE(records->isStreamLoaded(SRSavedRecords::FormulaStream));
        records.reset();
        releaseStorage(name);
    }
}

TEST_F(SRSavedRecordsTest, OlderDataKeepsTheStoredOrderOfAWholeIndexAndTheBlockOrderOtherwise)
{
    constexpr uint32_t count = 2300;
    // Sort position n holds the record (n * 7 + 3) mod count of the block.
    auto sorted = [](uint32_t n) { return (n * 7 + 3) % count; };
    // An index entry is a pair of 16-bit numbers, low byte first: the record's block of 1000 and
    // its place in it. Record 2296 becomes 2 and 296, the bytes 02 00 28 01.
    auto entries = [](const std::vector<uint32_t>& records) {
        Bytes bytes;
        for (uint32_t record : records) {
            for (uint32_t value : {record / 1000, record % 1000}) {
                bytes.push_back(static_cast<uint8_t>(value & 0xFF));
                bytes.push_back(static_cast<uint8_t>(value >> 8));
            }
        }
        return bytes;
    };
    std::vector<uint32_t> order(count);
    for (uint32_t n = 0; n < count; ++n)
        order[n] = sorted(n);
    std::vector<uint32_t> twice = order;
    // Record 45 now appears at positions 5 and 6, and record 38 nowhere. The index has the right
    // length but is no longer a full ordering.
    twice[5] = twice[6];
    std::vector<uint32_t> outside = order;
    // 2999 is written as block 2, place 999. Block 2 exists, but it holds only records 2000 to
    // 2299, so checking the block number alone would not catch it.
    outside[count - 1] = 2999;
    const std::vector<uint32_t> shorter(order.begin(), order.end() - 1);
    struct Case {
        const char* name;
        Bytes index;
        bool imploded;
        bool ordered;
    };
    // Only a complete index decides the order. In the other cases opening still succeeds, and the
    // records keep the order of the block; a partly used index would lose or repeat records.
    const Case cases[] = {
        {"a whole index", entries(order), true, true},
        {"a record named twice", entries(twice), true, false},
        {"an entry past the records", entries(outside), true, false},
        {"one entry short", entries(shorter), true, false},
        {"a block that does not explode", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, false, false},
    };
    for (const Case& test : cases) {
        ClearCurrentError();
        IStorage* target = storage("indexed", true);
        const Bytes records = implodedBytes(olderRecordBlock(count, kOlderLayout.recordLength, false));
        const Bytes index = test.imploded ? implodedBytes(test.index) : test.index;
        OlderStreams streams;
        streams.records = OlderStream{21, 0, static_cast<uint32_t>(records.size())};
        streams.index = OlderStream{23, 11, static_cast<uint32_t>(index.size())};
        writeStream(target, 21, u"SavedRecordsStream", records, 0);
        writeStream(target, 23, u"IndexStream", index, 11);
        releaseStorage("indexed");
        // The last argument says that the records are not stored in reading order, so the index
        // has to be consulted.
        const Bytes archive = olderDescription(static_cast<uint16_t>(kOlderLayout.recordLength), 0, count, streams, 0);
        SavedRecordsPtr loaded = makeRecords(SRSavedRecordsLayout{kOlderLayout.recordLength, 0, 0, 0});
        auto reader = SavedArchiveBytes::reader(archive);
        ASSERT_EQ(loaded->loadSavedRecords(*reader, streamsOf(storage("indexed", false)), 0x702), Status::Ok);
        ASSERT_EQ(loaded->prepareLoadedData(), Status::Ok) << test.name;
        ASSERT_NE(loaded->getRecordStore(), nullptr);
        // Numbered in the order they are read in, which a save keeps.
        EXPECT_TRUE(loaded->getRecordStore()->isInReadingOrder()) << test.name;
        EXPECT_FALSE(loaded->isStreamLoaded(SRSavedRecords::IndexStream)) << test.name;
        const Bytes again = save(*loaded, storage("indexed-again", true));
        SavedRecordsPtr reloaded =
            load(again, storage("indexed-again", false), SRSavedRecordsLayout{kOlderLayout.recordLength, 0, 0, 0});
        ASSERT_NE(reloaded, nullptr) << test.name;
        std::vector<uint8_t> database;
        std::vector<uint8_t> formula;
        for (SRSavedRecords* records : {loaded.get(), reloaded.get()}) {
            // The first and last records of the data and both sides of the border between the
            // first two batches of 1000.
            for (uint32_t number : {0u, 1u, 999u, 1000u, 2299u}) {
                bool available = false;
                ASSERT_EQ(records->getRecord(number, database, formula, available), Status::Ok) << test.name;
                ASSERT_TRUE(available);
                EXPECT_EQ(Bytes(database.begin(), database.begin() + kOlderLayout.recordLength),
                    savedDatabasePart(test.ordered ? sorted(number) : number, kOlderLayout.recordLength))
                    << test.name << " " << number << (records == reloaded.get() ? " saved again" : "");
            }
        }
        // Both objects are let go before their storages. The same two names are created anew in
        // the next round.
        reloaded.reset();
        loaded.reset();
        releaseStorage("indexed-again");
        releaseStorage("indexed");
    }
}

TEST_F(SRSavedRecordsTest, OlderDataWithoutItsFormulaStreamOpensWithTheFormulasMarkedForRecomputing)
{
    const Bytes archive = writeOlderSavedData("noformulas", 1200, false);
    SavedRecordsPtr records;
    ASSERT_EQ(loadOlder(records, archive, "noformulas", 0x702), Status::Ok);
    // A lost formula stream doesn't make the data unusable, as formulas can be computed again from
    // the records. The flag is what tells a caller to do so, and the loop below checks the
    // database parts only.
    EXPECT_TRUE(records->areFormulasInvalid());
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    for (uint32_t number : {0u, 999u, 1000u, 1199u}) {
        bool available = false;
        ASSERT_EQ(records->getRecord(number, database, formula, available), Status::Ok) << number;
        ASSERT_TRUE(available);
        EXPECT_EQ(Bytes(database.begin(), database.begin() + kOlderLayout.recordLength),
            savedDatabasePart(number, kOlderLayout.recordLength))
            << number;
    }
}

TEST_F(SRSavedRecordsTest, DamagedOrShortOlderBlocksAreAnsweredWithAStatus)
{
    const uint32_t count = 300;
    const Bytes plain = olderRecordBlock(count, kOlderLayout.recordLength, false);
    const Bytes whole = implodedBytes(plain);
    Bytes flipped = whole;
    // The first eight bytes stay as they are, so the damage lies inside the block and not in its
    // beginning. From there every fifth byte is changed.
    for (size_t index = 8; index < flipped.size(); index += 5)
        flipped[index] = static_cast<uint8_t>(flipped[index] ^ 0x5A);
    struct Case {
        const char* name;
        Bytes block;
        uint32_t placedLength;
        uint32_t recordCount;
    };
    // The intact block explodes to 300 * 120 = 36,000 bytes, and the count must match exactly: 301
    // and 299 are both refused. The last count times 120 doesn't fit in 32 bits, so a size worked
    // out in 32 bits could come out wrong.
    const Case cases[] = {
        {"cut in half", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)),
            static_cast<uint32_t>(whole.size() / 2), count},
        {"damaged bytes", flipped, static_cast<uint32_t>(flipped.size()), count},
        {"fewer records than counted", whole, static_cast<uint32_t>(whole.size()), count + 1},
        {"more records than counted", whole, static_cast<uint32_t>(whole.size()), count - 1},
        {"placed past the stream", whole, static_cast<uint32_t>(whole.size()) + 1, count},
        {"no block at all", Bytes(), 0, count},
        {"a count no block can hold", whole, static_cast<uint32_t>(whole.size()), 0xFFFFFFF0u},
    };
    for (const Case& test : cases) {
        ClearCurrentError();
        IStorage* target = storage("damaged", true);
        writeStream(target, 21, u"SavedRecordsStream", test.block, 3);
        releaseStorage("damaged");
        OlderStreams streams;
        streams.records = OlderStream{21, 3, test.placedLength};
        const Bytes archive
            = olderDescription(static_cast<uint16_t>(kOlderLayout.recordLength), 0, test.recordCount, streams);
        SavedRecordsPtr records = makeRecords(SRSavedRecordsLayout{kOlderLayout.recordLength, 0, 0, 0});
        auto reader = SavedArchiveBytes::reader(archive);
        ASSERT_EQ(records->loadSavedRecords(*reader, streamsOf(storage("damaged", false)), 0x702), Status::Ok) << test.name;
        EXPECT_EQ(records->prepareLoadedData(), SRDataStatus::SavedDataFailed) << test.name;
        // All the cases share this cause, whether the block fails to explode, has the wrong length
        // or lies outside its stream.
        EXPECT_TRUE(savedChainHas(Status::InvalidTlvRecord)) << test.name;
        EXPECT_FALSE(records->isPrepared()) << test.name;
        records.reset();
        releaseStorage("damaged");
    }
}

TEST_F(SRSavedRecordsTest, BatchesReadAsOlderDataAreNoImplodedBlock)
{
    const SRSavedRecordsLayout layout{kOlderLayout.recordLength, 0, 0, 0};
    SavedRecordsPtr records = makeRecords(layout);
    fill(*records, 30);
    const Bytes archive = save(*records, storage("batches", true));
    releaseStorage("batches");
    SavedRecordsPtr loaded = makeRecords(layout);
    auto reader = SavedArchiveBytes::reader(archive);
    // The format number decides how the streams are understood. Under 0x702 the batch data is
    // taken for one imploded block, and it has to be refused instead of giving wrong records.
    ASSERT_EQ(loaded->loadSavedRecords(*reader, streamsOf(storage("batches", false)), 0x702), Status::Ok);
    EXPECT_EQ(loaded->prepareLoadedData(), SRDataStatus::SavedDataFailed);
    EXPECT_TRUE(savedChainHas(Status::InvalidTlvRecord));
    EXPECT_FALSE(loaded->isPrepared());
}

TEST_F(SRSavedRecordsTest, SavingOlderDataWritesItAsBatchesThatReadBackEqual)
{
    const uint32_t count = 2100;
    const Bytes archive = writeOlderSavedData("oldsource", count, true);
    SavedRecordsPtr records;
    ASSERT_EQ(loadOlder(records, archive, "oldsource", 0x701), Status::Ok);
    const Bytes saved = save(*records, storage("converted", true));
    releaseStorage("converted");
    // 2100 records in batches of 1000 make three, with a header each for the record parts and the
    // formula parts. There are no memo values, so no memo headers are counted in.
    EXPECT_EQ(records->getRecordHeaders().size(), 3u);
    EXPECT_EQ(records->getFormulaHeaders().size(), 3u);
    // The converted object and the older file are both let go first, so nothing but the new file
    // and its archive can supply the records.
    records.reset();
    releaseStorage("oldsource");
    // Read back as the current format, from the new file alone.
    uint32_t failure = 0;
    SavedRecordsPtr reloaded = load(saved, storage("converted", false), kOlderLayout, &failure);
    ASSERT_NE(reloaded, nullptr) << failure;
    EXPECT_GE(reloaded->getSavedFormat(), SRSavedRecords::FirstHeaderFormat);
    expectRecords(*reloaded, count);
}

TEST_F(SRSavedRecordsTest, OlderDataIsDiscardedWithAMessageWhenTheImplodeLibraryIsMissing)
{
    // Written while the implode library can still be found, because making the older blocks needs
    // it too.
    const Bytes archive = writeOlderSavedData("nolibrary", 50, true);
    TemporaryFolder empty;
    // Changing the search folders alone would not be enough, as writing the data has already
    // loaded the library. The message list is cleared last, so that the single message expected
    // below comes from opening the data.
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8(empty.path().string()));
    GetHeadlessMessageSink().clear();
    SavedRecordsPtr records;
    EXPECT_EQ(loadOlder(records, archive, "nolibrary", 0x702), Status::NotImplemented);
    EXPECT_FALSE(records->isPrepared());
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    const std::u16string& text = GetHeadlessMessageSink().shown().front().text;
    EXPECT_NE(text.find(u"The saved data in the current document has been discarded."), std::u16string::npos);
    // With the library back, the same data opens.
    records.reset();
    releaseStorage("nolibrary");
    UnloadImplodeLibrary();
    SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    // The failed opening must leave the file as it was, so the same archive and the same storage
    // open fully once the library can be found again.
    ASSERT_EQ(loadOlder(records, archive, "nolibrary", 0x702), Status::Ok);
    expectRecords(*records, 50);
}
