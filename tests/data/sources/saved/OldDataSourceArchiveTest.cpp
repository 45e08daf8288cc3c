// Data sources older versions stored in the object archive, read through
// the manager's older list: the counts, lengths, flags and dates of the
// stored order, the totaller stream's version rules, the constant values
// read at once from their old stream (which waits for the next store), the
// side streams, and the kinds and versions refused.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDrillDownParameters.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/userfunctions/FLUFLState.h"
#include "formula/values/FLEvalValuePool.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/sections/RDAreaPair.h"
#include "tests/data/sources/saved/OldDataSourceArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using olddatasource::OldDataSource;

namespace {

constexpr DWORD oldArchiveStorageMode = 0x04001012;

// Runs `write` against a storing archive over a memory file and hands back the bytes it produced,
// so one writer can feed a storage stream or a loading archive. A failing writer is recorded as a
// test failure, but whatever it wrote is still returned.
std::string archiveBytes(const std::function<uint32_t(CSArchive&)>& write)
{
    CSMemFile file(256);
    {
        // The archive keeps up to 4096 bytes in its own buffer, so it has to be closed before the
        // file's data and length are read; otherwise a short entry might not have reached the file
        // yet.
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
    }
    // The length is given explicitly because the entries are binary and full of zero bytes, at
    // which a plain C string would end. The copy is made while the file still owns its memory.
    return std::string(reinterpret_cast<const char*>(file.data()), file.getLength());
}

// Gives each test a report document over an empty compound storage with the engine's data source
// manager and the old-archive reader installed. A test writes streams by name, loads a list that
// refers to them, and then looks at the manager or at the streams left behind.
class OldDataSourceArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // loadOlderList answers with the current error's code when the list is dropped, so an
        // error left by an earlier test must not still be standing.
        ClearCurrentError();
        // Installing the manager installs the report state's records too.
        m_previousRecords = SetDSReportStateRecords(DSReportStateRecords());
        (void)SetDSReportStateRecords(m_previousRecords);
        // This has to follow the two swaps above, which read the current records by putting empty
        // ones in and then the originals back. Done later, they would save the records this call
        // installs, and TearDown would restore the wrong ones.
        m_previousManager = InstallDSEngineDataSourceManager();
        m_previousSource = SetDSDataSourceMaker(nullptr);
        m_previousReader = SetDSLegacyDataSourceReader(&LoadDataSourceFromOldArchive);
        // The document comes last, so that its manager is made by the maker installed above;
        // manager() depends on that.
        freshDocument();
    }
    // A new file and report; the makers stay installed.
    void freshDocument()
    {
        // The document goes before the storage, because its manager was given that storage and
        // must not outlive it.
        m_document.reset();
        if (m_storage)
            m_storage->Release();
        // Cleared at once, so that if creating the new storage fails and the assertion leaves this
        // function, TearDown does not release the old one a second time.
        m_storage = nullptr;
        ASSERT_EQ(StgCreateDocfile(nullptr, oldArchiveStorageMode, 0, &m_storage), S_OK);
        m_document = std::make_unique<RDReportDocument>();
        auto* definition = new RDReportDefinition(m_document.get());
        m_document->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        // Each new document has its own manager, so the storage must be handed over again every
        // time; the streams named by a list are looked up there.
        manager().setRootStorage(m_storage);
    }
    void TearDown() override
    {
        // The same order as in freshDocument: document, then storage. The process-wide hooks are
        // put back only after both are gone, so that later tests find what was installed before
        // SetUp.
        m_document.reset();
        if (m_storage)
            m_storage->Release();
        m_storage = nullptr;
        SetDSLegacyDataSourceReader(m_previousReader);
        (void)SetDSReportStateRecords(m_previousRecords);
        SetDSDataSourceMaker(m_previousSource);
        DSDataSourceManager::setMaker(m_previousManager);
    }
    DSEngineDataSourceManager& manager()
    {
        // The cast is unchecked. It holds because SetUp installs the engine's manager maker before
        // any document is made.
        return *static_cast<DSEngineDataSourceManager*>(m_document->getDataSourceManager());
    }
    // Creates the stream in the current storage, so it must be called after freshDocument and not
    // before it. A failed assertion here ends only this helper; the calling test goes on with the
    // failure recorded.
    void writeStream(const char16_t* name, const std::string& bytes)
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(m_storage, name, 0x1011));
        ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        ASSERT_EQ(file.close(), Status::Ok);
    }
    // Answers by trying to open the stream, so one that exists but cannot be opened counts as
    // absent too.
    bool hasStream(const char16_t* name) const
    {
        CSOleStreamFile file;
        return file.openStream(m_storage, name, 0x10);
    }
    // The manager reads the older list naming "DataSource0 21l" (and, with
    // more numbers, "DataSource1 22l" and on).
    uint32_t loadOlderList(const std::vector<uint32_t>& numbers = {21u})
    {
        // The list is a count word, then for each entry the word 0x0500 and six double words, of
        // which only the first is nonzero here. With {21, 22} that is 2, then 0x0500, 21 and five
        // zeros, then 0x0500, 22 and five zeros: 2 + 2 * 26 = 54 bytes.
        const std::string list = archiveBytes([&numbers](CSArchive& a) {
            uint32_t status = a.writeWordSafe(static_cast<uint16_t>(numbers.size()));
            for (uint32_t first : numbers) {
                // The first error is kept and every later write skipped, which works because Ok is
                // zero. A new field must be chained the same way, or it could hide an earlier
                // failure.
                status = status ? status : a.writeWordSafe(static_cast<uint16_t>(0x0500));
                for (uint32_t number : {first, 0u, 0u, 0u, 0u, 0u})
                    status = status ? status : a.writeDwordSafe(number);
            }
            return status;
        });
        CSMemFile file(256);
        EXPECT_EQ(file.write(list.data(), static_cast<uint32_t>(list.size())), Status::Ok);
        // Writing left the position at the end of the file, and the loading archive reads from the
        // current position.
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        // Two results come back: the returned status and this flag. The call can return Ok with
        // the flag still false, which means the list was dropped, and then the reason is taken
        // from the current error. Tests can therefore compare one code for both ways of failing.
        bool loaded = false;
        const uint32_t status = manager().LoadDataSourcesV60(archive, loaded, 0x0610);
        // A data source that cannot be read drops the list; the report opens
        // without its data.
        return status != Status::Ok ? status : loaded ? Status::Ok : GetCurrentError().getCode();
    }
    void storeSource(const OldDataSource& source)
    {
        // The name must agree with loadOlderList's default: entry 0 with first number 21 gives
        // "DataSource0 21l".
        writeStream(u"DataSource0 21l",
            archiveBytes([&](CSArchive& a) { return olddatasource::writeOldDataSource(a, source); }));
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    TestModule m_module;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    DSDataSourceMaker m_previousSource = nullptr;
    DSLegacyDataSourceReader m_previousReader = nullptr;
    DSReportStateRecords m_previousRecords;
    // The fixture owns one reference, released by freshDocument or TearDown. Tests and managers
    // are only lent the pointer here.
    IStorage* m_storage = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
};

