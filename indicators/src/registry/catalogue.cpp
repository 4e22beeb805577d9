// The catalogue: every accepted indicator type name, sorted by name, with its parameter
// signature, feed requirement, evaluator kind, secondary suffixes and factory. Aliases are rows
// of their own that name their canonical type.

#include "quorva/indicators/registry.hpp"
#include "registry/factories.hpp"

namespace quorva::indicators {

namespace {

using F = FeedRequirement;
using K = EvaluatorKind;
using P = ParamKind;

constexpr ParamKind kSigC[] = {P::Count};
constexpr ParamKind kSigI[] = {P::I32};
constexpr ParamKind kSigR[] = {P::Real};
constexpr ParamKind kSigCC[] = {P::Count, P::Count};
constexpr ParamKind kSigCI[] = {P::Count, P::I32};
constexpr ParamKind kSigCR[] = {P::Count, P::Real};
constexpr ParamKind kSigRC[] = {P::Real, P::Count};
constexpr ParamKind kSigRR[] = {P::Real, P::Real};
constexpr ParamKind kSigCCC[] = {P::Count, P::Count, P::Count};
constexpr ParamKind kSigCCR[] = {P::Count, P::Count, P::Real};
constexpr ParamKind kSigCRC[] = {P::Count, P::Real, P::Count};
constexpr ParamKind kSigCRR[] = {P::Count, P::Real, P::Real};
constexpr ParamKind kSigCRU[] = {P::Count, P::Real, P::U32};
constexpr ParamKind kSigRRR[] = {P::Real, P::Real, P::Real};
constexpr ParamKind kSigUUI[] = {P::U32, P::U32, P::I32};
constexpr ParamKind kSigCCCC[] = {P::Count, P::Count, P::Count, P::Count};
constexpr ParamKind kSigCCCR[] = {P::Count, P::Count, P::Count, P::Real};
constexpr ParamKind kSigRRRRRRRR[] = {P::Real, P::Real, P::Real, P::Real, P::Real, P::Real, P::Real, P::Real};
constexpr ParamKind kSigCCCCCCCCC[] = {P::Count, P::Count, P::Count, P::Count, P::Count, P::Count, P::Count, P::Count, P::Count};

constexpr std::string_view kSfxAccelerationBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxAdx[] = {"plus_di", "minus_di", "adx"};
constexpr std::string_view kSfxAlligator[] = {"jaw", "teeth", "lips"};
constexpr std::string_view kSfxAndrewsPitchfork[] = {"median", "upper", "lower"};
constexpr std::string_view kSfxAroon[] = {"up", "down"};
constexpr std::string_view kSfxAtrBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxAtrRatchet[] = {"value", "direction"};
constexpr std::string_view kSfxAutoFib[] = {"level_0", "level_236", "level_382", "level_500", "level_618", "level_786", "level_1000"};
constexpr std::string_view kSfxBollingerBands[] = {"upper", "middle", "lower", "stddev"};
constexpr std::string_view kSfxBomarBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxCamarilla[] = {"pp", "r1", "r2", "r3", "r4", "s1", "s2", "s3", "s4"};
constexpr std::string_view kSfxCandleVolume[] = {"body", "width"};
constexpr std::string_view kSfxCentralPivotRange[] = {"pivot", "tc", "bc"};
constexpr std::string_view kSfxChandeKrollStop[] = {"stop_long", "stop_short"};
constexpr std::string_view kSfxChandelierExit[] = {"long_stop", "short_stop"};
constexpr std::string_view kSfxClassicPivots[] = {"pp", "r1", "r2", "r3", "s1", "s2", "s3"};
constexpr std::string_view kSfxCointegration[] = {"hedge_ratio", "spread", "adf_stat"};
constexpr std::string_view kSfxCompositeProfile[] = {"poc", "vah", "val"};
constexpr std::string_view kSfxDemarkPivots[] = {"pp", "r1", "s1"};
constexpr std::string_view kSfxDonchian[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxDonchianStop[] = {"stop_long", "stop_short"};
constexpr std::string_view kSfxDoubleBollinger[] = {"upper_outer", "upper_inner", "middle", "lower_inner", "lower_outer"};
constexpr std::string_view kSfxElderRay[] = {"bull_power", "bear_power"};
constexpr std::string_view kSfxElderSafeZone[] = {"value", "direction"};
constexpr std::string_view kSfxEquivolume[] = {"height", "width"};
constexpr std::string_view kSfxFibArcs[] = {"arc_382", "arc_500", "arc_618"};
constexpr std::string_view kSfxFibChannel[] = {"base", "level_618", "level_1000", "level_1618"};
constexpr std::string_view kSfxFibConfluence[] = {"price", "strength"};
constexpr std::string_view kSfxFibExtension[] = {"level_1272", "level_1414", "level_1618", "level_2000", "level_2618"};
constexpr std::string_view kSfxFibFan[] = {"fan_382", "fan_500", "fan_618"};
constexpr std::string_view kSfxFibProjection[] = {"level_618", "level_1000", "level_1618", "level_2618"};
constexpr std::string_view kSfxFibRetracement[] = {"level_0", "level_236", "level_382", "level_500", "level_618", "level_786", "level_1000"};
constexpr std::string_view kSfxFibTimeZones[] = {"on_zone", "bars_to_next"};
constexpr std::string_view kSfxFibonacciPivots[] = {"pp", "r1", "r2", "r3", "s1", "s2", "s3"};
constexpr std::string_view kSfxFractalChaosBands[] = {"upper", "lower"};
constexpr std::string_view kSfxGatorOscillator[] = {"upper", "lower"};
constexpr std::string_view kSfxGoldenPocket[] = {"low", "mid", "high"};
constexpr std::string_view kSfxHeikinAshi[] = {"open", "high", "low", "close"};
constexpr std::string_view kSfxHighLowVolumeNodes[] = {"hvn", "lvn"};
constexpr std::string_view kSfxHtPhasor[] = {"inphase", "quadrature"};
constexpr std::string_view kSfxHurstChannel[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxInitialBalance[] = {"high", "low"};
constexpr std::string_view kSfxKalmanHedgeRatio[] = {"hedge_ratio", "intercept", "spread"};
constexpr std::string_view kSfxKaseDevStop[] = {"value", "direction"};
constexpr std::string_view kSfxKasePermissionStochastic[] = {"fast", "slow"};
constexpr std::string_view kSfxKeltner[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxKst[] = {"kst", "signal"};
constexpr std::string_view kSfxLeadLagCrossCorrelation[] = {"correlation"};
constexpr std::string_view kSfxLinRegChannel[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxLiquidationFeatures[] = {"long", "short", "net", "total", "imbalance"};
constexpr std::string_view kSfxMaEnvelope[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxMacdFix[] = {"macd", "signal", "histogram"};
constexpr std::string_view kSfxMacdIndicator[] = {"macd", "signal", "histogram"};
constexpr std::string_view kSfxMama[] = {"mama", "fama"};
constexpr std::string_view kSfxMedianChannel[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxModifiedMaStop[] = {"value", "direction"};
constexpr std::string_view kSfxMurreyMathLines[] = {"mm8_8", "mm7_8", "mm6_8", "mm5_8", "mm4_8", "mm3_8", "mm2_8", "mm1_8", "mm0_8"};
constexpr std::string_view kSfxNrtr[] = {"value", "direction"};
constexpr std::string_view kSfxOpeningRange[] = {"high", "low", "breakout_distance"};
constexpr std::string_view kSfxOvernightIntradayReturn[] = {"overnight", "intraday"};
constexpr std::string_view kSfxProjectionBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxQqe[] = {"rsi_ma", "trailing_line"};
constexpr std::string_view kSfxQuartileBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxRelativeStrengthAB[] = {"ratio", "ratio_ma", "ratio_rsi"};
constexpr std::string_view kSfxRwi[] = {"high", "low"};
constexpr std::string_view kSfxSessionHighLow[] = {"high", "low"};
constexpr std::string_view kSfxSessionRange[] = {"asia", "eu", "us"};
constexpr std::string_view kSfxSmoothedHeikinAshi[] = {"open", "high", "low", "close"};
constexpr std::string_view kSfxSpreadBollingerBands[] = {"middle", "upper", "lower", "percent_b"};
constexpr std::string_view kSfxStandardErrorBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxStarcBands[] = {"upper", "middle", "lower"};
constexpr std::string_view kSfxStochastic[] = {"k", "d"};
constexpr std::string_view kSfxSuperTrend[] = {"value", "direction"};
constexpr std::string_view kSfxTdLines[] = {"resistance", "support"};
constexpr std::string_view kSfxTdMovingAverage[] = {"st1", "st2"};
constexpr std::string_view kSfxTdRangeProjection[] = {"high", "low"};
constexpr std::string_view kSfxTdRiskLevel[] = {"buy_risk", "sell_risk"};
constexpr std::string_view kSfxTdSequential[] = {"setup", "countdown", "direction"};
constexpr std::string_view kSfxTpoProfile[] = {"price_low", "price_high"};
constexpr std::string_view kSfxTtmSqueeze[] = {"squeeze", "momentum"};
constexpr std::string_view kSfxValueArea[] = {"poc", "vah", "val"};
constexpr std::string_view kSfxVolatilityCone[] = {"current", "min", "median", "max", "percentile"};
constexpr std::string_view kSfxVolumeProfile[] = {"price_low", "price_high"};
constexpr std::string_view kSfxVolumeWeightedMacd[] = {"macd", "signal", "histogram"};
constexpr std::string_view kSfxVolumeWeightedSr[] = {"support", "resistance"};
constexpr std::string_view kSfxVortex[] = {"plus", "minus"};
constexpr std::string_view kSfxVwapStdDevBands[] = {"upper", "middle", "lower", "stddev"};
constexpr std::string_view kSfxWaveTrend[] = {"wt1", "wt2"};
constexpr std::string_view kSfxWoodiePivots[] = {"pp", "r1", "r2", "s1", "s2"};
constexpr std::string_view kSfxZeroLagMacd[] = {"macd", "signal", "histogram"};
constexpr std::string_view kSfxZigZag[] = {"swing", "direction"};

// clang-format off
constexpr CatalogueEntry kCatalogue[] = {
    {"AbandonedBaby", "", {}, F::None, K::Bar, {}, make_abandoned_baby},
    {"Abcd", "", {}, F::None, K::Bar, {}, make_abcd},
    {"AbsoluteBreadthIndex", "", {}, F::Sections, K::CrossSection, {}, make_absolute_breadth_index},
    {"AccelerationBands", "", kSigCR, F::None, K::Bar, kSfxAccelerationBands, make_acceleration_bands},
    {"AcceleratorOscillator", "", kSigCCC, F::None, K::Bar, {}, make_accelerator_oscillator},
    {"AdOscillator", "", {}, F::None, K::Bar, {}, make_ad_oscillator},
    {"AdVolumeLine", "", {}, F::Sections, K::CrossSection, {}, make_ad_volume_line},
    {"AdaptiveCci", "", kSigC, F::None, K::Bar, {}, make_adaptive_cci},
    {"AdaptiveCycle", "", {}, F::None, K::CloseSeries, {}, make_adaptive_cycle},
    {"AdaptiveLaguerreFilter", "", kSigC, F::None, K::CloseSeries, {}, make_adaptive_laguerre_filter},
    {"AdaptiveRsi", "", kSigC, F::None, K::CloseSeries, {}, make_adaptive_rsi},
    {"Adl", "", {}, F::None, K::Bar, {}, make_adl},
    {"AdvanceBlock", "", {}, F::None, K::Bar, {}, make_advance_block},
    {"AdvanceDecline", "", {}, F::Sections, K::CrossSection, {}, make_advance_decline},
    {"AdvanceDeclineRatio", "", {}, F::Sections, K::CrossSection, {}, make_advance_decline_ratio},
    {"Adx", "", kSigC, F::None, K::Bar, kSfxAdx, make_adx},
    {"Adxr", "", kSigC, F::None, K::Bar, {}, make_adxr},
    {"Alligator", "", kSigCCC, F::None, K::Bar, kSfxAlligator, make_alligator},
    {"Alma", "", kSigCRR, F::None, K::CloseSeries, {}, make_alma},
    {"Alpha", "", kSigCR, F::Reference, K::ReferencePair, {}, make_alpha},
    {"AmihudIlliquidity", "", kSigC, F::Trades, K::Trades, {}, make_amihud_illiquidity},
    {"AnchoredRsi", "", {}, F::None, K::CloseSeries, {}, make_anchored_rsi},
    {"AnchoredVwap", "", {}, F::None, K::Bar, {}, make_anchored_vwap},
    {"AndrewsPitchfork", "", kSigC, F::None, K::Bar, kSfxAndrewsPitchfork, make_andrews_pitchfork},
    {"Apo", "", kSigCC, F::None, K::CloseSeries, {}, make_apo},
    {"Aroon", "", kSigC, F::None, K::Bar, kSfxAroon, make_aroon},
    {"AroonOscillator", "", kSigC, F::None, K::Bar, {}, make_aroon_oscillator},
    {"Atr", "", kSigC, F::None, K::Bar, {}, make_atr},
    {"AtrBands", "", kSigCR, F::None, K::Bar, kSfxAtrBands, make_atr_bands},
    {"AtrRatchet", "", kSigCRR, F::None, K::Bar, kSfxAtrRatchet, make_atr_ratchet},
    {"AtrTrailingStop", "", kSigCR, F::None, K::Bar, {}, make_atr_trailing_stop},
    {"AutoFib", "", {}, F::None, K::Bar, kSfxAutoFib, make_auto_fib},
    {"Autocorrelation", "", kSigCC, F::None, K::CloseSeries, {}, make_autocorrelation},
    {"AutocorrelationPeriodogram", "", kSigCC, F::None, K::CloseSeries, {}, make_autocorrelation_periodogram},
    {"AverageDailyRange", "", kSigCI, F::None, K::Bar, {}, make_average_daily_range},
    {"AverageDrawdown", "", kSigC, F::None, K::CloseSeries, {}, make_average_drawdown},
    {"AvgPrice", "", {}, F::None, K::Bar, {}, make_avg_price},
    {"AwesomeOscillator", "", kSigCC, F::None, K::Bar, {}, make_awesome_oscillator},
    {"AwesomeOscillatorHistogram", "", kSigCCC, F::None, K::Bar, {}, make_awesome_oscillator_histogram},
    {"BalanceOfPower", "", {}, F::None, K::Bar, {}, make_balance_of_power},
    {"BandpassFilter", "", kSigCR, F::None, K::CloseSeries, {}, make_bandpass_filter},
    {"Bat", "", {}, F::None, K::Bar, {}, make_bat},
    {"BeltHold", "", {}, F::None, K::Bar, {}, make_belt_hold},
    {"Beta", "", kSigC, F::Reference, K::ReferencePair, {}, make_beta},
    {"BetaNeutralSpread", "", kSigC, F::Reference, K::ReferencePair, {}, make_beta_neutral_spread},
    {"BetterVolume", "", kSigC, F::None, K::Bar, {}, make_better_volume},
    {"BipowerVariation", "", kSigC, F::None, K::CloseSeries, {}, make_bipower_variation},
    {"BodySizePct", "", {}, F::None, K::Bar, {}, make_body_size_pct},
    {"Bollinger", "BollingerBands", kSigCR, F::None, K::CloseSeries, kSfxBollingerBands, make_bollinger_bands},
    {"BollingerBands", "", kSigCR, F::None, K::CloseSeries, kSfxBollingerBands, make_bollinger_bands},
    {"BollingerBandwidth", "", kSigCR, F::None, K::CloseSeries, {}, make_bollinger_bandwidth},
    {"BomarBands", "", kSigCR, F::None, K::CloseSeries, kSfxBomarBands, make_bomar_bands},
    {"BreadthThrust", "", kSigC, F::Sections, K::CrossSection, {}, make_breadth_thrust},
    {"Breakaway", "", {}, F::None, K::Bar, {}, make_breakaway},
    {"BullishPercentIndex", "", {}, F::Sections, K::CrossSection, {}, make_bullish_percent_index},
    {"BurkeRatio", "", kSigC, F::None, K::CloseSeries, {}, make_burke_ratio},
    {"Butterfly", "", {}, F::None, K::Bar, {}, make_butterfly},
    {"CalendarSpread", "", {}, F::Derivs, K::Derivatives, {}, make_calendar_spread},
    {"CalmarRatio", "", kSigC, F::None, K::CloseSeries, {}, make_calmar_ratio},
    {"Camarilla", "", {}, F::None, K::Bar, kSfxCamarilla, make_camarilla},
    {"CandleVolume", "", kSigC, F::None, K::Bar, kSfxCandleVolume, make_candle_volume},
    {"Cci", "", kSigC, F::None, K::Bar, {}, make_cci},
    {"CenterOfGravity", "", kSigC, F::None, K::CloseSeries, {}, make_center_of_gravity},
    {"CentralPivotRange", "", {}, F::None, K::Bar, kSfxCentralPivotRange, make_central_pivot_range},
    {"Cfo", "", kSigC, F::None, K::CloseSeries, {}, make_cfo},
    {"ChaikinMoneyFlow", "", kSigC, F::None, K::Bar, {}, make_chaikin_money_flow},
    {"ChaikinOscillator", "", kSigCC, F::None, K::Bar, {}, make_chaikin_oscillator},
    {"ChaikinVolatility", "", kSigCC, F::None, K::Bar, {}, make_chaikin_volatility},
    {"ChandeKrollStop", "", kSigCRC, F::None, K::Bar, kSfxChandeKrollStop, make_chande_kroll_stop},
    {"ChandelierExit", "", kSigCR, F::None, K::Bar, kSfxChandelierExit, make_chandelier_exit},
    {"ChoppinessIndex", "", kSigC, F::None, K::Bar, {}, make_choppiness_index},
    {"ClassicPivots", "", {}, F::None, K::Bar, kSfxClassicPivots, make_classic_pivots},
    {"CloseVsOpen", "", {}, F::None, K::Bar, {}, make_close_vs_open},
    {"ClosingMarubozu", "", {}, F::None, K::Bar, {}, make_closing_marubozu},
    {"Cmo", "", kSigC, F::None, K::CloseSeries, {}, make_cmo},
    {"CoefficientOfVariation", "", kSigC, F::None, K::CloseSeries, {}, make_coefficient_of_variation},
    {"Cointegration", "", kSigCC, F::Reference, K::ReferencePair, kSfxCointegration, make_cointegration},
    {"CommonSenseRatio", "", kSigC, F::None, K::CloseSeries, {}, make_common_sense_ratio},
    {"CompositeProfile", "", kSigCCR, F::None, K::Bar, kSfxCompositeProfile, make_composite_profile},
    {"ConcealingBabySwallow", "", {}, F::None, K::Bar, {}, make_concealing_baby_swallow},
    {"ConditionalValueAtRisk", "", kSigCR, F::None, K::CloseSeries, {}, make_conditional_value_at_risk},
    {"ConnorsRsi", "", kSigCCC, F::None, K::CloseSeries, {}, make_connors_rsi},
    {"Coppock", "", kSigCCC, F::None, K::CloseSeries, {}, make_coppock},
    {"CorrelationTrendIndicator", "", kSigC, F::None, K::CloseSeries, {}, make_correlation_trend_indicator},
    {"Counterattack", "", {}, F::None, K::Bar, {}, make_counterattack},
    {"Crab", "", {}, F::None, K::Bar, {}, make_crab},
    {"CumulativeVolumeDelta", "", {}, F::Trades, K::Trades, {}, make_cumulative_volume_delta},
    {"CumulativeVolumeIndex", "", {}, F::Sections, K::CrossSection, {}, make_cumulative_volume_index},
    {"CupAndHandle", "", {}, F::None, K::Bar, {}, make_cup_and_handle},
    {"CyberneticCycle", "", kSigC, F::None, K::CloseSeries, {}, make_cybernetic_cycle},
    {"Cypher", "", {}, F::None, K::Bar, {}, make_cypher},
    {"Decycler", "", kSigC, F::None, K::CloseSeries, {}, make_decycler},
    {"DecyclerOscillator", "", kSigCC, F::None, K::CloseSeries, {}, make_decycler_oscillator},
    {"Dema", "", kSigC, F::None, K::CloseSeries, {}, make_dema},
    {"DemandIndex", "", kSigC, F::None, K::Bar, {}, make_demand_index},
    {"DemarkPivots", "", {}, F::None, K::Bar, kSfxDemarkPivots, make_demark_pivots},
    {"DepthSlope", "", {}, F::Books, K::OrderBook, {}, make_depth_slope},
    {"DerivativeOscillator", "", kSigCCCC, F::None, K::CloseSeries, {}, make_derivative_oscillator},
    {"DetrendedStdDev", "", kSigC, F::None, K::CloseSeries, {}, make_detrended_std_dev},
    {"DisparityIndex", "", kSigC, F::None, K::CloseSeries, {}, make_disparity_index},
    {"DistanceSsd", "", kSigC, F::Reference, K::ReferencePair, {}, make_distance_ssd},
    {"Doji", "", {}, F::None, K::Bar, {}, make_doji},
    {"DojiStar", "", {}, F::None, K::Bar, {}, make_doji_star},
    {"Donchian", "", kSigC, F::None, K::Bar, kSfxDonchian, make_donchian},
    {"DonchianStop", "", kSigC, F::None, K::Bar, kSfxDonchianStop, make_donchian_stop},
    {"DoubleBollinger", "", kSigCRR, F::None, K::CloseSeries, kSfxDoubleBollinger, make_double_bollinger},
    {"DoubleTopBottom", "", {}, F::None, K::Bar, {}, make_double_top_bottom},
    {"DownsideGapThreeMethods", "", {}, F::None, K::Bar, {}, make_downside_gap_three_methods},
    {"Dpo", "", kSigC, F::None, K::CloseSeries, {}, make_dpo},
    {"DragonflyDoji", "", {}, F::None, K::Bar, {}, make_dragonfly_doji},
    {"DumplingTop", "", kSigC, F::None, K::Bar, {}, make_dumpling_top},
    {"Dx", "", kSigC, F::None, K::Bar, {}, make_dx},
    {"DynamicMomentumIndex", "", kSigC, F::None, K::CloseSeries, {}, make_dynamic_momentum_index},
    {"EaseOfMovement", "", kSigC, F::None, K::Bar, {}, make_ease_of_movement},
    {"EffectiveSpread", "", {}, F::TradesAndBooks, K::TradesAndBooks, {}, make_effective_spread},
    {"EhlersStochastic", "", kSigC, F::None, K::CloseSeries, {}, make_ehlers_stochastic},
    {"Ehma", "", kSigC, F::None, K::CloseSeries, {}, make_ehma},
    {"ElderImpulse", "", kSigCCCC, F::None, K::CloseSeries, {}, make_elder_impulse},
    {"ElderRay", "", kSigC, F::None, K::Bar, kSfxElderRay, make_elder_ray},
    {"ElderSafeZone", "", kSigCR, F::None, K::Bar, kSfxElderSafeZone, make_elder_safe_zone},
    {"Ema", "", kSigC, F::None, K::CloseSeries, {}, make_ema},
    {"EmpiricalModeDecomposition", "", kSigCR, F::None, K::CloseSeries, {}, make_empirical_mode_decomposition},
    {"Engulfing", "", {}, F::None, K::Bar, {}, make_engulfing},
    {"Equivolume", "", kSigC, F::None, K::Bar, kSfxEquivolume, make_equivolume},
    {"EstimatedLeverageRatio", "", {}, F::Derivs, K::Derivatives, {}, make_estimated_leverage_ratio},
    {"EvenBetterSinewave", "", kSigCC, F::None, K::CloseSeries, {}, make_even_better_sinewave},
    {"EveningDojiStar", "", {}, F::None, K::Bar, {}, make_evening_doji_star},
    {"Evwma", "", kSigC, F::None, K::Bar, {}, make_evwma},
    {"EwmaVolatility", "", kSigR, F::None, K::CloseSeries, {}, make_ewma_volatility},
    {"Expectancy", "", kSigC, F::None, K::CloseSeries, {}, make_expectancy},
    {"FallingThreeMethods", "", {}, F::None, K::Bar, {}, make_falling_three_methods},
    {"Fama", "", kSigRR, F::None, K::CloseSeries, {}, make_fama},
    {"FibArcs", "", {}, F::None, K::Bar, kSfxFibArcs, make_fib_arcs},
    {"FibChannel", "", {}, F::None, K::Bar, kSfxFibChannel, make_fib_channel},
    {"FibConfluence", "", {}, F::None, K::Bar, kSfxFibConfluence, make_fib_confluence},
    {"FibExtension", "", {}, F::None, K::Bar, kSfxFibExtension, make_fib_extension},
    {"FibFan", "", {}, F::None, K::Bar, kSfxFibFan, make_fib_fan},
    {"FibProjection", "", {}, F::None, K::Bar, kSfxFibProjection, make_fib_projection},
    {"FibRetracement", "", {}, F::None, K::Bar, kSfxFibRetracement, make_fib_retracement},
    {"FibTimeZones", "", {}, F::None, K::Bar, kSfxFibTimeZones, make_fib_time_zones},
    {"FibonacciPivots", "", {}, F::None, K::Bar, kSfxFibonacciPivots, make_fibonacci_pivots},
    {"FisherRsi", "", kSigC, F::None, K::CloseSeries, {}, make_fisher_rsi},
    {"FisherTransform", "", kSigC, F::None, K::CloseSeries, {}, make_fisher_transform},
    {"FlagPennant", "", {}, F::None, K::Bar, {}, make_flag_pennant},
    {"ForceIndex", "", kSigC, F::None, K::Bar, {}, make_force_index},
    {"FractalChaosBands", "", kSigC, F::None, K::Bar, kSfxFractalChaosBands, make_fractal_chaos_bands},
    {"Frama", "", kSigC, F::None, K::CloseSeries, {}, make_frama},
    {"FryPanBottom", "", kSigC, F::None, K::Bar, {}, make_fry_pan_bottom},
    {"FundingBasis", "", {}, F::Derivs, K::Derivatives, {}, make_funding_basis},
    {"FundingImpliedApr", "", kSigR, F::Derivs, K::Derivatives, {}, make_funding_implied_apr},
    {"FundingRate", "", {}, F::Derivs, K::Derivatives, {}, make_funding_rate},
    {"FundingRateMean", "", kSigC, F::Derivs, K::Derivatives, {}, make_funding_rate_mean},
    {"FundingRateZScore", "", kSigC, F::Derivs, K::Derivatives, {}, make_funding_rate_z_score},
    {"GainLossRatio", "", kSigC, F::None, K::CloseSeries, {}, make_gain_loss_ratio},
    {"GainToPainRatio", "", kSigC, F::None, K::CloseSeries, {}, make_gain_to_pain_ratio},
    {"GapSideBySideWhite", "", {}, F::None, K::Bar, {}, make_gap_side_by_side_white},
    {"Garch11", "", kSigRRR, F::None, K::CloseSeries, {}, make_garch11},
    {"GarmanKlassVolatility", "", kSigCC, F::None, K::Bar, {}, make_garman_klass_volatility},
    {"Gartley", "", {}, F::None, K::Bar, {}, make_gartley},
    {"GatorOscillator", "", kSigCCC, F::None, K::Bar, kSfxGatorOscillator, make_gator_oscillator},
    {"GeneralizedDema", "", kSigCR, F::None, K::CloseSeries, {}, make_generalized_dema},
    {"GeometricMa", "", kSigC, F::None, K::CloseSeries, {}, make_geometric_ma},
    {"GoldenPocket", "", {}, F::None, K::Bar, kSfxGoldenPocket, make_golden_pocket},
    {"GrangerCausality", "", kSigCC, F::Reference, K::ReferencePair, {}, make_granger_causality},
    {"GravestoneDoji", "", {}, F::None, K::Bar, {}, make_gravestone_doji},
    {"Hammer", "", {}, F::None, K::Bar, {}, make_hammer},
    {"HangingMan", "", {}, F::None, K::Bar, {}, make_hanging_man},
    {"Harami", "", {}, F::None, K::Bar, {}, make_harami},
    {"HaramiCross", "", {}, F::None, K::Bar, {}, make_harami_cross},
    {"HasbrouckInformationShare", "", kSigC, F::Reference, K::ReferencePair, {}, make_hasbrouck_information_share},
    {"HeadAndShoulders", "", {}, F::None, K::Bar, {}, make_head_and_shoulders},
    {"HeikinAshi", "", {}, F::None, K::Bar, kSfxHeikinAshi, make_heikin_ashi},
    {"HeikinAshiOscillator", "", kSigC, F::None, K::Bar, {}, make_heikin_ashi_oscillator},
    {"HiLoActivator", "", kSigC, F::None, K::Bar, {}, make_hi_lo_activator},
    {"HighLowIndex", "", kSigC, F::Sections, K::CrossSection, {}, make_high_low_index},
    {"HighLowRange", "", {}, F::None, K::Bar, {}, make_high_low_range},
    {"HighLowVolumeNodes", "", kSigCC, F::None, K::Bar, kSfxHighLowVolumeNodes, make_high_low_volume_nodes},
    {"HighWave", "", {}, F::None, K::Bar, {}, make_high_wave},
    {"HighpassFilter", "", kSigC, F::None, K::CloseSeries, {}, make_highpass_filter},
    {"Hikkake", "", {}, F::None, K::Bar, {}, make_hikkake},
    {"HikkakeModified", "", {}, F::None, K::Bar, {}, make_hikkake_modified},
    {"HilbertDominantCycle", "", {}, F::None, K::CloseSeries, {}, make_hilbert_dominant_cycle},
    {"HistoricalVolatility", "", kSigCC, F::None, K::CloseSeries, {}, make_historical_volatility},
    {"Hma", "", kSigC, F::None, K::CloseSeries, {}, make_hma},
    {"HoltWinters", "", kSigRR, F::None, K::CloseSeries, {}, make_holt_winters},
    {"HomingPigeon", "", {}, F::None, K::Bar, {}, make_homing_pigeon},
    {"HtDcPhase", "", {}, F::None, K::CloseSeries, {}, make_ht_dc_phase},
    {"HtPhasor", "", {}, F::None, K::CloseSeries, kSfxHtPhasor, make_ht_phasor},
    {"HtTrendMode", "", {}, F::None, K::CloseSeries, {}, make_ht_trend_mode},
    {"HurstChannel", "", kSigCR, F::None, K::Bar, kSfxHurstChannel, make_hurst_channel},
    {"HurstExponent", "", kSigCC, F::None, K::CloseSeries, {}, make_hurst_exponent},
    {"IdenticalThreeCrows", "", {}, F::None, K::Bar, {}, make_identical_three_crows},
    {"InNeck", "", {}, F::None, K::Bar, {}, make_in_neck},
    {"Inertia", "", kSigCC, F::None, K::Bar, {}, make_inertia},
    {"InformationRatio", "", kSigC, F::Reference, K::ReferencePair, {}, make_information_ratio},
    {"InitialBalance", "", kSigC, F::None, K::Bar, kSfxInitialBalance, make_initial_balance},
    {"InstantaneousTrendline", "", kSigC, F::None, K::CloseSeries, {}, make_instantaneous_trendline},
    {"IntradayIntensity", "", {}, F::None, K::Bar, {}, make_intraday_intensity},
    {"IntradayMomentumIndex", "", kSigC, F::None, K::Bar, {}, make_intraday_momentum_index},
    {"InverseFisherTransform", "", kSigR, F::None, K::CloseSeries, {}, make_inverse_fisher_transform},
    {"InvertedHammer", "", {}, F::None, K::Bar, {}, make_inverted_hammer},
    {"JarqueBera", "", kSigC, F::None, K::CloseSeries, {}, make_jarque_bera},
    {"Jma", "", kSigCRU, F::None, K::CloseSeries, {}, make_jma},
    {"JumpIndicator", "", kSigCR, F::None, K::CloseSeries, {}, make_jump_indicator},
    {"KRatio", "", kSigC, F::None, K::CloseSeries, {}, make_k_ratio},
    {"KalmanHedgeRatio", "", kSigRR, F::Reference, K::ReferencePair, kSfxKalmanHedgeRatio, make_kalman_hedge_ratio},
    {"Kama", "", kSigCCC, F::None, K::CloseSeries, {}, make_kama},
    {"KaseDevStop", "", kSigCR, F::None, K::Bar, kSfxKaseDevStop, make_kase_dev_stop},
    {"KasePermissionStochastic", "", kSigCC, F::None, K::Bar, kSfxKasePermissionStochastic, make_kase_permission_stochastic},
    {"KellyCriterion", "", kSigC, F::None, K::CloseSeries, {}, make_kelly_criterion},
    {"Keltner", "", kSigCCR, F::None, K::Bar, kSfxKeltner, make_keltner},
    {"KendallTau", "", kSigC, F::Reference, K::ReferencePair, {}, make_kendall_tau},
    {"Kicking", "", {}, F::None, K::Bar, {}, make_kicking},
    {"KickingByLength", "", {}, F::None, K::Bar, {}, make_kicking_by_length},
    {"Kst", "", kSigCCCCCCCCC, F::None, K::CloseSeries, kSfxKst, make_kst},
    {"Kurtosis", "", kSigC, F::None, K::CloseSeries, {}, make_kurtosis},
    {"Kvo", "", kSigCC, F::None, K::Bar, {}, make_kvo},
    {"KylesLambda", "", kSigC, F::TradesAndBooks, K::TradesAndBooks, {}, make_kyles_lambda},
    {"LadderBottom", "", {}, F::None, K::Bar, {}, make_ladder_bottom},
    {"LaguerreRsi", "", kSigR, F::None, K::CloseSeries, {}, make_laguerre_rsi},
    {"LeadLagCrossCorrelation", "", kSigCC, F::Reference, K::ReferencePair, kSfxLeadLagCrossCorrelation, make_lead_lag_cross_correlation},
    {"LinRegAngle", "", kSigC, F::None, K::CloseSeries, {}, make_lin_reg_angle},
    {"LinRegChannel", "", kSigCR, F::None, K::CloseSeries, kSfxLinRegChannel, make_lin_reg_channel},
    {"LinRegIntercept", "", kSigC, F::None, K::CloseSeries, {}, make_lin_reg_intercept},
    {"LinRegSlope", "", kSigC, F::None, K::CloseSeries, {}, make_lin_reg_slope},
    {"LinearRegression", "", kSigC, F::None, K::CloseSeries, {}, make_linear_regression},
    {"LiquidationFeatures", "", {}, F::Derivs, K::Derivatives, kSfxLiquidationFeatures, make_liquidation_features},
    {"LogReturn", "", kSigC, F::None, K::CloseSeries, {}, make_log_return},
    {"LongLeggedDoji", "", {}, F::None, K::Bar, {}, make_long_legged_doji},
    {"LongLine", "", {}, F::None, K::Bar, {}, make_long_line},
    {"LongShortRatio", "", {}, F::Derivs, K::Derivatives, {}, make_long_short_ratio},
    {"M2Measure", "", kSigCRR, F::None, K::CloseSeries, {}, make_m2_measure},
    {"MaEnvelope", "", kSigCR, F::None, K::CloseSeries, kSfxMaEnvelope, make_ma_envelope},
    {"Macd", "MacdIndicator", kSigCCC, F::None, K::CloseSeries, kSfxMacdIndicator, make_macd_indicator},
    {"MacdFix", "", kSigC, F::None, K::CloseSeries, kSfxMacdFix, make_macd_fix},
    {"MacdHistogram", "", kSigCCC, F::None, K::CloseSeries, {}, make_macd_histogram},
    {"MacdIndicator", "", kSigCCC, F::None, K::CloseSeries, kSfxMacdIndicator, make_macd_indicator},
    {"Mama", "", kSigRR, F::None, K::CloseSeries, kSfxMama, make_mama},
    {"MarketFacilitationIndex", "", {}, F::None, K::Bar, {}, make_market_facilitation_index},
    {"MartinRatio", "", kSigC, F::None, K::CloseSeries, {}, make_martin_ratio},
    {"Marubozu", "", {}, F::None, K::Bar, {}, make_marubozu},
    {"MassIndex", "", kSigCC, F::None, K::Bar, {}, make_mass_index},
    {"MatHold", "", {}, F::None, K::Bar, {}, make_mat_hold},
    {"MatchingLow", "", {}, F::None, K::Bar, {}, make_matching_low},
    {"MaxDrawdown", "", kSigC, F::None, K::CloseSeries, {}, make_max_drawdown},
    {"McClellanOscillator", "", {}, F::Sections, K::CrossSection, {}, make_mc_clellan_oscillator},
    {"McClellanSummationIndex", "", {}, F::Sections, K::CrossSection, {}, make_mc_clellan_summation_index},
    {"McGinleyDynamic", "", kSigC, F::None, K::CloseSeries, {}, make_mc_ginley_dynamic},
    {"MedianAbsoluteDeviation", "", kSigC, F::None, K::CloseSeries, {}, make_median_absolute_deviation},
    {"MedianChannel", "", kSigCR, F::None, K::CloseSeries, kSfxMedianChannel, make_median_channel},
    {"MedianMa", "", kSigC, F::None, K::CloseSeries, {}, make_median_ma},
    {"MedianPrice", "", {}, F::None, K::Bar, {}, make_median_price},
    {"Mfi", "", kSigC, F::None, K::Bar, {}, make_mfi},
    {"Microprice", "", {}, F::Books, K::OrderBook, {}, make_microprice},
    {"MidPoint", "", kSigC, F::None, K::CloseSeries, {}, make_mid_point},
    {"MidPrice", "", kSigC, F::None, K::Bar, {}, make_mid_price},
    {"MinusDi", "", kSigC, F::None, K::Bar, {}, make_minus_di},
    {"MinusDm", "", kSigC, F::None, K::Bar, {}, make_minus_dm},
    {"ModifiedMaStop", "", kSigC, F::None, K::Bar, kSfxModifiedMaStop, make_modified_ma_stop},
    {"Mom", "", kSigC, F::None, K::CloseSeries, {}, make_mom},
    {"MorningDojiStar", "", {}, F::None, K::Bar, {}, make_morning_doji_star},
    {"MorningEveningStar", "", {}, F::None, K::Bar, {}, make_morning_evening_star},
    {"MurreyMathLines", "", kSigC, F::None, K::Bar, kSfxMurreyMathLines, make_murrey_math_lines},
    {"NakedPoc", "", kSigCC, F::None, K::Bar, {}, make_naked_poc},
    {"Natr", "", kSigC, F::None, K::Bar, {}, make_natr},
    {"NewHighsNewLows", "", {}, F::Sections, K::CrossSection, {}, make_new_highs_new_lows},
    {"NewPriceLines", "", kSigC, F::None, K::Bar, {}, make_new_price_lines},
    {"Nrtr", "", kSigR, F::None, K::Bar, kSfxNrtr, make_nrtr},
    {"Nvi", "", {}, F::None, K::Bar, {}, make_nvi},
    {"OIPriceDivergence", "", kSigC, F::Derivs, K::Derivatives, {}, make_oi_price_divergence},
    {"OIWeighted", "", {}, F::Derivs, K::Derivatives, {}, make_oi_weighted},
    {"Obv", "", {}, F::None, K::Bar, {}, make_obv},
    {"OiToVolumeRatio", "", {}, F::Derivs, K::Derivatives, {}, make_oi_to_volume_ratio},
    {"OmegaRatio", "", kSigCR, F::None, K::CloseSeries, {}, make_omega_ratio},
    {"OnNeck", "", {}, F::None, K::Bar, {}, make_on_neck},
    {"OpenInterestDelta", "", {}, F::Derivs, K::Derivatives, {}, make_open_interest_delta},
    {"OpenInterestMomentum", "", kSigC, F::Derivs, K::Derivatives, {}, make_open_interest_momentum},
    {"OpeningMarubozu", "", {}, F::None, K::Bar, {}, make_opening_marubozu},
    {"OpeningRange", "", kSigC, F::None, K::Bar, kSfxOpeningRange, make_opening_range},
    {"OrderBookImbalanceFull", "", {}, F::Books, K::OrderBook, {}, make_order_book_imbalance_full},
    {"OrderBookImbalanceTop1", "", {}, F::Books, K::OrderBook, {}, make_order_book_imbalance_top1},
    {"OrderBookImbalanceTopN", "", kSigC, F::Books, K::OrderBook, {}, make_order_book_imbalance_top_n},
    {"OrderFlowImbalance", "", kSigC, F::Books, K::OrderBook, {}, make_order_flow_imbalance},
    {"OuHalfLife", "", kSigC, F::Reference, K::ReferencePair, {}, make_ou_half_life},
    {"OvernightGap", "", kSigI, F::None, K::Bar, {}, make_overnight_gap},
    {"OvernightIntradayReturn", "", kSigI, F::None, K::Bar, kSfxOvernightIntradayReturn, make_overnight_intraday_return},
    {"PainIndex", "", kSigC, F::None, K::CloseSeries, {}, make_pain_index},
    {"PairSpreadZScore", "", kSigCC, F::Reference, K::ReferencePair, {}, make_pair_spread_z_score},
    {"PairwiseBeta", "", kSigC, F::Reference, K::ReferencePair, {}, make_pairwise_beta},
    {"ParkinsonVolatility", "", kSigCC, F::None, K::Bar, {}, make_parkinson_volatility},
    {"PearsonCorrelation", "", kSigC, F::Reference, K::ReferencePair, {}, make_pearson_correlation},
    {"PercentAboveMa", "", {}, F::Sections, K::CrossSection, {}, make_percent_above_ma},
    {"PercentB", "", kSigCR, F::None, K::CloseSeries, {}, make_percent_b},
    {"PercentageTrailingStop", "", kSigR, F::None, K::CloseSeries, {}, make_percentage_trailing_stop},
    {"PerpetualPremiumIndex", "", {}, F::Derivs, K::Derivatives, {}, make_perpetual_premium_index},
    {"Pgo", "", kSigC, F::None, K::Bar, {}, make_pgo},
    {"PiercingDarkCloud", "", {}, F::None, K::Bar, {}, make_piercing_dark_cloud},
    {"Pin", "", kSigC, F::Trades, K::Trades, {}, make_pin},
    {"PivotReversal", "", kSigCC, F::None, K::Bar, {}, make_pivot_reversal},
    {"PlusDi", "", kSigC, F::None, K::Bar, {}, make_plus_di},
    {"PlusDm", "", kSigC, F::None, K::Bar, {}, make_plus_dm},
    {"Pmo", "", kSigCC, F::None, K::CloseSeries, {}, make_pmo},
    {"PolarizedFractalEfficiency", "", kSigCC, F::None, K::CloseSeries, {}, make_polarized_fractal_efficiency},
    {"Ppo", "", kSigCC, F::None, K::CloseSeries, {}, make_ppo},
    {"PpoHistogram", "", kSigCCC, F::None, K::CloseSeries, {}, make_ppo_histogram},
    {"ProfileShape", "", kSigCC, F::None, K::Bar, {}, make_profile_shape},
    {"ProfitFactor", "", kSigC, F::None, K::CloseSeries, {}, make_profit_factor},
    {"ProjectionBands", "", kSigC, F::None, K::Bar, kSfxProjectionBands, make_projection_bands},
    {"ProjectionOscillator", "", kSigC, F::None, K::Bar, {}, make_projection_oscillator},
    {"Psar", "", kSigRRR, F::None, K::Bar, {}, make_psar},
    {"Pvi", "", {}, F::None, K::Bar, {}, make_pvi},
    {"Qqe", "", kSigCCR, F::None, K::CloseSeries, kSfxQqe, make_qqe},
    {"Qstick", "", kSigC, F::None, K::Bar, {}, make_qstick},
    {"QuartileBands", "", kSigC, F::None, K::CloseSeries, kSfxQuartileBands, make_quartile_bands},
    {"QuotedSpread", "", {}, F::Books, K::OrderBook, {}, make_quoted_spread},
    {"RSquared", "", kSigC, F::None, K::CloseSeries, {}, make_r_squared},
    {"RealizedSpread", "", kSigC, F::TradesAndBooks, K::TradesAndBooks, {}, make_realized_spread},
    {"RealizedVolatility", "", kSigC, F::None, K::CloseSeries, {}, make_realized_volatility},
    {"RecoveryFactor", "", {}, F::None, K::CloseSeries, {}, make_recovery_factor},
    {"RectangleRange", "", {}, F::None, K::Bar, {}, make_rectangle_range},
    {"Reflex", "", kSigC, F::None, K::CloseSeries, {}, make_reflex},
    {"RegimeLabel", "", kSigCC, F::None, K::CloseSeries, {}, make_regime_label},
    {"RelativeStrengthAB", "", kSigCC, F::Reference, K::ReferencePair, kSfxRelativeStrengthAB, make_relative_strength_ab},
    {"RenkoTrailingStop", "", kSigR, F::None, K::CloseSeries, {}, make_renko_trailing_stop},
    {"RickshawMan", "", {}, F::None, K::Bar, {}, make_rickshaw_man},
    {"RisingThreeMethods", "", {}, F::None, K::Bar, {}, make_rising_three_methods},
    {"Rmi", "", kSigCC, F::None, K::CloseSeries, {}, make_rmi},
    {"Roc", "", kSigC, F::None, K::CloseSeries, {}, make_roc},
    {"Rocp", "", kSigC, F::None, K::CloseSeries, {}, make_rocp},
    {"Rocr", "", kSigC, F::None, K::CloseSeries, {}, make_rocr},
    {"Rocr100", "", kSigC, F::None, K::CloseSeries, {}, make_rocr100},
    {"RogersSatchellVolatility", "", kSigCC, F::None, K::Bar, {}, make_rogers_satchell_volatility},
    {"RollMeasure", "", kSigC, F::Trades, K::Trades, {}, make_roll_measure},
    {"RollingCorrelation", "", kSigC, F::Reference, K::ReferencePair, {}, make_rolling_correlation},
    {"RollingCovariance", "", kSigC, F::Reference, K::ReferencePair, {}, make_rolling_covariance},
    {"RollingIqr", "", kSigC, F::None, K::CloseSeries, {}, make_rolling_iqr},
    {"RollingMinMaxScaler", "", kSigC, F::None, K::CloseSeries, {}, make_rolling_min_max_scaler},
    {"RollingPercentileRank", "", kSigC, F::None, K::CloseSeries, {}, make_rolling_percentile_rank},
    {"RollingQuantile", "", kSigCR, F::None, K::CloseSeries, {}, make_rolling_quantile},
    {"RollingVwap", "", kSigC, F::None, K::Bar, {}, make_rolling_vwap},
    {"RoofingFilter", "", kSigCC, F::None, K::CloseSeries, {}, make_roofing_filter},
    {"Rsi", "", kSigC, F::None, K::CloseSeries, {}, make_rsi},
    {"Rsx", "", kSigC, F::None, K::CloseSeries, {}, make_rsx},
    {"Rvi", "", kSigC, F::None, K::Bar, {}, make_rvi},
    {"RviVolatility", "", kSigC, F::None, K::CloseSeries, {}, make_rvi_volatility},
    {"Rwi", "", kSigC, F::None, K::Bar, kSfxRwi, make_rwi},
    {"SampleEntropy", "", kSigCCR, F::None, K::CloseSeries, {}, make_sample_entropy},
    {"SarExt", "", kSigRRRRRRRR, F::None, K::Bar, {}, make_sar_ext},
    {"SeasonalZScore", "", kSigI, F::None, K::Bar, {}, make_seasonal_z_score},
    {"SeparatingLines", "", {}, F::None, K::Bar, {}, make_separating_lines},
    {"SessionHighLow", "", kSigI, F::None, K::Bar, kSfxSessionHighLow, make_session_high_low},
    {"SessionRange", "", kSigI, F::None, K::Bar, kSfxSessionRange, make_session_range},
    {"SessionVwap", "", kSigI, F::None, K::Bar, {}, make_session_vwap},
    {"ShannonEntropy", "", kSigCC, F::None, K::CloseSeries, {}, make_shannon_entropy},
    {"Shark", "", {}, F::None, K::Bar, {}, make_shark},
    {"SharpeRatio", "", kSigCR, F::None, K::CloseSeries, {}, make_sharpe_ratio},
    {"ShootingStar", "", {}, F::None, K::Bar, {}, make_shooting_star},
    {"ShortLine", "", {}, F::None, K::Bar, {}, make_short_line},
    {"SignedVolume", "", {}, F::Trades, K::Trades, {}, make_signed_volume},
    {"SineWave", "", {}, F::None, K::CloseSeries, {}, make_sine_wave},
    {"SineWeightedMa", "", kSigC, F::None, K::CloseSeries, {}, make_sine_weighted_ma},
    {"SinglePrints", "", kSigCC, F::None, K::Bar, {}, make_single_prints},
    {"Skewness", "", kSigC, F::None, K::CloseSeries, {}, make_skewness},
    {"Sma", "", kSigC, F::None, K::CloseSeries, {}, make_sma},
    {"Smi", "", kSigCCC, F::None, K::Bar, {}, make_smi},
    {"Smma", "", kSigC, F::None, K::CloseSeries, {}, make_smma},
    {"SmoothedHeikinAshi", "", kSigC, F::None, K::Bar, kSfxSmoothedHeikinAshi, make_smoothed_heikin_ashi},
    {"SortinoRatio", "", kSigCR, F::None, K::CloseSeries, {}, make_sortino_ratio},
    {"SpearmanCorrelation", "", kSigC, F::Reference, K::ReferencePair, {}, make_spearman_correlation},
    {"SpinningTop", "", {}, F::None, K::Bar, {}, make_spinning_top},
    {"SpreadAr1Coefficient", "", kSigC, F::Reference, K::ReferencePair, {}, make_spread_ar1_coefficient},
    {"SpreadBollingerBands", "", kSigCR, F::Reference, K::ReferencePair, kSfxSpreadBollingerBands, make_spread_bollinger_bands},
    {"SpreadHurst", "", kSigC, F::Reference, K::ReferencePair, {}, make_spread_hurst},
    {"StalledPattern", "", {}, F::None, K::Bar, {}, make_stalled_pattern},
    {"StandardError", "", kSigC, F::None, K::CloseSeries, {}, make_standard_error},
    {"StandardErrorBands", "", kSigCR, F::None, K::CloseSeries, kSfxStandardErrorBands, make_standard_error_bands},
    {"StarcBands", "", kSigCCR, F::None, K::Bar, kSfxStarcBands, make_starc_bands},
    {"Stc", "", kSigCCCR, F::None, K::CloseSeries, {}, make_stc},
    {"StdDev", "", kSigC, F::None, K::CloseSeries, {}, make_std_dev},
    {"StepTrailingStop", "", kSigR, F::None, K::CloseSeries, {}, make_step_trailing_stop},
    {"SterlingRatio", "", kSigC, F::None, K::CloseSeries, {}, make_sterling_ratio},
    {"StickSandwich", "", {}, F::None, K::Bar, {}, make_stick_sandwich},
    {"StochRsi", "", kSigCC, F::None, K::CloseSeries, {}, make_stoch_rsi},
    {"Stochastic", "", kSigCC, F::None, K::Bar, kSfxStochastic, make_stochastic},
    {"StochasticCci", "", kSigC, F::None, K::Bar, {}, make_stochastic_cci},
    {"SuperSmoother", "", kSigC, F::None, K::CloseSeries, {}, make_super_smoother},
    {"SuperTrend", "", kSigCR, F::None, K::Bar, kSfxSuperTrend, make_super_trend},
    {"T3", "", kSigCR, F::None, K::CloseSeries, {}, make_t3},
    {"TailRatio", "", kSigC, F::None, K::CloseSeries, {}, make_tail_ratio},
    {"TakerBuySellRatio", "", {}, F::Derivs, K::Derivatives, {}, make_taker_buy_sell_ratio},
    {"Takuri", "", {}, F::None, K::Bar, {}, make_takuri},
    {"TasukiGap", "", {}, F::None, K::Bar, {}, make_tasuki_gap},
    {"TdCamouflage", "", {}, F::None, K::Bar, {}, make_td_camouflage},
    {"TdClop", "", {}, F::None, K::Bar, {}, make_td_clop},
    {"TdClopwin", "", {}, F::None, K::Bar, {}, make_td_clopwin},
    {"TdCombo", "", kSigCCCC, F::None, K::Bar, {}, make_td_combo},
    {"TdCountdown", "", kSigCCCC, F::None, K::Bar, {}, make_td_countdown},
    {"TdDWave", "", kSigC, F::None, K::Bar, {}, make_td_d_wave},
    {"TdDeMarker", "", kSigC, F::None, K::Bar, {}, make_td_de_marker},
    {"TdDifferential", "", {}, F::None, K::Bar, {}, make_td_differential},
    {"TdLines", "", kSigCC, F::None, K::Bar, kSfxTdLines, make_td_lines},
    {"TdMovingAverage", "", kSigCC, F::None, K::Bar, kSfxTdMovingAverage, make_td_moving_average},
    {"TdOpen", "", {}, F::None, K::Bar, {}, make_td_open},
    {"TdPressure", "", kSigC, F::None, K::Bar, {}, make_td_pressure},
    {"TdPropulsion", "", {}, F::None, K::Bar, {}, make_td_propulsion},
    {"TdRangeProjection", "", {}, F::None, K::Bar, kSfxTdRangeProjection, make_td_range_projection},
    {"TdRei", "", kSigC, F::None, K::Bar, {}, make_td_rei},
    {"TdRiskLevel", "", kSigCC, F::None, K::Bar, kSfxTdRiskLevel, make_td_risk_level},
    {"TdSequential", "", kSigCCCC, F::None, K::Bar, kSfxTdSequential, make_td_sequential},
    {"TdSetup", "", kSigCC, F::None, K::Bar, {}, make_td_setup},
    {"TdTrap", "", {}, F::None, K::Bar, {}, make_td_trap},
    {"Tema", "", kSigC, F::None, K::CloseSeries, {}, make_tema},
    {"TermStructureBasis", "", {}, F::Derivs, K::Derivatives, {}, make_term_structure_basis},
    {"ThreeDrives", "", {}, F::None, K::Bar, {}, make_three_drives},
    {"ThreeInside", "", {}, F::None, K::Bar, {}, make_three_inside},
    {"ThreeLineBreak", "", kSigC, F::None, K::Bar, {}, make_three_line_break},
    {"ThreeLineStrike", "", {}, F::None, K::Bar, {}, make_three_line_strike},
    {"ThreeOutside", "", {}, F::None, K::Bar, {}, make_three_outside},
    {"ThreeSoldiersOrCrows", "", {}, F::None, K::Bar, {}, make_three_soldiers_or_crows},
    {"ThreeStarsInSouth", "", {}, F::None, K::Bar, {}, make_three_stars_in_south},
    {"Thrusting", "", {}, F::None, K::Bar, {}, make_thrusting},
    {"TickIndex", "", {}, F::Sections, K::CrossSection, {}, make_tick_index},
    {"Tii", "", kSigCC, F::None, K::CloseSeries, {}, make_tii},
    {"TimeBasedStop", "", kSigC, F::None, K::Bar, {}, make_time_based_stop},
    {"TowerTopBottom", "", {}, F::None, K::Bar, {}, make_tower_top_bottom},
    {"TpoProfile", "", kSigCC, F::None, K::Bar, kSfxTpoProfile, make_tpo_profile},
    {"TradeImbalance", "", kSigC, F::Trades, K::Trades, {}, make_trade_imbalance},
    {"TradeSignAutocorrelation", "", kSigC, F::Trades, K::Trades, {}, make_trade_sign_autocorrelation},
    {"TradeVolumeIndex", "", kSigR, F::None, K::Bar, {}, make_trade_volume_index},
    {"TrendLabel", "", kSigC, F::None, K::CloseSeries, {}, make_trend_label},
    {"TrendStrengthIndex", "", kSigC, F::None, K::CloseSeries, {}, make_trend_strength_index},
    {"Trendflex", "", kSigC, F::None, K::CloseSeries, {}, make_trendflex},
    {"TreynorRatio", "", kSigCR, F::Reference, K::ReferencePair, {}, make_treynor_ratio},
    {"Triangle", "", {}, F::None, K::Bar, {}, make_triangle},
    {"Trima", "", kSigC, F::None, K::CloseSeries, {}, make_trima},
    {"Trin", "", {}, F::Sections, K::CrossSection, {}, make_trin},
    {"TripleTopBottom", "", {}, F::None, K::Bar, {}, make_triple_top_bottom},
    {"Tristar", "", {}, F::None, K::Bar, {}, make_tristar},
    {"Trix", "", kSigC, F::None, K::CloseSeries, {}, make_trix},
    {"TrueRange", "", {}, F::None, K::Bar, {}, make_true_range},
    {"Tsf", "", kSigC, F::None, K::CloseSeries, {}, make_tsf},
    {"TsfOscillator", "", kSigC, F::None, K::CloseSeries, {}, make_tsf_oscillator},
    {"Tsi", "", kSigCC, F::None, K::CloseSeries, {}, make_tsi},
    {"Tsv", "", kSigC, F::None, K::Bar, {}, make_tsv},
    {"TtmSqueeze", "", kSigCRR, F::None, K::Bar, kSfxTtmSqueeze, make_ttm_squeeze},
    {"TtmTrend", "", kSigC, F::None, K::Bar, {}, make_ttm_trend},
    {"TurnOfMonth", "", kSigUUI, F::None, K::Bar, {}, make_turn_of_month},
    {"Tweezer", "", {}, F::None, K::Bar, {}, make_tweezer},
    {"TwiggsMoneyFlow", "", kSigC, F::None, K::Bar, {}, make_twiggs_money_flow},
    {"TwoCrows", "", {}, F::None, K::Bar, {}, make_two_crows},
    {"TypicalPrice", "", {}, F::None, K::Bar, {}, make_typical_price},
    {"UlcerIndex", "", kSigC, F::None, K::CloseSeries, {}, make_ulcer_index},
    {"UltimateOscillator", "", kSigCCC, F::None, K::Bar, {}, make_ultimate_oscillator},
    {"UniqueThreeRiver", "", {}, F::None, K::Bar, {}, make_unique_three_river},
    {"UniversalOscillator", "", kSigC, F::None, K::CloseSeries, {}, make_universal_oscillator},
    {"UpDownVolumeRatio", "", {}, F::Sections, K::CrossSection, {}, make_up_down_volume_ratio},
    {"UpsideGapThreeMethods", "", {}, F::None, K::Bar, {}, make_upside_gap_three_methods},
    {"UpsideGapTwoCrows", "", {}, F::None, K::Bar, {}, make_upside_gap_two_crows},
    {"UpsidePotentialRatio", "", kSigCR, F::None, K::CloseSeries, {}, make_upside_potential_ratio},
    {"ValueArea", "", kSigCCR, F::None, K::Bar, kSfxValueArea, make_value_area},
    {"ValueAtRisk", "", kSigCR, F::None, K::CloseSeries, {}, make_value_at_risk},
    {"Variance", "", kSigC, F::None, K::CloseSeries, {}, make_variance},
    {"VarianceRatio", "", kSigCC, F::Reference, K::ReferencePair, {}, make_variance_ratio},
    {"VerticalHorizontalFilter", "", kSigC, F::None, K::CloseSeries, {}, make_vertical_horizontal_filter},
    {"Vidya", "", kSigCC, F::None, K::CloseSeries, {}, make_vidya},
    {"VolatilityCone", "", kSigCC, F::None, K::Bar, kSfxVolatilityCone, make_volatility_cone},
    {"VolatilityOfVolatility", "", kSigCC, F::None, K::CloseSeries, {}, make_volatility_of_volatility},
    {"VolatilityRatio", "", kSigC, F::None, K::Bar, {}, make_volatility_ratio},
    {"VoltyStop", "", kSigCR, F::None, K::Bar, {}, make_volty_stop},
    {"VolumeOscillator", "", kSigCC, F::None, K::Bar, {}, make_volume_oscillator},
    {"VolumePriceTrend", "", {}, F::None, K::Bar, {}, make_volume_price_trend},
    {"VolumeProfile", "", kSigCC, F::None, K::Bar, kSfxVolumeProfile, make_volume_profile},
    {"VolumeRsi", "", kSigC, F::None, K::Bar, {}, make_volume_rsi},
    {"VolumeWeightedMacd", "", kSigCCC, F::None, K::Bar, kSfxVolumeWeightedMacd, make_volume_weighted_macd},
    {"VolumeWeightedSr", "", kSigC, F::None, K::Bar, kSfxVolumeWeightedSr, make_volume_weighted_sr},
    {"Vortex", "", kSigC, F::None, K::Bar, kSfxVortex, make_vortex},
    {"Vpin", "", kSigRC, F::Trades, K::Trades, {}, make_vpin},
    {"Vwap", "", {}, F::None, K::Bar, {}, make_vwap},
    {"VwapStdDevBands", "", kSigR, F::None, K::Bar, kSfxVwapStdDevBands, make_vwap_std_dev_bands},
    {"Vwma", "", kSigC, F::None, K::Bar, {}, make_vwma},
    {"Vzo", "", kSigC, F::None, K::Bar, {}, make_vzo},
    {"Wad", "", {}, F::None, K::Bar, {}, make_wad},
    {"WavePm", "", kSigCC, F::None, K::CloseSeries, {}, make_wave_pm},
    {"WaveTrend", "", kSigCCC, F::None, K::Bar, kSfxWaveTrend, make_wave_trend},
    {"Wedge", "", {}, F::None, K::Bar, {}, make_wedge},
    {"WeightedClose", "", {}, F::None, K::Bar, {}, make_weighted_close},
    {"WickRatio", "", {}, F::None, K::Bar, {}, make_wick_ratio},
    {"WilliamsR", "", kSigC, F::None, K::Bar, {}, make_williams_r},
    {"WinRate", "", kSigC, F::None, K::CloseSeries, {}, make_win_rate},
    {"Wma", "", kSigC, F::None, K::CloseSeries, {}, make_wma},
    {"WoodiePivots", "", {}, F::None, K::Bar, kSfxWoodiePivots, make_woodie_pivots},
    {"YangZhangVolatility", "", kSigCC, F::None, K::Bar, {}, make_yang_zhang_volatility},
    {"YoyoExit", "", kSigCR, F::None, K::Bar, {}, make_yoyo_exit},
    {"ZScore", "", kSigC, F::None, K::CloseSeries, {}, make_z_score},
    {"ZeroLagMacd", "", kSigCCC, F::None, K::CloseSeries, kSfxZeroLagMacd, make_zero_lag_macd},
    {"ZigZag", "", kSigR, F::None, K::Bar, kSfxZigZag, make_zig_zag},
    {"Zlema", "", kSigC, F::None, K::CloseSeries, {}, make_zlema},
};
// clang-format on

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

}  // namespace quorva::indicators
