"""quorva_screener: a streaming market screener driven by JSON commands.

Create a :class:`Screener` from a JSON scan specification and drive it with
``Screener.command(cmd_json)``; see the README for the command protocol.
The indicator library is also reachable directly through
:mod:`quorva_screener.indicators`.
"""

from ._quorva_screener import Screener, version, __version__

__all__ = ["Screener", "version", "__version__"]
