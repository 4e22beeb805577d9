"""Reading and validating scan specifications: the constructor reads the text in one pass with
positions; "set_spec" converts the parsed value with bare messages. Both accept the same documents."""

import json

import pytest

from quorva_screener import Screener

CLOSE = {"kind": "price", "field": "close"}
CMP = {"type": "cmp", "left": CLOSE, "op": "gt", "right": {"kind": "const", "value": 100}}
ALL = {"type": "all", "conditions": []}


def IND(name, params, field=None):
    node = {"kind": "indicator", "name": name, "params": params}
    if field is not None:
        node["field"] = field
    return node


def spec(condition=None, **extra):
    doc = {"universe": ["AAA", "BBB"], "condition": ALL if condition is None else condition}
    doc.update(extra)
    return doc


def construct(text):
    """The constructor's message (None when it accepts the text)."""
    try:
        Screener(text)
    except ValueError as e:
        return str(e)
    return None


def set_spec(doc_text):
    """The set_spec error text (None when accepted)."""
    s = Screener(json.dumps(spec()))
    body = json.loads(s.command('{"cmd":"set_spec","spec":%s}' % doc_text))
    return body.get("error")


POSITIONED = [
    ("{}", "missing field `universe` at line 1 column 2"),
    ("?", "expected value at line 1 column 1"),
    ("", "EOF while parsing a value at line 1 column 0"),
    ('{"universe":["AAA"],"limit":true}', "invalid type: boolean `true`, expected u64 at line 1 column 32"),
    ('{"universe": ["AAA", {}]}', "invalid type: map, expected a string at line 1 column 21"),
    ('{"universe":["AAA"]}', "missing field `condition` at line 1 column 20"),
    ('{"universe":["AAA"],"universe":["BBB"]}', "duplicate field `universe` at line 1 column 30"),
    ('{"universe":["AAA"],"universe" :["BBB"]}', "duplicate field `universe` at line 1 column 31"),
    ('[["AAA"],"1d"]', "invalid length 4, expected struct ScanSpec with 7 elements at line 1 column 14"),
    ('{"universe":5 x', "invalid type: integer `5`, expected a sequence at line 1 column 13"),
    ('{"universe":"AAA"}', 'invalid type: string "AAA", expected a sequence at line 1 column 17'),
    ("5", "invalid type: integer `5`, expected struct ScanSpec at line 1 column 1"),
    ('{"universe":["AAA"],"condition":{"type":"rising","expr":{"kind":"price","field":"close"},"bars":2.5}\n}',
     "invalid type: floating point `2.5`, expected u32 at line 2 column 1"),
    ('{"universe":["AAA"],"condition":{"type":"rising","expr":{"kind":"price","field":"close"},"bars":2.5},"limit":3}',
     "invalid type: floating point `2.5`, expected u32 at line 1 column 100"),
    ('{"universe":["AAA"],"condition":{"type":"rising","expr":{"kind":"price","field":"close"},"bars":2.5}  ,"limit":3}',
     "invalid type: floating point `2.5`, expected u32 at line 1 column 102"),
    # the outermost tag is checked as soon as it is read, before later syntax
    ('{"universe":["AAA"],"condition":{"type":"Cmp",?', "unknown variant `Cmp`, expected one of `cmp`, "
     "`cross_section`, `breadth`, `between`, `rising`, `falling`, `all`, `any`, `not` at line 1 column 45"),
    ('{"universe":["AAA"],"condition":{"type":[1],?', "invalid type: sequence, expected variant identifier at line 1 column 40"),
    ('{"universe":["AAA"],"condition":{"type":2,"inner":?', "invalid type: integer `2`, expected variant identifier at line 1 column 41"),
    ('{"universe":["AAA"],"condition":{"type":"all", "type" :?', "duplicate field `type` at line 1 column 54"),
    ('{"universe":["AAA"],"condition":{"kind":"cmp"}}', "missing field `type` at line 1 column 46"),
    ('{"universe":["AAA"],"condition":[]}', "missing field `type` at line 1 column 34"),
    # inside a node, syntax wins over conversion
    ('{"universe":["AAA"],"condition":{"type":"cmp","op":"GT","x":01}}', "invalid number at line 1 column 62"),
    ('{"universe":["AAA"],"condition":{"type":"all","conditions":[],"x":"\\udead"}}',
     "lone leading surrogate in hex escape at line 1 column 73"),
    ('{"universe":["AAA"],"condition":{"type":"all","conditions":[],"x":1e400}}', "number out of range at line 1 column 71"),
    # the first problem in text order wins
    ('{"universe":["AAA"],"limit":-1,"condition":5}', "invalid value: integer `-1`, expected u64 at line 1 column 30"),
    ('{"universe":["AAA"],"condition":%s,"rank":{"by":{"kind":2,"name":"Sma"}}}' % json.dumps(ALL, separators=(",", ":")),
     "invalid type: integer `2`, expected variant identifier at line 1 column 85"),
    ('[["AAA"],null,null,null,{"type":"all","conditions":[]},null,3,4]', "trailing characters at line 1 column 63"),
    ('[["AAA"],null,null,null,{"type":"cmp"}]', "missing field `left` at line 1 column 39"),
    ('[["AAA"],null,null,null,{"type":"cmp"},null]', "missing field `left` at line 1 column 39"),
    ('[["AAA"],null,null,null,{"type":"cmp"} , \n null]', "missing field `left` at line 2 column 1"),
    ('{"universe":["AAA"],"condition":%s,"rank":[{"kind":"const"}]}' % json.dumps(ALL, separators=(",", ":")),
     "missing field `value` at line 1 column 88"),
    ('{"universe":["AAA"],"condition":{"type":"all","conditions":[]}}\x0c', "trailing characters at line 1 column 64"),
]


