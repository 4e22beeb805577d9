"""The command protocol: dispatch, the key checks in their order, record conversion with bare
messages, and what a failed command leaves behind. Responses that depend on indicator values are
covered with the engine's own tests."""

import json

import pytest

from quorva_screener import Screener

SPEC = {
    "universe": ["AAA", "BBB"],
    "condition": {
        "type": "cmp",
        "left": {"kind": "price", "field": "close"},
        "op": "gt",
        "right": {"kind": "const", "value": 10},
    },
}
CANDLE = '{"time":1,"open":10,"high":11,"low":9,"close":10.5,"volume":100}'


@pytest.fixture
def screener():
    return Screener(json.dumps(SPEC))


def error(text):
    return json.dumps({"error": text, "ok": False}, separators=(",", ":"), ensure_ascii=False)


FIXED = [
    ('{"cmd":"version"}', '{"version":"0.1.7"}'),
    ('{"cmd":"reset"}', '{"ok":true}'),
    (' \t\r\n{"cmd":"reset"} \t\r\n', '{"ok":true}'),
    ('{"cmd":"reset","extra":[1,{"x":null}]}', '{"ok":true}'),
    ('{"cmd":"hello"}', error("bad spec: unknown cmd: hello")),
    ('{"cmd":"Feed"}', error("bad spec: unknown cmd: Feed")),
    ('{"cmd":""}', error("bad spec: unknown cmd: ")),
    ('{"symbol":"AAA"}', error('bad spec: missing "cmd"')),
    ('{"cmd":5}', error('bad spec: missing "cmd"')),
    ('{"cmd":null}', error('bad spec: missing "cmd"')),
    ('[{"cmd":"version"}]', error('bad spec: missing "cmd"')),
    ("5", error('bad spec: missing "cmd"')),
    ('"version"', error('bad spec: missing "cmd"')),
    ('{"cmd":"version"} x', error("parse: trailing characters at line 1 column 19")),
    ('{"cmd":"feed","candle":%s}' % CANDLE, error('bad spec: missing string "symbol"')),
    ('{"cmd":"feed","symbol":5,"candle":%s}' % CANDLE, error('bad spec: missing string "symbol"')),
    ('{"cmd":"feed"}', error('bad spec: missing string "symbol"')),
    ('{"cmd":"feed","symbol":"AAA"}', error('bad spec: missing "candle"')),
    ('{"cmd":"feed","symbol":"AAA","candle":null}', error("parse: invalid type: null, expected struct Candle")),
    ('{"cmd":"feed","symbol":"AAA","candle":{"time":1,"open":10}}', error("parse: missing field `high`")),
    ('{"cmd":"feed","symbol":"AAA","candle":{}}', error("parse: missing field `time`")),
    ('{"cmd":"feed_batch","symbol":"AAA"}', error('bad spec: missing "candles"')),
    ('{"cmd":"feed_batch","candles":[]}', error('bad spec: missing string "symbol"')),
    ('{"cmd":"feed_batch","symbol":"AAA","candles":{}}', error("parse: invalid type: map, expected a sequence")),
    ('{"cmd":"feed_batch","symbol":"AAA","candles":[[1,10,11,9,10.5],[2,1]]}',
     error("parse: invalid length 2, expected struct Candle with 6 elements")),
    ('{"cmd":"scan"}', error('bad spec: missing "data"')),
    ('{"cmd":"scan","data":[]}', error("parse: invalid type: sequence, expected a map")),
    ('{"cmd":"scan","data":null}', error("parse: invalid type: null, expected a map")),
    ('{"cmd":"set_spec"}', error('bad spec: missing "spec"')),
    ('{"cmd":"set_spec","spec":{}}', error("parse: missing field `universe`")),
    ('{"cmd":"set_spec","spec":"x"}', error('parse: invalid type: string "x", expected struct ScanSpec')),
]


@pytest.mark.parametrize("text,response", FIXED)
def test_fixed_responses(screener, text, response):
    assert screener.command(text) == response


def feed(screener, candle="[1,10,11,9,10.5,100]", feeds=None):
    cmd = '{"cmd":"feed","symbol":"AAA","candle":%s' % candle
    if feeds is not None:
        cmd += ',"feeds":%s' % feeds
    return screener.command(cmd + "}")


