#pragma once
// Short descriptions of the error codes the file and image readers give, for log lines.

#include "platform/WinTypes.h"

// A Win32 error code: "file not found", "access denied", ...; "error" for one without a text.
const char* win32ErrorText(DWORD error);

// An HRESULT: a Win32 error in HRESULT form, or a COM, imaging or image-reader result.
const char* resultText(HRESULT result);
