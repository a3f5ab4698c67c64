/*
 * Maps between WIC pixel format GUIDs and DXGI formats, and picks the format an image is read
 * into. Exact matches come from wicFormatTable, which is searched in both directions; source
 * formats without one go through wicConversionTable to a near format that has one.
 * chooseDxgiForWic combines the two and then applies the read flags, reporting through conversion
 * whether the pixels must be converted first. The last two functions decode the dither and filter
 * fields of the same flags.
 */
#include "engine/WicFormatTable.h"

#include "platform/DxgiFormat.h"

// Each GUID and each DXGI format appears once, so the first match is the only one whichever way
// the table is searched. Adding a row means raising kWicFormatCount too.
const WicDxgiPair wicFormatTable[kWicFormatCount] = {
    {GUID_WICPixelFormat128bppRGBAFloat, DXGI_FORMAT_R32G32B32A32_FLOAT},
    {GUID_WICPixelFormat64bppRGBAHalf, DXGI_FORMAT_R16G16B16A16_FLOAT},
    {GUID_WICPixelFormat64bppRGBA, DXGI_FORMAT_R16G16B16A16_UNORM},
    {GUID_WICPixelFormat32bppRGBA, DXGI_FORMAT_R8G8B8A8_UNORM},
    {GUID_WICPixelFormat32bppBGRA, DXGI_FORMAT_B8G8R8A8_UNORM},
    {GUID_WICPixelFormat32bppBGR, DXGI_FORMAT_B8G8R8X8_UNORM},
    {GUID_WICPixelFormat32bppRGBA1010102XR, DXGI_FORMAT_R10G10B10_XR_BIAS_A2_UNORM},
    {GUID_WICPixelFormat32bppRGBA1010102, DXGI_FORMAT_R10G10B10A2_UNORM},
    {GUID_WICPixelFormat16bppBGRA5551, DXGI_FORMAT_B5G5R5A1_UNORM},
    {GUID_WICPixelFormat16bppBGR565, DXGI_FORMAT_B5G6R5_UNORM},
    {GUID_WICPixelFormat32bppGrayFloat, DXGI_FORMAT_R32_FLOAT},
    {GUID_WICPixelFormat16bppGrayHalf, DXGI_FORMAT_R16_FLOAT},
    {GUID_WICPixelFormat16bppGray, DXGI_FORMAT_R16_UNORM},
    {GUID_WICPixelFormat8bppGray, DXGI_FORMAT_R8_UNORM},
    {GUID_WICPixelFormat8bppAlpha, DXGI_FORMAT_A8_UNORM},
    {GUID_WICPixelFormatBlackWhite, DXGI_FORMAT_R1_UNORM},
};

