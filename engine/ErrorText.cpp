/*
 * Maps Win32 codes and HRESULTs to fixed phrases for log lines. resultText tries its own named
 * values first, then unwraps an HRESULT that carries a Win32 code and hands that code to
 * win32ErrorText. Both return string literals, so the caller frees nothing, and both fall back to
 * "error" instead of null.
 */
#include "engine/ErrorText.h"

#include "engine/ImageInfo.h"
#include "platform/WicImaging.h"
#include "platform/Win32Error.h"

namespace {

// The upper 16 bits of an HRESULT hold the severity and facility, the lower 16 the code.
constexpr HRESULT kFacilityWin32Mask = static_cast<HRESULT>(0xFFFF0000u);
constexpr HRESULT kFacilityWin32 = static_cast<HRESULT>(0x80070000u);
constexpr HRESULT kWin32CodeMask = 0xFFFF;

}  // namespace

const char* win32ErrorText(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return "no error";
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "folder not found";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    case ERROR_INVALID_DATA: return "invalid header data";
    case ERROR_HANDLE_EOF: return "the file ends early";
    case ERROR_NOT_SUPPORTED: return "unsupported format or layout";
    case ERROR_INVALID_NAME: return "invalid file name";
    case ERROR_NO_UNICODE_TRANSLATION: return "file name is not UTF-8";
    default: return "error";
  }
}

const char* resultText(HRESULT result) {
  switch (result) {
    case S_OK: return "no error";
    case E_FAIL: return "the file is truncated or its data is damaged";
    case E_INVALIDARG: return "invalid values in the file";
    case E_OUTOFMEMORY: return "out of memory";
    case E_POINTER: return "missing output";
    case E_UNEXPECTED: return "no conversion to the needed pixel format";
    case E_NOINTERFACE: return "the imaging component is not available";
    case kHresultFileTooLarge: return "file of 4 GiB or more";
    case kHresultArithmeticOverflow: return "sizes too large to compute";
    case CO_E_NOTINITIALIZED: return "COM is not initialised";
    case WINCODEC_ERR_BADIMAGE: return "damaged image data";
    case WINCODEC_ERR_COMPONENTNOTFOUND: return "not an image file of a known kind";
    case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT: return "unsupported pixel format";
    case WINCODEC_ERR_UNSUPPORTEDOPERATION: return "unsupported operation";
    case WINCODEC_ERR_VALUEOUTOFRANGE: return "value out of range";
    default:
      // For example 0x80070005 masks to 0x80070000, which leaves code 5 and gives "access denied".
      // E_OUTOFMEMORY and E_INVALIDARG have this form too; without their own cases above they
      // would end as "error", because win32ErrorText does not list their codes.
      if ((result & kFacilityWin32Mask) == kFacilityWin32) return win32ErrorText(static_cast<DWORD>(result & kWin32CodeMask));
      return "error";
  }
}
