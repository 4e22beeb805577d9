from typing import Any, Dict, List, Optional, Sequence, Tuple

MAX_PERIOD: int
KIND_COLUMNS: Dict[str, Tuple[str, ...]]

def catalogue() -> List[Tuple[str, Optional[str], Tuple[str, ...], str, str, Tuple[str, ...]]]: ...
def _run(
    name: str,
    params: Sequence[float],
    n: int,
    time: Any,
    open: Any,
    high: Any,
    low: Any,
    close: Any,
    volume: Any,
    reference: Any,
    out: Any,
    derivs: Any = ...,
    books: Any = ...,
    trades: Any = ...,
    sections: Any = ...,
) -> None: ...

class Indicator:
    def __init__(self, name: str, params: Sequence[float] = ...) -> None: ...
    @property
    def warmup(self) -> int: ...
    @property
    def outputs(self) -> Dict[str, float]: ...
    @property
    def name(self) -> str: ...
    @property
    def params(self) -> Tuple[float, ...]: ...
    def update(
        self,
        close: Optional[float] = ...,
        *,
        open: Optional[float] = ...,
        high: Optional[float] = ...,
        low: Optional[float] = ...,
        volume: float = ...,
        time: int = ...,
        reference: Optional[float] = ...,
        deriv: Any = ...,
        book: Any = ...,
        trades: Optional[Sequence[Any]] = ...,
        section: Any = ...,
    ) -> Optional[float]: ...