TEST_F(OldDataSourceArchiveTest, TheStoredFieldsComeBackInTheirOrder)
{
    const OldDataSource source;
    storeSource(source);
    // The name carries the default constantStreamNumber, 40, and the text is 8 bytes long, the
    // default constantFormulaLength. A change to either default has to be made here as well.
    writeStream(u"ConstantRecordsStream 40l", "constant");
    ASSERT_EQ(loadOlderList(), Status::Ok);
    ASSERT_EQ(manager().getDataSourceCount(), 1);
    DSDataSource* loaded = manager().getReadingDataSource(0);
    EXPECT_EQ(loaded->getNumberOfSavedRecords(), 250u);
    EXPECT_EQ(loaded->getDataDate(), 730000);
    EXPECT_EQ(loaded->getDataTime(), 45296);
    EXPECT_TRUE(loaded->areSavedRecordsValid());
    // Both record counts are 250 because the writer puts recordsSaved in two places: among the
    // source's own fields and again in the saved records' block.
    EXPECT_EQ(loaded->getNumberOfSelectedRecords(), 250u);
    EXPECT_TRUE(loaded->isSortValid());
    EXPECT_FALSE(loaded->areFormulasValid());
    const DSDataSourceBodyRecord& body = loaded->getSavedBody();
    using Count = DSDataSourceBodyRecord::Count;
    using Length = DSDataSourceBodyRecord::Length;
    // The six values checked here, 2, 1, 3, 40, 12 and 24, all differ, so two fields read in each
    // other's place would show. Keep them distinct when changing the defaults.
    EXPECT_EQ(body.counts[Count::RecurringDatabaseFields], 2);
    EXPECT_EQ(body.counts[Count::RecurringFormulaFields], 1);
    EXPECT_EQ(body.counts[Count::SpecialFields], 3);
    EXPECT_EQ(body.lengths[Length::DatabaseLength], 40u);
    EXPECT_EQ(body.lengths[Length::RecurringFormulaLength], 12u);
    EXPECT_EQ(body.lengths[Length::SpecialFieldLength], 24u);
    // This number is the last thing in the entry, so it comes out as 41 only if every optional
    // block before it was read with the right length.
    EXPECT_EQ(body.totallerStreamNumber, 41u);
    EXPECT_TRUE(body.totallerOldForm);
    const std::string constant(loaded->getConstantFormulaImage().begin(), loaded->getConstantFormulaImage().end());
    EXPECT_EQ(constant, "constant");
    // Read, the old constant stream waits for the next store; the file is
    // as it was.
    const std::vector<DSNamedStream>& toRemove = manager().getStreamsToRemove();
    // The manager keeps the name and the number apart, so this pair stands for the stream
    // "ConstantRecordsStream 40l".
    EXPECT_NE(std::find(toRemove.begin(), toRemove.end(), DSNamedStream{u"ConstantRecordsStream", 40}), toRemove.end());
    EXPECT_TRUE(hasStream(u"ConstantRecordsStream 40l"));
    EXPECT_TRUE(hasStream(u"DataSource0 21l"));
}

