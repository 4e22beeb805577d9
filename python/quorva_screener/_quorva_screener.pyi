"""The native module (`quorva_screener._quorva_screener`)."""

from typing import Any, Optional, Sequence, Union, final

Buffer = Union[bytes, bytearray, memoryview]

__version__: str

@final
class Screener:
    """A screener instance driven by JSON commands.

    `unsendable`: the screener holds a streaming universe of stateful indicator
    evaluators, so a handle is bound to the thread that created it.
    """

    def __new__(cls, spec_json: str) -> "Screener": ...
    def command(self, cmd_json: str) -> str:
        """Apply a command JSON and return the resulting response JSON."""
    def scan_columns(self, data: Any) -> str:
        """Scan whole histories given as columns and return the response JSON of the
        equivalent "scan" command.

        `data` is a long table with a "symbol" column, or a mapping from symbol to table; a
        table is any object exporting the Arrow PyCapsule interface (pyarrow, polars, pandas,
        DuckDB), a NumPy structured array, or a mapping from column name to 1-D array. Columns:
        time (integer milliseconds or a timestamp), open, high, low, close, and optionally
        volume, reference, the derivatives columns, and trades, books and sections as Arrow
        list and struct columns. Only universe symbols are read. Raises TypeError only when
        `data` is not data at all.
        """
    def feed_columns(self, symbol: str, table: Any) -> str:
        """Apply one live step per row of `table` to `symbol`, each with its row's side
        feeds, and return the response JSON: the meaning of "feed_batch" for plain bars."""
    def explain(self, request_json: str, data: Any = None) -> str:
        """Why symbols match or not: the JSON explanation of each requested symbol, every
        node of the condition tree with its truth and every expression with its value or the
        reason it is absent, decided with the whole market as the scan decides.

        `request_json`: {"symbols": [...], "trace": bool, "from": t, "to": t, "last": n} (a
        per-bar trace over a range of times or the last n bars). `data`: None for the live
        store (final state only), the JSON text of a scan's "data", or columns as
        `scan_columns` reads them. Failures come back as the error response JSON.
        """
    def feed_bar(self, symbol: str, time: int, open: float, high: float, low: float,
                 close: float, volume: float = 0.0, /) -> str:
        """Apply one live bar without side feeds and return the response JSON: the
        meaning of "feed" with that candle, without the JSON text."""
    def survey_columns(self, data: Any, first_row: int = 0) -> bytes:
        """First stage of a scan split over shards of symbols (each symbol wholly in one
        shard): read one shard's data like scan_columns and return its survey (for an
        independent scan, with the final states). `first_row` is the row of the whole table at
        which the shard starts: messages naming a row count from it."""
    def plan_shards(self, surveys: Sequence[Buffer]) -> Optional[Union[bytes, str]]:
        """The plan from every shard's survey: bytes for replay_columns when the scan is
        aligned, None when the surveys already hold the states, or the error response JSON of
        the scan's failure."""
    def replay_columns(self, data: Any, plan: Buffer) -> Union[bytes, str]:
        """The final states of one shard's symbols under the plan (an error response JSON
        when the plan or the data is refused)."""
    def merge_shards(self, surveys: Sequence[Buffer], states: Sequence[Buffer]) -> str:
        """The response JSON of the sharded scan: the text scan_columns gives over the union
        of the shards."""

def version() -> str:
    """The library version."""
