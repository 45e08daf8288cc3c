// Reads arbitrary bytes as the item stream of a 4.x report and converts it
// into a main report's document: the first byte picks keeping (bit 0 clear)
// or discarding (set) saved data, or with bit 1 set has the items read as a
// run of layout and group items (areas, lines, formats, borders, fonts,
// colours, groups, graphic objects); the rest are the items. Converted
// areas make their sections and objects with the installed object kinds,
// pictures, BLOB pictures and charts included. The conversion must
// end with a status, never a crash, and the document must close cleanly
// after, whether it converted or not.
//
// Saved data that the header keeps is expanded and handed to the data
// subsystem's receiver, which checks the old records against the converted
// report (its fields, the index, the memo places); the document of the
// fuzz host has no data engine to attach them to.
//
// The database item is handed to a data interface that stands for the
// database layer: it reads nothing, so that the items after it are reached
// without a database. The report's field database stands for the tables'
// columns: every qualified name is a column, of a type its length picks, so
// that formulas, sorts and the layout's elements resolve their fields and
// the conversion goes on into the areas, their lines and the object makers.
#include "analysis/convert4x/Convert4xChartMaker.h"
#include "analysis/convert4x/Convert4xCrossTabMaker.h"
#include "data/older/DSOldSavedDataReceiver.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "fields/manager/RDFieldDatabase.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xGraphicItems.h"
#include "report/convert4x/Convert4xGroupItems.h"
#include "report/convert4x/Convert4xItems.h"
#include "report/convert4x/Convert4xLayoutItems.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/convert4x/Load4xReport.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

class Fuzz4xDataInterface : public RDDataInterfaceBase {
public:
    void setReportFolder(const CString&) override {}
    bool isBusy() const override { return false; }
    uint32_t storeDatabase(CSRecordArchive&, IStorage*) override { return 0; }
    uint32_t releaseSessionWriter() override { return 0; }
    uint32_t loadDatabase(CSRecordArchive&, IStorage*) override { return 0; }
    uint32_t loadLegacyDatabaseItems(TLVDescriptor&) override { return 0; }
    uint32_t afterReportOpened() override { return 0; }
    uint32_t nameUnnamedGroups() override { return 0; }
    uint32_t afterDatabaseOpen() override { return 0; }
    void removeAllPromptingVarGroups() override {}
};

class Fuzz4xColumns : public RDFieldDatabase {
public:
    using RDFieldDatabase::RDFieldDatabase;

    uint32_t findColumn(const CString& qualifiedName, RDDatabaseColumn& column) override
    {
        static constexpr int32_t types[] = {RDFieldDefinitionInterface::NumberType,
            RDFieldDefinitionInterface::CurrencyType, RDFieldDefinitionInterface::BooleanType,
            RDFieldDefinitionInterface::DateType, RDFieldDefinitionInterface::TimeType,
            RDFieldDefinitionInterface::StringType, RDFieldDefinitionInterface::TransientMemoType,
            RDFieldDefinitionInterface::BlobType, RDFieldDefinitionInterface::DateTimeType};
        const int32_t dot = qualifiedName.Find(u'.');
        if (dot <= 0 || dot + 1 >= qualifiedName.GetLength())
            return ReportError(Status::NotSupported);
        column = RDDatabaseColumn();
        column.tableAlias = qualifiedName.Left(dot);
        column.name = qualifiedName.Mid(dot + 1);
        column.valueType = types[static_cast<size_t>(qualifiedName.GetLength()) % std::size(types)];
        column.length = column.valueType == RDFieldDefinitionInterface::StringType ? 82 : 8;
        return Status::Ok;
    }

    // Columns are numbered in the order they are first asked for, at most
    // MaxColumns of them.
    uint32_t getColumnIndex(const RDDatabaseColumn& column, uint32_t& index) override
    {
        const CString name = column.getQualifiedName();
        for (index = 0; index < m_columns.size(); ++index)
            if (m_columns[index].getQualifiedName() == name)
                return Status::Ok;
        if (m_columns.size() >= MaxColumns)
            return ReportError(Status::NotSupported);
        m_columns.push_back(column);
        return Status::Ok;
    }

