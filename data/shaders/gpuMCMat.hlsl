// entries: mainVS:vs mainGS:gs mainPS:ps
// The metaballs surface, rebuilt every frame by marching cubes in the geometry stage. Each grid
// point is the minimum corner of one cell of edge gScale.x in grid space (the grid spans -0.5 to
// 0.5, the world gScale.y times as much). The field is a soft ball at each of the five centres
// plus a thinner arm from the middle out to each, so the balls stay joined by flowing necks while
// the centres move apart; the necks thin as gEffectTime rises, and the balls sway with
// gGlobalTime. The case of the eight corner samples picks the triangles from the tables; each
// vertex lies on its edge where the field crosses the threshold, with the field's gradient as
// its normal.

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

struct SurfaceVertex {
  float4 position : SV_Position;
  float4 viewNormalDepth : TEXCOORD0;
};

struct Ball {
  float3 centre;
  float ballScale;  // 1 / radius^2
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

// (1 - d^2 / r^2)^3 inside the radius, zero outside: scale is 1 / r^2.
float kernel(float distanceSquared, float scale) {
  const float k = saturate(1.0 - distanceSquared * scale);
  return k * k * k;
}

// d(kernel)/d(p) for the offset p - q from the nearest point q.
float3 kernelGradient(float3 offset, float scale) {
  const float k = saturate(1.0 - dot(offset, offset) * scale);
  return -6.0 * scale * k * k * offset;
}

// From p to the nearest point of the arm from the middle to the centre.
float3 armOffset(float3 p, float3 centre) {
  const float along = saturate(dot(p, centre) / max(dot(centre, centre), 1e-6));
  return p - centre * along;
}

Ball ballOf(int i) {
  const float phase = gGlobalTime * (0.9 + 0.17 * i) + 1.7 * i;
  Ball ball;
  ball.centre = gPositions[i].xyz + kSway * float3(sin(phase), cos(1.3 * phase), sin(0.7 * phase + 2.0));
  const float ballRadius = kBallRadius * gScale.z * (1.0 + (kRadiusSwell - 1.0) * sin(2.0 * phase));
  const float armRadius = kArmRadius * gScale.z * (1.0 - 0.45 * gEffectTime) * (1.0 + 0.15 * sin(3.0 * phase));
  ball.ballScale = 1.0 / (ballRadius * ballRadius);
  ball.armScale = 1.0 / (armRadius * armRadius);
  return ball;
}

float borderFade(float3 p) {
  const float3 a = abs(p);
  return saturate((0.5 - max(a.x, max(a.y, a.z))) / kBorderFade);
}

float field(float3 p, Ball balls[kBalls]) {
  float sum = 0.0;
  [unroll]
  for (int i = 0; i < kBalls; ++i) {
    const float3 toBall = p - balls[i].centre;
    const float3 toArm = armOffset(p, balls[i].centre);
    sum += kernel(dot(toBall, toBall), balls[i].ballScale) + kernel(dot(toArm, toArm), balls[i].armScale);
  }
  return sum * borderFade(p);
}

float3 fieldGradient(float3 p, Ball balls[kBalls]) {
  float3 sum = 0.0;
  [unroll]
  for (int i = 0; i < kBalls; ++i) {
    sum += kernelGradient(p - balls[i].centre, balls[i].ballScale) +
           kernelGradient(armOffset(p, balls[i].centre), balls[i].armScale);
  }
  return sum;
}

GridPoint mainVS(GridPoint input) {
  return input;
}

// Each invocation of this stage is one lane of a batch that runs its code under masks, so the
// work of a cell sits in loops (which the batch leaves as soon as no lane needs them) rather
// than under plain conditions (which every lane pays for).
[maxvertexcount(15)]
void mainGS(point GridPoint input[1], inout TriangleStream<SurfaceVertex> stream) {
  const float step = gScale.x;
  const float3 origin = input[0].position;

  // Cells no ball or arm reaches are done here, before any table work.
  const float3 middle = origin + 0.5 * step;
  const float reach = kBallRadius * kRadiusSwell * gScale.z + kSway * sqrt(3.0) + 0.5 * sqrt(3.0) * step;
  bool near = false;
  [unroll]
  for (int i = 0; i < kBalls; ++i) {
    const float3 toArm = armOffset(middle, gPositions[i].xyz);
    const float3 toBall = middle - gPositions[i].xyz;
    near = near || min(dot(toArm, toArm), dot(toBall, toBall)) < reach * reach;
  }

  [loop]
  for (int pass = near ? 0 : 1; pass < 1; ++pass) {
    Ball balls[kBalls];
    [unroll]
    for (int b = 0; b < kBalls; ++b) balls[b] = ballOf(b);

    float values[8];
    int cubeCase = 0;
    [unroll]
    for (int k = 0; k < 8; ++k) {
      values[k] = field(origin + a2fVertexOffset[k].xyz * step, balls);
      cubeCase |= values[k] > kThreshold ? 1 << k : 0;
    }
    // Cells wholly inside or outside have no triangles: the loop below ends at once.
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
        const float3 p = origin + (a2fVertexOffset[a].xyz + t * a2fEdgeDirection[e].xyz) * step;
        const float4 view = mul(float4(p * gScale.y, 1.0), gWorldView);
        SurfaceVertex output;
        output.position = mul(view, gProj);
        output.viewNormalDepth = float4(mul(float4(-fieldGradient(p, balls), 0.0), gWorldView).xyz, view.z);
        stream.Append(output);
      }
      stream.RestartStrip();
    }
  }
}

GBufferTargets mainPS(SurfaceVertex input) {
  return GBUFFER_MATERIAL_SAMPLE(input.viewNormalDepth.xyz, input.viewNormalDepth.w, 1.0);
}
