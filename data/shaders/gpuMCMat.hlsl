// entries: mainVS:vs mainGS:gs mainPS:ps
// The metaballs surface, rebuilt every frame by marching cubes. Each grid point is the minimum
// corner of one cell of edge gScale.x in grid space (the grid spans -0.5 to 0.5, the world
// gScale.y times as much). The field is a soft ball at each of the five centres plus a thinner
// arm from the middle out to each, so the balls stay joined by flowing necks while the centres
// move apart; the necks thin as gEffectTime rises, and the balls sway with gGlobalTime. The
// vertex stage samples the field at the cell's eight corners; the geometry stage picks the
// case's triangles from the tables and puts each vertex on its edge where the field crosses the
// threshold; the pixel stage takes the normal from the gradient of the same field, its fade
// before the grid's faces included, so a ball cut by a face shows a flat cap.
//
// Every stage runs its code for a whole batch of lanes under masks, conditions and loops
// included (a loop's first pass always runs), so the work is kept straight-line and shared.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Surface : register(b0) {
  float4x4 gWorldView;
  float4x4 gProj;
  float4 gScale;  // x grid step, y world size per grid unit, z ball size
  float gGlobalTime;
  float gEffectTime;
  float4 gPositions[5];  // ball centres in grid space
};

// Each table at exactly the size of its source: int tables as int4 rows, entry i at [i / 4][i % 4].
cbuffer Tables : register(b1) {
  float4 a2fVertexOffset[8];
  float4 a2fEdgeDirection[12];
  int4 a2iEdgeConnection[6];
  int4 aiCubeEdgeFlags[64];
  GBUFFER_MATERIAL_MEMBERS
};

cbuffer Triangles : register(b2) {
  int4 a2iTriangleConnectionTable[1024];
};

static const int kBalls = 5;
static const float kThreshold = 0.2;
// Kernel radii in grid units: the surface of a lone ball lies at 0.64 of its kernel radius.
static const float kBallRadius = 0.22;
static const float kArmRadius = 0.16;
static const float kSway = 0.025;
static const float kRadiusSwell = 1.08;
// The field fades to nothing over this distance before the grid's faces, so the surface closes.
static const float kBorderFade = 0.03;

struct GridPoint {
  float3 position : POSITION;
};

// A grid point as the vertex stage hands it on: the cell's minimum corner, the field at its eight
// corners and its case.
struct GridCell {
  float3 origin : POSITION;
  float4 lowCorners : TEXCOORD0;   // corners 0-3
  float4 highCorners : TEXCOORD1;  // corners 4-7
  float cubeCase : TEXCOORD2;
};

struct SurfaceVertex {
  float4 position : SV_Position;
  float4 gridPositionDepth : TEXCOORD0;  // xyz in grid space, w view depth
};

struct Ball {
  float3 centre;
  float centreSquared;  // |centre|^2
  float armAlong;       // 1 / |centre|^2
  float ballScale;      // 1 / radius^2
  float armScale;
};

int edgeFlagsOf(int cubeCase) {
  return aiCubeEdgeFlags[cubeCase >> 2][cubeCase & 3];
}

// Entry i of the case's row of the triangle table.
int triangleEdge(int cubeCase, int i) {
  const int entry = cubeCase * 16 + i;
  return a2iTriangleConnectionTable[entry >> 2][entry & 3];
}

// sin x to about 1e-3: a parabola through the wrapped angle, sharpened once.
float fastSin(float x) {
  const float inversePi = 0.31830988;
  const float wrapped = x - 6.2831853 * floor(x * (0.5 * inversePi) + 0.5);
  const float y = (4.0 * inversePi) * wrapped - (4.0 * inversePi * inversePi) * wrapped * abs(wrapped);
  return 0.225 * (y * abs(y) - y) + y;
}

Ball ballOf(int i) {
  const float phase = gGlobalTime * (0.9 + 0.17 * i) + 1.7 * i;
  const float s = fastSin(phase);
  const float c = fastSin(phase + 1.5707963);
  Ball ball;
  ball.centre = gPositions[i].xyz + kSway * float3(s, fastSin(1.3 * phase + 1.5707963), fastSin(0.7 * phase + 2.0));
  ball.centreSquared = max(dot(ball.centre, ball.centre), 1e-6);
  ball.armAlong = 1.0 / ball.centreSquared;
  // sin 2x and sin 3x from sin x and cos x.
  const float ballRadius = kBallRadius * gScale.z * (1.0 + (kRadiusSwell - 1.0) * (2.0 * s * c));
  const float armRadius = kArmRadius * gScale.z * (1.0 - 0.45 * gEffectTime) * (1.0 + 0.15 * s * (3.0 - 4.0 * s * s));
  ball.ballScale = 1.0 / (ballRadius * ballRadius);
  ball.armScale = 1.0 / (armRadius * armRadius);
  return ball;
}

void fiveBalls(out Ball balls[kBalls]) {
  [unroll]
  for (int b = 0; b < kBalls; ++b) balls[b] = ballOf(b);
}

// 1 - d^2 / r^2 inside the radius, zero outside (scale is 1 / r^2); the kernel is its cube. No
// clamp at 1: d^2 is never negative but by rounding at the centre, where the base is then a hair
// over 1.
float kernelBase(float distanceSquared, float scale) {
  return max(1.0 - distanceSquared * scale, 0.0);
}

float borderFade(float3 p) {
  const float3 a = abs(p);
  return saturate((0.5 - max(a.x, max(a.y, a.z))) / kBorderFade);
}

