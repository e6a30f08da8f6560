#ifndef PENDROVA_API_PENDROVA_H
#define PENDROVA_API_PENDROVA_H

#include "platform/exportmacro.h"

// Exported items without a role, under C++ (decorated) names, as a new Windows
// library project exports them. Hosts need none of them.
class PENDROVA_API CPendrova
{
public:
    CPendrova();
    CPendrova(const CPendrova &) = default;
    CPendrova &operator=(const CPendrova &);
    CPendrova &operator=(CPendrova &&);
};

extern PENDROVA_API int nPendrova;  // 0

PENDROVA_API int fnPendrova();  // returns 0

#endif