// The stored totaller flag is 1 in each case, so a false result can only come from the version
// word in front of the stream number.
TEST_F(OldDataSourceArchiveTest, TheTotallerStreamVersionDecidesWhetherTheTotalsHold)
{
    struct Case {
        uint16_t version;
        uint16_t totallerVersion;
        bool valid;
    };
    // Version 0x0501 has no totaller version word, so the 0 in the first case is never written.
    // With 0x0502 the word is written, and 0x0501 and 0x0900 are accepted while 0x0600 makes the
    // totals invalid without failing the load.
    for (const Case& c : {Case{0x0501, 0, true}, Case{0x0502, 0x0501, true}, Case{0x0502, 0x0900, true},
             Case{0x0502, 0x0600, false}}) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.totallerVersion));
        freshDocument();
        OldDataSource source;
        source.version = c.version;
        source.totallerStreamVersion = c.totallerVersion;
        // With no constant fields the load needs no constant stream, so none has to be written for
        // each case.
        source.constantFormulaFields = 0;
        storeSource(source);
        ASSERT_EQ(loadOlderList(), Status::Ok);
        ASSERT_EQ(manager().getDataSourceCount(), 1);
        DSDataSource* loaded = manager().getReadingDataSource(0);
        EXPECT_EQ(loaded->isTotallerValid(), c.valid);
        // The entry held no such word; the loader fills in 0x0900 for this version.
        if (c.version == 0x0501) {
            EXPECT_EQ(loaded->getSavedBody().totallerStreamVersion, 0x0900);
        }
    }
}

// The entry still names constant stream 40, but that stream is never created. The load can succeed
// only if a field count of zero keeps the reader from opening it.
TEST_F(OldDataSourceArchiveTest, WithoutConstantFieldsTheConstantStreamIsNeitherReadNorMarked)
{
    OldDataSource source;
    source.constantFormulaFields = 0;
    storeSource(source);
    ASSERT_EQ(loadOlderList(), Status::Ok);
    ASSERT_EQ(manager().getDataSourceCount(), 1);
    const std::vector<DSNamedStream>& toRemove = manager().getStreamsToRemove();
    EXPECT_EQ(std::find(toRemove.begin(), toRemove.end(), DSNamedStream{u"ConstantRecordsStream", 40}), toRemove.end());
}

