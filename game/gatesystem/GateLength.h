#pragma once
// The authored length range of a stretchable gate. The gate clamps its length to the range and divides
// by its width to find its value, so content gets a range that holds a length: above 0 and wider than
// a point.
namespace engine {
class ReadContext;
}  // namespace engine

namespace game {

/// Reports, at the fields' paths, a minLength of 0 or below and a maxLength not above minLength.
void CheckGateLengths(float minLength, float maxLength, engine::ReadContext& ctx);

}  // namespace game
