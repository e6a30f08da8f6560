#ifndef PENDROVA_PLATFORM_EXPORTMACRO_H
#define PENDROVA_PLATFORM_EXPORTMACRO_H

/* PENDROVA_API marks what the Pendrova library exports. Everything else is hidden,
   so that libPendrova.so exports what Pendrova.dll does. The library's own sources
   are compiled with PENDROVA_BUILD. */

#if defined(_WIN32)
#if defined(PENDROVA_BUILD)
#define PENDROVA_API __declspec(dllexport)
#else
#define PENDROVA_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define PENDROVA_API __attribute__((visibility("default")))
#else
#define PENDROVA_API
#endif

#endif