CANDLE_FORMS = [
    ("[1,10,11,9,10.5,100]", None),
    ("[1,10,11,9,10.5]", None),
    ("[-5,10,11,9,10.5]", None),
    ('{"open":10,"high":11,"low":9,"close":10.5,"time":1,"note":"x"}', None),
    ("[1,10,11,9]", "invalid length 4, expected struct Candle with 6 elements"),
    ("[]", "invalid length 0, expected struct Candle with 6 elements"),
    ("[1,10,11,9,10.5,100,7]", "invalid length 7, expected fewer elements in array"),
    ("[1,10,11,9,10.5,100,7,8]", "invalid length 8, expected fewer elements in array"),
    ("[1.5,10,11,9,10.5]", "invalid type: floating point `1.5`, expected i64"),
    ('{"time":1,"open":10,"high":11,"low":9,"close":10.5,"volume":null}', "invalid type: null, expected f64"),
    ('{"time":1,"open":10,"high":11,"low":9,"close":"x"}', 'invalid type: string "x", expected f64'),
    ("5", "invalid type: integer `5`, expected struct Candle"),
]


@pytest.mark.parametrize("candle,message", CANDLE_FORMS)
def test_candle_forms(screener, candle, message):
    response = feed(screener, candle)
    assert response == ('{"ok":true}' if message is None else error("parse: " + message))


DERIV = [0.0001, 100, 100, 100.5, 1000, 10, 10, 5, 5, 0, 0]
BOOK = {"bids": [[99, 1], [98, 2]], "asks": [{"price": 101, "size": 1}]}
TRADES = [[100, 1, "buy"], {"price": 100.5, "size": 2, "side": "sell", "timestamp": 7},
          [100, 1, {"sell": None}], [100, 0, "buy", 3]]
SECTION = {"members": [[0.5, 100], {"change": -0.2, "volume": 50, "new_high": True}], "timestamp": 1}

FEEDS_ACCEPTED = [
    {},
    [],
    {"reference": 100.5},
    {"reference": None, "deriv": None, "orderbook": None, "trades": None, "cross_section": None},
    {"deriv": DERIV},
    {"deriv": DERIV + [12]},
    {"deriv": dict(zip(["funding_rate", "mark_price", "index_price", "futures_price", "open_interest",
                        "long_size", "short_size", "taker_buy_volume", "taker_sell_volume",
                        "long_liquidation", "short_liquidation"], DERIV))},
    {"orderbook": BOOK},
    {"trades": TRADES},
    {"trades": []},
    {"cross_section": SECTION},
    [100.5, DERIV, BOOK, TRADES, SECTION],
    [100.5, DERIV],
    {"unknown": 5},
]


@pytest.mark.parametrize("feeds", FEEDS_ACCEPTED)
def test_step_feeds_forms(screener, feeds):
    assert feed(screener, feeds=json.dumps(feeds)) == '{"ok":true}'


FEEDS_REJECTED = [
    ("null", "invalid type: null, expected struct StepFeeds"),
    ("5", "invalid type: integer `5`, expected struct StepFeeds"),
    ('{"reference":"x"}', 'invalid type: string "x", expected f64'),
    ("[1,null,null,null,null,6]", "invalid length 6, expected fewer elements in array"),
    ('{"deriv":%s}' % json.dumps(DERIV[:10]), "invalid length 10, expected struct DerivativesTick with 12 elements"),
    ('{"deriv":%s}' % json.dumps(DERIV + [1, 2]), "invalid length 13, expected fewer elements in array"),
    ('{"deriv":%s}' % json.dumps(DERIV + [1.5]), "invalid type: floating point `1.5`, expected i64"),
    ('{"deriv":{"mark_price":1}}', "missing field `funding_rate`"),
    ('{"orderbook":{"bids":[]}}', "missing field `asks`"),
    ('{"orderbook":{"bids":[[1]],"asks":[]}}', "invalid length 1, expected struct Level with 2 elements"),
    ('{"orderbook":{"bids":5,"asks":[]}}', "invalid type: integer `5`, expected a sequence"),
    ('{"trades":[[1,1,"hold"]]}', "unknown variant `hold`, expected `buy` or `sell`"),
    ('{"trades":[[1,1,"Buy"]]}', "unknown variant `Buy`, expected `buy` or `sell`"),
    ('{"trades":[[1,1,5]]}', "invalid type: integer `5`, expected string or map"),
    ('{"trades":[[1,1,{"buy":1}]]}', "invalid type: integer `1`, expected unit"),
    ('{"trades":[[1,1,{"buy":{}}]]}', "invalid type: map, expected unit"),
    ('{"trades":[[1,1,{"buy":null,"sell":null}]]}', "invalid value: map, expected map with a single key"),
    ('{"trades":[[1,1,"buy",null]]}', "invalid type: null, expected i64"),
    ('{"trades":[[1,1]]}', "invalid length 2, expected struct TradePrint with 4 elements"),
    ('{"trades":{}}', "invalid type: map, expected a sequence"),
    ('{"cross_section":{"members":[[1,2,null]]}}', "invalid type: null, expected a boolean"),
    ('{"cross_section":{"members":[[1,2,true,false,true]]}}', "invalid length 5, expected fewer elements in array"),
    ('{"cross_section":{"timestamp":1}}', "missing field `members`"),
]


