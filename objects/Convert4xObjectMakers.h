#pragma once
// The makers of the objects a 4.x report's lines become: text objects of
// text runs, field and text objects of elements with the formats their
// items give.

// Installs them for the conversion of 4.x reports.
void installConvert4xObjectMakers();