    uint32_t getColumnAt(uint32_t index, RDDatabaseColumn& column) override
    {
        if (index >= m_columns.size())
            return ReportError(Status::NotSupported);
        column = m_columns[index];
        return Status::Ok;
    }

private:
    static constexpr size_t MaxColumns = 1024;
    std::vector<RDDatabaseColumn> m_columns;
};

std::unique_ptr<RDFieldDatabase> makeFuzz4xColumns(RDReportDefinition* definition)
{
    return std::unique_ptr<RDFieldDatabase>(new (std::nothrow) Fuzz4xColumns(definition));
}

uint32_t makeFuzz4xDataInterface(RDReportDefinition*, RDDataInterfaceBase*& made)
{
    made = new (std::nothrow) Fuzz4xDataInterface;
    return made ? 0 : ReportError(Status::MemoryFull);
}

// Reads layout items until the end or the first failure; other items are
// read past.
void readLayoutItems(TLVDescriptor& items, bool beforeVersion2)
{
    for (;;) {
        uint16_t tag = 0;
        uint16_t length = 0;
        if (TLVPeek(items, tag, length))
            return;
        uint32_t status = 0;
        if (tag == convert4x::Tag::Area) {
            convert4x::Convert4xArea area;
            status = convert4x::Read4xArea(items, area);
        } else if (tag == convert4x::Tag::Line) {
            convert4x::Convert4xLine line;
            status = convert4x::Read4xLine(items, line);
        } else if (tag == convert4x::Tag::Format) {
            convert4x::Convert4xFormat format;
            status = convert4x::Read4xFormat(items, beforeVersion2, format);
            if (!status)
                (void)convert4x::roundingTypeOf(format.roundingCode());
        } else if (tag == convert4x::Tag::Border) {
            std::optional<convert4x::Convert4xBorder> border;
            status = convert4x::Read4xBorder(items, beforeVersion2, border);
            if (!status)
                (void)convert4x::elementInsets(border);
        } else if (tag == convert4x::Tag::Font) {
            convert4x::Convert4xFont font;
            status = convert4x::Read4xFont(items, font);
        } else if (tag == convert4x::Tag::Colour) {
            uint32_t colour = 0;
            status = convert4x::Read4xColour(items, colour);
        } else if (tag == convert4x::Tag::Group) {
            std::optional<convert4x::Convert4xGroup> group;
            status = convert4x::Read4xGroup(items, group);
        } else if (tag == convert4x::Tag::GraphicObject) {
            convert4x::Convert4xGraphic graphic;
            status = convert4x::Read4xGraphic(items, graphic);
        } else if (tag == convert4x::Tag::SpecifiedGroup) {
            CString first;
            CString second;
            status = convert4x::Read4xSpecifiedGroup(items, first, second);
        } else {
            convert4x::Bytes value;
            status = convert4x::readAnyItem(items, tag, value);
        }
        if (status)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    installConvert4xChartMaker();
    installConvert4xCrossTabMaker();
    RDDataInterfaceBase::setMaker(makeFuzz4xDataInterface);
    RDFieldDatabase::setMaker(makeFuzz4xColumns);
    InstallOldSavedDataReceiver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return 0;
    uint8_t* block = nullptr;
    if (!AllocCountedBlock(block, static_cast<uint32_t>(size - 1)))
        return 0;
    if (size > 1)
        std::memcpy(block, data + 1, size - 1);
    TLVDescriptor* items = nullptr;
    if (CreateMemoryDescriptor(block, items) == 0) {
        if (data[0] & 2)
            readLayoutItems(*items, (data[0] & 4) != 0);
        else
            (void)convert4xReport(*document, *items, nullptr, static_cast<uint32_t>(size - 1), (data[0] & 1) != 0);
        (void)CloseDescriptor(items);
    }
    FreeCountedBlock(block);
    ClearCurrentError();
    return 0;
}
