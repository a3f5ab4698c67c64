// Shared by the light passes and the image lighting: the full-screen triangle, G-buffer reading
// (layout in toolkit/GBuffer.h) and the GGX / Lambert shading model.

static const float kPi = 3.14159265;
// Keeps the GGX highlight of a mirror-smooth surface finite.
static const float kMinRoughness = 0.03;

Texture2D gBufferBase : register(t0);
Texture2D gBufferNormalDepth : register(t1);
Texture2D gBufferSpecular : register(t2);
Texture2D gBufferEmissive : register(t3);
Texture2D<float> depthTexture : register(t4);
// Slots 0-4 all have the point-wrap sampler: a point sample at a texel's centre reads it faster
// than a load does.
SamplerState pointSampler : register(s0);

struct FullScreenOut {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
};

// Vertices 0-2 of a clockwise triangle covering the target; uv runs 0-1 over it, top left 0.
FullScreenOut fullScreenVertex(uint id) {
  FullScreenOut output;
  output.uv = float2((id << 1) & 2, id & 2);
  output.position = float4(output.uv * float2(2, -2) + float2(-1, 1), 0, 1);
  return output;
}

struct Surface {
  float3 position;  // world space
  float3 normal;    // world space, unit
  float3 diffuseColor;
  float3 f0;  // reflectance at normal incidence
  float roughness;
  float3 emissive;
  bool lit;  // false for the background: depth 1 or no normal
};

// The texture coordinates of the pixel's centre.
float2 texelCentre(float2 pixel) {
  uint width, height;
  gBufferBase.GetDimensions(width, height);
  return pixel / float2(width, height);
}

// The world position at the texel centre uv, rebuilt from the depth texture; w is 0 for the
// background (depth 1).
float4 surfacePosition(float2 uv, float4x4 invViewProj) {
  const float depth = depthTexture.SampleLevel(pointSampler, uv, 0);
  const float2 ndc = uv * float2(2, -2) + float2(-1, 1);
  const float4 world = mul(float4(ndc, depth, 1), invViewProj);
  if (depth >= 1.0 || world.w == 0.0) return 0;
  return float4(world.xyz * (1.0 / world.w), 1);
}

// The G-buffer texel at the texel centre uv, at its surfacePosition.
Surface readSurfaceAt(float2 uv, float4 position, float4x4 invView) {
  const float4 base = gBufferBase.SampleLevel(pointSampler, uv, 0);
  const float4 normalDepth = gBufferNormalDepth.SampleLevel(pointSampler, uv, 0);
  const float4 specular = gBufferSpecular.SampleLevel(pointSampler, uv, 0);

  Surface s;
  s.lit = position.w != 0.0 && dot(normalDepth.xyz, normalDepth.xyz) > 1e-6;
  s.position = position.xyz;
  s.normal = normalize(mul(float4(normalDepth.xyz, 0), invView).xyz + (s.lit ? 0.0 : float3(0, 0, 1)));
  const float metalness = saturate(base.a);
  s.diffuseColor = base.rgb * (1.0 - metalness);
  s.f0 = lerp(specular.rgb, base.rgb, metalness);
  s.roughness = clamp(specular.a, kMinRoughness, 1.0);
  s.emissive = gBufferEmissive.SampleLevel(pointSampler, uv, 0).rgb;
  return s;
}

Surface readSurface(float2 pixel, float4x4 invViewProj, float4x4 invView) {
  const float2 uv = texelCentre(pixel);
  return readSurfaceAt(uv, surfacePosition(uv, invViewProj), invView);
}

float3 fresnelSchlick(float3 f0, float cosine) {
  const float x = 1.0 - saturate(cosine);
  const float x2 = x * x;
  return f0 + (1.0 - f0) * (x2 * x2 * x);
}

// Smith-GGX visibility G / (4 n.l n.v), Schlick form with k = alpha / 2.
float smithVisibility(float nl, float nv, float alpha) {
  const float k = alpha * 0.5;
  return 0.25 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
}

// The GGX normal distribution (alpha = roughness squared) times smithVisibility, in one
// division: the light passes run it for every lit texel of every light.
float ggxSpecular(float nh, float nl, float nv, float alpha) {
  const float a2 = alpha * alpha;
  const float d = nh * nh * (a2 - 1.0) + 1.0;
  const float k = alpha * 0.5;
  return 0.25 * a2 / (kPi * d * d * (nl * (1.0 - k) + k) * (nv * (1.0 - k) + k));
}

// A light is a small sphere, not a point: a point or line light of radius kLightSourceRadius
// (world units), a directional light a disc whose radius subtends kDirectionalSourceAngle.
static const float kLightSourceRadius = 0.1;
static const float kDirectionalSourceAngle = 0.01;