TEST_F(OldDataSourceArchiveTest, TheSideStreamsGiveTheTablesAndTheConstantDatabaseLayout)
{
    OldDataSource source;
    // No constant formula fields, so it is the two constant database fields from the side stream
    // below that cause the constant stream to be read.
    source.constantFormulaFields = 0;
    storeSource(source);
    // A side stream's name is the data source's own stream name followed by "SS" and a number.
    // This one holds one table name, then the constant database field count, 2, and the length of
    // their values, 6. The image checked below is therefore 6 + 24 = 30 bytes, 24 being the
    // default specialFieldLength.
    writeStream(u"DataSource0 21l SS 1282l", archiveBytes([](CSArchive& a) {
        uint32_t status = a.writeWordSafe(static_cast<uint16_t>(1));
        status = status ? status : a.writeStringSafe(u"Orders");
        status = status ? status : a.writeWordSafe(static_cast<uint16_t>(2));
        return status ? status : a.writeWordSafe(static_cast<uint16_t>(6));
    }));
    writeStream(u"DataSource0 21l SS 1291l", archiveBytes([](CSArchive& a) { return a.writeStringSafe(u"kept"); }));
    // The constant database values and the special fields' block.
    writeStream(u"ConstantRecordsStream 40l", std::string(6 + 24, 'c'));
    ASSERT_EQ(loadOlderList(), Status::Ok);
    ASSERT_EQ(manager().getDataSourceCount(), 1);
    DSDataSource* loaded = manager().getReadingDataSource(0);
    EXPECT_EQ(loaded->getConstantDatabaseImage().size(), 30u);
    EXPECT_EQ(loaded->getSavedBody().counts[DSDataSourceBodyRecord::ConstantDatabaseFields], 2);
    EXPECT_EQ(loaded->getReportState()->getTableNames(), std::vector<CString>{u"Orders"});
    EXPECT_EQ(loaded->getReportState()->getStoredText(), CString(u"kept"));
}

// Each case departs from a source that loads in just one respect, so the refusal can be put down
// to that. Besides the error, an empty manager and an untouched entry stream are expected.
TEST_F(OldDataSourceArchiveTest, OtherKindsVersionsAndMissingStreamsAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(OldDataSource&)> change;
        bool writeConstants;
    };
    const Case cases[] = {
        {"a kind of 3", [](OldDataSource& s) { s.kind = 3; }, true},
        {"version 0x0400", [](OldDataSource& s) { s.version = 0x0400; }, true},
        {"a missing constant stream", [](OldDataSource&) {}, false},
        {"a formula state of an unknown kind", [](OldDataSource& s) {
             // The writer adds a formula state only when both flags are set; with formulasValid
             // alone it writes a 1 and no state, and the kind would never reach the reader.
             s.formulasValid = 1;
             s.storedFormulaState = true;
             s.formulaStateKind = 9;
         }, true},
        {"a formula slot of no variable", [](OldDataSource& s) {
             // The slot names variable 0, but this document has declared no shared or global
             // variables, so even the first index points at nothing.
             s.formulasValid = 1;
             s.storedFormulaState = true;
             s.formulaNumbers = {{0, 1.5}};
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshDocument();
        OldDataSource source;
        c.change(source);
        storeSource(source);
        // The constant stream is left out only in the case about its absence. Left out elsewhere,
        // it would cause a refusal of its own and hide the one being tested.
        if (c.writeConstants)
            writeStream(u"ConstantRecordsStream 40l", "constant");
        EXPECT_NE(loadOlderList(), Status::Ok);
        EXPECT_EQ(manager().getDataSourceCount(), 0);
        EXPECT_TRUE(hasStream(u"DataSource0 21l"));
    }
}

} // namespace

