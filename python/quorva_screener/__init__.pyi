from . import indicators as indicators
from . import spec as spec
from ._frames import LiveScreener as LiveScreener
from ._frames import ScanResult as ScanResult
from ._frames import ScreenerError as ScreenerError
from ._frames import scan as scan
from ._frames import to_series as to_series
from .explain import Explanation as Explanation
from .explain import explain as explain
from ._quorva_screener import Screener as Screener
from ._quorva_screener import __version__ as __version__
from ._quorva_screener import version as version

__all__ = ["Screener", "version", "__version__", "scan", "to_series", "ScanResult",
           "ScreenerError", "LiveScreener", "explain", "Explanation"]
