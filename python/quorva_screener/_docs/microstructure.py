"""Documentation rows for the order-book and trade microstructure indicators."""

from ._schema import Doc, Output, Param

FAMILY = "Order-book and trade microstructure"

_PER_TRADE = ("counted in trades, not steps: exact with one trade per step, sooner when steps "
              "carry several trades")

DOCS = [
    Doc(
        name="AmihudIlliquidity",
        summary="Mean over the last period trades of the absolute log return per unit of traded "
                "notional (price times size).",
        params=(Param("period", "trades in the window", 20, "1 to 16777216"),),
        value_range="0 or more",
        warmup="period + 1",
        warmup_note=_PER_TRADE + "; trades of size 0 are skipped",
        note="Computed trade by trade; Amihud's measure averages daily absolute returns over "
             "daily dollar volume.",
    ),
    Doc(
        name="CumulativeVolumeDelta",
        summary="Running total of buy sizes minus sell sizes since the first trade.",
        warmup="1",
    ),
    Doc(
        name="DepthSlope",
        summary="Mean of the bid and ask slopes of cumulative depth against distance from the "
                "mid, fitted by least squares over each side's levels.",
        value_range="0 or more",
        warmup="1",
    ),
    Doc(
        name="EffectiveSpread",
        summary="Effective spread of the step's last trade in basis points: twice the signed "
                "distance of its price from the mid, over the mid.",
        warmup="1",
        note="The mid is the book's best-quote midpoint, or the bar's close when the step "
             "carries no book.",
    ),
    Doc(
        name="KylesLambda",
        summary="Price impact: least-squares slope of the mid's change on the signed trade size "
                "over the last window trades.",
        params=(Param("window", "trades in the regression", 50, "2 to 16777216"),),
        warmup="window + 1",
        warmup_note=_PER_TRADE,
        note="Regressed per trade against the step's mid (book midpoint, else the close), so "
             "every trade after the first within a step sees a mid change of 0.",
    ),
    Doc(
        name="Microprice",
        summary="Size-weighted price between the best bid and ask, leaning towards the side "
                "with less size.",
        warmup="1",
        note="The size-weighted mid, not Stoikov's adjusted micro-price.",
    ),
    Doc(
        name="OrderBookImbalanceFull",
        summary="Bid size minus ask size over their total, summed over every level of the book.",
        value_range="-1 to 1",
        warmup="1",
    ),
    Doc(
        name="OrderBookImbalanceTop1",
        summary="Best-bid size minus best-ask size over their total.",
        value_range="-1 to 1",
        warmup="1",
    ),
    Doc(
        name="OrderBookImbalanceTopN",
        summary="Bid size minus ask size over their total, summed over the first depth levels "
                "of each side.",
        params=(Param("depth", "book levels per side", 5, "1 to 16777216"),),
        value_range="-1 to 1",
        warmup="1",
    ),
    Doc(
        name="OrderFlowImbalance",
        summary="Sum of the order-flow imbalance events of the best quotes (size added on the "
                "bid, removed on the ask) over the last period book updates.",
        params=(Param("period", "book updates summed", 20, "1 to 16777216"),),
        warmup="period + 1",
    ),
    Doc(
        name="Pin",
        summary="Absolute imbalance between buy and sell trade counts over the last period "
                "trades, as a fraction of period.",
        params=(Param("period", "trades in the window", 50, "1 to 16777216"),),
        value_range="0 to 1",
        warmup="period",
        warmup_note=_PER_TRADE,
        note="A count-imbalance proxy, |2 x buys - period| / period; not the maximum-likelihood "
             "PIN of Easley and O'Hara.",
    ),
    Doc(
        name="QuotedSpread",
        summary="Best ask minus best bid in basis points of the mid.",
        value_range="0 or more",
        warmup="1",
    ),
    Doc(
        name="RealizedSpread",
        summary="Realized spread in basis points of the trade horizon trades back, measured "
                "against the current mid.",
        params=(Param("horizon", "trades until the spread is measured", 10, "1 to 16777216"),),
        warmup="horizon + 1",
        warmup_note=_PER_TRADE,
        note="The horizon counts trades, not time; every trade of a step shares the step's mid.",
    ),
    Doc(
        name="RollMeasure",
        summary="Roll's implied spread, 2 x sqrt(-autocovariance) of consecutive trade-price "
                "changes over the last period changes.",
        params=(Param("period", "price changes in the window", 20, "3 to 16777216"),),
        value_range="0 or more",
        warmup="period + 1",
        warmup_note=_PER_TRADE,
    ),
    Doc(
        name="SignedVolume",
        summary="Size of the step's last trade, negative for a sell.",
        warmup="1",
    ),
    Doc(
        name="TradeImbalance",
        summary="Buy size minus sell size over their total for the last period trades.",
        params=(Param("period", "trades in the window", 50, "1 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
        warmup_note=_PER_TRADE,
    ),
    Doc(
        name="TradeSignAutocorrelation",
        summary="Lag-1 autocorrelation of trade signs (+1 buy, -1 sell) over the last period "
                "trades.",
        params=(Param("period", "trades in the window", 50, "2 to 16777216"),),
        value_range="-1 to 1",
        warmup="period",
        warmup_note=_PER_TRADE,
        note="Mean product of consecutive signs; the signs are not de-meaned.",
    ),
    Doc(
        name="Vpin",
        summary="Volume-synchronised probability of informed trading: mean absolute buy-sell "
                "imbalance of the last bucket_count volume buckets, as a fraction of the bucket "
                "volume.",
        params=(
            Param("bucket_volume", "volume that fills one bucket", 1000.0, "greater than 0"),
            Param("bucket_count", "closed buckets averaged", 50, "1 to 16777216"),
        ),
        value_range="0 to 1",
        warmup=None,
        warmup_note="yields once bucket_count buckets of bucket_volume have filled, which depends "
                    "on the traded sizes (the evaluator reports a warm-up of 1)",
        note="Classifies volume by each trade's own side; the published VPIN uses bulk volume "
             "classification of bar returns.",
    ),
]