// Each target must itself be a row of wicFormatTable, since chooseDxgiForWic looks it up there and
// takes only one conversion step. Palette formats go to 32bppRGBA, and fixed-point formats go to
// half or full floats.
const WicConversionPair wicConversionTable[kWicConversionCount] = {
    {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat4bppIndexed, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat8bppIndexed, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat2bppGray, GUID_WICPixelFormat8bppGray},
    {GUID_WICPixelFormat4bppGray, GUID_WICPixelFormat8bppGray},
    {GUID_WICPixelFormat16bppGrayFixedPoint, GUID_WICPixelFormat16bppGrayHalf},
    {GUID_WICPixelFormat32bppGrayFixedPoint, GUID_WICPixelFormat32bppGrayFloat},
    {GUID_WICPixelFormat16bppBGR555, GUID_WICPixelFormat16bppBGRA5551},
    {GUID_WICPixelFormat32bppBGR101010, GUID_WICPixelFormat32bppRGBA1010102},
    {GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat24bppRGB, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat32bppPRGBA, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat48bppRGB, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat48bppBGR, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat64bppBGRA, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat64bppPRGBA, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat64bppPBGRA, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat48bppRGBFixedPoint, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat48bppBGRFixedPoint, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat64bppRGBAFixedPoint, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat64bppBGRAFixedPoint, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat64bppRGBFixedPoint, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat64bppRGBHalf, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat48bppRGBHalf, GUID_WICPixelFormat64bppRGBAHalf},
    {GUID_WICPixelFormat128bppPRGBAFloat, GUID_WICPixelFormat128bppRGBAFloat},
    {GUID_WICPixelFormat128bppRGBFloat, GUID_WICPixelFormat128bppRGBAFloat},
    {GUID_WICPixelFormat128bppRGBAFixedPoint, GUID_WICPixelFormat128bppRGBAFloat},
    {GUID_WICPixelFormat128bppRGBFixedPoint, GUID_WICPixelFormat128bppRGBAFloat},
    {GUID_WICPixelFormat32bppRGBE, GUID_WICPixelFormat128bppRGBAFloat},
    {GUID_WICPixelFormat32bppCMYK, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat64bppCMYK, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat40bppCMYKAlpha, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat80bppCMYKAlpha, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat32bppRGB, GUID_WICPixelFormat32bppRGBA},
    {GUID_WICPixelFormat64bppRGB, GUID_WICPixelFormat64bppRGBA},
    {GUID_WICPixelFormat64bppPRGBAHalf, GUID_WICPixelFormat64bppRGBAHalf},
};

std::uint32_t dxgiForWicGuid(REFWICPixelFormatGUID format, bool isVersion2) {
  for (const WicDxgiPair& pair : wicFormatTable)
    if (pair.wic == format) return pair.dxgi;
  // Kept out of the table because this GUID counts only when isVersion2 is set; without it the
  // format is reported as unknown.
  if (isVersion2 && format == GUID_WICPixelFormat96bppRGBFloat) return DXGI_FORMAT_R32G32B32_FLOAT;
  return DXGI_FORMAT_UNKNOWN;
}

// Returns false and leaves format untouched when there is no counterpart. The switch comes before
// the table for formats that depend on a flag or have no row of their own, such as depth and sRGB
// formats.
bool wicGuidForDxgi(std::uint32_t dxgi, WICPixelFormatGUID& format, bool allowBgra,
                    bool isVersion2) {
  switch (dxgi) {
    case DXGI_FORMAT_R32G32B32_FLOAT:
      if (!isVersion2) return false;
      format = GUID_WICPixelFormat96bppRGBFloat;
      return true;
    case DXGI_FORMAT_R8G8B8A8_UNORM: case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
      // With allowBgra the GUID names the opposite red and blue order from the DXGI format, so the
      // two no longer describe the same bytes.
      format = allowBgra ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppRGBA;
      return true;
    // WIC has no depth formats, so depth is treated as a single grey channel of the same width.
    case DXGI_FORMAT_D32_FLOAT: format = GUID_WICPixelFormat32bppGrayFloat; return true;
    case DXGI_FORMAT_D16_UNORM: format = GUID_WICPixelFormat16bppGray; return true;
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB: format = GUID_WICPixelFormat32bppBGRA; return true;
    case DXGI_FORMAT_B8G8R8X8_UNORM_SRGB: format = GUID_WICPixelFormat32bppBGR; return true;
    default: break;
  }
  for (const WicDxgiPair& pair : wicFormatTable) {
    if (pair.dxgi == dxgi) {
      format = pair.wic;
      return true;
    }
  }
  return false;
}

