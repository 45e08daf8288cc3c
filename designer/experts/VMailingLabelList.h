#pragma once
// The label sheets the mailing-label report offers: one item per sheet,
// read from "labels_" + language + ".txt" beside the module. A record is a
// line that begins with a double quote: the quoted name and second name,
// then the top, left, bottom and right margins, the label width and height
// and the horizontal and vertical gaps, in points ("." the decimal
// separator), each stored in twips (points times 20, truncated). Any other
// line is skipped. Lines end with CR, CR LF or LF. A text that begins with
// FF FE is UTF-16LE; one that begins with another byte-order mark is
// refused (14593); any other text is in the ANSI code page.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VMailingLabelListItem : public CSObject {
    DECLARE_DYNAMIC(VMailingLabelListItem)
public:
    // The margins' order, that of the report's page margins.
    enum Margin : size_t { Left, Right, Top, Bottom };
    static constexpr int32_t MarginNotSet = static_cast<int32_t>(0x80000000u);

    VMailingLabelListItem(const std::array<int32_t, 4>& margins, const RDMultiColumnInfo& columns);

    const CString& getDisplayName() const { return m_displayName; }
    int32_t getMargin(Margin margin) const { return m_margins[margin]; }
    const RDMultiColumnInfo& getMultiColumnInfo() const { return m_columns; }

    // The name, followed by " (" + second name + ")" when that is not
    // empty; false and an empty text for an empty name.
    static bool makeDisplayName(const CString& name, const CString& secondName, CString& displayName);

private:
    std::array<int32_t, 4> m_margins;
    RDMultiColumnInfo m_columns;
    CString m_displayName;
};

class VMailingLabelList : public CSObjectArray {
    DECLARE_DYNAMIC(VMailingLabelList)
public:
    // The longest label file read, in bytes.
    static constexpr size_t MaxFileBytes = 4 * 1024 * 1024;
    // Fraction digits of a number that count; later ones are skipped.
    static constexpr int MaxFractionDigits = 6;

    VMailingLabelList() = default;
    ~VMailingLabelList() override;
    VMailingLabelList(const VMailingLabelList&) = delete;
    VMailingLabelList& operator=(const VMailingLabelList&) = delete;

    VMailingLabelListItem* getItem(int32_t index) const { return static_cast<VMailingLabelListItem*>(getAt(index)); }

    // Empties the list and reads the label file of the module's folder
    // for the user-interface language (see loadFromFolder). 0, or the
    // status of the last file tried; 14596 without a module folder.
    [[nodiscard]] uint32_t loadLabels();
    // Tries "labels_XX.txt", then the file of `abbreviation` ("ENU"; the
    // module's language when empty, "ENC" when the system names none),
    // then that of its first two letters, then "labels_EN.txt", each only
    // when the one before could not be read. `folder` ends with its
    // separator.
    [[nodiscard]] uint32_t loadFromFolder(const CString& folder, const CString& abbreviation);
    // The candidate file names, in the order they are tried.
    static std::vector<CString> candidateFileNames(const CString& abbreviation);
    // One file: 14535 when it cannot be opened, is empty or is longer
    // than MaxFileBytes; 14593 for an unknown byte-order mark.
    [[nodiscard]] uint32_t readFile(const CString& path);
    // The records of a file's bytes, appended; a record that does not
    // parse ends the list there. 0, 14593, or 14594 when an item cannot
    // be made.
    [[nodiscard]] uint32_t readBytes(const uint8_t* bytes, size_t size);
    // The text of a file's bytes, up to its first zero unit: 14593 for a
    // UTF-8 or big-endian UTF-16 byte-order mark.
    [[nodiscard]] static uint32_t decodeLabelText(const uint8_t* bytes, size_t size, std::u16string& text);

private:
    [[nodiscard]] uint32_t readRecords(std::u16string_view text);
};