namespace {

// The drill-down of group 2 of the report's first group, over the data
// source without values.
GroupPath secondGroup()
{
    // One level deep. Levels are counted from 1, so entry 1 is the only one, and it holds group
    // number 2.
    GroupPath path;
    path.setCount(1);
    path.setEntry(1, 2);
    return path;
}

// Whether or not the master's parameters are stored, the drill-down must end up on the same
// master. With none stored the writer ends the entry after a 0 flag, and the plain data source is
// taken.
TEST_F(OldDataSourceArchiveTest, AnOlderDrillDownComesBackOverItsMasterWithItsGroup)
{
    struct Case {
        const char* what;
        bool mastersStored;
    };
    for (const Case& c : {Case{"the master's parameters stored", true}, Case{"none stored", false}}) {
        SCOPED_TRACE(c.what);
        freshDocument();
        // A group for the drill-down to show one of.
        RDReportDefinition* definition = m_document->getReportDefinition();
        ASSERT_TRUE(definition->insertGroupAreaPair(new RDGroupAreaPair(0, definition)));
        // The master is entry 0 and so stands ahead of the drill-down in the list. The drill-down
        // looks for its master while it is being loaded, so the reverse order would give it
        // nothing to find.
        storeSource(OldDataSource());
        writeStream(u"ConstantRecordsStream 40l", "constant");
        DSDataSourceParameters own(m_document.get(),
            new DSDrillDownParameters(1, 2, 3, nullptr, nullptr, nullptr, nullptr, secondGroup(), 0));
        // Parameters without a drill-down part are those of the plain data source, which is how
        // the lookups below find entry 0.
        DSDataSourceParameters masters(m_document.get(), nullptr);
        writeStream(u"DataSource1 22l", archiveBytes([&](CSArchive& a) {
            // The parameters are the report's own, as when it was saved.
            a.m_pDocument = m_document.get();
            return olddatasource::writeOldDrillDown(a, own, c.mastersStored ? &masters : nullptr);
        }));
        ASSERT_EQ(loadOlderList({21u, 22u}), Status::Ok);
        ASSERT_EQ(manager().getDataSourceCount(), 2);
        DSDataSource* master = manager().findReadingDataSource(masters);
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->getKind(), DSDataSourceBase::KindDataSource);
        EXPECT_EQ(master->getNumberOfSavedRecords(), 250u);
        // The lookup goes by parameters, and the cast gives null for any other class, so the next
        // check covers both a missing source and one of the wrong type.
        auto* drillDown = dynamic_cast<DSDrillDownDataSource*>(manager().findDataSource(own));
        ASSERT_NE(drillDown, nullptr) << "the manager holds it as the window";
        EXPECT_EQ(drillDown->getKind(), DSDataSourceBase::KindDrillDown);
        ASSERT_NE(drillDown->getParameters(), nullptr);
        ASSERT_NE(drillDown->getParameters()->getDrillDownParameters(), nullptr);
        EXPECT_TRUE(drillDown->getParameters()->getGroupPath() == secondGroup());
        EXPECT_EQ(drillDown->getMasterSource(), master);
        EXPECT_TRUE(hasStream(u"DataSource1 22l"));

        // The window itself reads the same bytes onto the same master, and
        // without a manager finds none.
        const std::string bytes = archiveBytes([&](CSArchive& a) {
            a.m_pDocument = m_document.get();
            return olddatasource::writeOldDrillDown(a, own, c.mastersStored ? &masters : nullptr);
        });
        // Without a manager Load fails with NotSupported, yet the group path is expected in both
        // rounds: the window's own parameters are read before the master is looked for.
        for (const bool withManager : {false, true}) {
            CSMemFile file(256);
            ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
            ASSERT_EQ(file.seekToBegin(), Status::Ok);
            CSArchive archive(&file, CArchive::load, 4096);
            archive.m_pDocument = m_document.get();
            int16_t none = 1;
            uint16_t kind = 0;
            // The leading short and the kind word come before the part that Load reads. They have
            // to be consumed here, or Load would take them for the start of the base's fields.
            ASSERT_EQ(archive.readShortSafe(none), Status::Ok);
            ASSERT_EQ(archive.readWordSafe(kind), Status::Ok);
            ASSERT_EQ(kind, DSDataSourceBase::KindDrillDown);
            // The window starts with parameters that have no group, so the path found after Load
            // can only have come from the archive.
            DSDrillDownDataSource window(nullptr, new DSDataSourceParameters(m_document.get(), nullptr));
            window.setDocument(m_document.get());
            if (withManager)
                window.setManager(&manager());
            EXPECT_EQ(window.Load(archive), withManager ? Status::Ok : Status::NotSupported);
            EXPECT_EQ(window.getMasterSource(), withManager ? master : nullptr);
            ASSERT_NE(window.getParameters(), nullptr);
            EXPECT_TRUE(window.getParameters()->getGroupPath() == secondGroup());
            // In the round without a manager Load stops on an error, so the archive is dropped
            // rather than closed in the normal way.
            archive.Abort();
        }
    }
}