@pytest.mark.parametrize("text,message", POSITIONED)
def test_constructor_messages_carry_positions(text, message):
    assert construct(text) == "parse: " + message


def test_undeclared_keys_of_plain_records_get_a_syntax_check_only():
    for value in ["1e400", '"\\udead"', "[" * 300 + "]" * 300, '{"a":[1,{"b":null}],"c":"x"}']:
        doc = '{"universe":["AAA"],"comment":%s,"condition":{"type":"all","conditions":[]}}' % value
        assert construct(doc) is None, value
        rank = '{"universe":["AAA"],"condition":{"type":"all","conditions":[]},"rank":{"by":{"kind":"const","value":1},"note":%s}}' % value
        assert construct(rank) is None, value
    for value, message in [
        ('"a\\qb"', "invalid escape at line 1 column 34"),
        ("01", "invalid number at line 1 column 32"),
        ("[1 2]", "expected `,` or `]` at line 1 column 34"),
        ('{"a" 1}', "expected `:` at line 1 column 36"),
        ('[1,"x":2]', "expected `,` or `]` at line 1 column 37"),
    ]:
        doc = '{"universe":["AAA"],"comment":%s,"condition":{"type":"all","conditions":[]}}' % value
        assert construct(doc) == "parse: " + message


# Documents whose reading fails the same way in both paths (the constructor adds a position).
SAME = [
    (spec(CMP | {"op": "GT"}), "unknown variant `GT`, expected one of `gt`, `ge`, `lt`, `le`, `eq`, `ne`, `crosses_above`, `crosses_below`"),
    (spec(CMP | {"op": {"gt": 1}}), "invalid type: integer `1`, expected unit"),
    (spec(CMP | {"op": {"gt": {"x": 1}}}), "invalid type: map, expected unit"),
    (spec(CMP | {"op": {"gt": []}}), "invalid type: sequence, expected unit"),
    (spec(CMP | {"op": {"gt": None, "lt": None}}), "invalid value: map, expected map with a single key"),
    (spec(CMP | {"op": {}}), "invalid value: map, expected map with a single key"),
    (spec(CMP | {"op": 5}), "invalid type: integer `5`, expected string or map"),
    (spec(CMP | {"left": {"kind": "price", "field": "Close"}}), "unknown variant `Close`, expected one of `open`, `high`, `low`, `close`, `volume`, `hlc3`, `ohlc4`"),
    (spec({"type": "cross_section", "expr": CLOSE, "metric": "zscore", "op": "gt", "value": 1}), "unknown variant `zscore`, expected one of `rank`, `percentile_rank`, `z_score`"),
    (spec(CMP | {"right": {"kind": 9}}), "invalid value: integer `9`, expected variant index 0 <= i < 8"),
    (spec({"type": "not", "condition": {"type": 9}}), "invalid value: integer `9`, expected variant index 0 <= i < 9"),
    (spec(CMP | {"right": {"kind": -1}}), "invalid type: integer `-1`, expected variant identifier"),
    (spec(CMP | {"right": {"kind": 1.0}}), "invalid type: floating point `1.0`, expected variant identifier"),
    (spec(CMP | {"right": {"kind": None}}), "invalid type: null, expected variant identifier"),
    (spec({"type": 1}), "invalid type: integer `1`, expected variant identifier"),
    (spec({"type": "Cmp"}), "unknown variant `Cmp`, expected one of `cmp`, `cross_section`, `breadth`, `between`, `rising`, `falling`, `all`, `any`, `not`"),
    (spec(CMP | {"right": {"kind": "Const", "value": 1}}), "unknown variant `Const`, expected one of `const`, `price`, `indicator`, `prev`, `add`, `sub`, `mul`, `div`"),
    (spec({"kind": "cmp"}), "missing field `type`"),
    (spec(CMP | {"right": {"type": "const", "value": 1}}), "missing field `kind`"),
    (spec(CMP | {"left": {"kind": "prev", "of": CLOSE}}), "missing field `bars`"),
    (spec({"type": "rising", "expr": CLOSE, "bars": -1}), "invalid value: integer `-1`, expected u32"),
    (spec({"type": "rising", "expr": CLOSE, "bars": 4294967296}), "invalid value: integer `4294967296`, expected u32"),
    (spec({"type": "rising", "expr": CLOSE, "bars": 2.5}), "invalid type: floating point `2.5`, expected u32"),
    (spec(["rising", CLOSE]), "invalid length 1, expected struct variant Condition::Rising with 2 elements"),
    (spec(["rising", CLOSE, 3, 4]), "invalid length 3, expected 2 elements in sequence"),
    (spec(CMP | {"left": ["const"]}), "invalid length 0, expected struct variant Expr::Const with 1 element"),
    (spec(CMP | {"left": ["const", 1, 2]}), "invalid length 2, expected 1 element in sequence"),
    (spec(CMP | {"left": {"kind": "const", "value": None}}), "invalid type: null, expected f64"),
    (spec(CMP | {"left": {"kind": "indicator", "name": "Sma", "params": None}}), "invalid type: null, expected a sequence"),
    (spec(CMP | {"left": {"kind": "indicator", "name": 5}}), "invalid type: integer `5`, expected a string"),
    (spec(5), "invalid type: integer `5`, expected internally tagged enum Condition"),
    (spec(None) | {"condition": None}, "invalid type: null, expected internally tagged enum Condition"),
    (spec(rank={"by": {"kind": 2, "name": "Sma"}}), "invalid type: integer `2`, expected variant identifier"),
    (spec(rank={"by": {"kind": "const", "value": 1}, "desc": None}), "invalid type: null, expected a boolean"),
    (spec(rank={"desc": True}), "missing field `by`"),
    (spec(rank=5), "invalid type: integer `5`, expected struct RankSpec"),
    (spec(breadth={"pnf_box": "x"}), 'invalid type: string "x", expected f64'),
    (spec(limit=-1), "invalid value: integer `-1`, expected u64"),
    (spec(limit=5e3), "invalid type: floating point `5000.0`, expected u64"),
    (spec(limit=18446744073709551616), "invalid type: floating point `1.8446744073709552e+19`, expected u64"),
    (spec(limit="tab\tquote\""), 'invalid type: string "tab\\tquote\\"", expected u64'),
    (spec(timeframe=5), "invalid type: integer `5`, expected a string"),
    ({"universe": "AAA", "condition": ALL}, 'invalid type: string "AAA", expected a sequence'),
    ({"universe": ["AAA"]}, "missing field `condition`"),
    ({}, "missing field `universe`"),
    ([["AAA"], "1d"], "invalid length 4, expected struct ScanSpec with 7 elements"),
]


