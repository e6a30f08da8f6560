// The public header on its own in a C++ translation unit.
#include "api/exports.h"

bool (*const loadGridFile)(const char *) = &LoadGridFile;