TEST_F(OldDataSourceArchiveTest, AnOlderDrillDownWithoutItsMasterOrOfAnotherVersionIsRefused)
{
    struct Case {
        const char* what;
        uint16_t version;
        uint16_t mastersKind;
        bool mastersOfAGroup;
        uint32_t code;
    };
    // The data source's entry may have version 0x0501, but the drill-down's may not. The last case
    // stores drill-down parameters, 4, 5 and 6, that match no source in the list, and gives the
    // same NotSupported as a window without a manager.
    for (const Case& c : {Case{"version 0x0501", 0x0501, 1, false, Status::BadVersion},
             Case{"master's parameters of kind 2", 0x0500, 2, false, DSDrillDownDataSource::OldLoadFailed},
             Case{"no data source of the master's parameters", 0x0500, 1, true, Status::NotSupported}}) {
        SCOPED_TRACE(c.what);
        freshDocument();
        storeSource(OldDataSource());
        writeStream(u"ConstantRecordsStream 40l", "constant");
        DSDataSourceParameters own(m_document.get(),
            new DSDrillDownParameters(1, 2, 3, nullptr, nullptr, nullptr, nullptr, secondGroup(), 0));
        DSDataSourceParameters masters(m_document.get(),
            c.mastersOfAGroup
                ? new DSDrillDownParameters(4, 5, 6, nullptr, nullptr, nullptr, nullptr, secondGroup(), 0)
                : nullptr);
        writeStream(u"DataSource1 22l", archiveBytes([&](CSArchive& a) {
            // The parameters are the report's own, as when it was saved.
            a.m_pDocument = m_document.get();
            return olddatasource::writeOldDrillDown(a, own, &masters, c.version, c.mastersKind);
        }));
        EXPECT_EQ(loadOlderList({21u, 22u}), c.code);
        // Entry 0 would load by itself, but one unreadable entry takes the whole list with it, so
        // the count is 0 and not 1.
        EXPECT_EQ(manager().getDataSourceCount(), 0) << "the list goes whole";
    }
}

TEST_F(OldDataSourceArchiveTest, TheNextStoreWritesItInTheCurrentFormAndRemovesTheOldStreams)
{
    // Older totals are converted by the store from their stream (tested
    // with the totaller's saved forms); this source keeps none.
    OldDataSource source;
    // With this flag at 0 the writer leaves out both the totaller version word and the stream
    // number.
    source.totallerValid = 0;
    storeSource(source);
    writeStream(u"ConstantRecordsStream 40l", "constant");
    ASSERT_EQ(loadOlderList(), Status::Ok);
    // The same two arguments are passed to LoadDataSources below, so that the reload matches this
    // store.
    ASSERT_EQ(manager().StoreDataSources(9, 0x1001), Status::Ok);
    EXPECT_FALSE(hasStream(u"DataSource0 21l"));
    EXPECT_FALSE(hasStream(u"ConstantRecordsStream 40l"));

    // A second document reads the same storage, so what it finds must have come from the streams
    // and not from the first manager's memory. Being local, it is destroyed before TearDown
    // releases the storage.
    RDReportDocument other;
    auto* definition = new RDReportDefinition(&other);
    other.setReportDefinition(definition);
    definition->setFieldManager(new RDFieldManager(definition));
    auto& reloaded = *static_cast<DSEngineDataSourceManager*>(other.getDataSourceManager());
    reloaded.setRootStorage(m_storage);
    bool loaded = false;
    ASSERT_EQ(reloaded.LoadDataSources(9, 0x1001, loaded), Status::Ok);
    ASSERT_EQ(reloaded.getDataSourceCount(), 1);
    DSDataSource* again = reloaded.getReadingDataSource(0);
    EXPECT_EQ(again->getDataDate(), 730000);
    // The records of the older format were not written again.
    EXPECT_FALSE(again->areSavedRecordsValid());
    // The old constant stream is gone by now, so these bytes show that the store wrote the values
    // out anew.
    const std::string constant(again->getConstantFormulaImage().begin(), again->getConstantFormulaImage().end());
    EXPECT_EQ(constant, "constant");
}

} // namespace

