"""Documentation rows for the cycle filters and adaptive smoothers of the close."""

from ._schema import Doc, Output, Param

FAMILY = "Cycle filters and adaptive smoothers"

_MAX = "1 to 16777216"


def _period(default: int, meaning: str = "filter period in bars") -> Param:
    return Param("period", meaning, default, _MAX)


DOCS = [
    Doc(
        name="AdaptiveLaguerreFilter",
        summary="Four-stage Laguerre filter of the close whose damping adapts to how far the "
        "close strays from the filter, the median of the last period distances normalised to "
        "their range.",
        params=(_period(20, "distances in the adaptation window"),),
        warmup="period",
        note="The median normalised distance is the damping of the previous stage values, so a "
        "close far from the filter slows it; Ehlers weights the close by the median of the last "
        "5, so there it speeds up.",
    ),
    Doc(
        name="AutocorrelationPeriodogram",
        summary="Dominant cycle period in bars from the autocorrelation spectrum of the "
        "roofing-filtered close (high-pass max_period, smoother min_period, averaging over 3 "
        "values).",
        params=(
            Param("min_period", "shortest cycle period considered", 10, "4 to max_period - 1"),
            Param("max_period", "longest cycle period considered", 48,
                  "min_period + 1 to 16777216"),
        ),
        value_range="min_period to max_period",
        warmup="max_period + 3",
    ),
    Doc(
        name="BandpassFilter",
        summary="Two-pole band-pass filter of the close centred on period, passing the cycles "
        "near it; 0 until two previous closes exist.",
        params=(
            _period(20, "centre period of the pass band in bars"),
            Param("bandwidth", "half-width of the pass band as a fraction of the centre", 0.3,
                  "0 to 1 (exclusive)"),
        ),
        warmup="1",
        note="The bandwidth enters as cos(4 pi bandwidth / period), the half-width convention "
        "of Ehlers' empirical-mode article; his later band-pass uses the full width, "
        "cos(2 pi bandwidth / period).",
    ),
    Doc(
        name="CenterOfGravity",
        summary="Ehlers' center of gravity oscillator over the last period closes: "
        "(period + 1) / 2 less their close-weighted mean position (1 for the newest); 0 when the "
        "closes sum to 0.",
        params=(_period(10, "closes in the window"),),
        warmup="period",
    ),
    Doc(
        name="CyberneticCycle",
        summary="Ehlers' cyber cycle: the two-pole high-pass cycle component of a four-close "
        "smoothing, with alpha = 2 / (period + 1).",
        params=(_period(28, "sets alpha = 2 / (period + 1)"),),
        warmup="1",
        note="The start-up rule (x - 2 x1 + x2) / 4 holds for the first two closes only, not "
        "the first seven as in Ehlers' code, so early values differ.",
    ),
    Doc(
        name="Decycler",
        summary="Ehlers' simple decycler: the close less its two-pole high-pass component, "
        "leaving the trend with cycles shorter than period removed.",
        params=(_period(125, "high-pass cut-off period in bars"),),
        warmup="1",
    ),
    Doc(
        name="DecyclerOscillator",
        summary="Difference of two decycler lines in price units, fast minus slow: the slow "
        "high-pass component less the fast one.",
        params=(
            Param("fast", "cut-off period of the first decycler", 100, _MAX),
            Param("slow", "cut-off period of the second decycler", 125, _MAX),
        ),
        warmup="1",
        note="Ehlers' oscillator instead high-passes one decycler at half its period and scales "
        "by 100 / close.",
    ),
    Doc(
        name="EhlersStochastic",
        summary="Ehlers' stochastic: the position of the roofing-filtered close (high-pass 48, "
        "smoother 10) within its last period values, smoothed with the two-pole smoother for "
        "10.",
        params=(_period(20, "filtered values in the window"),),
        value_range="about 0 to 1 (the smoother can overshoot slightly)",
        warmup="period",
    ),
    Doc(
        name="EmpiricalModeDecomposition",
        summary="Ehlers' empirical mode trend detector: the mean of a band-pass (bandwidth 0.5) "
        "over 2 x period bars against fraction times the mean of its last 50 peaks and "
        "valleys: +1 trending up, -1 trending down, 0 cycling.",
        params=(
            _period(20, "centre period of the band-pass in bars"),
            Param("fraction", "share of the mean peak and valley used as thresholds", 0.1,
                  "greater than 0, up to 1"),
        ),
        value_range="+1 (trend up), -1 (trend down) or 0 (cycle)",
        warmup="max(2 * period, 50)",
    ),
    Doc(
        name="EvenBetterSinewave",
        summary="Ehlers' even better sinewave: a one-pole high-pass of the close smoothed with "
        "the two-pole smoother, its three-bar mean over its three-bar root mean square.",
        params=(
            Param("hp_period", "high-pass period in bars", 40, _MAX),
            Param("smoothing_period", "two-pole smoother period in bars", 10, _MAX),
        ),
        value_range="-1 to 1",
        warmup="3",
    ),
    Doc(
        name="FisherTransform",
        summary="Fisher transform of the close's position in its last period closes, the "
        "position smoothed (0.33 new, 0.67 old) and clamped to +/-0.999 before the transform.",
        params=(_period(10, "closes in the window"),),
        value_range="-3.8002 to 3.8002",
        warmup="period",
        note="Reads the close, not the median price, and does not add half the previous value "
        "as Ehlers' original does, so it swings less.",
    ),
    Doc(
        name="HighpassFilter",
        summary="Ehlers' two-pole high-pass filter of the close, removing cycles longer than "
        "period; 0 until two previous closes exist.",
        params=(_period(48, "cut-off period in bars"),),
        warmup="1",
    ),
    Doc(
        name="InstantaneousTrendline",
        summary="Ehlers' instantaneous trendline, a low-lag trend filter of the close with "
        "alpha = 2 / (period + 1).",
        params=(_period(28, "sets alpha = 2 / (period + 1)"),),
        warmup="1",
    ),
    Doc(
        name="Reflex",
        summary="Ehlers' reflex: the mean distance of the smoothed close's last period values "
        "from the line joining it to its value period bars back, over its running root mean "
        "square.",
        params=(_period(20),),
        warmup="period + 1",
        note="Smooths with the two-pole smoother at period; Ehlers' code smooths at half the "
        "period, so the values differ.",
    ),
    Doc(
        name="RoofingFilter",
        summary="Ehlers' roofing filter: the two-pole high-pass (hp_period) smoothed with the "
        "two-pole smoother (lp_period), passing cycles between the two periods.",
        params=(
            Param("hp_period", "high-pass cut-off period in bars", 48,
                  "lp_period + 1 to 16777216"),
            Param("lp_period", "smoother period in bars", 10, "1 to hp_period - 1"),
        ),
        warmup="1",
    ),
    Doc(
        name="SuperSmoother",
        summary="Ehlers' two-pole super smoother of the close; the first two closes pass "
        "through unchanged.",
        params=(_period(10),),
        warmup="1",
    ),
    Doc(
        name="Trendflex",
        summary="Ehlers' trendflex: the mean rise of the smoothed close over its last period "
        "values, over its running root mean square.",
        params=(_period(20),),
        warmup="period + 1",
        note="Smooths with the two-pole smoother at period; Ehlers' code smooths at half the "
        "period, so the values differ.",
    ),
]
