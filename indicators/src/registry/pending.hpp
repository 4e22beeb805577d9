// Placeholder factories for catalogue types whose family has not landed yet.
#pragma once

#include "registry/factories.hpp"

#define QUORVA_PENDING(factory)                                           \
  Built make_##factory(const Params&) {                                   \
    return Err{IndicatorError{IndicatorError::Kind::NotBuiltYet, {}}};    \
  }
