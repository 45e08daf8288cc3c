#pragma once
// The values of the options' "Fields" page: for each of seven classes of
// value types the field format, object format and border that new fields
// of the class start with. Copied from the default field formats and the
// "NewObject" group before the sheet runs; the format editor edits the
// copies; they become the defaults only when the sheet is confirmed.
#include <array>
#include <cstdint>
#include <memory>

class RDAdornmentType;
class RDFieldFormat;
class RDReportObjectFormat;

class VFileOptFieldPageModel {
public:
    // The value types, in the page's order: number, currency, boolean,
    // date, time, date-time, text.
    static constexpr std::array<int32_t, 7> ValueTypes = {6, 7, 8, 9, 10, 15, 11};

    VFileOptFieldPageModel();
    ~VFileOptFieldPageModel();
    VFileOptFieldPageModel(const VFileOptFieldPageModel&) = delete;
    VFileOptFieldPageModel& operator=(const VFileOptFieldPageModel&) = delete;

    // Each type's default field format; then, with "NewObject", the
    // group's object format and border of each type where it has both.
    void loadFromOptions();
    // Each field format as its type's default, the defaults refreshed from
    // the locale, then each object format and border into "NewObject".
    void storeToOptions();

    // The formats of a value type of the list; none for another type.
    RDFieldFormat* fieldFormat(int32_t valueType);
    RDReportObjectFormat* objectFormat(int32_t valueType);
    RDAdornmentType* borderFormat(int32_t valueType);

private:
    // The index in ValueTypes; -1 for a type not listed.
    static int indexOf(int32_t valueType);

    std::array<std::unique_ptr<RDFieldFormat>, ValueTypes.size()> m_fieldFormats;
    std::array<std::unique_ptr<RDReportObjectFormat>, ValueTypes.size()> m_objectFormats;
    std::array<std::unique_ptr<RDAdornmentType>, ValueTypes.size()> m_borderFormats;
};
