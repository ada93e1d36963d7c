/*
 * Maps linear progress to eased progress with closed formulas. Evaluate pins both ends of the
 * range, then a switch picks one curve, either written in place or built from the small sine,
 * power and bounce helpers. The results depend on the arguments alone, so calls can come in any
 * order. The name table is separate from the maths, so a new ease needs both a case in the switch
 * and a row in the table.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = kPi * 2.0f;

// sin(x * pi / 2) for x in 0..1 from its Taylor series up to x^13, whose next term is below 1e-9:
// the sine eases need no range reduction, and this is several times cheaper than the library's. The
// terms are summed in pairs (x^2, x^4 and x^8 side by side) rather than in one chain, as the latency of
// the chain is what a tween's frame waits on.
float QuarterSine(float x) {
    // Each constant is (pi/2)^n / n! with alternating sign. At x = 1 they add up to 1 within float
    // precision, so the sine eases meet their ends without a jump.
    constexpr float c1 = 1.5707963267948966f, c3 = -0.6459640975062462f, c5 = 0.07969262624616703f,
                    c7 = -0.004681754135318687f, c9 = 0.00016044118478735975f, c11 = -3.598843235212084e-06f,
                    c13 = 5.692172921967924e-08f;
    const float y = x * x;
    const float y2 = y * y;
    const float y4 = y2 * y2;
    const float low = (c1 + c3 * y) + y2 * (c5 + c7 * y);
    const float high = (c9 + c11 * y) + y2 * c13;
    return x * (low + y4 * high);
}

// Four parabolas of equal steepness (7.5625 is 2.75 squared), each moved to its own centre and
// raised so that neighbours meet at 1. At t = 0.5 the second applies: 0.5 - 0.5455 = -0.0455,
// which gives 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Powers share one shape: In = t^n, Out = 1 - (1-t)^n, InOut joins the two halves.
float InPow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float OutPow(float t, int n) {
    return 1.0f - InPow(1.0f - t, n);
}
// Each half runs a full In curve at double speed and half height, the second one mirrored. With n
// = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves reach 0.5 in the middle.
float InOutPow(float t, int n) {
    return t < 0.5f ? InPow(t * 2.0f, n) * 0.5f : 1.0f - InPow((1.0f - t) * 2.0f, n) * 0.5f;
}

}  // namespace

// The early returns make the ends exact where a formula is not: InExpo at 0 would give 2^-10,
// about 0.001. They also keep t inside the range that QuarterSine and the square roots need. Only
// the Back eases read s.
float Evaluate(Ease ease, float t, float s) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:  // 1 - cos(t * pi / 2)
            return 1.0f - QuarterSine(1.0f - t);
        case Ease::OutSine:  // sin(t * pi / 2)
            return QuarterSine(t);
        case Ease::InOutSine:  // (1 - cos(t * pi)) / 2, each half a quarter wave
            return t < 0.5f ? 0.5f * (1.0f - QuarterSine(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + QuarterSine(2.0f * t - 1.0f));
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at t = 0.5, where each power is 2^0 = 1.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f))
                            : 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc: {
            // u runs over 0..2, and the second half shifts it to -1..0 so the root stays real. t =
            // 0.3 gives 0.1 and t = 0.7 gives 0.9.
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for s = 1.70158; t = 0.5 gives
            // about -0.088. Callers must accept results outside 0..1.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // The halves are scaled by 0.5, so s is enlarged to keep the overshoot near a tenth:
            // 1.70158 becomes about 2.595.
            float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InElastic: {
            // q shifts the sine by a quarter period, so at u = 0 it is -1 and the curve lands on 1
            // at its peak.
            const float p = 0.3f, q = p / 4.0f;
            float u = t - 1.0f;
            return -(std::pow(2.0f, 10.0f * u) * std::sin((u - q) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            const float p = 0.3f, q = p / 4.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - q) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            const float p = 0.45f, q = p / 4.0f;
            // At u = 0 the second branch gives -1 * 0.5 + 1 = 0.5, the same value the first one
            // approaches.
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * (std::pow(2.0f, 10.0f * u) * std::sin((u - q) * kTwoPi / p));
            return std::pow(2.0f, -10.0f * u) * std::sin((u - q) * kTwoPi / p) * 0.5f + 1.0f;
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enumeration, such as a cast integer, which then runs
    // linearly.
    return t;
}

// The argument's value is ignored; its type picks the overload. The table is static because a
// reference to it is returned.
const EnumTable<Ease>& NameTable(Ease) {
    using E = Ease;
    static constexpr EnumEntry<E> names[] = {
        {E::Linear, "Linear"},          {E::InSine, "InSine"},
        {E::OutSine, "OutSine"},        {E::InOutSine, "InOutSine"},
        {E::InQuad, "InQuad"},          {E::OutQuad, "OutQuad"},
        {E::InOutQuad, "InOutQuad"},    {E::InCubic, "InCubic"},
        {E::OutCubic, "OutCubic"},      {E::InOutCubic, "InOutCubic"},
        {E::InQuart, "InQuart"},        {E::OutQuart, "OutQuart"},
        {E::InOutQuart, "InOutQuart"},  {E::InQuint, "InQuint"},
        {E::OutQuint, "OutQuint"},      {E::InOutQuint, "InOutQuint"},
        {E::InExpo, "InExpo"},          {E::OutExpo, "OutExpo"},
        {E::InOutExpo, "InOutExpo"},    {E::InCirc, "InCirc"},
        {E::OutCirc, "OutCirc"},        {E::InOutCirc, "InOutCirc"},
        {E::InBack, "InBack"},          {E::OutBack, "OutBack"},
        {E::InOutBack, "InOutBack"},    {E::InElastic, "InElastic"},
        {E::OutElastic, "OutElastic"},  {E::InOutElastic, "InOutElastic"},
        {E::InBounce, "InBounce"},      {E::OutBounce, "OutBounce"},
        {E::InOutBounce, "InOutBounce"}};
    static constexpr EnumTable<E> table("Ease", names);
    return table;
}

const char* ToString(Ease ease) {
    return NameTable(ease).NameOf(ease, "Unknown");
}

}  // namespace engine
