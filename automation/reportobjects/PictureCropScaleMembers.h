#pragma once
// The six picture members OLE objects and BLOB field objects share: the
// cropping of each side (twips) and the horizontal and vertical scaling
// (1.0 is 100%). The gets need only a live object; the puts run in design
// only (instance mode alone refuses them), change the picture's record
// through the graphic object, grow the section for the top, bottom and
// vertical changes, and announce the bounds change (hint 1003) and a
// section growth (hint 1000).
#include "platform/com/IDispatch.h"

class RDReportObjectProxy;

enum class PictureSide { Left, Right, Top, Bottom };
enum class PictureAxis { X, Y };

// What a cropping leaves of the picture at least, in twips.
constexpr int32_t LeastPictureRemainder = 10;

HRESULT GetPictureCropping(RDReportObjectProxy& proxy, PictureSide side, LONG* value);
// A negative value is E_INVALIDARG; a total cropping on the axis (a
// negative one of the other side counting as 0) that leaves less than 10
// twips of the picture is refused with 31413.
HRESULT PutPictureCropping(RDReportObjectProxy& proxy, REFIID iid, PictureSide side, LONG value);
HRESULT GetPictureScaling(RDReportObjectProxy& proxy, PictureAxis axis, double* value);
// 1% to 10000% (0.01 to 100.0), else 31414; stored per mille, truncated.
HRESULT PutPictureScaling(RDReportObjectProxy& proxy, REFIID iid, PictureAxis axis, double value);
