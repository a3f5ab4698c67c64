// Shared by the post-processing programs: the full-screen triangle made from the vertex index
// and a few colour helpers.

struct PostVertex {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
};

// Vertices top-left, far right, far bottom: a clockwise triangle covering the screen, with uv
// (0, 0) at the top-left corner and (1, 1) at the bottom-right one.
PostVertex fullScreenTriangle(uint id) {
  PostVertex output;
  output.uv = float2((id << 1) & 2, id & 2);
  output.position = float4(output.uv * float2(2, -2) + float2(-1, 1), 0, 1);
  return output;
}

float luma(float3 color) {
  return dot(color, float3(0.299, 0.587, 0.114));
}

// 0 gives grey, 1 the colour itself, above 1 a more saturated colour.
float3 adjustSaturation(float3 color, float saturation) {
  return max(lerp(luma(color).xxx, color, saturation), 0.0);
}

// A hash of a 2D position in [0, 1).
float hash12(float2 p) {
  float3 q = frac(p.xyx * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return frac((q.x + q.y) * q.z);
}

float2 texelSize(Texture2D image) {
  uint width, height;
  image.GetDimensions(width, height);
  return 1.0 / float2(width, height);
}
