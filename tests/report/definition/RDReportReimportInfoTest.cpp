// The re-import information of a subreport: its record, the freshness
// checks against real files, and the questions it asks the user.
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/OleDates.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/records/RecordFormat.h"
#include "tests/report/ReportTestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// A global, because the options source is installed as a plain function that can't carry state of
// its own.
uint16_t g_reimportOnOpen = 0;

// Sets this one option and leaves the others as the caller filled them.
void reimportOption(RDDesignerOptions& options)
{
    options.reimportSubreportsOnFileOpen = g_reimportOnOpen;
}

// A snapshot of the six values of a re-import information, so that a test can compare them all at
// once.
struct Fields {
    uint32_t manual;
    std::u16string source;
    uint32_t stampDate;
    uint32_t stampTime;
    uint32_t fileDate;
    uint32_t fileTime;
    bool operator==(const Fields&) const = default;
};

// Lets GoogleTest print readable values when two snapshots differ.
std::ostream& operator<<(std::ostream& out, const Fields& f)
{
    return out << "{manual " << f.manual << ", source " << CString(f.source.c_str()).ToUtf8() << ", stamp "
               << f.stampDate << "/" << f.stampTime << ", file " << f.fileDate << "/" << f.fileTime << "}";
}

// The source is copied into a string of its own, so a snapshot taken earlier keeps its value when
// the information changes afterwards.
Fields fieldsOf(const RDReportReimportInfo& info)
{
    return {info.getManual(), std::u16string(info.getSource().GetString()), info.getSourceStampDate(),
        info.getSourceStampTime(), info.getFileDate(), info.getFileTime()};
}

// A local date and time as the file system and the engine clock give it.
struct Moment {
    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hours;
    uint16_t minutes;
    uint16_t seconds;
};

time_t localTimeOf(const Moment& m)
{
    struct tm parts {};
    // struct tm counts years from 1900 and months from 0, so June 2021 becomes 121 and 5.
    parts.tm_year = m.year - 1900;
    parts.tm_mon = m.month - 1;
    parts.tm_mday = m.day;
    parts.tm_hour = m.hours;
    parts.tm_min = m.minutes;
    parts.tm_sec = m.seconds;
    // Leaves it to mktime to find out whether daylight saving applies. A fixed 0 would move summer
    // moments by an hour in zones that observe it.
    parts.tm_isdst = -1;
    return mktime(&parts);
}

SYSTEMTIME systemTimeOf(const Moment& m)
{
    SYSTEMTIME time;
    time.wYear = static_cast<WORD>(m.year);
    // SYSTEMTIME counts months from 1, as Moment does, so no shift is needed here.
    time.wMonth = m.month;
    time.wDay = m.day;
    time.wHour = m.hours;
    time.wMinute = m.minutes;
    time.wSecond = m.seconds;
    return time;
}

// Uses the engine's own day numbering, so the expected values are in the unit that the getters
// return.
uint32_t dayOf(const Moment& m)
{
    return static_cast<uint32_t>(DateToDayNumber(m.year, m.month, m.day));
}

uint32_t secondsOf(const Moment& m)
{
    return static_cast<uint32_t>(TimeToSeconds(m.hours, m.minutes, m.seconds));
}

EngineClockReading readingOf(const Moment& m)
{
    return {m.year, m.month, m.day, m.hours, m.minutes, m.seconds};
}

// The two moments differ in every component, so a date or time taken from the wrong one can't pass
// unnoticed.
constexpr Moment clockMoment{2023, 11, 7, 14, 5, 9};
constexpr Moment savedMoment{2021, 6, 15, 10, 20, 30};

// A report document whose open operation only records what it was asked.
class OpeningDocument : public RDReportDocument {
public:
    explicit OpeningDocument(BOOL answer) : m_answer(answer) {}
    // Opens nothing; it notes the path and flag and returns the answer given to the constructor.
    BOOL openByPath(LPCWSTR path, uint32_t flag) override
    {
        // A null path is noted as empty text, since a string can't be built from a null pointer.
        opened.emplace_back(path ? path : u"");
        flags.push_back(flag);
        return m_answer;
    }
    std::vector<std::u16string> opened;
    std::vector<uint32_t> flags;

private:
    BOOL m_answer;
};

