// The OLAP grid object in the report file: record 353 (the grid-object
// base, the cube, the run lists of the rows' and columns' selections and
// save infos, the body size and the viewpoint chain), then the selections,
// the grid's parts, the conditions, the heading, the parameters and the end
// record 354.
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapFeature.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "database/olap/OlapXmlPersistence.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// End tags that loadRecords looks for in place of EndRecordTag. The tag depends on the layout
// found while reading: a grid record without a viewpoint chain is closed by 188, and one with a
// chain by 352 or EndRecordTag, depending on the document's major version.
constexpr uint16_t LegacyEndTag = 352;
constexpr uint16_t ShortRecordEndTag = 188;
// Saved by a program up to this major version: the end record is 352.
constexpr uint16_t LastLegacyEndVersion = 8;

// Writes the count, then each index as a 16-bit word, in the layout readIndexes expects: {0, 2, 1}
// becomes the four words 3, 0, 2, 1. The count and the indexes are narrowed to a word, so they
// must lie within 0 to 65535. After a failed write the remaining ones are skipped and the first
// error is returned.
uint32_t writeIndexes(CSRecordArchive& archive, const std::vector<int32_t>& indexes)
{
    uint32_t status = archive.writeWord(static_cast<uint16_t>(indexes.size()));
    for (int32_t index : indexes)
        status = status ? status : archive.writeWord(static_cast<uint16_t>(index));
    return status;
}

// A word count, then that many words, each below `bound`; a count the
// record cannot hold or past `most` is refused before anything is kept.
uint32_t readIndexes(CSRecordArchive& archive, uint32_t bound, uint32_t most, std::vector<uint16_t>& indexes)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    // Both tests come before the resize, so a bad count never sizes the vector. A count of 5 needs
    // 10 bytes left in the record; with 8 left it is refused even if `most` allows it.
    if (count > most || 2u * count > archive.bytesLeftInRecord())
        return ReportError(Status::BadVersion);
    indexes.resize(count);
    for (uint16_t& index : indexes) {
        if (uint32_t status = archive.readWord(index))
            return status;
        // Callers use these values as subscripts without testing them again, so an index equal to
        // the bound must fail here: with 3 selections, 0 to 2 pass and 3 does not.
        if (index >= bound)
            return ReportError(Status::BadVersion);
    }
    return 0;
}

// Keeps one use of each save info read until the groups have taken theirs.
class SaveInfoUses {
public:
    // Runs on every way out of loadRecords, early error returns included, and gives back exactly
    // the uses that hold() took. By then a column or row that was given a save info has already
    // received it through setSaveInfo.
    ~SaveInfoUses()
    {
        for (RDOlapDimensionSelectionSaveInfo* saveInfo : m_held)
            saveInfo->releaseUse();
    }
    void hold(RDOlapDimensionSelectionSaveInfo* saveInfo)
    {
        saveInfo->addUse();
        m_held.push_back(saveInfo);
    }

private:
    std::vector<RDOlapDimensionSelectionSaveInfo*> m_held;
};

// The save infos lie inside the grid's main record, so this must run before that record is closed.
// They are appended in stored order, because the index lists that follow refer to them by
// position.
uint32_t readSaveInfos(CSRecordArchive& archive, uint32_t most, std::vector<RDOlapDimensionSelectionSaveInfo*>& list,
    SaveInfoUses& uses)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (count > most)
        return ReportError(Status::BadVersion);
    for (uint16_t i = 0; i < count; ++i) {
        RDOlapDimensionSelectionSaveInfo* saveInfo = nullptr;
        if (uint32_t status = RDOlapDimensionSelectionSaveInfo::createFromRecords(archive, saveInfo))
            return status;
        // The use is taken straight after creation, before the next read can fail, so an error on
        // a later save info still releases this one through the destructor of `uses`.
        uses.hold(saveInfo);
        list.push_back(saveInfo);
    }
    return 0;
}