// Returns the DXGI format to read into, or DXGI_FORMAT_UNKNOWN when nothing fits. A conversion of
// GUID_NULL means the pixels can be taken as they are. format and conversion must be different
// objects, because conversion is cleared before format is read.
std::uint32_t chooseDxgiForWic(REFWICPixelFormatGUID format, std::uint32_t readFlags,
                               bool isVersion2, WICPixelFormatGUID& conversion) {
  conversion = GUID_NULL;
  std::uint32_t dxgi = dxgiForWicGuid(format, isVersion2);
  if (dxgi == DXGI_FORMAT_UNKNOWN) {
    // Handled apart from the table because its target depends on isVersion2: three float channels
    // when set, otherwise four.
    if (format == GUID_WICPixelFormat96bppRGBFixedPoint) {
      conversion = isVersion2 ? GUID_WICPixelFormat96bppRGBFloat : GUID_WICPixelFormat128bppRGBAFloat;
      dxgi = isVersion2 ? DXGI_FORMAT_R32G32B32_FLOAT : DXGI_FORMAT_R32G32B32A32_FLOAT;
    } else {
      for (const WicConversionPair& pair : wicConversionTable) {
        if (pair.source == format) {
          // For example, 16bppBGR555 gives conversion 16bppBGRA5551 and
          // DXGI_FORMAT_B5G5R5A1_UNORM.
          conversion = pair.target;
          dxgi = dxgiForWicGuid(pair.target, isVersion2);
          break;
        }
      }
    }
    if (dxgi == DXGI_FORMAT_UNKNOWN) return DXGI_FORMAT_UNKNOWN;
  }
  // The flags act on the format found so far, whether direct or converted, and replace conversion
  // and dxgi together so that they keep describing the same pixels. The 16bppBGR555 case with
  // kWicNo16Bit thus ends as 32bppRGBA and DXGI_FORMAT_R8G8B8A8_UNORM, converted once from the
  // source.
  switch (dxgi) {
    case DXGI_FORMAT_R1_UNORM:
      // One-bit images are widened to 8-bit grey unless the caller explicitly allows monochrome.
      if (!(readFlags & kWicAllowMonochrome)) {
        conversion = GUID_WICPixelFormat8bppGray;
        dxgi = DXGI_FORMAT_R8_UNORM;
      }
      break;
    case DXGI_FORMAT_B5G6R5_UNORM: case DXGI_FORMAT_B5G5R5A1_UNORM:
      if (readFlags & kWicNo16Bit) {
        conversion = GUID_WICPixelFormat32bppRGBA;
        dxgi = DXGI_FORMAT_R8G8B8A8_UNORM;
      }
      break;
    case DXGI_FORMAT_B8G8R8A8_UNORM: case DXGI_FORMAT_B8G8R8X8_UNORM:
      if (readFlags & kWicForceRgba) {
        conversion = GUID_WICPixelFormat32bppRGBA;
        dxgi = DXGI_FORMAT_R8G8B8A8_UNORM;
      }
      break;
    case DXGI_FORMAT_R10G10B10_XR_BIAS_A2_UNORM:
      if (readFlags & kWicNoXrBias) {
        conversion = GUID_WICPixelFormat32bppRGBA1010102;
        dxgi = DXGI_FORMAT_R10G10B10A2_UNORM;
      }
      break;
    default:
      break;
  }
  return dxgi;
}

WICBitmapDitherType ditherFromFlags(std::uint32_t readFlags) {
  // The dither field starts at bit 16, so 0x20000 shifts down to 2, error diffusion. Zero and
  // unlisted values mean no dithering.
  switch ((readFlags & kWicDitherMask) >> 16) {
    case 1: return WICBitmapDitherTypeOrdered4x4;
    case 2: return WICBitmapDitherTypeErrorDiffusion;
    default: return WICBitmapDitherTypeNone;
  }
}

WICBitmapInterpolationMode interpolationFromFlags(std::uint32_t readFlags) {
  // The filter field starts at bit 20, so 0x300000 shifts down to 3, cubic. With no filter chosen
  // the result is Fant.
  switch ((readFlags & kWicFilterMask) >> 20) {
    case 1: return WICBitmapInterpolationModeNearestNeighbor;
    case 2: return WICBitmapInterpolationModeLinear;
    case 3: return WICBitmapInterpolationModeCubic;
    default: return WICBitmapInterpolationModeFant;
  }
}
