"""Hilbert transform and cycle indicators: the homodyne dominant-cycle estimate and its uses."""

from ._schema import Doc, Output, Param

FAMILY = "Hilbert transform and cycle indicators"

_LIMITS = (
    Param("fast_limit", "largest smoothing factor, used when the phase changes quickly", 0.5,
          "greater than 0 and at most 1, and at least slow_limit"),
    Param("slow_limit", "smallest smoothing factor, used when the phase stalls", 0.05,
          "greater than 0 and at most fast_limit"),
)
_DETRENDER = ("the detrender applies the Hilbert taps to the raw closes at lags 2, 4 and 6 "
              "(TA-Lib: to the smoothed price)")

DOCS = [
    Doc("AdaptiveCycle",
        "Half the smoothed dominant cycle period, rounded to whole bars and held between 3 and "
        "25: a look-back that adapts to the market's cycle.",
        value_range="3 to 25", warmup="50"),
    Doc("Fama",
        "Following adaptive moving average (FAMA): MAMA smoothed again at half its adaptive "
        "factor.",
        params=_LIMITS, warmup="33",
        note=("As TA-Lib's MAMA second line, except that " + _DETRENDER + "; tracks it within "
              "about 0.3 % (median)"),
        talib=("MAMA",)),
    Doc("HilbertDominantCycle",
        "Dominant cycle period in bars, measured with a Hilbert transform and homodyne "
        "discriminator and smoothed.",
        warmup="50",
        note=("Yields from the 50th close (TA-Lib's HT_DCPERIOD from the 33rd), and " + _DETRENDER
              + ", so on noisy closes the period runs shorter; equal on clean cycles"),
        talib=("HT_DCPERIOD",)),
    Doc("HtDcPhase",
        "Phase of the dominant cycle in degrees, from a discrete Fourier sum of the smoothed "
        "prices over one dominant cycle.",
        value_range="-45 to 315", warmup="50",
        note=("Yields from the 50th close (TA-Lib's HT_DCPHASE from the 64th); " + _DETRENDER
              + ", so the phases agree on clean cycles and differ on noise"),
        talib=("HT_DCPHASE",)),
    Doc("HtPhasor",
        "In-phase component of the Hilbert transform of the detrended close; the quadrature "
        "component is the second output.",
        outputs=(
            Output("inphase", "in-phase component I1 (the detrender three bars ago)"),
            Output("quadrature", "quadrature component Q1 (the Hilbert transform of the "
                                 "detrender)"),
        ),
        warmup="19",
        note=("Yields from the 19th close (TA-Lib's HT_PHASOR from the 33rd), and " + _DETRENDER
              + ": correlated with TA-Lib's lines, not equal"),
        talib=("HT_PHASOR",)),
    Doc("HtTrendMode",
        "Trend/cycle switch: 1 while the market trends, 0 while it cycles, from the dominant "
        "cycle's phase, its rate of change and the distance from the cycle's trendline.",
        value_range="1 (trend) or 0 (cycle)", warmup="50",
        note=("Yields from the 50th close (TA-Lib's HT_TRENDMODE from the 64th); its trendline "
              "averages smoothed prices, not raw closes, and " + _DETRENDER
              + "; agrees with TA-Lib on clean cycles and on most bars of noisy ones"),
        talib=("HT_TRENDMODE",)),
    Doc("Mama",
        "MESA adaptive moving average (MAMA): an EMA of the close whose smoothing factor follows "
        "the rate of change of the Hilbert phase; FAMA is the second output.",
        params=_LIMITS,
        outputs=(
            Output("mama", "the MESA adaptive moving average"),
            Output("fama", "the following adaptive moving average"),
        ),
        warmup="33",
        note=("As TA-Lib's MAMA, except that " + _DETRENDER + "; tracks it within about 0.3 % "
              "(median)"),
        talib=("MAMA",)),
    Doc("SineWave",
        "Sine of the phase angle of the Hilbert phasor, computed on a second detrender tuned to "
        "the smoothed dominant cycle.",
        value_range="-1 to 1", warmup="50",
        note=("The sine of the phasor angle, not TA-Lib's HT_SINE (the sine of the DC phase); the "
              "lead sine is not published")),
]
