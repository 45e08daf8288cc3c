/*
 * Keeps one prepared section sheet between two calls from the designer: the first builds it for a
 * report, the second shows it and hands over its changes. Both share a single static pair of sheet
 * and report address, and a run goes ahead only when that pair matches the report it is given.
 * After OK the sheet stays alive, since the records behind the changes belong to it. Registration
 * hands the pair of calls to the editor factory and a separate highlighting dialog to the host.
 */
#include "designer/format/SectionExpertEditors.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "designer/format/HighlightingDialog.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VDesignerHost.h"
#include "designer/format/VFormatSectionSheet.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

namespace {

struct PreparedSectionExpert {
    RDReportDocument* document = nullptr;
    std::unique_ptr<VFormatSectionSheet> sheet;
};

PreparedSectionExpert& preparedSectionExpert()
{
    static PreparedSectionExpert prepared;
    return prepared;
}

} // namespace

void ReleaseSectionExpert()
{
    PreparedSectionExpert& prepared = preparedSectionExpert();
    prepared.sheet.reset();
    prepared.document = nullptr;
}

uint32_t InitSectionExpert(RDReportDocument& document, int16_t sectionNumber)
{
    // Releasing first means that any failure below leaves nothing prepared, so a later run returns
    // IDCANCEL instead of showing an earlier report's sheet.
    ReleaseSectionExpert();
    PreparedSectionExpert& prepared = preparedSectionExpert();
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return Status::NotSupported;
    std::unique_ptr<VFormatSectionSheet> sheet(new (std::nothrow) VFormatSectionSheet(nullptr));
    if (!sheet)
        return Status::MemoryFull;
    if (const uint32_t status = sheet->buildSectionList(*definition, sectionNumber))
        return status;
    sheet->setFieldManager(dynamic_cast<RDFieldManager*>(definition->getFieldManager()));
    // Stored only once the list is built; on the early returns the local pointer deletes the
    // sheet.
    prepared.sheet = std::move(sheet);
    prepared.document = &document;
    return 0;
}

int32_t RunSectionExpert(RDReportDocument& document, SectionExpertChanges& changes)
{
    PreparedSectionExpert& prepared = preparedSectionExpert();
    // The report is matched by address only, and `changes` is left untouched on both cancel paths.
    if (!prepared.sheet || prepared.document != &document)
        return IDCANCEL;
    if (prepared.sheet->DoModal() != IDOK) {
        ReleaseSectionExpert();
        return IDCANCEL;
    }
    // The changes are collected while the made sections still exist; deleting them first would
    // take them from the model being read.
    prepared.sheet->model().collectChanges(changes);
    prepared.sheet->model().deleteMadeSections();
    return IDOK;
}

void RegisterSectionExpertEditors()
{
    VDesignerEditorFactory::instance().registerSectionExpert(InitSectionExpert, RunSectionExpert);
    VDesignerHost::instance().registerHighlightingDialog(
        [](RDReportObject& object, const HighlightingItemList& items, HighlightingItemList*& edited) {
            auto* field = dynamic_cast<RDFieldObject*>(&object);
            if (!field)
                return static_cast<int>(IDCANCEL);
            HighlightingDialog dialog(*field, items, nullptr);
            if (dialog.DoModal() != IDOK)
                return static_cast<int>(IDCANCEL);
            // OK without a result counts as a cancel, so IDOK always comes with a non-null list.
            edited = dialog.takeResult();
            return edited ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL);
        });
}