@pytest.mark.parametrize("doc,message", SAME)
def test_both_paths_read_the_same_way(doc, message):
    text = json.dumps(doc)
    constructed = construct(text)
    assert constructed is not None and constructed.startswith("parse: " + message + " at line 1 column ")
    assert set_spec(text) == "parse: " + message


def test_command_spec_surplus_values_and_repeated_keys():
    # inside a command, surplus values of the array form and repeated keys read the command way
    doc = '[["AAA"],null,null,null,{"type":"all","conditions":[]},null,3,4]'
    assert set_spec(doc) == "parse: invalid length 8, expected fewer elements in array"
    assert set_spec('{"universe":[],"universe":["AAA"],"condition":{"type":"all","conditions":[]}}') is None
    assert construct('{"universe":[],"universe":["AAA"],"condition":{"type":"all","conditions":[]}}') == (
        "parse: duplicate field `universe` at line 1 column 25"
    )
    breadth = json.dumps(spec(breadth=[1, 2, 3, 4, 5]))
    assert set_spec(breadth) == "parse: invalid length 5, expected fewer elements in array"
    assert construct(breadth) == "parse: trailing characters at line 1 column 102"
    # members are visited in ascending key order in a command: "limit" before "universe"
    assert set_spec('{"universe":5,"limit":true,"condition":{"type":"all","conditions":[]}}') == (
        "parse: invalid type: boolean `true`, expected u64"
    )


