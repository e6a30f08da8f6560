// The public header on its own in a C++ translation unit.
#include "api/exports.h"

// A call through the header's declarations, checked as C++.
bool LoadThroughHeader(const char *path)
{
    return LoadGridFile(path);
}