@pytest.mark.parametrize("feeds,message", FEEDS_REJECTED)
def test_step_feeds_conversion_failures(screener, feeds, message):
    assert feed(screener, feeds=feeds) == error("parse: " + message)


def test_conversion_checks_come_in_command_order(screener):
    # the candle is converted before the feeds are looked at
    assert feed(screener, "[1]", "null") == error("parse: invalid length 1, expected struct Candle with 6 elements")
    # keys of a record are visited in ascending order: "close" before "open"
    bad = '{"time":1,"open":"o","high":11,"low":9,"close":"c"}'
    assert feed(screener, bad) == error('parse: invalid type: string "c", expected f64')


def test_empty_batch_checks_nothing(screener):
    assert (
        screener.command('{"cmd":"feed_batch","symbol":"ZZZ","candles":[]}') == '{"ok":true}'
    )


def scan(screener, data):
    return screener.command('{"cmd":"scan","data":%s}' % data)


UNTAGGED = "parse: data did not match any variant of untagged enum SymbolInput"


@pytest.mark.parametrize(
    "data",
    [
        '{"AAA":5}',
        '{"AAA":null}',
        '{"AAA":[[1,10,11,9]]}',
        '{"AAA":{"derivs":[]}}',
        '{"AAA":{"candles":5}}',
        '{"AAA":[[[1,10,11,9,10]],null,null,null,null,null,7]}',
        '{"AAA":[[1,10,11,9,10]],"ZZZ":[1]}',
        '{"ZZZ":"x","AAA":[[1,10,11,9,10]]}',
    ],
)
def test_scan_data_that_matches_no_form(screener, data):
    assert scan(screener, data) == error(UNTAGGED)


@pytest.mark.parametrize(
    "data",
    [
        "{}",
        '{"AAA":[]}',
        '{"AAA":[[]]}',
        '{"AAA":[[1,10,11,9,10.5,100]],"BBB":[{"time":1,"open":5,"high":6,"low":4,"close":5.5}]}',
        '{"AAA":{"candles":[[1,10,11,9,10.5]],"reference":null,"derivs":null}}',
        '{"AAA":[[[1,10,11,9,10.5]],[[1,5,6,4,5]]]}',
        '{"AAA":{"candles":[[1,10,11,9,10.5]],"trades":[[[100,1,"buy"]]]}}',
        '{"AAA":5,"AAA":[[1,10,11,9,10.5]]}',
    ],
)
def test_scan_data_forms_are_accepted(screener, data):
    response = json.loads(scan(screener, data))
    assert "error" not in response, response


def test_failed_set_spec_keeps_the_specification(screener):
    other = dict(SPEC, universe=["CCC"])
    bad_read = '{"cmd":"set_spec","spec":%s}' % json.dumps(dict(other, limit=-1))
    assert screener.command(bad_read) == error("parse: invalid value: integer `-1`, expected u64")
    bad_rule = '{"cmd":"set_spec","spec":%s}' % json.dumps(dict(other, limit=0))
    assert screener.command(bad_rule) == error("bad spec: limit must be greater than 0")
    # AAA is still in the installed universe
    assert feed(screener) == '{"ok":true}'
    good = '{"cmd":"set_spec","spec":%s}' % json.dumps(dict(SPEC, universe=["AAA"], limit=2))
    assert screener.command(good) == '{"ok":true}'
