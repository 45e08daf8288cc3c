/*
 * Keeps a format as it was before and after a change in two memory images and builds fresh format
 * objects from them. A successful captureFormats has to come before createBeforeFormat or
 * createAfterFormat. An image holds the class first and the option values after it, and
 * createFormat reads them in that same order; the caller owns the object it gets, or gets none
 * when the image cannot be read.
 */
#include "commands/framework/VFormatOptionsCmdHelper.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/FrameworkExceptions.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "platform/mfc/core/CException.h"
#include "report/records/RecordFormat.h"

#include <new>

namespace {

constexpr int ArchiveBufferBytes = 4096;

RDFieldManager* fieldManagerOf(RDReportDocument* document)
{
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The format classes are creatable but not serial, which the archive's
// class references refuse: the class goes in its plain legacy form.
uint32_t storeFormat(CSArchive& archive, RDFormatOptionsBase& format)
{
    // Storing the class reports trouble by throwing, so the exception is turned into a status
    // here, before any option value is written.
    if (uint32_t status = RunCatchingFrameworkExceptions([&] { format.GetRuntimeClass()->Store(archive); }))
        return status;
    return format.writeOptionValues(archive);
}

} // namespace

VFormatOptionsCmdHelper::VFormatOptionsCmdHelper(RDReportDocument* document) : m_fieldManager(fieldManagerOf(document))
{
}

VFormatOptionsCmdHelper::~VFormatOptionsCmdHelper() = default;

uint32_t VFormatOptionsCmdHelper::captureFormats(RDFormatOptionsBase& before, RDFormatOptionsBase& after)
{
    for (CSMemFile* image : {&m_afterImage, &m_beforeImage}) {
        // Cutting the image to nothing matters as well as rewinding it: a shorter format stored
        // over a longer one would leave the old tail behind.
        image->getFileObject()->SetLength(0);
        image->getFileObject()->SeekToBegin();
    }
    CSArchive afterArchive(&m_afterImage, CArchive::store, ArchiveBufferBytes);
    uint32_t status = storeFormat(afterArchive, after);
    CSArchive beforeArchive(&m_beforeImage, CArchive::store, ArchiveBufferBytes);
    if (status == Status::Ok)
        status = storeFormat(beforeArchive, before);
    // The archives buffer their output, so an image is complete only once its archive is closed,
    // and both are closed even when storing failed. The second close runs in the if's initialiser
    // whatever the first returned; a storing failure is reported ahead of a closing one.
    uint32_t closed = RecordFormat::closeArchive(beforeArchive);
    if (uint32_t afterClosed = RecordFormat::closeArchive(afterArchive); closed == Status::Ok)
        closed = afterClosed;
    return status != Status::Ok ? status : closed;
}

std::unique_ptr<RDFormatOptionsBase> VFormatOptionsCmdHelper::createBeforeFormat()
{
    return createFormat(m_beforeImage);
}

std::unique_ptr<RDFormatOptionsBase> VFormatOptionsCmdHelper::createAfterFormat()
{
    return createFormat(m_afterImage);
}

std::unique_ptr<RDFormatOptionsBase> VFormatOptionsCmdHelper::createFormat(CSMemFile& image)
{
    // Rewinding lets the same image be read again for a later undo or redo.
    image.getFileObject()->SeekToBegin();
    CSArchive archive(&image, CArchive::load, ArchiveBufferBytes);
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    std::unique_ptr<RDFormatOptionsBase> format;
    const uint32_t loaded
        = RunCatchingFrameworkExceptions([&] { runtimeClass = CRuntimeClass::Load(archive, &schema); });
    if (loaded == Status::Ok && runtimeClass) {
        CObject* object = runtimeClass->CreateObject();
        // The class read may not be a format; the cast then gives null, and the object, which
        // nothing owns yet, has to be deleted by hand.
        format.reset(dynamic_cast<RDFormatOptionsBase*>(object));
        if (!format)
            delete object;
        else if (format->readOptionValues(archive, m_fieldManager) != Status::Ok)
            format.reset();
    }
    (void)RecordFormat::closeArchive(archive);
    return format;
}
