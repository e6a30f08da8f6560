/*
 * Defines the exported zero values and defaults the members out of line.
 */
#include "api/pendrova.h"

int nPendrova = 0;

int fnPendrova()
{
    return 0;
}

CPendrova::CPendrova() = default;
CPendrova &CPendrova::operator=(const CPendrova &) = default;
CPendrova &CPendrova::operator=(CPendrova &&) = default;
