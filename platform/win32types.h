#ifndef PENDROVA_PLATFORM_WIN32TYPES_H
#define PENDROVA_PLATFORM_WIN32TYPES_H

/* The Win32 types that the library's signatures use. On Windows they come from
   <windows.h>; elsewhere these stand in. HWND is a pointer-sized native window
   handle: on X11 a host passes its window's XID cast to HWND, and a null handle
   means "no parent window". Plain C, so that the public C header can use it. */

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else

typedef struct HWND__ *HWND;
typedef struct HINSTANCE__ *HINSTANCE;
typedef int BOOL;
typedef unsigned int DWORD;
typedef void *LPVOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif

#endif
