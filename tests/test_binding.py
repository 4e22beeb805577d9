"""The module and the Screener object: registration, docstrings and signatures, argument
conversion, construction failures, thread binding and the handling of text Python cannot encode."""

import gc
import inspect
import json
import sys
import threading

import pytest

import quorva_screener
from quorva_screener import Screener, _quorva_screener

SPEC = json.dumps(
    {
        "universe": ["AAA", "BBB"],
        "condition": {"type": "cmp", "left": {"kind": "price", "field": "close"}, "op": "gt",
                      "right": {"kind": "const", "value": 10}},
    }
)


def test_module_contents_and_version():
    names = [n for n in vars(_quorva_screener) if not n.startswith("__") or n == "__version__"]
    assert names == ["Screener", "version", "__version__"]
    assert _quorva_screener.version() == "0.1.7" == _quorva_screener.__version__
    assert quorva_screener.Screener is Screener
    assert quorva_screener.version() == quorva_screener.__version__ == "0.1.7"
    assert Screener(SPEC).command('{"cmd":"version"}') == '{"version":"0.1.7"}'


def test_docstrings_and_signatures():
    assert _quorva_screener.__doc__ == "The native module (`quorva_screener._quorva_screener`)."
    assert Screener.__doc__ == (
        "A screener instance driven by JSON commands.\n\n`unsendable`: the screener holds a "
        "streaming universe of stateful indicator\nevaluators, so a handle is bound to the "
        "thread that created it."
    )
    assert Screener.__text_signature__ == "(spec_json)"
    assert Screener.command.__doc__ == "Apply a command JSON and return the resulting response JSON."
    assert Screener.command.__text_signature__ == "($self, cmd_json)"
    assert _quorva_screener.version.__doc__ == "The library version."
    assert _quorva_screener.version.__text_signature__ == "()"
    assert str(inspect.signature(Screener)) == "(spec_json)"
    assert str(inspect.signature(Screener(SPEC).command)) == "(cmd_json)"
    assert str(inspect.signature(_quorva_screener.version)) == "()"


@pytest.mark.parametrize(
    "text,message",
    [
        ("{}", "parse: missing field `universe` at line 1 column 2"),
        ("?", "parse: expected value at line 1 column 1"),
        ('{"universe":[],"condition":{"type":"all","conditions":[]}}', "bad spec: universe is empty"),
    ],
)
def test_construction_failures_raise_value_error(text, message):
    with pytest.raises(ValueError) as info:
        Screener(text)
    assert str(info.value) == message
    assert type(info.value) is ValueError


@pytest.mark.parametrize("bad", [5, None, b"{}", ["{}"]])
def test_arguments_must_be_str(bad):
    with pytest.raises(TypeError, match="spec_json"):
        Screener(bad)
    screener = Screener(SPEC)
    with pytest.raises(TypeError, match="cmd_json"):
        screener.command(bad)
    assert screener.command('{"cmd":"reset"}') == '{"ok":true}'


def test_missing_and_keyword_arguments():
    with pytest.raises(TypeError, match="spec_json"):
        Screener()
    screener = Screener(spec_json=SPEC)
    with pytest.raises(TypeError, match="cmd_json"):
        screener.command()
    assert screener.command(cmd_json='{"cmd":"reset"}') == '{"ok":true}'
    with pytest.raises(TypeError):
        screener.command('{"cmd":"reset"}', '{"cmd":"reset"}')
    with pytest.raises(TypeError):
        Screener(SPEC, other=1)


def test_text_that_cannot_be_encoded_raises_and_changes_nothing():
    with pytest.raises(UnicodeEncodeError):
        Screener('{"universe":["\ud800"],"condition":{"type":"all","conditions":[]}}')
    screener = Screener(SPEC)
    with pytest.raises(UnicodeEncodeError):
        screener.command('{"cmd":"set_spec","spec":{"universe":["\udc00"]}}')
    assert screener.command('{"cmd":"version"}') == '{"version":"0.1.7"}'


def test_failing_command_answers_instead_of_raising():
    screener = Screener(SPEC)
    for text in ["", "[" * 1_000_000, "\x00", '{"cmd":"feed","symbol":"AAA","candle":[1,1e999,1,1,1]}']:
        body = json.loads(screener.command(text))
        assert body["ok"] is False and body["error"].startswith("parse: ")


def run_in_thread(fn):
    box = {}

    def target():
        try:
            box["value"] = fn()
        except BaseException as e:  # noqa: BLE001 - the exception is the result
            box["error"] = e

    t = threading.Thread(target=target)
    t.start()
    t.join()
    return box


def test_command_from_another_thread_is_refused():
    screener = Screener(SPEC)
    box = run_in_thread(lambda: screener.command('{"cmd":"version"}'))
    err = box["error"]
    assert str(err) == "_quorva_screener::PyScreener is unsendable, but sent to another thread"
    assert isinstance(err, RuntimeError)
    assert type(err).__name__ == "InternalError"
    assert screener.command('{"cmd":"version"}') == '{"version":"0.1.7"}'


def test_construction_on_another_thread_binds_to_that_thread(monkeypatch):
    monkeypatch.setattr(sys, "unraisablehook", lambda u: None)
    box = run_in_thread(lambda: Screener(SPEC))
    screener = box.pop("value")
    with pytest.raises(RuntimeError, match="sent to another thread"):
        screener.command('{"cmd":"reset"}')
    del screener


def test_drop_on_another_thread_is_reported_and_leaks():
    seen = []
    old = sys.unraisablehook
    sys.unraisablehook = lambda u: seen.append(u)
    try:
        holder = [Screener(SPEC)]
        run_in_thread(lambda: holder.pop() and None)
        gc.collect()
    finally:
        sys.unraisablehook = old
    assert len(seen) == 1
    assert type(seen[0].exc_value) is RuntimeError
    assert str(seen[0].exc_value) == (
        "_quorva_screener::PyScreener is unsendable, but is being dropped on another thread"
    )
    # the owning thread drops its own screeners silently
    seen.clear()
    sys.unraisablehook = lambda u: seen.append(u)
    try:
        s = Screener(SPEC)
        del s
        gc.collect()
    finally:
        sys.unraisablehook = old
    assert seen == []
