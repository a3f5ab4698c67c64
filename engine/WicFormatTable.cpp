/*
 * Maps WIC pixel formats to DXGI format numbers and back, and decides how a frame has to be
 * converted before it is stored. chooseDxgiForWic first looks for a direct twin, then for a
 * conversion whose target has one, and finally lets the read flags replace the result. Two
 * constant tables hold the fixed pairings, while cases that depend on the WIC version or on a
 * caller's option are written out in code. The last two functions decode the dither and filter
 * fields of the same flags.
 */
#include "engine/WicFormatTable.h"

// Searched in both directions. No GUID and no DXGI number occurs twice, so the order of the rows
// does not affect the result.
const WicDxgiPair wicFormatTable[kWicFormatCount] = {
    {GUID_WICPixelFormat128bppRGBAFloat, 2},
    {GUID_WICPixelFormat64bppRGBAHalf, 10},
    {GUID_WICPixelFormat64bppRGBA, 11},
    {GUID_WICPixelFormat32bppRGBA, 28},
    {GUID_WICPixelFormat32bppBGRA, 87},
    {GUID_WICPixelFormat32bppBGR, 88},
    {GUID_WICPixelFormat32bppRGBA1010102XR, 89},
    {GUID_WICPixelFormat32bppRGBA1010102, 24},
    {GUID_WICPixelFormat16bppBGRA5551, 86},
    {GUID_WICPixelFormat16bppBGR565, 85},
    {GUID_WICPixelFormat32bppGrayFloat, 41},
    {GUID_WICPixelFormat16bppGrayHalf, 54},
    {GUID_WICPixelFormat16bppGray, 56},
    {GUID_WICPixelFormat8bppGray, 61},
    {GUID_WICPixelFormat8bppAlpha, 65},
    {GUID_WICPixelFormatBlackWhite, 66},
};

// Each target needs a row in wicFormatTable: chooseDxgiForWic looks the target up there, and a
// target without a twin would make the source format unusable.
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
  // Kept out of the table because this format is accepted only with the version 2 factory.
  if (isVersion2 && format == GUID_WICPixelFormat96bppRGBFloat) return 6;
  return 0;
}

bool wicGuidForDxgi(std::uint32_t dxgi, WICPixelFormatGUID& format, bool allowBgra,
                    bool isVersion2) {
  // These cases run before the table search. 28 has a table row too, but allowBgra must be able to
  // override it; 29, 40, 55, 91 and 93 have no row and are resolved only here. When nothing
  // matches, format is left untouched.
  switch (dxgi) {
    case 6:
      if (!isVersion2) return false;
      format = GUID_WICPixelFormat96bppRGBFloat;
      return true;
    case 28: case 29:
      format = allowBgra ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppRGBA;
      return true;
    case 40: format = GUID_WICPixelFormat32bppGrayFloat; return true;
    case 55: format = GUID_WICPixelFormat16bppGray; return true;
    case 91: format = GUID_WICPixelFormat32bppBGRA; return true;
    case 93: format = GUID_WICPixelFormat32bppBGR; return true;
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

std::uint32_t chooseDxgiForWic(REFWICPixelFormatGUID format, std::uint32_t readFlags,
                               bool isVersion2, WICPixelFormatGUID& conversion) {
  // GUID_NULL tells the caller to copy the pixels without a converter.
  conversion = GUID_NULL;
  std::uint32_t dxgi = dxgiForWicGuid(format, isVersion2);
  if (dxgi == 0) {
    // Not in the conversion table because the target depends on the version: three-component float
    // (6) with version 2, otherwise four-component float (2).
    if (format == GUID_WICPixelFormat96bppRGBFixedPoint) {
      conversion = isVersion2 ? GUID_WICPixelFormat96bppRGBFloat : GUID_WICPixelFormat128bppRGBAFloat;
      dxgi = isVersion2 ? 6 : 2;
    } else {
      for (const WicConversionPair& pair : wicConversionTable) {
        if (pair.source == format) {
          conversion = pair.target;
          dxgi = dxgiForWicGuid(pair.target, isVersion2);
          break;
        }
      }
    }
    if (dxgi == 0) return 0;
  }
  // The flags apply to the format found above, however it was found, and may replace a conversion
  // already chosen. 16bppBGR555 first gets 16bppBGRA5551 and 86; with kWicNo16Bit it ends as
  // 32bppRGBA and 28, converted in one step from the source.
  switch (dxgi) {
    case 66:
      // This flag works the other way round from the others: black and white is widened to 8-bit
      // grey unless the flag is set.
      if (!(readFlags & kWicAllowMonochrome)) {
        conversion = GUID_WICPixelFormat8bppGray;
        dxgi = 61;
      }
      break;
    case 85: case 86:
      if (readFlags & kWicNo16Bit) {
        conversion = GUID_WICPixelFormat32bppRGBA;
        dxgi = 28;
      }
      break;
    case 87: case 88:
      if (readFlags & kWicForceRgba) {
        conversion = GUID_WICPixelFormat32bppRGBA;
        dxgi = 28;
      }
      break;
    case 89:
      if (readFlags & kWicNoXrBias) {
        conversion = GUID_WICPixelFormat32bppRGBA1010102;
        dxgi = 24;
      }
      break;
    default:
      break;
  }
  return dxgi;
}

WICBitmapDitherType ditherFromFlags(std::uint32_t readFlags) {
  // The field's value is compared after shifting: 0x20000 gives 2, error diffusion. Zero and
  // unlisted values mean no dithering.
  switch ((readFlags & kWicDitherMask) >> 16) {
    case 1: return WICBitmapDitherTypeOrdered4x4;
    case 2: return WICBitmapDitherTypeErrorDiffusion;
    default: return WICBitmapDitherTypeNone;
  }
}

WICBitmapInterpolationMode interpolationFromFlags(std::uint32_t readFlags) {
  // 0x300000 gives 3, cubic. Zero and unlisted values select Fant.
  switch ((readFlags & kWicFilterMask) >> 20) {
    case 1: return WICBitmapInterpolationModeNearestNeighbor;
    case 2: return WICBitmapInterpolationModeLinear;
    case 3: return WICBitmapInterpolationModeCubic;
    default: return WICBitmapInterpolationModeFant;
  }
}
