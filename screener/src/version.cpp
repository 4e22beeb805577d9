#include "quorva/screener/version.hpp"