class AnsweringFileDialog : public IHostFileDialogSink {
public:
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        // Noted before the choice is looked at, so cancelled dialogs are counted too.
        shown.push_back(request);
        // Cancelling leaves the caller's string alone. With choose set and an empty answer, the
        // dialog counts as confirmed without a name.
        if (!choose)
            return false;
        chosen = answer;
        return true;
    }
    bool choose = false;
    std::u16string answer;
    std::vector<FileDialogRequest> shown;
};

class AnsweringMessageSink : public IHostMessageSink {
public:
    // Keeps each request for inspection and answers with the preset button, which is Yes unless a
    // test changes it.
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return button;
    }
    int button = IDYES;
    std::vector<MessageBoxRequest> shown;
};

// Replaces the options source, the file dialog, the message box and the clock for the length of
// one test. Each setter returns what was installed before, and the destructor puts that back.
class ReimportInfoTest : public ReportTest {
protected:
    ReimportInfoTest()
        : m_previousOptions(SetDesignerOptionsSource(reimportOption)),
          m_previousDialog(SetHostFileDialogSink(&m_dialog)),
          m_previousMessages(SetHostMessageSink(&m_messages))
    {
        // Tests change this global, so it can't be relied on to be 0 from the test before.
        g_reimportOnOpen = 0;
        // New information and new documents take their stamp from the engine clock, so a fixed
        // time makes the stamps predictable.
        EngineClock::setFixedTime(readingOf(clockMoment));
    }
    ~ReimportInfoTest() override
    {
        // Runs before the members are destroyed, so neither sink is still installed when its
        // object goes away.
        EngineClock::useSystemTime();
        SetHostMessageSink(m_previousMessages);
        SetHostFileDialogSink(m_previousDialog);
        SetDesignerOptionsSource(m_previousOptions);
    }

    CString makeFile(const char* name, const Moment& written)
    {
        const std::filesystem::path path = m_folder.path() / name;
        // The temporary stream is closed at the end of this statement. The time must be set
        // afterwards, because a later write would replace it with the current time.
        std::ofstream(path) << "report";
        setWriteTime(path, localTimeOf(written));
        return CString::FromUtf8(path.string());
    }