// Unlike the save infos, selections are records of their own after the main record, and their
// number comes from counts read earlier in it. List positions must match the stored order, since
// the column and row indexes point into this list.
uint32_t readSelections(CSRecordArchive& archive, uint16_t count, RDOlapDimensionSelectionList& list)
{
    for (uint16_t i = 0; i < count; ++i) {
        RDOlapDimensionSelection* selection = nullptr;
        if (uint32_t status = RDOlapDimensionSelection::createFromRecord(archive, selection))
            return status;
        // A selection read is held by the list alone until the groups
        // take theirs.
        if (!list.addSelection(selection)) {
            delete selection;
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

// Maker for the object kinds installed below. It returns null when memory runs out, and the grid
// it makes is empty: no section is passed and nothing is read, unlike createFromRecords.
RDReportObject* makeOlapGridObject()
{
    return new (std::nothrow) RDOlapGridObject;
}

} // namespace

// One shared set of limits, built on the first call and valid until the program ends. The writer
// passes its maxViewpointDepth when saving the chain and createFromRecords hands the same set to
// the reader, so both work to the same depth.
const OlapGridRecordLimits& OlapGridRecordLimits::defaults()
{
    static const OlapGridRecordLimits limits;
    return limits;
}

// ---- writing ----

uint32_t RDOlapGridObject::store(CSRecordArchive& archive)
{
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The refresh has to come before the selections are collected further down, so that any change
    // it makes to them is part of what gets written. A grid without a first column selection skips
    // it.
    if (definition->getColumnDimensionSelection(0))
        if (uint32_t status = refreshFromCube())
            return status;
    if (!report)
        return ReportError(Status::NotSupported);
    // A cube outside the report's list would be read back as another one.
    const RDOLAPCubeManager* cubes = report->getOlapCubeManager();
    // Stays -1 until a cube matches, by identity or by equivalence, and then keeps the first
    // position found: matches at 2 and 5 give 2. A definition without cube information never
    // enters the loop, so it ends in the refusal below.
    int32_t cubeIndex = -1;
    for (int32_t i = 0; cubes && definition->getCubeInfo() && i < cubes->getCubes().getSize(); ++i) {
        const RDOlapCubeInfo* info = cubes->getCubes().getInfo(i);
        if (info == definition->getCubeInfo() || (info && info->isEquivalentTo(*definition->getCubeInfo())))
            cubeIndex = cubeIndex < 0 ? i : cubeIndex;
    }
    if (cubeIndex < 0)
        return ReportError(Status::NotSupported);
    RDOlapDimensionSelectionList columnSelections;
    RDOlapDimensionSelectionList rowSelections;
    std::vector<int32_t> columnIndexes;
    std::vector<int32_t> rowIndexes;
    // Gives each group's selection as a position in a list, one index list for columns and one for
    // rows. The selections are stored after the main record; only their counts and the indexes go
    // into it.
    if (uint32_t status =
            definition->collectDimensionSelections(columnSelections, columnIndexes, rowSelections, rowIndexes))
        return status;
    ComPtr<IUnknown> viewpoint;
    definition->getViewpoint(*viewpoint.out());
    // The chain is turned into texts before beginRecord, like the other checks above, so a failure
    // up to this point returns with nothing written for the grid.
    std::vector<CString> texts;
    if (uint32_t status =
            SaveOlapViewChainTexts(viewpoint.get(), OlapGridRecordLimits::defaults().maxViewpointDepth, texts))
        return status;

    // From here each step runs only while status is 0, so the first error survives to the end and
    // later writes are skipped. The order of fields is the format: loadRecords reads them back in
    // the same sequence, and a change here needs the same change there.
    uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4);
    status = status ? status : RDGridObject::storeRecord(archive);
    // Stored as a signed short and cast back to unsigned on reading, which keeps all 16 bits:
    // 0xFFFF is written as -1 and returns as 0xFFFF.
    status = status ? status : archive.writeShort(static_cast<int16_t>(definition->getFetchOption()));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(definition->getQualifyDimConditions().getSize()));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(cubeIndex));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(columnSelections.getSize()));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(rowSelections.getSize()));
    status = status ? status : writeIndexes(archive, columnIndexes);
    status = status ? status : writeIndexes(archive, rowIndexes);
    status = status ? status : archive.writePackedLong(m_gridWidth);
    status = status ? status : archive.writePackedLong(m_gridHeight);
    // The number of texts comes first, since the reader needs it to know how many strings follow.
    // It refuses a depth of 0 and one above its limit.
    status = status ? status : archive.writeWord(static_cast<uint16_t>(texts.size()));
    for (const CString& text : texts)
        status = status ? status : archive.writeString(text);
    // Written as 1 or 0. With 0 nothing else of this part is stored, and the reader goes straight
    // on to the parameter count.
    const bool saveInfos = hasConsistentSelections();
    status = status ? status : archive.writeShort(saveInfos ? 1 : 0);
    if (saveInfos) {
        RDOlapDimensionSelectionSaveInfoList rowInfos;
        RDOlapDimensionSelectionSaveInfoList columnInfos;
        std::vector<int32_t> rowInfoIndexes;
        std::vector<int32_t> columnInfoIndexes;
        definition->collectRowSaveInfos(rowInfos, rowInfoIndexes);
        definition->collectColumnSaveInfos(columnInfos, columnInfoIndexes);
        // Rows come before columns here, the reverse of the selections. Both lists of save infos
        // are written before either index list, so the reader knows the size of a list when it
        // checks the indexes into it.
        for (const RDOlapDimensionSelectionSaveInfoList* list : {&rowInfos, &columnInfos}) {
            status = status ? status : archive.writeWord(static_cast<uint16_t>(list->getSize()));
            for (int32_t i = 0; !status && i < list->getSize(); ++i)
                status = list->saveInfo(i)->store(archive);
        }
        status = status ? status : writeIndexes(archive, rowInfoIndexes);
        status = status ? status : writeIndexes(archive, columnInfoIndexes);
    }
    // Only the count belongs to the main record; the parameters themselves follow the heading,
    // near the end of the grid's records.
    status = status ? status : archive.writeWord(static_cast<uint16_t>(definition->getRowColumnParameters().getSize()));
    status = status ? status : archive.endRecord();
    // Column selections first, then row selections, in the order of the two counts written above.
    // The reader tells them apart by those counts alone.
    for (const RDOlapDimensionSelectionList* list : {&columnSelections, &rowSelections})
        for (int32_t i = 0; !status && i < list->getSize(); ++i)
            status = list->selection(i)->store(archive);
    status = status ? status : storeParts(archive);
    RDOlapGridQualifyDimConditionList& conditions = definition->getQualifyDimConditions();
    for (int32_t i = 0; !status && i < conditions.getSize(); ++i)
        status = conditions.condition(i)->store(archive);
    // Every grid keeps a heading record: a reader looks for one before the
    // parameters, and only an older file's end record stops that search.
    if (!status && !dynamic_cast<RDOlapGridSectionHeadingObject*>(m_sectionHeading.get())) {
        // A heading made here stays with the grid after saving, so storing can change the object.
        // It is marked NotPlaced, just as the legacy reader marks the one it makes.
        std::unique_ptr<RDOlapGridSectionHeadingObject> made;
        status = RDOlapGridSectionHeadingObject::createForGrid(this, made);
        if (!status) {
            made->setPlacement(RDOlapGridHeading::NotPlaced);
            m_sectionHeading = std::move(made);
        }
    }
    // The cast is repeated because this line is also reached after an error, when the grid may
    // still have no heading of this type.
    if (auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(m_sectionHeading.get()))
        status = status ? status : heading->store(archive);
    RDOlapGridRowColumnParameterList& parameters = definition->getRowColumnParameters();
    for (int32_t i = 0; !status && i < parameters.getSize(); ++i)
        status = parameters.parameter(i)->store(archive);
    status = status ? status : archive.beginRecord(EndRecordTag, RecordFormat::Version, 0);
    return status ? status : archive.endRecord();
}

