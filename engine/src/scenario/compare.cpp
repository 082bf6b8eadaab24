/*
 * Decides whether a scenario's check holds and words its values for messages. compare sends == and
 * != through the recursive equalValues, or through rotationAngle for rotations, and the ordering
 * operators through plain numbers. Both number paths share nearlyEqual, so one tolerance decides
 * what counts as equal. quote and opName supply the text.
 */
#include "scenario/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine::scenario {

namespace {

constexpr double kTolerance = 1e-4;
constexpr double kRotationToleranceDegrees = 0.05;

// Numbers are tested first so that an integer and a float get the tolerance at any depth; texts,
// booleans, null and mixed kinds end in exact JSON equality.
bool equalValues(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return nearlyEqual(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!equalValues(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding each key of a in b proves that the key sets match.
        for (const auto& [key, value] : a.items())
            if (!b.contains(key) || !equalValues(value, b[key])) return false;
        return true;
    }
    return a == b;
}

// The angle between two rotations given as Euler degrees, worked out in double precision so
// that the rounding of nearly equal rotations does not read as a turn of a tenth of a degree.
bool rotationAngle(const Json& a, const Json& b, double& degrees) {
    // Refuses anything but three numbers; compare then falls back to equalValues.
    auto toQuat = [](const Json& j, double q[4]) {
        if (!j.is_array() || j.size() != 3) return false;
        for (const Json& v : j)
            if (!v.is_number()) return false;
        Quat r = Quat::euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        double parts[4] = {r.x, r.y, r.z, r.w};
        // Normalised again in double: a float quaternion's length is slightly off 1, and acos near
        // 1 turns that into a visible angle.
        double length = std::sqrt(parts[0] * parts[0] + parts[1] * parts[1] + parts[2] * parts[2] +
                                  parts[3] * parts[3]);
        for (int i = 0; i < 4; ++i) q[i] = parts[i] / length;
        return true;
    };
    double qa[4], qb[4];
    if (!toQuat(a, qa) || !toQuat(b, qb)) return false;
    // A quaternion and its negative are the same rotation, so the sign is dropped: 0 and 360
    // degrees about one axis give a dot near -1 and an angle near 0.
    double d = std::fabs(qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3]);
    // Rounding can push the dot just above 1, where acos gives NaN.
    degrees = 2 * std::acos(std::min(d, 1.0)) * 180 / std::numbers::pi;
    return true;
}

}  // namespace

bool nearlyEqual(double a, double b) {
    // A relative tolerance scaled by infinity would call infinity equal to every number.
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b || (std::isnan(a) && std::isnan(b));
    // The floor of 1 keeps the tolerance absolute for small numbers; 1000 and 1000.05 are equal
    // because about 0.1 is allowed there.
    double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= kTolerance * scale;
}

bool compare(const Json& actual, CompareOp op, const Json& expected, bool rotation,
             std::string& error) {
    error.clear();
    if (op == CompareOp::Equal || op == CompareOp::NotEqual) {
        bool equal;
        double degrees = 0;
        if (rotation && rotationAngle(actual, expected, degrees))
            equal = degrees <= kRotationToleranceDegrees;
        else
            equal = equalValues(actual, expected);
        return equal == (op == CompareOp::Equal);
    }
    if (!actual.is_number() || !expected.is_number()) {
        error = std::string(opName(op)) + " compares numbers only";
        return false;
    }
    double a = actual.get<double>(), b = expected.get<double>();
    // Near values count as equal for ordering too: 5 < 5.0001 is false and 5 >= 5.0001 is true.
    bool near = nearlyEqual(a, b);
    switch (op) {
        case CompareOp::Less:
            return a < b && !near;
        case CompareOp::LessEqual:
            return a < b || near;
        case CompareOp::Greater:
            return a > b && !near;
        case CompareOp::GreaterEqual:
            return a > b || near;
        default:
            return false;
    }
}

// Recurses so that floats inside lists and objects are shortened too; the remaining kinds keep
// their JSON spelling, texts with their quotes.
std::string quote(const Json& value) {
    if (value.is_number_float()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", value.get<double>());
        return text;
    }
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + quote(value[i]);
        return out + "]";
    }
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + quote(item);
            first = false;
        }
        return out + "}";
    }
    return value.dump();
}

const char* opName(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    return "?";
}

}  // namespace engine::scenario