ACCEPTED = [
    spec(CMP),
    spec(CMP | {"op": {"gt": None}}),
    spec(CMP | {"right": {"kind": 2, "name": "Rsi", "params": [14]}}),
    spec({"type": "not", "condition": {"type": 0, "left": CLOSE, "op": "lt", "right": CLOSE}}),
    spec(CMP | {"left": {"kind": "indicator", "name": "Sma"}}),
    spec(CMP | {"left": {"kind": "indicator", "name": "Sma", "params": [20], "field": None}}),
    spec(CMP | {"left": {"kind": "indicator", "name": "Bbands", "params": [20, 2], "field": "upper"}}),
    spec(CMP | {"left": {"kind": "prev", "of": CLOSE, "bars": 0}}),
    spec(CMP | {"left": ["indicator", "Sma", [20]]}),
    spec(CMP | {"left": ["add", CLOSE, ["const", 1]]}),
    spec(["rising", CLOSE, 3]),
    spec(["cmp", CLOSE, "gt", ["const", 1]]),
    spec({"type": "between", "value": CLOSE, "low": {"kind": "const", "value": 1}, "high": {"kind": "const", "value": 2}}),
    spec({"type": "cross_section", "expr": CLOSE, "metric": {"z_score": None}, "op": "ge", "value": 1}),
    spec(ALL),
    spec({"type": "any", "conditions": [{"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5},
                                        {"type": "not", "condition": {"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5}}]}),
    spec(rank={"by": CLOSE}),
    spec(rank={"by": CLOSE, "desc": True, "comment": [1, 2]}),
    spec(rank=[CLOSE, True]),
    spec(rank=[CLOSE]),
    spec(limit=None, timeframe=None, reference=None, breadth=None, rank=None),
    spec(limit=18446744073709551615, timeframe="1d", reference="BBB"),
    spec(breadth={}),
    spec(breadth={"pnf_box": 2.5, "period": 1, "ma_period": None, "pnf_reversal": 3}),
    spec(breadth=[10, 20, 0.01, 3]),
    spec(comment={"anything": [1e300, "x"]}),
    # Inside a node an empty object payload counts as no payload.
    spec(CMP | {"op": {"gt": {}}}),
    spec(CMP | {"left": {"kind": "price", "field": {"close": {}}}}),
    spec({"type": "cross_section", "expr": CLOSE, "metric": {"rank": {}}, "op": {"le": None}, "value": 1}),
    [["AAA"], None, None, None, ALL],
    [["AAA"], "1d", "AAA", {}, ALL, {"by": CLOSE}, 5],
]


@pytest.mark.parametrize("doc", ACCEPTED)
def test_both_paths_accept_the_same_documents(doc):
    text = json.dumps(doc)
    assert construct(text) is None
    assert set_spec(text) is None


VALIDATION = [
    ({"universe": [], "condition": ALL, "limit": 0, "reference": "X", "breadth": {"period": 0}}, "universe is empty"),
    (spec(limit=0), "limit must be greater than 0"),
    (spec(reference="X"), "reference symbol X is not in the universe"),
    (spec(reference="aaa"), "reference symbol aaa is not in the universe"),
    (spec(breadth={"period": 0, "ma_period": 0}), "breadth period must be greater than 0"),
    (spec(breadth={"ma_period": 0}), "breadth ma_period must be greater than 0"),
    (spec(breadth={"pnf_box": 0}), "breadth pnf_box must be a positive fraction of price"),
    (spec(breadth={"pnf_box": -1.5}), "breadth pnf_box must be a positive fraction of price"),
    (spec(breadth={"pnf_reversal": 0}), "breadth pnf_reversal must be greater than 0"),
    (spec({"type": "rising", "expr": CLOSE, "bars": 0}), "rising/falling needs a lookback of at least 1 bar"),
    (spec({"type": "all", "conditions": [{"type": "not", "condition": {"type": "falling", "expr": CLOSE, "bars": 0}}]}),
     "rising/falling needs a lookback of at least 1 bar"),
    (spec({"type": "breadth", "inner": {"type": "rising", "expr": CLOSE, "bars": 0}, "op": "gt", "ratio": 0.5}),
     "rising/falling needs a lookback of at least 1 bar"),
    (spec({"type": "breadth", "inner": {"type": "all", "conditions": [{"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5}]}, "op": "gt", "ratio": 0.5}),
     "breadth condition nested inside another breadth"),
    (spec({"type": "not", "condition": {"type": "breadth", "inner": {"type": "not", "condition": {"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5}}, "op": "gt", "ratio": 0.5}}),
     "breadth condition nested inside another breadth"),
    # the lookback rule runs before the nesting rule
    (spec({"type": "all", "conditions": [
        {"type": "breadth", "inner": {"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5}, "op": "gt", "ratio": 0.5},
        {"type": "rising", "expr": CLOSE, "bars": 0}]}), "rising/falling needs a lookback of at least 1 bar"),
    # an output name the type does not publish: the screen could never match
    (spec(CMP | {"left": IND("MacdIndicator", [12, 26, 9], "hist")}),
     'MacdIndicator has no output "hist" (its outputs: macd, signal, histogram)'),
    (spec(CMP | {"left": IND("Macd", [12, 26, 9], "hist")}),
     'Macd has no output "hist" (its outputs: macd, signal, histogram)'),
    (spec(CMP | {"left": IND("Rsi", [14], "signal")}),
     'Rsi has no output "signal" (it has no named outputs; leave out "field")'),
    (spec({"type": "between", "value": CLOSE, "low": CLOSE,
           "high": {"kind": "prev", "of": {"kind": "mul", "left": CLOSE, "right": IND("Bollinger", [20, 2], "upper_band")}, "bars": 1}}),
     'Bollinger has no output "upper_band" (its outputs: upper, middle, lower, stddev)'),
    (spec(ALL, rank={"by": IND("Adx", [14], "di_plus")}),
     'Adx has no output "di_plus" (its outputs: plus_di, minus_di, adx)'),
    # the breadth nesting rule runs before the output rule
    (spec({"type": "breadth", "inner": {"type": "breadth", "inner": ALL, "op": "gt", "ratio": 0.5}, "op": "gt",
           "ratio": 0.5}, rank={"by": IND("Rsi", [14], "x")}), "breadth condition nested inside another breadth"),
]


@pytest.mark.parametrize("doc,message", VALIDATION)
def test_validation_rules_in_order(doc, message):
    text = json.dumps(doc)
    assert construct(text) == "bad spec: " + message
    assert set_spec(text) == "bad spec: " + message


def test_rising_with_a_lookback_of_one_passes():
    doc = spec({"type": "all", "conditions": [{"type": "not", "condition": {"type": "rising", "expr": CLOSE, "bars": 1}}]})
    assert construct(json.dumps(doc)) is None


def test_a_spec_failing_the_output_rule_leaves_the_installed_spec_and_store():
    s = Screener(json.dumps(spec(CMP)))
    assert s.command('{"cmd":"feed","symbol":"AAA","candle":[1,100,102,99,101,10]}') == '{"ok":true}'
    bad = spec(CMP | {"left": IND("Stochastic", [14, 3], "signal")})
    assert json.loads(s.command(json.dumps({"cmd": "set_spec", "spec": bad})))["error"] == (
        'bad spec: Stochastic has no output "signal" (its outputs: k, d)')
    assert json.loads(s.command('{"cmd":"evaluate"}'))["matches"][0]["symbol"] == "AAA"


@pytest.mark.parametrize("name, canonical, field", [("Macd", "MacdIndicator", "signal"),
                                                     ("Bollinger", "BollingerBands", "upper")])
def test_an_alias_is_accepted_wherever_its_type_is(name, canonical, field):
    closes = [100 + (i * 7) % 11 for i in range(60)]
    candles = [[i, c, c + 1, c - 1, c, 10] for i, c in enumerate(closes)]
    values = {}
    for n in (name, canonical):
        params = [12, 26, 9] if n.startswith("Macd") else [20, 2]
        doc = spec({"type": "all", "conditions": [
            {"type": "cmp", "left": IND(n, params, field), "op": "gt", "right": {"kind": "const", "value": -1e9}},
            {"type": "cmp", "left": IND(n, params), "op": "gt", "right": {"kind": "const", "value": -1e9}}]}, rank={"by": IND(n, params, field)})
        s = Screener(json.dumps(doc))
        scanned = json.loads(s.command(json.dumps({"cmd": "scan", "data": {"AAA": candles}})))
        for c in candles:
            assert s.command(json.dumps({"cmd": "feed", "symbol": "AAA", "candle": c})) == '{"ok":true}'
        assert json.loads(s.command('{"cmd":"evaluate"}')) == scanned
        values[n] = [m["score"] for m in scanned["matches"]]
    assert values[name] == values[canonical] and values[name]
