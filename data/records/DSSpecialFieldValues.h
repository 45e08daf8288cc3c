#pragma once
// The special fields that have one value for the whole report (print date,
// report title, file author and the like) live in the constant record,
// behind the constant database values, so that formatting, formulas and
// saved data read them as any other constant field. Their place depends on
// the sizes of the values before them (texts are as long as they are), so
// they are laid out afresh each time the constant record is refreshed; the
// print date and time alone are renewed when a change needs no new data.
#include <cstdint>
#include <vector>

class CString;
class DSConstantRecord;
class RDFieldDefinition;
class RDReportDefinition;

namespace DSSpecialFieldStatus {
// Every failure of building or refreshing the special values, with the
// failing step's code as its cause.
constexpr uint32_t BuildFailed = 29743;
} // namespace DSSpecialFieldStatus

// What the special values ask of the data source that keeps them.
class DSSpecialFieldHost {
public:
    // The definition whose document and field manager give the values.
    virtual RDReportDefinition* getSpecialFieldDefinition() = 0;
    virtual DSConstantRecord* getSpecialFieldRecord() = 0;
    // The length of the constant database record, before the special
    // values.
    virtual uint32_t getConstantDatabaseLength() = 0;
    // The date (day number) and time (seconds) the data represents;
    // 0xFFFFFFFF when not known.
    virtual uint32_t getDataDate() = 0;
    virtual uint32_t getDataTime() = 0;
    virtual void setDataDateTime(uint32_t date, uint32_t time) = 0;
    // Whether the data source is about to read its records from the
    // database for the first time.
    virtual bool isFirstReadFromDatabase() = 0;
    // The index of `field` in the constant record (the report state's);
    // a status.
    [[nodiscard]] virtual uint32_t getSpecialFieldOffset(RDFieldDefinition* field, uint16_t& index) = 0;
    // Undoes what a failed step left half done.
    virtual void dataSourceErrorCleanup() = 0;

protected:
    ~DSSpecialFieldHost() = default;
};

class DSSpecialFieldValues {
public:
    // Longer texts are cut to this many characters.
    static constexpr uint32_t MaxTextLength = 65534;
    // The kinds in the order they are laid out: every kind but those that
    // change per record or per page.
    static const std::vector<uint32_t>& constantKinds();
    // Whether a kind has a place in the constant record.
    static bool isConstantKind(uint32_t kind);
    // The bytes a text takes in the record: its characters, cut to
    // MaxTextLength, and a terminator.
    static uint32_t textSize(const CString& text);

    // Fixes an unfixed print date and time to now, settles the data date
    // and time, and lays out and stores the value of every special field
    // the report's field manager has, in kind order from the constant
    // database length + 2; the end becomes the row image's length. 29743.
    [[nodiscard]] static uint32_t buildSpecialFieldValues(DSSpecialFieldHost& host);
    // Renews the print date and time values only, in their places of the
    // last build. 29743 (no cause when nothing has been built).
    [[nodiscard]] static uint32_t refreshPrintDateTime(DSSpecialFieldHost& host);
};
