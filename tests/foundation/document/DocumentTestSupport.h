#pragma once
// What the document tests share: a module, a fresh folder that is also the
// temporary folder and the registry folder, a fixed clock, views that
// record their updates, documents that count their deletions, and a
// document whose contents are a record archive as the report document's are.
#include "foundation/automation/CSChangeData.h"
#include "foundation/document/CSDoc.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/documents/CView.h"
#include "platform/storage/StorageApi.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace doctest {

using Bytes = std::vector<uint8_t>;

inline CString pathText(const std::filesystem::path& path)
{
    return CString::FromUtf8(path.string());
}

inline Bytes readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t currentErrorCode()
{
    return GetCurrentError().getCode();
}

// One update a view heard, copied while the records were alive.
struct HeardUpdate {
    CView* sender = nullptr;
    LPARAM hint = 0;
    bool hadRecord = false;
    uint16_t flag = 0;
    bool childChange = false;
    int32_t childHint = 0;
    CSChangeData* childRecord = nullptr;
    CObject* record = nullptr;
};

class RecordingView : public CView {
public:
    explicit RecordingView(int* destroyed = nullptr, bool agreesToClose = true)
        : m_destroyed(destroyed), m_agreesToClose(agreesToClose)
    {
    }
    ~RecordingView() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override
    {
        HeardUpdate heard;
        heard.sender = sender;
        heard.hint = hint;
        heard.record = hintObject;
        if (auto* record = dynamic_cast<CSChangeData*>(hintObject)) {
            heard.hadRecord = true;
            heard.flag = record->getFlag();
        }
        if (auto* child = dynamic_cast<CSChildDocumentChangedData*>(hintObject)) {
            heard.childChange = true;
            heard.childHint = child->getHint();
            heard.childRecord = child->getRecord();
        }
        updates.push_back(heard);
    }

    BOOL OnCloseRequest() override { return m_agreesToClose ? TRUE : FALSE; }

    std::vector<HeardUpdate> updates;

private:
    int* m_destroyed;
    bool m_agreesToClose;
};

// A document that counts its deletions; its sub-documents are of its kind.
class TrackedDoc : public CSDoc {
public:
    explicit TrackedDoc(int* deleted) : m_deleted(deleted) {}
    TrackedDoc(TrackedDoc* parent, uint32_t number, int* deleted) : CSDoc(parent, number), m_deleted(deleted) {}
    ~TrackedDoc() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    CSDoc* createSubDocument(uint32_t number) override { return new TrackedDoc(this, number, m_deleted); }

private:
    int* m_deleted;
};

// A document whose "Contents" is a report file archive: the header record,
// the document record 100 with the base record nested in it, the end
// record; each document also keeps one numbered stream of its own.
class RecordDoc : public CSDoc {
public:
    static constexpr uint16_t DocumentTag = 100;
    static constexpr uint16_t EndTag = 101;
    static constexpr const char16_t* StreamBase = u"Chart";

    RecordDoc() = default;
    RecordDoc(RecordDoc* parent, uint32_t number) : CSDoc(parent, number) {}

    CSDoc* createSubDocument(uint32_t number) override { return new RecordDoc(this, number); }

    // The number of this document's own stream and the text it holds.
    uint32_t streamNumber() const { return 5 + getNumber() * 10; }
    std::string streamText() const { return "chart of document " + std::to_string(getNumber()); }

    void saveContents(uint32_t flags) override
    {
        IStorage* root = getRootStorage();
        if (!root)
            AfxThrowOleException(E_UNEXPECTED);
        auto* file = new CSOleStreamFile;
        if (!file->createStream(root, u"Contents", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE)) {
            delete file;
            AfxThrowOleException(STG_E_WRITEFAULT);
        }
        {
            RDReportFileArchive archive(file);
            archive.setDocument(&getArchiveState());
            check(archive.writeHeader());
            check(archive.beginRecord(DocumentTag, 0x700, 4));
            check(storeDocument(archive));
            check(archive.endRecord());
            check(archive.beginRecord(EndTag, 0x700, 0));
            check(archive.endRecord());
            check(archive.finishCompressedWrite());
            check(archive.flush());
        }
        auto stream = openNumberedStream(streamNumber(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
            StreamBase, nullptr);
        if (!stream)
            AfxThrowOleException(STG_E_WRITEFAULT);
        const std::string text = streamText();
        check(stream->write(text.data(), static_cast<uint32_t>(text.size())));
        stream.reset();
        check(saveSubDocuments(flags));
        const HRESULT committed = root->Commit(STGC_DEFAULT);
        if (FAILED(committed))
            AfxThrowOleException(committed);
    }

    uint32_t loadContents(uint32_t flags) override
    {
        ++loads;
        IStorage* root = getRootStorage();
        auto* file = new CSOleStreamFile;
        if (!root || !file->openStream(root, u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE)) {
            delete file;
            return ReportError(Status::FileNotFound);
        }
        {
            RDReportFileArchive archive(file);
            archive.setDocument(&getArchiveState());
            bool header = false;
            if (const uint32_t status = archive.isHeaderRecordNext(header))
                return status;
            if (header) {
                if (const uint32_t status = archive.readHeader())
                    return status;
            }
            uint16_t version = 0x700;
            uint32_t length = 0;
            if (const uint32_t status = archive.findRecord(DocumentTag, version, EndTag, length))
                return status;
            uint32_t counter = 0;
            if (const uint32_t status = loadDocument(archive, counter))
                return status;
            lastCounter = counter;
            if (const uint32_t status = archive.endRecordRead())
                return status;
            if (header) {
                if (const uint32_t status = archive.endCompressedRead())
                    return status;
            }
        }
        return loadSubDocuments(flags);
    }

    uint32_t loads = 0;
    uint32_t lastCounter = 0;

private:
    static void check(uint32_t status)
    {
        if (status)
            ThrowErrorCode(status);
    }
};

// A document whose contents are the legacy form: the base class writes
// them in saveContents; here they are read back through LoadFromStorage.
class LegacyDoc : public CSDoc {
public:
    LegacyDoc() = default;
    LegacyDoc(LegacyDoc* parent, uint32_t number) : CSDoc(parent, number) {}
    CSDoc* createSubDocument(uint32_t number) override { return new LegacyDoc(this, number); }
    uint32_t loadContents(uint32_t) override
    {
        try {
            LoadFromStorage();
        } catch (CException& e) {
            return ErrorCodeFromException(e);
        }
        return Status::Ok;
    }
};

// A module, a clean current error, a fixed clock and message boxes that are
// recorded; the test's folder is also the temporary and the registry folder.
class DocumentTest : public ::testing::Test {
protected:
    static constexpr EngineClockReading FirstMoment = {2024, 3, 14, 9, 26, 53};
    static constexpr EngineClockReading SecondMoment = {2025, 11, 2, 17, 5, 8};

    void SetUp() override
    {
        ClearCurrentError();
        EngineClock::setFixedTime(FirstMoment);
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        EngineClock::useSystemTime();
        GetHeadlessMessageSink().clear();
        ClearCurrentError();
    }

    const std::filesystem::path& folder() const { return m_folder.path(); }

    // The texts of the message boxes shown so far.
    static std::vector<std::u16string> shownTexts()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        return texts;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
};

} // namespace doctest
