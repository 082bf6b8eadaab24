// How scenario checks compare values and how they quote them. Internal to the scenario runner.
#pragma once

#include <string>

#include "engine/type_registry.h"
#include "scenario/script.h"

namespace engine::scenario {

// Numbers are equal when they differ by at most 1e-4, or by a relative 1e-4 for large values;
// lists and objects when every item is; rotations (Euler degrees) when they turn by at most
// 0.05 degrees from each other, whatever angles spell them. The ordering operators need two
// numbers; `error` says so otherwise.
bool compare(const Json& actual, CompareOp op, const Json& expected, bool rotation,
             std::string& error);

// Whether two numbers are equal within the tolerance above.
bool nearlyEqual(double a, double b);

// A value as a reader wants it in a failure message: floats with 7 significant digits.
std::string quote(const Json& value);

const char* opName(CompareOp op);

}  // namespace engine::scenario
