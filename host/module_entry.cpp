// The module file's own entry routine: it does nothing and reports success.
// Elsewhere than on Windows a shared library needs none.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
