#pragma once
// A parameter's pick list: the values offered to the user, each with an
// optional description, kept in the order of one of seven sort methods with
// one entry per value text, and read from and written to a plain-text
// pick-list file (UTF-16 with a byte-order mark, or 8-bit text; value
// lines "value<TAB>description" and option lines "%%%%Name<TAB>value").
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One value of a pick list.
class CPromptValueData {
public:
    // Empty, of the internal value type `type`.
    explicit CPromptValueData(uint32_t type);
    // The value read from `valueText` (none when it is no value of the type).
    CPromptValueData(const CString& valueText, const CString& description, uint32_t type);
    // The text made from `value` by the default formatting and the value read
    // back from it; a value of a fixed size whose text does not read back
    // keeps a copy of the bytes.
    CPromptValueData(const void* value, const CString& description, uint32_t type);
    CPromptValueData(const CPromptValueData& other);
    CPromptValueData& operator=(const CPromptValueData&) = delete;
    ~CPromptValueData();

    uint32_t getValueType() const { return m_type; }
    void setValueType(uint32_t type) { m_type = type; }
    // The value's bytes (a value buffer of its type), or none.
    const void* getValue() const { return m_value; }
    const CString& getValueText() const { return m_valueText; }
    void setValueText(const CString& text) { m_valueText = text; }
    const CString& getDescription() const { return m_description; }
    void setDescription(const CString& text) { m_description = text; }
    uint16_t getDescriptionOnly() const { return m_showDescriptionOnly; }
    void setDescriptionOnly(uint16_t flag) { m_showDescriptionOnly = flag; }
    uint16_t getSortBasedOnDescription() const { return m_sortOnDescription; }
    void setSortBasedOnDescription(uint16_t flag) { m_sortOnDescription = flag; }
    // 0 compares texts with case, any other value without.
    uint32_t getCompareCaseMode() const { return m_compareMode; }
    void setCompareCaseMode(uint32_t mode) { m_compareMode = mode; }
    // The value text, then " - " and the description when there is one.
    CString getDisplayText() const;

private:
    // Reads the value from the value text; a value of a fixed size that does
    // not read keeps a copy of `raw`.
    void parseValue(const void* raw);

    uint32_t m_type;
    void* m_value = nullptr;
    CString m_valueText;
    CString m_description;
    uint16_t m_showDescriptionOnly = 0;
    uint16_t m_sortOnDescription = 0;
    uint32_t m_compareMode = 0;
};

class CPickList {
public:
    // Sort methods.
    static constexpr uint32_t NoSort = 0;
    static constexpr uint32_t AlphanumericAscending = 1;
    static constexpr uint32_t AlphanumericDescending = 2;
    static constexpr uint32_t NumericAscending = 3;
    static constexpr uint32_t NumericDescending = 4;
    static constexpr uint32_t DateAscending = 5;
    static constexpr uint32_t DateDescending = 6;
    static constexpr uint32_t Unsorted = 7;
    static constexpr uint32_t NoValueType = 255;

    CPickList();
    CPickList(const CPickList& other);
    CPickList& operator=(const CPickList&) = delete;
    ~CPickList();

    // Value type 255, both flags and the compare mode 0.
    void reset();
    // reset, and every value deleted.
    void removeAll();

    uint32_t getValueType() const { return m_type; }
    uint16_t getDescriptionOnly() const { return m_showDescriptionOnly; }
    uint16_t getSortBasedOnDescription() const { return m_sortOnDescription; }
    uint32_t getSortMethod() const { return m_sortMethod; }
    uint32_t getCompareCaseMode() const { return m_compareMode; }
    const CString& getFilePath() const { return m_path; }
    // Each sets the list's field and copies it into every value held (they
    // are neither read again nor sorted again).
    void setValueType(uint32_t type);
    void setDescriptionOnly(uint16_t flag);
    void setSortBasedOnDescription(uint16_t flag);
    void setCompareCaseMode(uint32_t mode);
    // 1 to 6 order the values added from now on; 7 is kept as 7 and 0 or
    // any other number as 0, neither ordering.
    void setSortMethod(uint32_t method);

    int32_t getCount() const { return static_cast<int32_t>(m_entries.size()); }
    const CPromptValueData* getAt(int32_t index) const;
    const CPromptValueData* find(const CString& valueText) const;
    // A new value of the list's type and flags in place of a held one with
    // the same value text, inserted in order; false when it cannot be made.
    bool addValue(const void* value, const CString& description);
    bool addValueCopy(const CPromptValueData& entry);
    void copyFrom(const CPickList& other);

    // ---- pick-list files ----
    // The longest line read whole, in characters (longer lines are cut
    // there): the product setting "PickListLineLimit" (1024 to 16M, 65536
    // when it is not set), unless set here (0 goes back to the setting);
    // and the largest file read, in bytes.
    static void setLineLimit(size_t characters);
    static size_t getLineLimit();
    static void setFileSizeLimit(size_t bytes);
    static size_t getFileSizeLimit();
    // Reads the file at a path the user gave in this run, as given: none →
    // false; empty → true and nothing read; otherwise the path is
    // remembered and the file read. False when it cannot be read.
    bool loadFromFile(const CString* path);
    // Writes the list to a path the user gave in this run: UTF-16LE with a
    // byte-order mark, the option lines, then one line per value.
    bool saveToFile(const CString* path);
    // A path that came with a report: resolved from `reportFolder` among the
    // data folders, and it must name a regular file.
    bool loadReportFile(const CString& path, const CString& reportFolder);
    // Written only with the host's consent (see SetPickListWriteConsent),
    // to the path resolved as for reading.
    bool saveReportFile(const CString& path, const CString& reportFolder);
    // Reads pick-list file bytes; false when nothing could be read.
    bool loadFromBytes(const uint8_t* bytes, size_t size);
    // The bytes saveToFile writes.
    std::string toFileBytes() const;

private:
    void insertOrdered(std::unique_ptr<CPromptValueData> entry);
    bool placesAfter(const CPromptValueData& held, const CPromptValueData& added) const;
    void deleteValues();

    uint32_t m_type = NoValueType;
    uint16_t m_showDescriptionOnly = 0;
    uint16_t m_sortOnDescription = 0;
    uint32_t m_sortMethod = NoSort;
    uint32_t m_compareMode = 0;
    CString m_path;
    std::vector<std::unique_ptr<CPromptValueData>> m_entries;
    std::map<std::u16string, CPromptValueData*> m_byText;
};

// Whether a pick-list file that came with a report may be written over;
// none installed (the headless host) never consents.
using PickListWriteConsent = bool (*)(const CString& path);
PickListWriteConsent SetPickListWriteConsent(PickListWriteConsent consent);
