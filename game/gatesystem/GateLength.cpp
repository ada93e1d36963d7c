/*
 * Checks an authored length range and reports each broken rule separately, leaving the values
 * unchanged.
 */
#include "game/gatesystem/GateLength.h"

#include <string>

#include "engine/content/ReadContext.h"

namespace game {

namespace {
// Trims the six decimals of std::to_string: 1.500000 becomes 1.5, and 3.000000 loses its zeros and
// then the bare point.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void CheckGateLengths(float minLength, float maxLength, engine::ReadContext& ctx) {
    // The negated comparison also catches NaN, for which `minLength <= 0` would be false.
    if (!(minLength > 0.0f)) {
        engine::ReadContext::Scope field(ctx, "minLength");
        ctx.Error("a gate length must be above 0, got " + Number(minLength));
    }
    if (!(maxLength > minLength)) {
        engine::ReadContext::Scope field(ctx, "maxLength");
        ctx.Error("maxLength " + Number(maxLength) + " must be above minLength " + Number(minLength) +
                  ": the gate's value divides by the difference");
    }
}

}  // namespace game