namespace {

TEST_F(OldDataSourceArchiveTest, AStoredFormulaStateBecomesTheWorkingState)
{
    // The formula language makes the document's variable manager.
    FormulaLanguageServices language;
    FormulaServices* previousServices = SetFormulaServices(&language);
    // Puts the previous services back however the test ends, including when an assertion returns
    // early. It is declared after `language` and so destroyed first; the global pointer never
    // refers to a destroyed object.
    struct Restore {
        FormulaServices* services;
        ~Restore() { SetFormulaServices(services); }
    } restore{previousServices};
    // The document made in SetUp predates the formula services, so a new one is needed now that
    // they are installed.
    freshDocument();
    ASSERT_EQ(m_document->createDefaultFormulaInterface(), Status::Ok);
    ASSERT_EQ(m_document->getFormulaInterface()->init(0), Status::Ok);
    FLFormulaVariableManager* variables = m_document->getFormulaInterface()->getVariableManager();
    ASSERT_NE(variables, nullptr);
    std::vector<FLFormulaVariable*> declared;
    // The order of creation sets the indexes that the stored slots refer to: runningTotal is 0 and
    // pageTotal is 1.
    for (const char16_t* name : {u"runningTotal", u"pageTotal"}) {
        FLFormulaVariable* made = variables->createVariable(name, FLType::Number, FLVariableScope::Global, nullptr);
        ASSERT_NE(made, nullptr);
        // Each use taken here is given back by releaseUse at the end of the test.
        made->addUse();
        declared.push_back(made);
    }

    OldDataSource source;
    source.constantFormulaFields = 0;
    source.formulasValid = 1;
    source.storedFormulaState = true;
    // No older totals, which the store would convert from their stream.
    source.totallerValid = 0;
    // The second variable only, then the first.
    source.formulaNumbers = {{1, 250.25}, {0, -7.5}};
    source.formulaLibraries = {{u"xplcounter", {1, 2, 3}}};
    storeSource(source);
    ASSERT_EQ(loadOlderList(), Status::Ok);
    ASSERT_EQ(manager().getDataSourceCount(), 1);
    DSDataSource* loaded = manager().getReadingDataSource(0);
    EXPECT_TRUE(loaded->areFormulasValid());
    FLFormulaVariableState* state = loaded->getWorkingFormulaState();
    ASSERT_NE(state, nullptr);
    FLEvalValuePool pool;
    // Slots are matched by index and not by position: {1, 250.25} was stored first but belongs to
    // pageTotal, and {0, -7.5} to runningTotal. Both amounts are exact in binary, so they can be
    // compared for equality.
    const std::pair<FLFormulaVariable*, double> expected[] = {{declared[0], -7.5}, {declared[1], 250.25}};
    for (const auto& [variable, amount] : expected) {
        FLFormulaVarValue* slot = state->findVarValue(variable);
        ASSERT_NE(slot, nullptr);
        // readValue supplies the value from the pool, so each pass has to give it back before the
        // next.
        FLEvalValue* value = nullptr;
        ASSERT_EQ(slot->readValue(pool, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->amount, amount);
        pool.freeValue(value);
    }
    const FLUFLStateList& libraries = state->getUFLStates();
    ASSERT_EQ(libraries.getSize(), 1);
    EXPECT_EQ(libraries.stateAt(0)->getLibraryName(), CString(u"xplcounter"));
    // This has to stop the test on a wrong size, because the next check reads three bytes straight
    // from the pointer.
    ASSERT_EQ(libraries.stateAt(0)->getStateSize(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(libraries.stateAt(0)->getStateBytes(), libraries.stateAt(0)->getStateBytes() + 3),
        (std::vector<uint8_t>{1, 2, 3}));
    // Kept, the state is stored with the next save in the current form.
    ASSERT_EQ(manager().StoreDataSources(9, 0x1001), Status::Ok);
    // The sense is reversed between the forms: the older entry marks a following state with 0,
    // while the current body uses 1.
    EXPECT_EQ(loaded->getSavedBody().savedFormulaStateFollows, 1);
    for (FLFormulaVariable* variable : declared)
        variable->releaseUse();
}

} // namespace
