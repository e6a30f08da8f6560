// The DLL entry of Pendrova.dll. The library needs nothing at load or unload: Qt
// starts only when the host calls InitializeQtApplication.
#ifdef _WIN32
#include "platform/win32types.h"

BOOL APIENTRY DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
#endif
