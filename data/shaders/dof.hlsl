// entries: VS:vs PSCalcCoCSize:ps PSHexBlurPass0:ps PSHexBlurPass1:ps PSCombine:ps
// Depth of field with a hexagonal aperture. PSCalcCoCSize stores the picture with its circle
// of confusion |depth x gCoCScale + gCoCBias| (a fraction of the picture height) in alpha. The
// hexagon is the union of three rhombi spanned by the directions up, down-left and down-right:
// PSHexBlurPass0 blurs upwards into target 0 and writes up + down-left into target 1,
// PSHexBlurPass1 blurs target 0 down-left and target 1 down-right and averages the three
// rhombi; pixels in focus it leaves at zero. PSCombine mixes the sharp and the blurred picture by
// the circle's size. A line blur takes six filtered taps, one every 2.7 pixels at the largest
// radius.

#include "data/shaders/post.hlsli"

cbuffer DepthOfField : register(b0) {
  float gCoCScale;
  float gCoCBias;
};

Texture2D t0 : register(t0);
Texture2D t1 : register(t1);
SamplerState s0 : register(s0);
SamplerState s1 : register(s1);

static const int kTaps = 6;
static const float kMaxRadius = 16.0;  // pixels
// Below this radius the combine shows the sharp picture.
static const float kSharpRadius = 0.5;
static const float2 kUp = float2(0.0, -1.0);
static const float2 kDownLeft = float2(-0.8660254, 0.5);
static const float2 kDownRight = float2(0.8660254, 0.5);

struct TwoTargets {
  float4 first : SV_Target0;
  float4 second : SV_Target1;
};

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

// Blur radius in pixels for a circle of confusion, in a picture height pixels high.
float radiusOf(float coc, float height) {
  return min(coc * height, kMaxRadius);
}

// Weighted average of kTaps samples along direction over the centre's blur radius. A sample
// whose own circle is smaller than its distance counts less, so sharp things keep out of a
// blurred background.
float3 lineBlur(Texture2D image, SamplerState state, float2 uv, float2 direction, float radius) {
  uint width, height;
  image.GetDimensions(width, height);
  const float2 step = direction / float2(width, height);
  float3 sum = 0;
  float weights = 0;
  [unroll] for (int i = 0; i < kTaps; ++i) {
    const float distance = (i + 0.5) / kTaps * radius;
    const float4 tap = image.SampleLevel(state, uv + step * distance, 0);
    const float w = saturate(radiusOf(tap.a, height) - distance + 1.0) + 1e-3;
    sum += tap.rgb * w;
    weights += w;
  }
  return sum / weights;
}

float heightOf(Texture2D image) {
  uint width, height;
  image.GetDimensions(width, height);
  return height;
}

float4 PSCalcCoCSize(PostVertex input) : SV_Target {
  const float depth = t1.SampleLevel(s1, input.uv, 0).r;
  return float4(t0.Load(int3(input.position.xy, 0)).rgb, abs(depth * gCoCScale + gCoCBias));
}

TwoTargets PSHexBlurPass0(PostVertex input) {
  const float4 centre = t0.Load(int3(input.position.xy, 0));
  const float radius = radiusOf(centre.a, heightOf(t0));
  TwoTargets output;
  const float3 up = lineBlur(t0, s0, input.uv, kUp, radius);
  const float3 downLeft = lineBlur(t0, s0, input.uv, kDownLeft, radius);
  output.first = float4(up, centre.a);
  output.second = float4(up + downLeft, centre.a);
  return output;
}

float4 PSHexBlurPass1(PostVertex input) : SV_Target {
  const float4 centre = t0.Load(int3(input.position.xy, 0));
  const float radius = radiusOf(centre.a, heightOf(t0));
  // The combine shows these pixels sharp, reading zero here. Discarded, not branched around: the
  // software rasterizer runs both ways of a branch but skips a group of discarded pixels.
  if (radius < kSharpRadius) discard;
  const float3 rhombus = lineBlur(t0, s0, input.uv, kDownLeft, radius);
  const float3 twoRhombi = lineBlur(t1, s1, input.uv, kDownRight, radius);
  return float4((rhombus + twoRhombi) / 3.0, centre.a);
}

float4 PSCombine(PostVertex input) : SV_Target {
  const int3 pixel = int3(input.position.xy, 0);
  const float4 sharp = t0.Load(pixel);
  const float4 blurred = t1.Load(pixel);
  const float mix = saturate(radiusOf(blurred.a, heightOf(t1)) - kSharpRadius);
  return float4(lerp(sharp.rgb, blurred.rgb, mix), sharp.a);
}