// The fade falls across its band along the normal of the nearest face (of both where two meet)
// and is flat elsewhere.
float3 borderFadeGradient(float3 p) {
  const float3 a = abs(p);
  const float nearest = max(a.x, max(a.y, a.z));
  const float ramp = (0.5 - nearest) / kBorderFade;
  const float inBand = step(0.0, ramp) * step(ramp, 1.0);
  return (-inBand / kBorderFade) * sign(p) * step(nearest, a);
}

// The unfaded sum of the kernels at a point, and its gradient as -6 (weights p - points): each
// kernel's gradient is -6 scale k^2 (p - q), q its nearest point (the centre c, or s c on the arm).
struct FieldSample {
  float value;
  float weights;
  float3 points;
};

// Each ball's kernel and its arm's (the segment from the middle to the centre), the distances
// from p's products with the centre: |p - c|^2 = |p|^2 - 2 p.c + |c|^2, and with s the nearest
// point's share of the arm, |p - s c|^2 = |p|^2 + s (s |c|^2 - 2 p.c). What a stage does not
// use of the sample, the compiler drops.
FieldSample sampleField(float3 p, Ball balls[kBalls]) {
  const float pSquared = dot(p, p);
  FieldSample sample;
  sample.value = 0.0;
  sample.weights = 0.0;
  sample.points = 0.0;
  [unroll]
  for (int i = 0; i < kBalls; ++i) {
    const float pc = dot(p, balls[i].centre);
    const float share = saturate(pc * balls[i].armAlong);
    const float toBall = pSquared - 2.0 * pc + balls[i].centreSquared;
    const float toArm = pSquared + share * (share * balls[i].centreSquared - 2.0 * pc);
    const float ball = kernelBase(toBall, balls[i].ballScale);
    const float arm = kernelBase(toArm, balls[i].armScale);
    sample.value += ball * ball * ball + arm * arm * arm;
    const float ballWeight = balls[i].ballScale * ball * ball;
    const float armWeight = balls[i].armScale * arm * arm;
    sample.weights += ballWeight + armWeight;
    sample.points += (ballWeight + armWeight * share) * balls[i].centre;
  }
  return sample;
}

// The field the surface is extracted from.
float field(float3 p, Ball balls[kBalls]) {
  return sampleField(p, balls).value * borderFade(p);
}

// Its gradient, the fade included: the fade's own slope is what flattens the caps where the
// surface meets the grid's faces.
float3 fieldGradient(float3 p, Ball balls[kBalls]) {
  const FieldSample sample = sampleField(p, balls);
  return (-6.0 * borderFade(p)) * (sample.weights * p - sample.points) + sample.value * borderFadeGradient(p);
}

GridCell mainVS(GridPoint input) {
  Ball balls[kBalls];
  fiveBalls(balls);
  float values[8];
  int cubeCase = 0;
  [unroll]
  for (int k = 0; k < 8; ++k) {
    values[k] = field(input.position + a2fVertexOffset[k].xyz * gScale.x, balls);
    cubeCase |= values[k] > kThreshold ? 1 << k : 0;
  }
  GridCell cell;
  cell.origin = input.position;
  cell.lowCorners = float4(values[0], values[1], values[2], values[3]);
  cell.highCorners = float4(values[4], values[5], values[6], values[7]);
  cell.cubeCase = cubeCase;
  return cell;
}

// Up to five triangles, each vertex where the field crosses the threshold on its edge.
[maxvertexcount(15)]
void mainGS(point GridCell input[1], inout TriangleStream<SurfaceVertex> stream) {
  const int cubeCase = (int)input[0].cubeCase;
  const float values[8] = {input[0].lowCorners.x,  input[0].lowCorners.y,  input[0].lowCorners.z,
                           input[0].lowCorners.w,  input[0].highCorners.x, input[0].highCorners.y,
                           input[0].highCorners.z, input[0].highCorners.w};
  // Cells wholly inside or outside have no triangles.
  const int entries = edgeFlagsOf(cubeCase) == 0 ? 0 : 15;
  [loop]
  for (int entry = 0; entry < entries; entry += 3) {
    if (triangleEdge(cubeCase, entry) < 0) break;
    [unroll]
    for (int v = 0; v < 3; ++v) {
      const int e = triangleEdge(cubeCase, entry + v);
      const int4 pair = a2iEdgeConnection[e >> 1];
      const int a = (e & 1) == 0 ? pair.x : pair.z;
      const int c = (e & 1) == 0 ? pair.y : pair.w;
      const float t = (kThreshold - values[a]) / (values[c] - values[a]);
      const float3 p = input[0].origin + (a2fVertexOffset[a].xyz + t * a2fEdgeDirection[e].xyz) * gScale.x;
      const float4 view = mul(float4(p * gScale.y, 1.0), gWorldView);
      SurfaceVertex output;
      output.position = mul(view, gProj);
      output.gridPositionDepth = float4(p, view.z);
      stream.Append(output);
    }
    stream.RestartStrip();
  }
}

GBufferTargets mainPS(SurfaceVertex input) {
  Ball balls[kBalls];
  fiveBalls(balls);
  const float3 normal = -fieldGradient(input.gridPositionDepth.xyz, balls);
  return GBUFFER_MATERIAL_SAMPLE(mul(float4(normal, 0.0), gWorldView).xyz, input.gridPositionDepth.w, 1.0);
}
