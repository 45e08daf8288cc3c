#pragma once
// The converter of a 4.x report: reads the flat item stream of the old
// file, from the header to the trailing items, into a new report
// definition. It lives on the stack of one conversion.
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CString.h"
#include "report/convert4x/Convert4xHeader.h"

#include <array>
#include <cstdint>

class RDFieldDefinitionInterface;
class RDReportDefinition;
class RDReportDocument;
class TLVDescriptor;
struct IStorage;

class RDConvert4xReport : public CSObject {
public:
    // `storage` is the compound file's root, none for a plain file; it is
    // held for the converter's lifetime.
    RDConvert4xReport(RDReportDocument& document, IStorage* storage);
    ~RDConvert4xReport() override;
    RDConvert4xReport(const RDConvert4xReport&) = delete;
    RDConvert4xReport& operator=(const RDConvert4xReport&) = delete;

    // Reads the whole item stream; the first failure is the result.
    [[nodiscard]] uint32_t convert(TLVDescriptor& items, uint32_t fileLength, bool discardSavedData);

    // One field reference (a reference item and a kind item): `field` is
    // the field it names, none for a text (then in `text`) or a kind that
    // is not read.
    [[nodiscard]] uint32_t readFieldReference(TLVDescriptor& items, RDFieldDefinitionInterface*& field, CString& text);
    // The formula list with the formulas' definitions and the parameters.
    [[nodiscard]] uint32_t readFormulaDefinitions(TLVDescriptor& items);
    [[nodiscard]] uint32_t readSortFields(TLVDescriptor& items, uint16_t count, bool isRecordSort);
    // `count` field references resolved for their effects only; failures
    // are ignored.
    void readFieldList(TLVDescriptor& items, uint16_t count);

    const Convert4xHeader& getHeader() const { return m_header; }
    uint16_t getFormulaCount() const { return m_formulaCount; }

private:
    [[nodiscard]] uint32_t readSummaryInformation(TLVDescriptor& items);
    [[nodiscard]] uint32_t readDatabase(TLVDescriptor& items);
    [[nodiscard]] uint32_t readPrinter(TLVDescriptor& items);
    [[nodiscard]] uint32_t readMargins(TLVDescriptor& items);
    [[nodiscard]] uint32_t readFormula(TLVDescriptor& items);
    [[nodiscard]] uint32_t readLayout();
    [[nodiscard]] uint32_t readTrailingItems(TLVDescriptor& items);
    [[nodiscard]] uint32_t resolveDatabaseField(const CString& qualifiedName, RDFieldDefinitionInterface*& field);

    RDReportDocument& m_document;
    RDReportDefinition* m_definition;
    Convert4xHeader m_header;
    ComPtr<IStorage> m_storage;
    uint16_t m_formulaCount = 0;
    std::array<int32_t, 4> m_margins {};
};
