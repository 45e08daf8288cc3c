// The stand-in's cube: a cube description opened over a database file,
// kept in XML as the two paths, with the parameters a host gives it.
#include "engines/olap/OlapStandInObjects.h"

#include "engines/olap/OlapXml.h"
#include "foundation/utilities/XmlLibrary.h"
#include "platform/mfc/core/CString.h"

#include <fstream>
#include <new>
#include <sstream>

namespace olap {

// m_data is replaced only at the end, so a failed open keeps the cube that was open before. The
// database path is only stored here, neither opened nor checked.
HRESULT CubeObject::open(LPCOLESTR path, LPCOLESTR database)
{
    const std::u16string file = TextOf(path);
    std::ifstream stream(CString(file.c_str()).ToUtf8(), std::ios::binary);
    if (!stream)
        return E_INVALIDARG;
    // One byte more than the limit: a file that is too large fills 262145 bytes and is refused by
    // ReadCubeDescription, without being read whole. A shorter file is cut to the count actually
    // read.
    std::string text(MaxDescriptionBytes + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(stream.gcount()));
    CubeDescription description;
    std::string error;
    const uint32_t status = ReadCubeDescription(text, description, error);
    if (status == DescriptionMemoryFull)
        return E_OUTOFMEMORY;
    if (status != DescriptionOk)
        return E_INVALIDARG;
    auto data = std::make_shared<CubeData>(std::move(description), file, TextOf(database));
    m_data = std::move(data);
    return S_OK;
}

HRESULT CubeObject::getName(BSTR* name)
{
    if (!m_data)
        return E_FAIL;
    return HandOutText(CString::FromUtf8(m_data->description().name).str(), name);
}

HRESULT CubeObject::getParameters(IOlapCubeParameters** parameters)
{
    if (!parameters)
        return E_POINTER;
    *parameters = CreateCubeParameters(m_parameters);
    return *parameters ? S_OK : E_OUTOFMEMORY;
}

HRESULT CubeObject::addParameter(LONG type, LONG kind, const VARIANT* values, LONG count)
{
    // A count of 0 is valid even with null values and adds a parameter without any.
    if (count < 0 || (count > 0 && !values))
        return E_INVALIDARG;
    try {
        auto parameter = std::make_shared<CubeParameterData>();
        parameter->type = type;
        parameter->kind = kind;
        for (LONG index = 0; index < count; ++index)
            parameter->values.emplace_back(values[index]);
        // Added only once all its values are copied, so running out of memory leaves the list as
        // it was.
        m_parameters->parameters.push_back(std::move(parameter));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CubeObject::getWriteCount(LONG* count) { return HandOutNumber(m_parameters->writes, count); }

HRESULT CubeObject::getElementName(BSTR* name) { return HandOutText(u"lmwCube", name); }

// Writes the two paths and nothing of the description or the parameters, so load() has to read the
// description file again.
HRESULT CubeObject::save(xmlNode* element, LONG, LONG)
{
    if (!element)
        return E_POINTER;
    if (!m_data)
        return E_FAIL;
    const std::string path = CString(m_data->path().c_str()).ToUtf8();
    const std::string database = CString(m_data->database().c_str()).ToUtf8();
    if (!Xml().xmlSetProp(element, xml::text("path"), xml::text(path.c_str())) ||
        !Xml().xmlSetProp(element, xml::text("database"), xml::text(database.c_str())))
        return E_OUTOFMEMORY;
    return S_OK;
}

// Reopens the cube from the saved paths and fails like open() when the description file is gone or
// no longer valid. A description changed since the save is taken in its new form.
HRESULT CubeObject::load(const xmlNode* element, LONG)
{
    if (!element || !xml::isNamed(element, "lmwCube"))
        return E_INVALIDARG;
    const std::u16string path = CString::FromUtf8(xml::attribute(element, "path")).str();
    const std::u16string database = CString::FromUtf8(xml::attribute(element, "database")).str();
    return open(path.c_str(), database.c_str());
}

} // namespace olap
