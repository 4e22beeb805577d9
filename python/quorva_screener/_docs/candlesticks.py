"""Candlestick patterns: fixed-threshold shape tests over the last one to five bars."""

from ._schema import Doc, Output, Param  # noqa: F401  (rows without parameters use neither)

FAMILY = "Candlestick patterns"

_BOTH = "+1 (bullish), -1 (bearish) or 0"
_BULL = "+1 (bullish) or 0"
_BEAR = "-1 (bearish) or 0"
_SEEN = "+1 (pattern present) or 0"
_COLOUR = "+1 (white body), -1 (black body) or 0"
# Shared by every pattern that TA-Lib also has.
_FIXED = ("Thresholds are fixed fractions of the pattern's own bars, where TA-Lib compares with "
          "averages over preceding bars; +1/-1 where TA-Lib gives +100/-100")
_HALF = "; thresholds are fixed fractions of the pattern's own bars, +1/-1 for TA-Lib's +100/-100"

DOCS = [
    Doc("AbandonedBaby",
        "Three-bar reversal: a doji gapping away from the first bar and a third bar gapping "
        "back the other way.",
        value_range=_BOTH, warmup="3",
        note=("The middle bar must open and close within 0.1 % of each other, and the third close "
              "needs no penetration into the first body (TA-Lib: 30 %); +1/-1, not +100/-100"),
        talib=("CDLABANDONEDBABY",)),
    Doc("AdvanceBlock",
        "Three rising white bars whose bodies shrink and whose upper shadows grow, warning of "
        "a stalling advance.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDLADVANCEBLOCK",)),
    Doc("BeltHold",
        "One bar with a body of at least half its range that opens at its low (white) or at its "
        "high (black).",
        value_range=_BOTH, warmup="1", note=_FIXED, talib=("CDLBELTHOLD",)),
    Doc("Breakaway",
        "Five-bar reversal: a gap in the trend's direction, two more bars that extend it, and a "
        "fifth bar closing back inside the gap.",
        value_range=_BOTH, warmup="5", note=_FIXED, talib=("CDLBREAKAWAY",)),
    Doc("ClosingMarubozu",
        "One long-bodied bar (body at least 70 % of the range) with no shadow at its closing end.",
        value_range=_BOTH, warmup="1", note=_FIXED, talib=("CDLCLOSINGMARUBOZU",)),
    Doc("ConcealingBabySwallow",
        "Four-bar bullish reversal: two black marubozu, a black bar gapping down that probes "
        "upward, and a black bar engulfing it.",
        value_range=_BULL, warmup="4", note=_FIXED, talib=("CDLCONCEALBABYSWALL",)),
    Doc("Counterattack",
        "Two long bars of opposite colour closing at the same level.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLCOUNTERATTACK",)),
    Doc("Doji",
        "One bar whose body is at most a tenth of its range.",
        value_range=_SEEN, warmup="1", note=_FIXED, talib=("CDLDOJI",)),
    Doc("DojiStar",
        "A long bar followed by a doji gapping beyond its close: bullish after a black bar, "
        "bearish after a white one.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLDOJISTAR",)),
    Doc("DownsideGapThreeMethods",
        "Two black bars with a gap down between them, then a white bar opening in the second "
        "body and closing inside the first.",
        value_range=_BEAR, warmup="3",
        note="The bearish half of TA-Lib's CDLXSIDEGAP3METHODS" + _HALF,
        talib=("CDLXSIDEGAP3METHODS",)),
    Doc("DragonflyDoji",
        "A doji with no upper shadow and a lower shadow of at least half the range.",
        value_range=_BULL, warmup="1", note=_FIXED, talib=("CDLDRAGONFLYDOJI",)),
    Doc("Engulfing",
        "A bar whose body engulfs the previous, smaller body of the opposite colour.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLENGULFING",)),
    Doc("EveningDojiStar",
        "Three-bar top: a long white bar, a doji gapping above it, and a black bar closing well "
        "into the first body.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDLEVENINGDOJISTAR",)),
    Doc("FallingThreeMethods",
        "Five-bar bearish continuation: a long black bar, three small bars inside its range, and "
        "a black bar closing below it.",
        value_range=_BEAR, warmup="5",
        note="The bearish half of TA-Lib's CDLRISEFALL3METHODS" + _HALF,
        talib=("CDLRISEFALL3METHODS",)),
    Doc("GapSideBySideWhite",
        "Two similar white bars side by side after a gap: bullish after a gap up, bearish after "
        "a gap down.",
        value_range=_BOTH, warmup="3", note=_FIXED, talib=("CDLGAPSIDESIDEWHITE",)),
    Doc("GravestoneDoji",
        "A doji with no lower shadow and an upper shadow of at least half the range.",
        value_range=_BEAR, warmup="1",
        note=("Yields -1 (bearish) where TA-Lib's CDLGRAVESTONEDOJI gives +100; thresholds are "
              "fixed fractions of the bar's own range, not averages over preceding bars"),
        talib=("CDLGRAVESTONEDOJI",)),
    Doc("Hammer",
        "One bar with a lower shadow at least twice its body and an upper shadow no longer than "
        "the body.",
        value_range=_BULL, warmup="1",
        note=("A shape test of one bar: no test of the preceding trend or of the previous bar's "
              "lows (TA-Lib); fixed thresholds, +1 where TA-Lib gives +100"),
        talib=("CDLHAMMER",)),
    Doc("HangingMan",
        "The hammer's shape read as bearish: a lower shadow at least twice the body, a short "
        "upper shadow.",
        value_range=_BEAR, warmup="1",
        note=("The same one-bar test as Hammer with the sign -1: no test of the preceding trend "
              "or of the previous bar's highs (TA-Lib); fixed thresholds"),
        talib=("CDLHANGINGMAN",)),
    Doc("Harami",
        "A bar whose body lies inside the previous, larger body of the opposite colour.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLHARAMI",)),
    Doc("HaramiCross",
        "A doji inside the previous bar's body, which is not itself a doji.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLHARAMICROSS",)),
    Doc("HighWave",
        "One bar whose upper and lower shadows are each at least 40 % of its range.",
        value_range=_SEEN, warmup="1",
        note=("No body test (TA-Lib also requires a short body); thresholds are fixed fractions "
              "of the bar's own range"),
        talib=("CDLHIGHWAVE",)),
    Doc("Hikkake",
        "An inside bar followed by a bar breaking out of it: a downside break is bullish (a "
        "likely false break), an upside break bearish.",
        value_range=_BOTH, warmup="3",
        note=("Yields only on the breakout bar; TA-Lib also marks a later confirmation with "
              "+200/-200"),
        talib=("CDLHIKKAKE",)),
    Doc("HikkakeModified",
        "The Hikkake whose breakout bar closes back inside the inside bar's range.",
        value_range=_BOTH, warmup="3",
        note=("A three-bar form; TA-Lib's modified Hikkake spans four bars with a close-near-the-"
              "extreme test and a later confirmation value"),
        talib=("CDLHIKKAKEMOD",)),
    Doc("HomingPigeon",
        "A black bar whose smaller black body lies inside the previous black body.",
        value_range=_BULL, warmup="2", note=_FIXED, talib=("CDLHOMINGPIGEON",)),
    Doc("IdenticalThreeCrows",
        "Three falling black bars, each opening at the previous close.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDLIDENTICAL3CROWS",)),
    Doc("InNeck",
        "A long black bar and a white bar opening below its low and closing just inside its "
        "body.",
        value_range=_BEAR, warmup="2", note=_FIXED, talib=("CDLINNECK",)),
    Doc("InvertedHammer",
        "One bar with an upper shadow at least twice its body and a lower shadow no longer than "
        "the body.",
        value_range=_BULL, warmup="1",
        note=("A shape test of one bar: no gap from the previous bar or trend test (TA-Lib); "
              "fixed thresholds, +1 where TA-Lib gives +100"),
        talib=("CDLINVERTEDHAMMER",)),
    Doc("Kicking",
        "Two marubozu of opposite colour separated by a gap; the sign follows the second bar.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLKICKING",)),
    Doc("KickingByLength",
        "The Kicking configuration signed by the colour of the longer marubozu.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLKICKINGBYLENGTH",)),
    Doc("LadderBottom",
        "Five-bar bullish reversal: three falling black bars, a black bar with an upper shadow, "
        "and a white bar opening above its open.",
        value_range=_BULL, warmup="5", note=_FIXED, talib=("CDLLADDERBOTTOM",)),
    Doc("LongLeggedDoji",
        "A doji with upper and lower shadows each at least 30 % of the range.",
        value_range=_SEEN, warmup="1", note=_FIXED, talib=("CDLLONGLEGGEDDOJI",)),
    Doc("LongLine",
        "A bar whose range exceeds the mean range of the five previous bars and whose body is at "
        "least half its range; the sign is the body's colour.",
        value_range=_COLOUR, warmup="6",
        note=("Compares the range with the mean range of the five previous bars and has no shadow "
              "test; TA-Lib compares the body with the average body of preceding bars and "
              "requires short shadows"),
        talib=("CDLLONGLINE",)),
    Doc("Marubozu",
        "One bar with almost no shadows (each at most 5 % of the range); the sign is the body's "
        "colour.",
        value_range=_COLOUR, warmup="1", note=_FIXED, talib=("CDLMARUBOZU",)),
    Doc("MatHold",
        "Five-bar bullish continuation: a long white bar, three small bars holding above its "
        "body's midpoint, and a white bar closing at a new high.",
        value_range=_BULL, warmup="5", note=_FIXED, talib=("CDLMATHOLD",)),
    Doc("MatchingLow",
        "Two black bars closing at the same level (within 5 % of their mean range).",
        value_range=_BULL, warmup="2", note=_FIXED, talib=("CDLMATCHINGLOW",)),
    Doc("MorningDojiStar",
        "Three-bar bottom: a long black bar, a doji gapping below it, and a white bar closing "
        "well into the first body.",
        value_range=_BULL, warmup="3", note=_FIXED, talib=("CDLMORNINGDOJISTAR",)),
    Doc("MorningEveningStar",
        "Three-bar reversal: a long bar, a small-bodied star and a bar of the opposite colour "
        "closing beyond the first body's midpoint (morning +1, evening -1).",
        value_range=_BOTH, warmup="3",
        note=("No gap between the first body and the star is required, and the third close need "
              "only pass the first body's midpoint (TA-Lib: a gap and 30 % penetration)"),
        talib=("CDLMORNINGSTAR", "CDLEVENINGSTAR")),
    Doc("OnNeck",
        "A long black bar and a white bar opening below its low and closing at that low.",
        value_range=_BEAR, warmup="2", note=_FIXED, talib=("CDLONNECK",)),
    Doc("OpeningMarubozu",
        "One long-bodied bar (body at least 70 % of the range) with no shadow at its opening end.",
        value_range=_BOTH, warmup="1"),
    Doc("PiercingDarkCloud",
        "A bar opening beyond the previous bar's extreme and closing past the midpoint of its "
        "body, of the opposite colour (piercing line +1, dark cloud cover -1).",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLPIERCING", "CDLDARKCLOUDCOVER")),
    Doc("RickshawMan",
        "A long-legged doji whose body sits near the middle of the range.",
        value_range=_SEEN, warmup="1", note=_FIXED, talib=("CDLRICKSHAWMAN",)),
    Doc("RisingThreeMethods",
        "Five-bar bullish continuation: a long white bar, three small bars inside its range, and "
        "a white bar closing above it.",
        value_range=_BULL, warmup="5",
        note="The bullish half of TA-Lib's CDLRISEFALL3METHODS" + _HALF,
        talib=("CDLRISEFALL3METHODS",)),
    Doc("SeparatingLines",
        "Two bars of opposite colour opening at the same price, the second a long belt hold in "
        "the direction of its colour.",
        value_range=_BOTH, warmup="2", note=_FIXED, talib=("CDLSEPARATINGLINES",)),
    Doc("ShootingStar",
        "The inverted hammer's shape read as bearish: an upper shadow at least twice the body, a "
        "short lower shadow.",
        value_range=_BEAR, warmup="1",
        note=("The same one-bar test as InvertedHammer with the sign -1: no gap from the previous "
              "bar (TA-Lib); fixed thresholds"),
        talib=("CDLSHOOTINGSTAR",)),
    Doc("ShortLine",
        "A bar whose range is below the mean range of the five previous bars and whose body is "
        "at least half its range; the sign is the body's colour.",
        value_range=_COLOUR, warmup="6",
        note=("Compares the range with the mean range of the five previous bars and has no shadow "
              "test; TA-Lib compares the body with the average body of preceding bars and "
              "requires short shadows"),
        talib=("CDLSHORTLINE",)),
    Doc("SpinningTop",
        "A small body (at most 30 % of the range) with both shadows at least twice the body; the "
        "sign is the body's colour.",
        value_range=_COLOUR, warmup="1", note=_FIXED, talib=("CDLSPINNINGTOP",)),
    Doc("StalledPattern",
        "Two long white bars followed by a small white bar opening near the second close, "
        "warning of a stalling advance.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDLSTALLEDPATTERN",)),
    Doc("StickSandwich",
        "A white bar between two black bars that close at the same level.",
        value_range=_BULL, warmup="3", note=_FIXED, talib=("CDLSTICKSANDWICH",)),
    Doc("Takuri",
        "A doji with almost no upper shadow and a lower shadow of at least 70 % of the range.",
        value_range=_BULL, warmup="1", note=_FIXED, talib=("CDLTAKURI",)),
    Doc("TasukiGap",
        "Two bars gapping in one direction and a third of the opposite colour that closes into, "
        "but not across, the gap.",
        value_range=_BOTH, warmup="3", note=_FIXED, talib=("CDLTASUKIGAP",)),
    Doc("ThreeInside",
        "A harami followed by a bar confirming it beyond the first bar's open (three inside up "
        "+1, down -1).",
        value_range=_BOTH, warmup="3", note=_FIXED, talib=("CDL3INSIDE",)),
    Doc("ThreeLineStrike",
        "Three advancing bars of one colour and a fourth of the other colour wiping them out; "
        "the sign is the colour of the three.",
        value_range=_BOTH, warmup="4", note=_FIXED, talib=("CDL3LINESTRIKE",)),
    Doc("ThreeOutside",
        "An engulfing pair followed by a bar closing further in its direction (three outside up "
        "+1, down -1).",
        value_range=_BOTH, warmup="3", note=_FIXED, talib=("CDL3OUTSIDE",)),
    Doc("ThreeSoldiersOrCrows",
        "Three bars of one colour, each opening within the previous body and closing further on "
        "(three white soldiers +1, three black crows -1).",
        value_range=_BOTH, warmup="3",
        note=("No shadow or body-size tests (TA-Lib requires short shadows and long bodies); "
              "+1/-1 where TA-Lib gives +100/-100"),
        talib=("CDL3WHITESOLDIERS", "CDL3BLACKCROWS")),
    Doc("ThreeStarsInSouth",
        "Three black bars of shrinking size and rising lows, the last a small marubozu inside "
        "the second bar's range.",
        value_range=_BULL, warmup="3", note=_FIXED, talib=("CDL3STARSINSOUTH",)),
    Doc("Thrusting",
        "A long black bar and a white bar opening below its low and closing into its body but "
        "below the midpoint.",
        value_range=_BEAR, warmup="2", note=_FIXED, talib=("CDLTHRUSTING",)),
    Doc("TowerTopBottom",
        "A long bar, a small-bodied middle bar and a long bar of the opposite colour (tower "
        "bottom +1, tower top -1).",
        value_range=_BOTH, warmup="3"),
    Doc("Tristar",
        "Three dojis with the middle one's body midpoint below both others (bullish) or above "
        "both (bearish).",
        value_range=_BOTH, warmup="3",
        note=("Compares body midpoints instead of requiring the middle doji to gap away (TA-Lib); "
              "fixed thresholds, +1/-1 where TA-Lib gives +100/-100"),
        talib=("CDLTRISTAR",)),
    Doc("Tweezer",
        "Two bars with equal lows (tweezer bottom, +1, tested first) or equal highs (tweezer "
        "top, -1), within 0.1 %.",
        value_range=_BOTH, warmup="2",
        note="Tests only the matching lows or highs, with no test of colour or of the preceding "
             "trend"),
    Doc("TwoCrows",
        "A long white bar, a black bar gapping up, and a black bar opening in its body and "
        "closing inside the first body.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDL2CROWS",)),
    Doc("UniqueThreeRiver",
        "Three-bar bottom: a long black bar, a black hammer-like bar making a new low, and a "
        "small white bar staying at or below the second close.",
        value_range=_BULL, warmup="3", note=_FIXED, talib=("CDLUNIQUE3RIVER",)),
    Doc("UpsideGapThreeMethods",
        "Two white bars with a gap up between them, then a black bar opening in the second body "
        "and closing inside the first.",
        value_range=_BULL, warmup="3",
        note="The bullish half of TA-Lib's CDLXSIDEGAP3METHODS" + _HALF,
        talib=("CDLXSIDEGAP3METHODS",)),
    Doc("UpsideGapTwoCrows",
        "A long white bar, a black bar gapping up, and a larger black bar engulfing it but still "
        "closing above the first close.",
        value_range=_BEAR, warmup="3", note=_FIXED, talib=("CDLUPSIDEGAP2CROWS",)),
]