// The GGX alpha of the highlight of a light whose radius subtends sourceAngle (radians): the
// surface's own, widened by half that angle as the reflection of a sphere is by its size. The
// lobe stays normalised, so on a mirror-smooth surface the light is a small disc of bounded
// peak, not a point a hundred thousand times as bright as the light.
float highlightAlpha(float roughness, float sourceAngle) {
  return min(roughness * roughness + 0.5 * sourceAngle, 1.0);
}

// What one lighting program adds to a texel is at most kLightCeiling in each channel: however
// bright a light or sharp its highlight, the few contributions a lit texel sums stay far inside
// the half-float range. The tone mapping shows a fraction of the ceiling as white already, so
// the bound changes nothing a viewer sees; a plain clamp costs the light passes least.
static const float kLightCeiling = 1024.0;

float3 boundedLight(float3 light) {
  return min(light, kLightCeiling);
}

// Outgoing radiance toward the eye for light of colour x intensity arriving from direction
// toLight (unit) from a source sourceAngle wide: Lambert diffuse plus GGX specular, bounded.
// Written for few operations, which the light passes pay for every lit texel of every light:
// no half vector, diffuse (1 - F) + F specular as diffuse + F (specular - diffuse), the scalars
// multiplied before the colour.
float3 shadeDirect(Surface s, float3 eye, float3 toLight, float3 color, float intensity, float sourceAngle) {
  const float3 toEye = normalize(eye - s.position);
  const float towardLight = dot(s.normal, toLight);
  const float towardEye = dot(s.normal, toEye);
  const float lightToEye = dot(toLight, toEye);
  // The half vector's cosines from those of the light and the eye: h = (l + v) / |l + v|.
  const float inverseHalfLength = rsqrt(max(2.0 + 2.0 * lightToEye, 1e-8));
  const float nl = saturate(towardLight);
  const float nv = max(towardEye, 1e-4);
  const float nh = saturate((towardLight + towardEye) * inverseHalfLength);
  const float vh = (1.0 + lightToEye) * inverseHalfLength;
  const float alpha = highlightAlpha(s.roughness, sourceAngle);
  const float3 fresnel = fresnelSchlick(s.f0, vh);
  const float3 lobes = s.diffuseColor + fresnel * (kPi * ggxSpecular(nh, nl, nv, alpha) - s.diffuseColor);
  return boundedLight(lobes * (color * (intensity * nl * (1.0 / kPi))));
}

// The light volumes: the unit 6-segment sphere, which the light passes scale by twice the
// radius (a line light's by twice radius and length). Its faces lie 0.84 of its radius from
// the centre, so 0.6 of that scale still encloses all the light reaches, in a quarter of the
// pixels at a distance.
static const float kVolumeScale = 0.6;

float4 volumeVertex(float3 position, float4x4 worldViewProj) {
  return mul(float4(position * kVolumeScale, 1), worldViewProj);
}

// Within about this distance of a light its light stops growing: a surface passing close by
// is lit brightly but keeps its shading.
static const float kFalloffSoftening = 1.5;

// Brightness over distance squared, softened within kFalloffSoftening, windowed smoothly to zero
// at the radius; from the squared distance.
float radiusFalloff(float distanceSquared, float radius) {
  const float ratioSquared = distanceSquared / max(radius * radius, 1e-8);
  const float window = saturate(1.0 - ratioSquared * ratioSquared);
  return window * window / (distanceSquared + kFalloffSoftening * kFalloffSoftening);
}

// Light from a point at lightPosition: colour x brightness with the radius falloff. Pixels
// beyond the radius, which would add nothing, are discarded after reading only the depth: the
// software rasterizer runs both ways of a branch, but skips the rest of the program for a
// group of pixels all discarded.
float3 shadePoint(float2 pixel, float4x4 invViewProj, float4x4 invView, float3 eye, float3 lightPosition,
                  float3 color, float brightness, float radius) {
  const float2 uv = texelCentre(pixel);
  const float4 position = surfacePosition(uv, invViewProj);
  const float3 toLight = lightPosition - position.xyz;
  const float distanceSquared = dot(toLight, toLight);
  if (position.w == 0.0 || distanceSquared >= radius * radius) discard;
  const Surface s = readSurfaceAt(uv, position, invView);
  if (!s.lit) discard;
  const float inverseDistance = rsqrt(max(distanceSquared, 1e-12));
  return shadeDirect(s, eye, toLight * inverseDistance, color,
                     brightness * radiusFalloff(distanceSquared, radius),
                     kLightSourceRadius * inverseDistance);
}

// Low-discrepancy point i of count in the unit square.
float2 hammersley(uint i, uint count) {
  return float2((i + 0.5) / count, reversebits(i) * 2.3283064365386963e-10);
}

// A GGX-distributed half vector about the normal (0, 0, 1).
float3 ggxHalfVector(float2 xi, float alpha) {
  const float phi = 2.0 * kPi * xi.x;
  const float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (alpha * alpha - 1.0) * xi.y));
  const float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
  return float3(sinTheta * cos(phi), sinTheta * sin(phi), cosTheta);
}
