"""What every answer of the screener must look like, whatever it was fed.

`check_response` accepts exactly the documented response shapes: `{"ok":true}`, the version
object, the error object (keys "error" then "ok") and the scan result (keys "matches", "scanned",
then "missing", "stale", "timeframe" when present, in that order). `check_usable` asserts the
screener still answers the version command afterwards.
"""

import json
import math

VERSION = '{"version":"0.1.7"}'
RESULT_KEYS = ["matches", "scanned", "missing", "stale", "timeframe"]
MATCH_KEYS = ["symbol", "matched", "values", "score"]
ERROR_PREFIXES = ("parse: ", "bad spec: ", "unknown indicator: ", "feed: ", "symbol ", "indicator ")


class ShapeError(AssertionError):
    pass


def _pairs(pairs):
    keys = [k for k, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ShapeError(f"duplicate key in response: {keys}")
    return pairs


def _ordered_subset(keys, allowed, required):
    positions = [allowed.index(k) if k in allowed else -1 for k in keys]
    if -1 in positions or positions != sorted(positions):
        raise ShapeError(f"keys {keys} out of {allowed}")
    for k in required:
        if k not in keys:
            raise ShapeError(f"missing key {k} in {keys}")


def _number(x):
    return isinstance(x, (int, float)) and not isinstance(x, bool) and math.isfinite(x)


def _symbols(v, where):
    if not isinstance(v, list) or not v or not all(isinstance(s, str) for s in v):
        raise ShapeError(f"{where} must be a non-empty list of strings: {v!r}")


def _result(pairs):
    keys = [k for k, _ in pairs]
    _ordered_subset(keys, RESULT_KEYS, ["matches", "scanned"])
    d = dict(pairs)
    if not isinstance(d["scanned"], int) or isinstance(d["scanned"], bool) or d["scanned"] < 0:
        raise ShapeError(f"scanned must be an unsigned integer: {d['scanned']!r}")
    for key in ("missing", "stale"):
        if key in d:
            _symbols(d[key], key)
    if "timeframe" in d and not isinstance(d["timeframe"], str):
        raise ShapeError("timeframe must be a string")
    if not isinstance(d["matches"], list):
        raise ShapeError("matches must be a list")
    for m in d["matches"]:
        if not isinstance(m, list):
            raise ShapeError(f"a match must be an object: {m!r}")
        _ordered_subset([k for k, _ in m], MATCH_KEYS, ["symbol", "matched", "values"])
        md = dict(m)
        if not isinstance(md["symbol"], str) or md["matched"] is not True:
            raise ShapeError(f"bad match head: {md!r}")
        values = md["values"]
        if not isinstance(values, list):
            raise ShapeError("values must be an object")
        labels = [k for k, _ in values]
        if labels != sorted(labels, key=lambda s: s.encode("utf-8")):
            raise ShapeError(f"values keys not in byte order: {labels}")
        if not all(_number(v) for _, v in values):
            raise ShapeError(f"values must be finite numbers: {values}")
        if "score" in md and not _number(md["score"]):
            raise ShapeError(f"score must be a finite number: {md['score']!r}")


def parse(text):
    """The response as nested lists of (key, value) pairs, so that order and duplicates show."""
    return json.loads(text, object_pairs_hook=lambda p: _pairs(p))


def check_response(text):
    """Raises ShapeError unless `text` is one of the documented responses; returns its kind."""
    if not isinstance(text, str):
        raise ShapeError(f"response is not a str: {type(text)}")
    if text in ('{"ok":true}', VERSION):
        return "ok"
    if any(c in text for c in "\n\r\t"):
        raise ShapeError("response is not compact")
    try:
        value = parse(text)
    except ValueError as e:
        raise ShapeError(f"response is not JSON: {e}: {text[:200]!r}") from None
    if not isinstance(value, list):
        raise ShapeError(f"response is not an object: {text[:200]!r}")
    keys = [k for k, _ in value]
    if keys == ["error", "ok"]:
        err, ok = value[0][1], value[1][1]
        if ok is not False or not isinstance(err, str) or not err.startswith(ERROR_PREFIXES) and (
                ": " not in err):
            raise ShapeError(f"bad error object: {text[:200]!r}")
        return "error"
    _result(value)
    return "result"


def check_usable(screener):
    answer = screener.command('{"cmd":"version"}')
    if answer != VERSION:
        raise ShapeError(f"screener no longer answers version: {answer!r}")


def command(screener, text):
    """Runs one command under the invariants: no exception escapes (a str that cannot be encoded
    as UTF-8 is refused by argument conversion before the engine sees it), the answer has a
    documented shape, and the screener stays usable. Returns the response or None."""
    try:
        response = screener.command(text)
    except UnicodeEncodeError:
        if not any(0xD800 <= ord(c) <= 0xDFFF for c in text):
            raise
        check_usable(screener)
        return None
    check_response(response)
    check_usable(screener)
    return response
