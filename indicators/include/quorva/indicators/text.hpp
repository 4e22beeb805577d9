// Text helpers shared by the library and the engine: the "{}" filler and the number forms.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quorva {

// Replaces each "{}" of `tmpl` by the next argument, in order.
std::string fill(std::string_view tmpl, std::initializer_list<std::string_view> args);

// Shortest round-trip digits, never an exponent: 2, -3, 0.5, 3000000000, -0; inf, -inf, NaN.
std::string plain_number(double x);

// The JSON writer's form: shortest round-trip digits, "3.0", "11.5", "1e-7", "1.5e+20";
// non-finite values are written "null".
std::string json_number(double x);
void append_json_number(std::string& out, double x);

}  // namespace quorva