// ---- reading ----

uint32_t RDOlapGridObject::createFromRecords(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    // Cleared first, so a caller sees null after any failure. A grid that was only partly read is
    // destroyed with `made`; ownership passes to the caller only when loadRecords succeeds.
    object = nullptr;
    std::unique_ptr<RDOlapGridObject> made(new (std::nothrow) RDOlapGridObject(section));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadRecords(archive, OlapGridRecordLimits::defaults()))
        return status;
    object = made.release();
    return 0;
}

// Rebuilds the grid in the order store() wrote it: main record, selections, parts, columns, rows,
// cells, conditions, heading, parameters, end record. The later fields of the main record are
// optional and are read only while bytes remain in it. An error returns at once and leaves the
// object partly filled, so it should then be discarded, as createFromRecords does.
uint32_t RDOlapGridObject::loadRecords(CSRecordArchive& archive, const OlapGridRecordLimits& limits)
{
    if (uint32_t status = EnsureOlapFeature())
        return status;
    if (uint32_t status = createDefinition())
        return status;
    RDOlapGridDefinition* definition = getOlapGridDefinition();
    RDReportDefinition* report = RDReportObject::getReportDefinition();
    if (!report)
        return ReportError(Status::NotSupported);
    uint32_t inner = 0;
    if (uint32_t status = loadRecord(archive, inner))
        return status;
    int16_t fetchOption = 0;
    uint16_t conditionCount = 0;
    uint16_t cubeIndex = 0;
    uint16_t columnSelectionCount = 0;
    uint16_t rowSelectionCount = 0;
    uint32_t status = archive.readShort(fetchOption);
    status = status ? status : archive.readWord(conditionCount);
    status = status ? status : archive.readWord(cubeIndex);
    status = status ? status : archive.readWord(columnSelectionCount);
    status = status ? status : archive.readWord(rowSelectionCount);
    if (status)
        return status;
    const RDOLAPCubeManager* cubes = report->getOlapCubeManager();
    // The counts and the cube index are checked together before any is used. The index must lie
    // below the size of the report's cube list, so the cubes have to be loaded before the grid.
    if (!cubes || cubeIndex >= cubes->getCubes().getSize() || conditionCount > limits.maxConditions ||
        columnSelectionCount > limits.maxGroups || rowSelectionCount > limits.maxGroups)
        return ReportError(Status::BadVersion);
    definition->setFetchOption(static_cast<uint16_t>(fetchOption));
    definition->setCubeInfo(cubes->getCubes().getInfo(cubeIndex));
    std::vector<uint16_t> columnIndexes;
    std::vector<uint16_t> rowIndexes;
    // The list's length is the number of columns, while its values choose among the selections:
    // with 2 selections, the indexes 0, 1, 0 mean three columns, the first and third using
    // selection 0. Without selections the bound becomes 1, so only index 0 is accepted, and the
    // loop below then sets no selection.
    if ((status = readIndexes(archive, columnSelectionCount ? columnSelectionCount : 1, limits.maxGroups, columnIndexes)))
        return status;
    if ((status = readIndexes(archive, rowSelectionCount ? rowSelectionCount : 1, limits.maxGroups, rowIndexes)))
        return status;
    // Starting values for a record that ends here: the body size is then the object's own width
    // and height. If any bytes remain, both stored sizes are expected.
    m_gridWidth = getWidth();
    m_gridHeight = getHeight();
    if (archive.bytesLeftInRecord() > 0) {
        status = archive.readPackedLong(m_gridWidth);
        status = status ? status : archive.readPackedLong(m_gridHeight);
        if (status)
            return status;
    }
    // Must be taken at this point, before the chain is read, and kept: it decides here between
    // reading a chain and creating a new query view, and again at the end which end tag to look
    // for.
    const bool hasChain = archive.bytesLeftInRecord() > 0;
    ComPtr<IOlapView> viewpoint;
    if (hasChain) {
        if ((status = readViewpointChain(archive, limits, viewpoint)))
            return status;
    } else if ((status = CreateOlapQueryView(viewpoint))) {
        return status;
    }
    definition->setViewpoint(viewpoint.get());
    // Declared at function level so that the uses last until the columns and rows have received
    // their save infos. In a narrower scope they would be released before the loops below hand
    // them out.
    SaveInfoUses uses;
    std::vector<RDOlapDimensionSelectionSaveInfo*> rowInfos;
    std::vector<RDOlapDimensionSelectionSaveInfo*> columnInfos;
    std::vector<uint16_t> rowInfoIndexes;
    std::vector<uint16_t> columnInfoIndexes;
    int16_t saveInfoFlag = 0;
    if (archive.bytesLeftInRecord() > 0 && (status = archive.readShort(saveInfoFlag)))
        return status;
    // With any other value the lists and index lists stay empty, and the columns and rows are left
    // without a save info from this record.
    if (saveInfoFlag == 1) {
        status = readSaveInfos(archive, limits.maxGroups, rowInfos, uses);
        status = status ? status : readSaveInfos(archive, limits.maxGroups, columnInfos, uses);
        status = status ? status : readIndexes(archive, rowInfos.empty() ? 1 : static_cast<uint32_t>(rowInfos.size()),
            limits.maxGroups, rowInfoIndexes);
        status = status ? status : readIndexes(archive,
            columnInfos.empty() ? 1 : static_cast<uint32_t>(columnInfos.size()), limits.maxGroups, columnInfoIndexes);
        if (status)
            return status;
    }
    // Stays 0 when the record ends before this field, and then the parameter loop near the end
    // does nothing.
    uint16_t parameterCount = 0;
    if (archive.bytesLeftInRecord() > 0 && (status = archive.readWord(parameterCount)))
        return status;
    if (parameterCount > limits.maxConditions)
        return ReportError(Status::BadVersion);
    // The main record has to be closed before the selections, which follow it as separate records.
    if ((status = archive.endRecordRead()))
        return status;
    RDOlapDimensionSelectionList columnSelections;
    RDOlapDimensionSelectionList rowSelections;
    if ((status = readSelections(archive, columnSelectionCount, columnSelections)))
        return status;
    if ((status = readSelections(archive, rowSelectionCount, rowSelections)))
        return status;

    if ((status = loadParts(archive)))
        return status;
    // One column is read for each index, so the length of columnIndexes, not a separate count,
    // says how many column parts the file holds.
    for (size_t i = 0; i < columnIndexes.size(); ++i) {
        auto column = std::unique_ptr<RDOlapGridColumn>(new (std::nothrow) RDOlapGridColumn);
        if (!column)
            return ReportError(Status::MemoryFull);
        if ((status = column->loadFromRecords(archive, definition)))
            return status;
        if (columnSelections.getSize() > 0)
            column->setSelection(columnSelections.selection(columnIndexes[i]));
        // The save info indexes have a length of their own and may be fewer than the columns: with
        // 4 columns and 3 indexes, the fourth column gets none.
        if (!columnInfos.empty() && i < columnInfoIndexes.size())
            column->setSaveInfo(columnInfos[columnInfoIndexes[i]]);
        // release() ends this function's ownership before the call is made, so appendLoadedColumn
        // has to answer for the column even when it returns an error. Rows and cells below follow
        // the same pattern.
        if ((status = definition->appendLoadedColumn(column.release())))
            return status;
    }
    // Rows mirror the columns, with their own selections, save infos and index lists, and must be
    // read after all the columns because the records come in that order.
    for (size_t i = 0; i < rowIndexes.size(); ++i) {
        auto row = std::unique_ptr<RDOlapGridRow>(new (std::nothrow) RDOlapGridRow);
        if (!row)
            return ReportError(Status::MemoryFull);
        if ((status = row->loadFromRecords(archive, definition)))
            return status;
        if (rowSelections.getSize() > 0)
            row->setSelection(rowSelections.selection(rowIndexes[i]));
        if (!rowInfos.empty() && i < rowInfoIndexes.size())
            row->setSaveInfo(rowInfos[rowInfoIndexes[i]]);
        if ((status = definition->appendLoadedRow(row.release())))
            return status;
    }
    for (uint16_t i = 0; i < getStoredCellCount(); ++i) {
        auto cell = std::unique_ptr<RDOlapGridCell>(new (std::nothrow) RDOlapGridCell);
        if (!cell)
            return ReportError(Status::MemoryFull);
        if ((status = cell->loadFromRecords(archive, definition)))
            return status;
        if ((status = definition->appendLoadedCell(cell.release())))
            return status;
    }
    for (uint16_t i = 0; i < conditionCount; ++i) {
        RDOlapGridQualifyDimCondition* condition = nullptr;
        if ((status = RDOlapGridQualifyDimCondition::loadCondition(archive, condition)))
            return status;
        // The list owns the condition only once add() succeeds; until then it has to be deleted
        // here. The parameters below are treated the same way.
        if (!definition->getQualifyDimConditions().add(condition)) {
            delete condition;
            return ReportError(Status::MemoryFull);
        }
    }
    // Loaded into a local first, so m_sectionHeading is replaced only when the whole heading was
    // read. It must precede the parameters, as in store().
    std::unique_ptr<RDOlapGridSectionHeadingObject> heading;
    if ((status = RDOlapGridSectionHeadingObject::loadForGrid(archive, this, heading)))
        return status;
    m_sectionHeading = std::move(heading);
    for (uint16_t i = 0; i < parameterCount; ++i) {
        RDOlapGridRowColumnParameter* parameter = nullptr;
        if ((status = RDOlapGridRowColumnParameter::loadParameter(archive, parameter)))
            return status;
        if (!definition->getRowColumnParameters().add(parameter)) {
            delete parameter;
            return ReportError(Status::MemoryFull);
        }
    }
    const RDReportDocument* document = report->getDocument();
    // The missing chain is tested first and outweighs the version. Without a chain the tag is 188
    // whatever the document says; with one, major version 8 gives 352 and 9 gives EndRecordTag. A
    // report without a document also gets EndRecordTag.
    const uint16_t endTag = !hasChain ? ShortRecordEndTag
        : document && document->getVersionMajor() <= LastLegacyEndVersion ? LegacyEndTag
                                                                            : EndRecordTag;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if ((status = archive.findRecord(endTag, version, RecordFormat::StopTag, length)))
        return status;
    if ((status = archive.endRecordRead()))
        return status;
    // Comes last, when the sizes, columns, rows, cells and heading it may depend on are all in
    // place.
    layout();
    return 0;
}

