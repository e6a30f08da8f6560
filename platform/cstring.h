#ifndef PENDROVA_PLATFORM_CSTRING_H
#define PENDROVA_PLATFORM_CSTRING_H

#include <string>

// A minimal 8-bit string, in place of the one a Windows host's class library
// provides for element names.
class CString
{
public:
    CString() = default;
    CString(const char *text) : m_text(text ? text : "") {}

    const char *GetString() const { return m_text.c_str(); }
    operator const char *() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }

    friend bool operator==(const CString &a, const CString &b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString &a, const CString &b) { return a.m_text != b.m_text; }

private:
    std::string m_text;
};

#endif
