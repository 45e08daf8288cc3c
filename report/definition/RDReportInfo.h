#pragma once
// What a report needs, in brief, so that a reader can learn it from the
// stream "ReportInfo" without loading the report: the user function
// libraries its formulas call with the functions used from each, and whether
// it (with its subreports) uses interpreted string fields, charts or maps.
//
// The stream's records: 0 (empty), 4 (used functions), 5 to 8 (the four
// flags) and 1 (empty), all of version 0x800.
#include "foundation/object/CSObject.h"
#include "report/formulas/UFUsedFunctionsInUFL.h"

#include <cstdint>

class CSRecordArchive;
struct IStorage;

class RDReportInfo : public CSObject {
    DECLARE_DYNAMIC(RDReportInfo)
public:
    static constexpr const char16_t* StreamName = u"ReportInfo";
    static constexpr uint16_t RecordVersion = 0x800;
    static constexpr uint16_t OpenTag = 0;
    static constexpr uint16_t CloseTag = 1;
    static constexpr uint16_t UsedFunctionsTag = 4;
    static constexpr uint16_t LibraryFlagTag = 5;
    static constexpr uint16_t InterpretedTextTag = 6;
    static constexpr uint16_t ChartsTag = 7;
    static constexpr uint16_t MapsTag = 8;

    RDReportInfo() = default;
    RDReportInfo(const RDReportInfo&) = delete;
    RDReportInfo& operator=(const RDReportInfo&) = delete;

    // The list owns its entries; the document's collection appends to it.
    UFUsedFunctionsInUFLArray& getUsedFunctions() { return m_usedFunctions; }
    const UFUsedFunctionsInUFLArray& getUsedFunctions() const { return m_usedFunctions; }

    uint16_t getLibraryFlag() const { return m_libraryFlag; }
    uint16_t getHasInterpretedText() const { return m_hasInterpretedText; }
    uint16_t getHasCharts() const { return m_hasCharts; }
    uint16_t getHasMaps() const { return m_hasMaps; }
    void setLibraryFlag(uint16_t value) { m_libraryFlag = value; }
    void setHasInterpretedText(uint16_t value) { m_hasInterpretedText = value; }
    void setHasCharts(uint16_t value) { m_hasCharts = value; }
    void setHasMaps(uint16_t value) { m_hasMaps = value; }

    // Writes records 0, 4, 5 to 8 and 1; stops at the first failure.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 4 and appends its libraries to the list, each with its
    // function names trimmed. A record that ends after the library names
    // adds none; a failing read keeps the entries read before it.
    [[nodiscard]] uint32_t readUsedFunctions(CSRecordArchive& archive);

    // Creates (or replaces) the stream in `storage` and stores into it;
    // 14594 when the stream cannot be created.
    [[nodiscard]] uint32_t writeToStorage(IStorage* storage);
    // Reads the used functions from the stream of `storage`. Always 0: a
    // missing stream leaves the information empty and a damaged one keeps
    // what could be read, since the report opens without it.
    [[nodiscard]] uint32_t readFromStorage(IStorage* storage);

private:
    [[nodiscard]] uint32_t storeUsedFunctions(CSRecordArchive& archive);
    [[nodiscard]] uint32_t readLibraries(CSRecordArchive& archive);

    // Always 0 and never stored; it keeps the members in their order.
    [[maybe_unused]] uint32_t m_reserved = 0;
    UFUsedFunctionsInUFLArray m_usedFunctions;
    uint16_t m_libraryFlag = 0;
    uint16_t m_hasInterpretedText = 0;
    uint16_t m_hasCharts = 0;
    uint16_t m_hasMaps = 0;
};