// Reads the depth and then that many strings, the counterpart of the texts written in store(). The
// depth is checked before the vector is sized, so 1 up to maxViewpointDepth is accepted. The texts
// keep their stored order, and the view is built only after all of them have been read.
uint32_t RDOlapGridObject::readViewpointChain(CSRecordArchive& archive, const OlapGridRecordLimits& limits,
    ComPtr<IOlapView>& viewpoint)
{
    uint16_t depth = 0;
    if (uint32_t status = archive.readWord(depth))
        return status;
    if (depth == 0 || depth > limits.maxViewpointDepth)
        return ReportError(Status::NotSupported);
    std::vector<CString> texts(depth);
    for (CString& text : texts)
        if (uint32_t status = archive.readString(text))
            return status;
    return LoadOlapViewChainTexts(texts, viewpoint);
}

void installOlapGridObjectKind()
{
    // All three tags share one maker and one reader, so a grid found under any of them is loaded
    // by the same code. Both calls are needed for each tag: one installs how to make an empty
    // grid, the other how to read one from records.
    for (uint16_t tag : {RDReportObjectKinds::OlapGridRecord, RDReportObjectKinds::OlapGridRecord2,
             RDReportObjectKinds::OlapGridRecord3}) {
        RDReportObjectKinds::installMaker(tag, makeOlapGridObject, RUNTIME_CLASS(RDOlapGridObject));
        RDReportObjectKinds::installRecordReader(tag, RDOlapGridObject::createFromRecords);
    }
}
