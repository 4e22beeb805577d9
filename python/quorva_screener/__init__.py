"""quorva_screener: a streaming market screener driven by JSON commands.

Create a :class:`Screener` from a JSON scan specification and drive it with
``Screener.command(cmd_json)``; see the README for the command protocol.
The indicator library is also reachable directly through
:mod:`quorva_screener.indicators`.

For notebooks: :func:`scan` takes a spec and a mapping from symbol to DataFrame
(pandas, polars or a NumPy structured array) and returns a :class:`ScanResult`
whose ``.matches`` is a DataFrame; :class:`LiveScreener` adds ``feed(symbol,
frame)`` and ``evaluate()``; :mod:`quorva_screener.spec` writes specifications
with small constructors. :func:`explain` (and ``ScanResult.explain``,
``LiveScreener.explain``) shows why a symbol matched or not, node by node. The
``quorva-screener`` command line offers ``scan``, ``explain``, ``demo``, ``indicators``
and ``plot``. ``indicators.describe(name)`` explains one indicator;
:mod:`quorva_screener.talib` offers TA-Lib-style functions;
:mod:`quorva_screener.dask` runs the same scan on a Dask cluster (imported on demand; needs
dask and distributed).
"""

from ._quorva_screener import Screener, version, __version__
from . import spec
from ._frames import LiveScreener, ScanResult, ScreenerError, scan, to_series
from .explain import Explanation, explain

__all__ = ["Screener", "version", "__version__", "scan", "to_series", "ScanResult",
           "ScreenerError", "LiveScreener", "explain", "Explanation"]


def __getattr__(name: str):
    # The indicator library (its catalogue and documentation) is loaded on first use: a scan
    # from the command line never needs it, and loading it costs about 50 ms.
    if name == "indicators":
        import importlib

        return importlib.import_module(".indicators", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
