#pragma once
// The makers of the objects the report structure makes itself
// (report/objects/RDNewObjects.h): real lines, boxes, field objects and
// text objects in the designer's new-object formats and font.
void installNewObjectMakers();