    // Returns void because the fatal assertion inside requires it.
    static void setWriteTime(const std::filesystem::path& path, time_t when)
    {
        // Access and write time get the same whole second, with no nanoseconds, as the comparisons
        // work in seconds.
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Must stay ahead of the saved pointers: members are initialised in declaration order, and the
    // sinks have to exist before their addresses are installed.
    AnsweringFileDialog m_dialog;
    AnsweringMessageSink m_messages;
    RDDesignerOptionsSource m_previousOptions;
    IHostFileDialogSink* m_previousDialog;
    IHostMessageSink* m_previousMessages;
};

TEST_F(ReimportInfoTest, NewInformationTakesTheClockAndTheNegatedDesignerOption)
{
    struct Case {
        uint16_t reimportOnOpen;
        uint32_t manual;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        // Set before the objects are made, because the constructor reads the option: 0 gives a
        // manual value of 1, and 1 gives 0.
        g_reimportOnOpen = c.reimportOnOpen;
        const RDReportReimportInfo plain;
        const RDReportReimportInfo sourced(u"/reports/source.rpt");
        // The file date and time stay 0 until setFileTime is called; naming a source in the
        // constructor doesn't read the file.
        const Fields expected{c.manual, u"", dayOf(clockMoment), secondsOf(clockMoment), 0, 0};
        EXPECT_EQ(fieldsOf(plain), expected) << c.reimportOnOpen;
        Fields withSource = expected;
        withSource.source = u"/reports/source.rpt";
        EXPECT_EQ(fieldsOf(sourced), withSource) << c.reimportOnOpen;
        EXPECT_FALSE(plain.hasSource());
        EXPECT_TRUE(sourced.hasSource());
    }
}

TEST_F(ReimportInfoTest, CopyAndAssignmentTakeAllSixFields)
{
    RDReportReimportInfo original(u"/reports/original.rpt");
    // The option is 0 here, so the constructor chose 1. The opposite value shows that the copy
    // takes the field and not the default.
    original.setManual(0);
    original.setFileTime(makeFile("original.rpt", savedMoment));
    // The document made next is stamped with the saved moment, which moves the stamp of the
    // original away from the clock's value.
    EngineClock::setFixedTime(readingOf(savedMoment));
    OpeningDocument source(TRUE);
    original.setSourceStamp(&source);
    // With a file date of 0, a copy that forgot the field would look right.
    ASSERT_NE(original.getFileDate(), 0u);

    const RDReportReimportInfo copied(original);
    EXPECT_EQ(fieldsOf(copied), fieldsOf(original));

    // Puts the target of the assignment on another stamp and manual value than the original, so
    // each field has something to overwrite.
    EngineClock::setFixedTime(readingOf(clockMoment));
    g_reimportOnOpen = 0;
    RDReportReimportInfo assigned(u"/elsewhere.rpt");
    ASSERT_NE(fieldsOf(assigned), fieldsOf(original));
    assigned = original;
    EXPECT_EQ(fieldsOf(assigned), fieldsOf(original));
}

TEST_F(ReimportInfoTest, SourceStampComesFromTheDocumentAndIsCompared)
{
    EngineClock::setFixedTime(readingOf(savedMoment));
    OpeningDocument source(TRUE);
    // The clock moves on after the document was made. The information must still get the saved
    // moment, which proves that the stamp comes from the document and not from the clock.
    EngineClock::setFixedTime(readingOf(clockMoment));
    RDReportReimportInfo info;
    info.setSourceStamp(&source);
    const uint32_t date = dayOf(savedMoment);
    const uint32_t time = secondsOf(savedMoment);
    EXPECT_EQ(info.getSourceStampDate(), date);
    EXPECT_EQ(info.getSourceStampTime(), time);

    struct Case {
        uint32_t date;
        uint32_t time;
        bool different;
    };
    // A change in either the date or the time counts, and so does an earlier stamp: the check is
    // for inequality, not for being newer.
    const Case cases[] = {
        {date, time, false},
        {date + 1, time, true},
        {date, time + 1, true},
        {date - 1, time - 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.isSourceStampDifferent(c.date, c.time), c.different) << c.date << " " << c.time;
}

TEST_F(ReimportInfoTest, FileTimeIsTheLocalLastWriteOrZeroWithoutAFile)
{
    RDReportReimportInfo info;
    info.setFileTime(makeFile("saved.rpt", savedMoment));
    EXPECT_EQ(info.getFileDate(), dayOf(savedMoment));
    EXPECT_EQ(info.getFileTime(), secondsOf(savedMoment));

    struct Case {
        const char* name;
        Moment moment;
        bool different;
    };
    // Each case changes one part of the recorded moment. The earlier year shows that an older file
    // counts as different, just as a newer one does.
    const Case cases[] = {
        {"same moment", savedMoment, false},
        {"one second later", {2021, 6, 15, 10, 20, 31}, true},
        {"one day later", {2021, 6, 16, 10, 20, 30}, true},
        {"same time a year earlier", {2020, 6, 15, 10, 20, 30}, true},
        {"another hour", {2021, 6, 15, 11, 20, 30}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.isFileTimeDifferent(systemTimeOf(c.moment)), c.different) << c.name;

    // The information still holds the saved moment at this point, so the zeros show that a missing
    // file clears the old values.
    info.setFileTime(CString::FromUtf8((m_folder.path() / "missing.rpt").string()));
    EXPECT_EQ(info.getFileDate(), 0u);
    EXPECT_EQ(info.getFileTime(), 0u);
}

TEST_F(ReimportInfoTest, ServerObjectsAreRecognisedByEitherSchemeInAnyCase)
{
    struct Case {
        const char16_t* source;
        bool server;
    };
    // The scheme must open the text and be followed by three slashes; a leading blank or a folder
    // in front rules it out. What follows may be empty.
    const Case cases[] = {
        {u"lxcuid:///1234", true},
        {u"LXCUID:///1234", true},
        {u"lxruid:///AbC", true},
        {u"LxRuId:///", true},
        {u"lxcuid://1234", false},
        {u"lxcuid:", false},
        {u"lxxuid:///1234", false},
        {u" lxcuid:///1234", false},
        {u"/reports/lxruid:///x.rpt", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        const RDReportReimportInfo info(c.source);
        EXPECT_EQ(info.isServerObject(), c.server) << CString(c.source).ToUtf8();
    }
}

enum class SourceKind { none, server, file };
// What happens to the source file after its time was recorded.
enum class FileChange { unchanged, oneSecondLater, oneDayLater, removed };

// One combination of source, manual value, mode and file change, with the answer expected from
// needsReimport.
struct ReimportCase {
    const char* name;
    SourceKind kind;
    uint32_t manual;
    int32_t mode;
    FileChange change;
    bool needed;
};

TEST_F(ReimportInfoTest, NeedsReimportFollowsSourceManualFlagModeAndFileTime)
{
    using K = SourceKind;
    using F = FileChange;
    // Without a source the answer is no. A server object depends on the manual value alone. A file
    // that is gone is not re-imported, whatever the mode. For an existing file, mode 1 says yes
    // even when it is manual and unchanged; in modes 0 and 2 it must be automatic and have another
    // write time, as 10:20:31 on disk against 10:20:30 recorded. A manual value of 2 still acts as
    // automatic.
    const ReimportCase cases[] = {
        {"no source", K::none, 0, 0, F::unchanged, false},
        {"no source, mode 1", K::none, 0, 1, F::unchanged, false},
        {"server, automatic, mode 0", K::server, 0, 0, F::unchanged, true},
        {"server, automatic, mode 1", K::server, 0, 1, F::unchanged, true},
        {"server, automatic, mode 2", K::server, 0, 2, F::unchanged, true},
        {"server, manual, mode 0", K::server, 1, 0, F::unchanged, false},
        {"server, manual, mode 1", K::server, 1, 1, F::unchanged, false},
        {"missing file, automatic, mode 0", K::file, 0, 0, F::removed, false},
        {"missing file, automatic, mode 1", K::file, 0, 1, F::removed, false},
        {"missing file, manual, mode 1", K::file, 1, 1, F::removed, false},
        {"missing file, manual, mode 2", K::file, 1, 2, F::removed, false},
        {"file, manual, mode 1", K::file, 1, 1, F::unchanged, true},
        {"file, automatic, mode 1", K::file, 0, 1, F::unchanged, true},
        {"unchanged file, automatic, mode 0", K::file, 0, 0, F::unchanged, false},
        {"file saved a second later, mode 0", K::file, 0, 0, F::oneSecondLater, true},
        {"file saved a day later, mode 2", K::file, 0, 2, F::oneDayLater, true},
        {"file saved later, manual, mode 0", K::file, 1, 0, F::oneSecondLater, false},
        {"file saved later, manual word 2, mode 0", K::file, 2, 0, F::oneSecondLater, true},
    };
    for (const ReimportCase& c : cases) {
        SCOPED_TRACE(c.name);
        RDReportReimportInfo info;
        // Overrides the value that the constructor derived from the designer option.
        info.setManual(c.manual);
        if (c.kind == SourceKind::server) {
            info.setSource(u"LXCUID:///server-object");
        } else if (c.kind == SourceKind::file) {
            // The same name serves every case, so the file is written again and set back to the
            // saved moment, even after a case that removed it.
            const CString path = makeFile("source.rpt", savedMoment);
            info.setSource(path);
            // Recorded before the file is changed below. In the other order the new time would be
            // recorded and no case would see a difference.
            info.setFileTime(path);
            const std::filesystem::path onDisk = m_folder.path() / "source.rpt";
            const time_t saved = localTimeOf(savedMoment);
            switch (c.change) {
            case FileChange::unchanged:
                break;
            case FileChange::oneSecondLater:
                setWriteTime(onDisk, saved + 1);
                break;
            case FileChange::oneDayLater:
                setWriteTime(onDisk, saved + 24 * 60 * 60);
                break;
            case FileChange::removed:
                std::filesystem::remove(onDisk);
                break;
            }
        }
        EXPECT_EQ(info.needsReimport(c.mode), c.needed);
    }
}

TEST_F(ReimportInfoTest, RecordRoundTripsInBothArchiveKinds)
{
    // The blank and the letter outside ASCII check that the text passes through the record
    // unchanged.
    RDReportReimportInfo stored(u"/reports/sub report ü.rpt");
    stored.setFileTime(makeFile("stored.rpt", savedMoment));
    // The value 200 shows that the manual word is kept in full and not reduced to 0 or 1.
    for (const uint32_t manual : {0u, 1u, 200u}) {
        stored.setManual(manual);
        for (const ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
            SCOPED_TRACE(kindName(kind));
            const Bytes bytes = writeRecords(kind, nullptr, [&](CSRecordArchive& archive) {
                if (uint32_t status = stored.store(archive))
                    return status;
                // Written straight after the record; finding it again below proves that readRecord
                // consumed the record exactly to its end.
                return writeSentinel(archive);
            });
            // Gives the reading object a manual value of 0, so a 1 or 200 can't be its own
            // default.
            g_reimportOnOpen = 1;
            RDReportReimportInfo read;
            auto archive = readerOf(kind, nullptr, bytes);
            ASSERT_EQ(read.readRecord(*archive), Status::Ok);
            EXPECT_EQ(fieldsOf(read), fieldsOf(stored)) << manual;
            expectSentinel(*archive);
        }
    }
}

// Record 322 written by hand with the first `fields` of its six fields.
uint32_t writePartialRecord(CSRecordArchive& archive, int fields, uint16_t version = 0x700)
{
    if (uint32_t status = archive.beginRecord(RDReportReimportInfo::RecordTag, version, 2))
        return status;
    // The steps stand in the order of the record: source, stamp date, stamp time, manual value,
    // file date, file time. A count of 3 therefore ends just before the manual value.
    const std::function<uint32_t()> steps[] = {
        [&] { return archive.writeString(u"/reports/partial.rpt"); },
        [&] { return archive.writeLong(2459000); },
        [&] { return archive.writeLong(3600); },
        [&] { return archive.writePackedWord(0); },
        [&] { return archive.writeLong(2458000); },
        [&] { return archive.writeLong(7200); },
    };
    // The count must lie between 0 and 6, as a larger one would run past the steps.
    for (int i = 0; i < fields; ++i) {
        if (uint32_t status = steps[i]())
            return status;
    }
    // The record is closed properly even when fields are left out, so the reader meets a
    // well-formed but short record.
    return archive.endRecord();
}

TEST_F(ReimportInfoTest, MissingOrDamagedRecordIsAStatusAndLeavesTheFields)
{
    struct Case {
        const char* name;
        std::function<uint32_t(CSRecordArchive&)> write;
        uint32_t status;
    };
    // Records with other tags are skipped, and the search stops at the end record, so a complete
    // record behind it counts as not found. An exhausted stream and a record that is too short
    // have statuses of their own.
    const Case cases[] = {
        {"other records, then the end record",
            [](CSRecordArchive& a) {
                for (const uint16_t tag : {uint16_t{362}, RecordFormat::StopTag}) {
                    if (uint32_t s = a.beginRecord(tag, 0x700, 0))
                        return s;
                    if (uint32_t s = a.endRecord())
                        return s;
                }
                return uint32_t{Status::Ok};
            },
            Status::TslvRecordNotFound},
        {"record after the end record",
            [](CSRecordArchive& a) {
                if (uint32_t s = a.beginRecord(RecordFormat::StopTag, 0x700, 0))
                    return s;
                if (uint32_t s = a.endRecord())
                    return s;
                return writePartialRecord(a, 6);
            },
            Status::TslvRecordNotFound},
        {"nothing left in the stream", [](CSRecordArchive&) { return uint32_t{Status::Ok}; }, Status::EndOfFile},
        {"empty record", [](CSRecordArchive& a) { return writePartialRecord(a, 0); }, Status::ReadPastEndOfTslvRecord},
        {"source only", [](CSRecordArchive& a) { return writePartialRecord(a, 1); }, Status::ReadPastEndOfTslvRecord},
        {"without the manual flag", [](CSRecordArchive& a) { return writePartialRecord(a, 3); },
            Status::ReadPastEndOfTslvRecord},
        {"without the file time", [](CSRecordArchive& a) { return writePartialRecord(a, 5); },
            Status::ReadPastEndOfTslvRecord},
        {"a newer version", [](CSRecordArchive& a) { return writePartialRecord(a, 6, 0x701); }, Status::BadVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = writeRecords(ArchiveKind::reportFile, nullptr, c.write);
        RDReportReimportInfo read(u"/kept.rpt");
        const Fields before = fieldsOf(read);
        auto archive = readerOf(ArchiveKind::reportFile, nullptr, bytes);
        EXPECT_EQ(read.readRecord(*archive), c.status);
        // Even with five of the six fields readable, nothing may change, so readRecord can't store
        // values before it has them all.
        EXPECT_EQ(fieldsOf(read), before);
        if (c.status == Status::TslvRecordNotFound) {
            // The end record is left for the document to read.
            uint16_t version = 0x700;
            uint32_t length = 0;
            EXPECT_EQ(archive->findRecord(RecordFormat::StopTag, version, RecordFormat::StopTag, length), Status::Ok);
        }
    }
}

TEST_F(ReimportInfoTest, RecordCutInsideTheStreamIsAStatus)
{
    RDReportReimportInfo stored(u"/reports/whole.rpt");
    const Bytes whole = writeRecords(ArchiveKind::reportFile, nullptr, [&](CSRecordArchive& archive) {
        return stored.store(archive);
    });
    // On an almost empty stream the loop below would pass without testing anything.
    ASSERT_GT(whole.size(), 8u);
    // Tries each shorter length from one byte up to one byte less than the whole.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        RDReportReimportInfo read;
        auto archive = readerOf(ArchiveKind::reportFile, nullptr, bytes);
        EXPECT_NE(read.readRecord(*archive), Status::Ok) << cut;
        // Holds also for cuts that come after the complete source text.
        EXPECT_TRUE(read.getSource().IsEmpty()) << cut;
    }
}

TEST_F(ReimportInfoTest, LoadSourceOpensTheSourceThroughTheDocument)
{
    for (const BOOL answer : {TRUE, FALSE}) {
        OpeningDocument document(answer);
        const RDReportReimportInfo info(u"/reports/imported.rpt");
        // The result is the document's own answer, so a failed open is passed on to the caller.
        EXPECT_EQ(info.loadSource(&document), answer == TRUE);
        ASSERT_EQ(document.opened.size(), 1u);
        EXPECT_EQ(document.opened[0], u"/reports/imported.rpt");
        EXPECT_EQ(document.flags[0], 0u);
    }
}

TEST_F(ReimportInfoTest, BrowseAsksForAReportFileToOpen)
{
    struct Case {
        const char* name;
        bool choose;
        std::u16string answer;
        bool chosen;
    };
    const Case cases[] = {
        {"a file chosen", true, u"/reports/found.rpt", true},
        {"cancelled", false, u"", false},
        {"confirmed without a name", true, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, and the count below is meant for one of them.
        m_dialog.shown.clear();
        m_dialog.choose = c.choose;
        m_dialog.answer = c.answer;
        CString path(u"untouched");
        EXPECT_EQ(RDReportReimportInfo::browseForReport(path), c.chosen);
        // The path is replaced when a file was chosen. Cancelling, or confirming without a name,
        // leaves the caller's text in place.
        EXPECT_EQ(std::u16string(path.GetString()), c.chosen ? c.answer : u"untouched");
        ASSERT_EQ(m_dialog.shown.size(), 1u);
        const FileDialogRequest& request = m_dialog.shown[0];
        EXPECT_FALSE(request.saving);
        EXPECT_NE(request.filter.find(u"*.rpt"), std::u16string::npos);
        EXPECT_EQ(request.defaultExtension, u"rpt");
        EXPECT_TRUE(request.fileName.empty());
        // An exact comparison: the folder has to exist, but the dialog isn't asked to insist on an
        // existing file.
        EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    }
}

TEST_F(ReimportInfoTest, MissingReportQuestionLeadsToTheFileDialogUnlessAnsweredNo)
{
    struct Case {
        const char* name;
        int button;
        bool choose;
        bool dialogShown;
        std::u16string result;
    };
    // In the last case the dialog would deliver a file if it were shown, so the empty result
    // confirms that No ends the matter.
    const Case cases[] = {
        {"yes, then a file", IDYES, true, true, u"/reports/found.rpt"},
        {"yes, then cancel", IDYES, false, true, u""},
        {"no", IDNO, true, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.shown.clear();
        m_dialog.shown.clear();
        m_messages.button = c.button;
        m_dialog.choose = c.choose;
        m_dialog.answer = u"/reports/found.rpt";
        // Unlike browseForReport, askForMissingReport must empty the caller's text when no file is
        // found, so old text has to disappear.
        CString chosen(u"stale");
        EXPECT_EQ(RDReportReimportInfo::askForMissingReport(chosen, u"/reports/gone.rpt"), !c.result.empty());
        EXPECT_EQ(std::u16string(chosen.GetString()), c.result);
        EXPECT_EQ(m_dialog.shown.size(), c.dialogShown ? 1u : 0u);
        // The question comes once, also when the search is cancelled afterwards.
        ASSERT_EQ(m_messages.shown.size(), 1u);
        const MessageBoxRequest& box = m_messages.shown[0];
        EXPECT_EQ(box.caption, u"Lumora Reports ActiveX Designer");
        EXPECT_EQ(box.text, u"The report /reports/gone.rpt could not be found.  Would you like to search for it?");
        EXPECT_EQ(box.style, 36u | MB_TASKMODAL);
        EXPECT_EQ(box.owner, nullptr);
    }
}

} // namespace
