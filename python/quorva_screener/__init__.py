"""quorva_screener: a streaming market screener driven by JSON commands.

Create a :class:`Screener` from a JSON scan specification and drive it with
``Screener.command(cmd_json)``; see the README for the command protocol.
The indicator library is also reachable directly through
:mod:`quorva_screener.indicators`.

For notebooks: :func:`scan` takes a spec and a mapping from symbol to DataFrame
(pandas, polars or a NumPy structured array) and returns a :class:`ScanResult`
whose ``.matches`` is a DataFrame; :class:`LiveScreener` adds ``feed(symbol,
frame)`` and ``evaluate()``; :mod:`quorva_screener.spec` writes specifications
with small constructors. The ``quorva-screener`` command line offers ``scan``,
``demo``, ``indicators`` and ``plot``. :mod:`quorva_screener.dask` runs the same
scan on a Dask cluster (imported on demand; needs dask and distributed).
"""

from ._quorva_screener import Screener, version, __version__
from . import indicators, spec
from ._frames import LiveScreener, ScanResult, ScreenerError, scan, to_series

__all__ = ["Screener", "version", "__version__", "scan", "to_series", "ScanResult",
           "ScreenerError", "LiveScreener"]
