/*
 * Moves a by-value name into the element, sparing a second copy.
 */
#include "platform/geometry/baseelement.h"

#include <utility>

CBaseElement::~CBaseElement() = default;

void CBaseElement::SetName(CString name)
{
    m_name = std::move(name);
}
