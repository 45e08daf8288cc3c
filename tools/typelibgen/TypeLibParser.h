#pragma once
// Reads a library source into a Library. The source is
//
//     library Name { uuid GUID; version 1.0; helpstring "text"; helpfile "f";
//                    helpcontext 5; lcid 0; hidden; restricted; control; }
//     enum Name { [uuid GUID; helpstring "text"; hidden;]
//                 [helpstring("text")] first = 0, second = 0x2 }
//     dual interface IName : IDispatch { uuid GUID; hidden; nonextensible;
//         [id(1), propget, helpstring("text")] HRESULT Value([out, retval] long* value);
//         [id(2)] HRESULT Move([in] long x, [in, optional] VARIANT y,
//                              [in, defaultvalue(-1)] long z); }
//     interface IOther : IUnknown { uuid GUID; oleautomation; [id(1)] HRESULT Run(); }
//     dispinterface IEvents { uuid GUID; [id(1)] void Changed([in] long hint); }
//     coclass Thing { uuid GUID; noncreatable; appobject;
//         [default] interface IName; [default, source] dispinterface IEvents; }
//
// in that order of kinds or any other after the library block. Types are
// short, int, long, float, double, BYTE, BSTR, VARIANT_BOOL, DATE, CY,
// SCODE, VARIANT, IDispatch*, IUnknown*, IFontDisp* (the OLE font),
// SAFEARRAY(type), the library's enumerations and interfaces (IName*); a
// further * makes a parameter a pointer. Member attributes: id(n) (or DISPID_VALUE, DISPID_NEWENUM),
// propget, propput, propputref, helpstring("text"), helpcontext(n), hidden,
// restricted, source, bindable, defaultbind. Parameter attributes: in, out,
// retval, optional, defaultvalue(number, text or constant).
#include "tools/typelibgen/TypeLibModel.h"

#include <string_view>

namespace typelibgen {

// Throws SourceError at the first fault of syntax; the meaning is checked
// by CheckLibrary.
Library ParseLibrary(std::string_view source);

} // namespace typelibgen
