// The indicator library's error values: construction and record-validation failures
// (IndicatorError) and the registry's failures (CoreError).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorva::indicators {

// The largest window length any constructor accepts (2^24).
inline constexpr std::uint64_t MAX_PERIOD = 16777216;

inline constexpr std::string_view kMaxPeriodMessage =
    "period exceeds the maximum supported window length (see MAX_PERIOD)";

struct IndicatorError {
  enum class Kind : std::uint8_t {
    ZeroPeriod,
    InvalidPeriod,
    NonFiniteInput,
    InvalidCandle,
    NonPositiveMultiplier,
    InvalidOrderBook,
    InvalidTrade,
    InvalidDerivativesTick,
    InvalidCrossSection,
    InvalidParameter,
  };

  Kind kind;
  std::string_view message;  // static text owned by the raising code; empty for the bare kinds

  std::string display() const;

  static IndicatorError zero_period() { return {Kind::ZeroPeriod, {}}; }
  static IndicatorError invalid_period(std::string_view m) { return {Kind::InvalidPeriod, m}; }
  static IndicatorError max_period() { return {Kind::InvalidPeriod, kMaxPeriodMessage}; }
  static IndicatorError non_positive_multiplier() { return {Kind::NonPositiveMultiplier, {}}; }
  static IndicatorError invalid_parameter(std::string_view m) {
    return {Kind::InvalidParameter, m};
  }
};

struct CoreError {
  enum class Kind : std::uint8_t {
    UnknownIndicatorType,
    InvalidParameters,
    InvalidInput,
  };

  Kind kind;
  std::string name;  // the type name (UnknownIndicatorType, InvalidParameters)
  std::string text;  // the reason (InvalidParameters) or the record's error (InvalidInput)

  std::string display() const;

  static CoreError unknown_type(std::string_view name) {
    return {Kind::UnknownIndicatorType, std::string(name), {}};
  }
  static CoreError invalid_parameters(std::string_view name, std::string reason) {
    return {Kind::InvalidParameters, std::string(name), std::move(reason)};
  }
  static CoreError invalid_input(std::string text) {
    return {Kind::InvalidInput, {}, std::move(text)};
  }
};

}  // namespace quorva::indicators
