#pragma once
// The summary information of a document: the standard properties of the
// summary-information property set, kept in its stream of the document's
// compound file.
#include "foundation/propsets/CSPropertySet.h"
#include "platform/com/OleDates.h"

#include <cstdint>
#include <vector>

struct IStorage;

// A clipboard picture as a summary's thumbnail keeps it: the clipboard
// format tag (-1 for a format number, which then opens the data), then the
// data.
struct SummaryThumbnail {
    int32_t clipFormat = -1;
    std::vector<uint8_t> data;
};

namespace SummaryProperty {
constexpr uint32_t CodePage = 1;
constexpr uint32_t Title = 2;
constexpr uint32_t Subject = 3;
constexpr uint32_t Author = 4;
constexpr uint32_t Keywords = 5;
constexpr uint32_t Comments = 6;
constexpr uint32_t Template = 7;
constexpr uint32_t LastAuthor = 8;
constexpr uint32_t RevisionNumber = 9;
constexpr uint32_t EditTime = 10;
constexpr uint32_t LastPrinted = 11;
constexpr uint32_t CreateTime = 12;
constexpr uint32_t LastSaveTime = 13;
constexpr uint32_t PageCount = 14;
constexpr uint32_t WordCount = 15;
constexpr uint32_t CharCount = 16;
constexpr uint32_t Thumbnail = 17;
constexpr uint32_t AppName = 18;
} // namespace SummaryProperty

class CSSummaryInfo : public CSPropertySet {
    DECLARE_DYNAMIC(CSSummaryInfo)
public:
    static constexpr GUID FormatId = {
        0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
    static const char16_t StreamName[];

    // With the defaults of resetDefaults.
    CSSummaryInfo();

    bool getTitle(CString& title) const;
    bool getComments(CString& comments) const;
    // The named texts, each stored as a wide text; false when the set cannot
    // hold the value (the earlier one stays).
    [[nodiscard]] bool setTextProperty(uint32_t identifier, const CString& text) { return setWideText(identifier, text); }
    [[nodiscard]] bool setTitle(const CString& title) { return setWideText(SummaryProperty::Title, title); }
    [[nodiscard]] bool setSubject(const CString& text) { return setWideText(SummaryProperty::Subject, text); }
    [[nodiscard]] bool setAuthor(const CString& text) { return setWideText(SummaryProperty::Author, text); }
    [[nodiscard]] bool setKeywords(const CString& text) { return setWideText(SummaryProperty::Keywords, text); }
    [[nodiscard]] bool setComments(const CString& comments) { return setWideText(SummaryProperty::Comments, comments); }
    [[nodiscard]] bool setTemplate(const CString& text) { return setWideText(SummaryProperty::Template, text); }
    [[nodiscard]] bool setLastAuthor(const CString& text) { return setWideText(SummaryProperty::LastAuthor, text); }
    [[nodiscard]] bool setAppName(const CString& text) { return setWideText(SummaryProperty::AppName, text); }
    [[nodiscard]] bool setPageCount(int32_t count) { return setCount(SummaryProperty::PageCount, count); }
    [[nodiscard]] bool setWordCount(int32_t count) { return setCount(SummaryProperty::WordCount, count); }
    [[nodiscard]] bool setCharCount(int32_t count) { return setCount(SummaryProperty::CharCount, count); }
    // Any text property: a wide one as it is, an 8-bit one converted from
    // the code page the set names (the ANSI one when it names none). False
    // when the property is missing.
    bool getText(uint32_t identifier, CString& text) const;
    // Stores the text as an 8-bit property of the ANSI code page.
    [[nodiscard]] bool setText(uint32_t identifier, const CString& text);
    // Stores the text as a wide property, so that every character survives
    // whatever the code page.
    [[nodiscard]] bool setWideText(uint32_t identifier, const CString& text);
    // Four-byte integer and file-time properties.
    bool getCount(uint32_t identifier, int32_t& count) const;
    [[nodiscard]] bool setCount(uint32_t identifier, int32_t count);
    bool getFileTime(uint32_t identifier, uint64_t& time) const;
    [[nodiscard]] bool setFileTime(uint32_t identifier, uint64_t time);

    // False when the stream is missing, cannot be read as a property set or
    // holds no summary-information section; throws CMemoryException when
    // memory runs out.
    [[nodiscard]] bool loadFromStorage(IStorage* storage);
    // Creates (replacing) the stream, writes the set and commits the storage:
    // S_OK, or the result of the step that failed (STG_E_WRITEFAULT when the
    // set could not be written whole).
    [[nodiscard]] HRESULT storeToStorage(IStorage* storage);
    [[nodiscard]] bool readFromStorage(IStorage* storage) { return loadFromStorage(storage); }
    [[nodiscard]] bool writeToStorage(IStorage* storage) { return SUCCEEDED(storeToStorage(storage)); }

    // One summary-information section with the code page, empty texts,
    // revision "0", zero times and counts; false when the section cannot be
    // made.
    [[nodiscard]] bool resetDefaults();
    // The same on the properties there are: the header values, the section
    // found or added and every standard property at its first value; others
    // (the thumbnail) stay. False without a section.
    [[nodiscard]] bool reset();
    // Before every save: save time, revision, last author, editing time and
    // the application that wrote the document.
    void stampForSave();
    // For a document made now: session start, creation time, one page and
    // this application's name; false when a value cannot be set.
    [[nodiscard]] bool startNewDocument();
    [[nodiscard]] bool initNewDocument() { return startNewDocument(); }

    // The editing period starts now.
    void startEditTime();
    // Adds the time since the period started to the total editing time; the
    // period's start stays.
    [[nodiscard]] bool addEditTime();
    [[nodiscard]] bool recordPrintDate() { return setFileTime(SummaryProperty::LastPrinted, currentFileTime()); }
    [[nodiscard]] bool recordCreateDate() { return setFileTime(SummaryProperty::CreateTime, currentFileTime()); }
    [[nodiscard]] bool recordSaveDate() { return setFileTime(SummaryProperty::LastSaveTime, currentFileTime()); }
    // The local day number of the creation time, -1 when there is none.
    int32_t getCreationDayNumber() const;
    // Null removes the thumbnail.
    [[nodiscard]] bool setThumbnail(const SummaryThumbnail* thumbnail);
    bool getThumbnail(SummaryThumbnail& thumbnail) const;

    // Texts in the user's formats; empty when the system gives none.
    static CString formatDate(const SYSTEMTIME& time);
    static CString formatTime(const SYSTEMTIME& time);
    // In local time: the date, a space and the time.
    static CString formatFileTime(const FILETIME& time);
    // The whole minutes of the total editing time and the running period,
    // then " min".
    CString getEditingTimeText() const;

    // The engine clock's "now" (a local time) as 100-ns intervals since 1601
    // in UTC.
    static uint64_t currentFileTime();
    // The name of the running application, else the module's title (empty
    // without an application).
    static CString applicationName();

private:
    // The code page property, CP_ACP without one.
    UINT codePage() const;

    uint64_t m_sessionStart = 0;
};
