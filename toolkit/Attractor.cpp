/*
 * Moves a range of particles toward generated targets. Both update and placeParticles fetch the
 * provider's transform, generate a local target per particle and let placeTarget carry it into the
 * world. setup has to come first, since both dereference the provider and the generator. The
 * particle pointer they take must already point at this attractor's first particle, because they
 * index from zero and do not add firstParticle.
 */
#include "toolkit/Attractor.h"

#include "engine/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace {

float length3(const Vector4& v) {
  return std::sqrt(dot3(v, v));
}

// Local point times the upper-left 3 x 3 of the rotation, plus the translation.
Vector4 placeTarget(const Vector4& local, const Matrix4& rotation, const Vector4& translation) {
  // A zero w keeps the matrix's fourth row out of the product, so the offset comes from the
  // translation argument alone.
  const Vector4 point{local.x, local.y, local.z, 0.0f};
  const Vector4 turned = point * rotation;
  return Vector4{turned.x, turned.y, turned.z, 0.0f} + translation;
}

}  // namespace

void steerAttractorParticle(Vector4& trail, Vector4& position, const Vector4& target, float dt, float blend,
                            float speed) {
  const Vector4 toTarget = target - position;
  const float distance = length3(toTarget);
  const Vector4 toward = normalize3(toTarget);
  const Vector4 heading = position - trail;
  const float headingLength = length3(heading);

  Vector4 direction = toward;
  // A heading this short gives no dependable direction, so the particle then goes straight for the
  // target.
  if (headingLength > 0.0001f) {
    const Vector4 current = heading * (1.0f / headingLength);
    // A blend of 0 keeps the heading and 1 turns fully to the target. The mix has to be normalised
    // again: two unit vectors at right angles blended by 0.5 have length 0.71.
    direction = normalize3(current + (toward - current) * blend);
  }

  trail = trail + heading * 0.5f;
  // At distance 0.1 with dt 0.02 and speed 10 the step is 0.1, not 0.2.
  const float step = std::min(distance, dt * speed);
  position = position + direction * step;
}

void Attractor::setup(std::int32_t first, std::int32_t count, AttractorTransformProvider* provider,
                      AttractorParticlePositionGenerator* generator) {
  firstParticle = first;
  particleCount = count;
  transformProvider = provider;
  positionGenerator = generator;
}

void Attractor::update(AttractorParticle* particles, float t, float dt, float blend, float factor) {
  const Matrix4 rotation = transformProvider->rotation(t);
  const Vector4 translation = transformProvider->translation(t);
  for (std::int32_t i = 0; i < particleCount; ++i) {
    const Vector4 target = placeTarget(positionGenerator->generate(i, particleCount), rotation, translation);
    // Speed rises with the index, which strings the swarm out: with 100 particles and factor 1,
    // particle 0 gets 0.2, particle 40 gets 0.7 and particle 99 about 1.44.
    const float speed =
        (static_cast<float>(i) / (0.8f * static_cast<float>(particleCount)) + 0.2f) * factor;
    steerAttractorParticle(particles[i].trail, particles[i].position, target, dt, blend, speed);
  }
}

void Attractor::placeParticles(AttractorParticle* particles) {
  const Matrix4 rotation0 = transformProvider->rotation(0.0f);
  const Vector4 translation0 = transformProvider->translation(0.0f);
  const Matrix4 rotation1 = transformProvider->rotation(0.01f);
  const Vector4 translation1 = transformProvider->translation(0.01f);
  for (std::int32_t i = 0; i < particleCount; ++i) {
    // One local point serves both transforms. Generating it twice could give two different random
    // points, and the change would no longer come from the transform alone.
    const Vector4 local = positionGenerator->generate(i, particleCount);
    const Vector4 early = placeTarget(local, rotation0, translation0);
    const Vector4 change = placeTarget(local, rotation1, translation1) - early;
    const float changeLength = length3(change);
    particles[i].trail = early + change * 0.5f;
    // Keeps the direction of the change but caps its length at 0.025, so a change of 0.1 is scaled
    // by 0.25. A zero change gives a zero step instead of a division by zero.
    const Vector4 step = changeLength > 0.0f ? change * (std::min(changeLength, 0.025f) / changeLength) : Vector4{};
    particles[i].position = particles[i].trail + step;
  }
}
