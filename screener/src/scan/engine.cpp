// Placeholder engine: accepts the specification and answers empty results until the engine
// lands.
#include "quorva/screener/engine.hpp"

namespace quorva::screener {

struct ScreenerEngine::Impl {
  ScanSpec spec;
};

ScreenerEngine::ScreenerEngine(ScanSpec spec) : impl_(std::make_unique<Impl>()) {
  impl_->spec = std::move(spec);
}
ScreenerEngine::~ScreenerEngine() = default;
ScreenerEngine::ScreenerEngine(ScreenerEngine&&) noexcept = default;
ScreenerEngine& ScreenerEngine::operator=(ScreenerEngine&&) noexcept = default;

const ScanSpec& ScreenerEngine::spec() const { return impl_->spec; }

std::optional<ScreenerError> ScreenerEngine::validate_feeds(const std::string&,
                                                            const StepFeeds&) const {
  return std::nullopt;
}

Status<ScreenerError> ScreenerEngine::feed(const std::string&, const Candle&, const StepFeeds&) {
  return Ok{};
}

ScanResult ScreenerEngine::evaluate() const { return {}; }

Result<ScanResult, ScreenerError> ScreenerEngine::scan(ScanData) const { return ScanResult{}; }

void ScreenerEngine::set_spec(ScanSpec spec) { impl_->spec = std::move(spec); }
void ScreenerEngine::reset() {}
void ScreenerEngine::set_workers(unsigned) {}

std::string write_result(const ScanResult&) { return "{\"matches\":[],\"scanned\":0}"; }

}  // namespace quorva::screener
