#pragma once
// The random part of a new file's name, as mkstemp fills its "XXXXXX":
// letters and digits drawn from a generator of the calling thread seeded
// once from the system's random source.
#include <string>

// Replaces each of the last `count` characters of `name` with a random
// letter or digit.
void FillRandomNamePart(std::string& name, size_t count);
