/*
 * Holds an element's name for derived classes; copies take it along, and the virtual destructor
 * lets one be deleted through a base pointer.
 */
#ifndef PENDROVA_PLATFORM_GEOMETRY_BASEELEMENT_H
#define PENDROVA_PLATFORM_GEOMETRY_BASEELEMENT_H

#include "platform/cstring.h"

// The named base of the geometry library's elements.
class CBaseElement
{
public:
    CBaseElement() = default;
    CBaseElement(const CBaseElement &) = default;
    CBaseElement &operator=(const CBaseElement &) = default;
    virtual ~CBaseElement();

    void SetName(CString name);
    const CString &GetName() const { return m_name; }

private:
    CString m_name;
};

#endif
