from . import indicators as indicators
from ._quorva_screener import Screener as Screener
from ._quorva_screener import __version__ as __version__
from ._quorva_screener import version as version

__all__ = ["Screener", "version", "__version__"]
