#pragma once
// The predefined number styles of the Number page. They are not compiled
// in: the string table holds their count and one short description each
// ("DF0 SU0 DE02 RO02 NE1 ..."), parsed into a number format when the page
// is made. Beside each format the catalogue keeps whether the style stands
// for the system default format, and its names for number and for
// currency fields ("-1,123.00", "$(1,123)").
//
// The rules of the styles over a field's formats live here too: which
// style the formats equal, and what choosing a style writes.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDCommonFieldFormat;
class RDFieldFormat;
class RDNumericFieldFormat;
class RDNumericFieldFormatInstance;
class VDefaultFieldFormatSettings;

// The parsed number formats of the styles, owned by the list.
class NumericInstanceList : public CSObjectArray {
public:
    NumericInstanceList() = default;
    ~NumericInstanceList() override;
    NumericInstanceList(const NumericInstanceList&) = delete;
    NumericInstanceList& operator=(const NumericInstanceList&) = delete;

    RDNumericFieldFormat* formatAt(int32_t index) const;
};

class NumericStyleInfo : public CSObject {
public:
    static constexpr UINT CountTextId = 24600;
    static constexpr UINT FirstStyleTextId = 24601;
    // The options a style sets: bits 0 to 15, never the formulas or the
    // horizontal page number's options.
    static constexpr uint32_t StyleOptionBits = 0xFFFF;
    // The options a field's format must all carry to equal a style.
    static constexpr uint32_t MatchedOptionBits = 0xC000FFFF;
    static constexpr uint32_t FormulaBits = 0x3FFF0000;
    static constexpr int32_t NoMatch = -1;

    // The styles from the string table (loadNumericStyles); `settings` fill
    // the system default style (none: it keeps the parsed options).
    explicit NumericStyleInfo(const VDefaultFieldFormatSettings* settings);
    NumericStyleInfo(const NumericStyleInfo&) = delete;
    NumericStyleInfo& operator=(const NumericStyleInfo&) = delete;

    // The count in the string table, then one description per style until
    // one is missing.
    void loadNumericStyles(const VDefaultFieldFormatSettings* settings);

    // One description into `format` (its options bits 0 to 15 set). True
    // when a digit was outside its token's values: the format keeps what
    // was parsed all the same.
    static bool parseNumericStyle(const CString& text, bool& systemDefault, RDNumericFieldFormatInstance& format);
    // The names of a style that is not the system default.
    static void styleSampleNames(const RDNumericFieldFormatInstance& format, CString& numberName,
        CString& currencyName);

    uint16_t getStyleCount() const { return static_cast<uint16_t>(m_systemDefault.size()); }
    bool isSystemDefault(int32_t index) const { return m_systemDefault[static_cast<size_t>(index)] != 0; }
    const RDNumericFieldFormat& formatAt(int32_t index) const { return *m_formats.formatAt(index); }
    const CString& numberNameAt(int32_t index) const { return m_numberNames[static_cast<size_t>(index)]; }
    const CString& currencyNameAt(int32_t index) const { return m_currencyNames[static_cast<size_t>(index)]; }

    // The first style the formats equal for the value type, or NoMatch.
    int32_t findMatchingStyle(int32_t valueType, const RDCommonFieldFormat& common,
        const RDNumericFieldFormat& number) const;
    // Style `index` (not the system default) into the formats; every
    // formula goes, its bit set.
    void applyPredefinedStyle(int32_t index, int32_t valueType, RDCommonFieldFormat& common,
        RDNumericFieldFormat& number) const;
    // The system default: use-system-defaults on, and the default format of
    // the value type's options; without settings only the first.
    static void applyDefaultStyle(const VDefaultFieldFormatSettings* settings, int32_t valueType,
        RDCommonFieldFormat& common, RDNumericFieldFormat& number);
    // Every condition formula removed, its bit set: no formula is the value.
    static void removeConditionFormulas(RDNumericFieldFormat& number);
    static bool hasConditionFormulas(const RDNumericFieldFormat& number);

private:
    NumericInstanceList m_formats;
    std::vector<uint8_t> m_systemDefault;
    std::vector<CString> m_numberNames;
    std::vector<CString> m_currencyNames;
};

// The sub-format a number or currency page edits: the currency one for
// value type 7, else the number one.
RDNumericFieldFormat& EditedNumericFormat(RDFieldFormat& format, int32_t valueType);
// The options of `from` carried in `mask` (bits 0 to 15 and 30, 31) into
// `to`, through its setters.
void TakeNumericOptions(RDNumericFieldFormatInstance& to, const RDNumericFieldFormatInstance& from, uint32_t mask);
