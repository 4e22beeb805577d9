"""Shared driver of the fuzz targets: runs a target under atheris when it is installed, or replays
its seed corpus (and any files given on the command line) without it.

Usage of every target: python3 tests/fuzz/<target>.py [libFuzzer options] [corpus dirs]
e.g. -max_total_time=60 -rss_limit_mb=4096 build/fuzz/corpus/<target>
"""

import glob
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# QUORVA_PKG points at another build of the package (the sanitizer builds use it); otherwise the
# developer build in python/ when it holds the compiled module, else the installed package.
_pkg = os.environ.get("QUORVA_PKG")
if not _pkg and glob.glob(os.path.join(ROOT, "python", "quorva_screener", "_quorva_screener*.so")):
    _pkg = os.path.join(ROOT, "python")
for p in ([_pkg] if _pkg else []) + [HERE]:
    if p not in sys.path:
        sys.path.insert(0, p)


class Draw:
    """Decisions read from the fuzzer's bytes (and a seeded random stream once they run out)."""

    def __init__(self, data):
        self.data, self.i = data, 0
        self.rng = random.Random(data)

    def byte(self):
        if self.i < len(self.data):
            self.i += 1
            return self.data[self.i - 1]
        return self.rng.randrange(256)

    def int(self, n):
        return (self.byte() | self.byte() << 8) % n if n > 0 else 0

    def pick(self, items):
        return items[self.int(len(items))]

    def chance(self, k):
        return self.int(k) == 0


def _instrument_own_modules(atheris):
    import inspect
    for module in list(sys.modules.values()):
        path = getattr(module, "__file__", None) or ""
        if os.path.dirname(os.path.abspath(path)) != HERE:
            continue
        for value in list(vars(module).values()):
            members = [value]
            if inspect.isclass(value):
                members = list(vars(value).values())
            for f in members:
                if inspect.isfunction(f) and f.__module__ == module.__name__:
                    atheris.instrument_func(f)


def run(test_one_input, seed_texts):
    corpus = [a for a in sys.argv[1:] if not a.startswith("-")]
    for d in corpus:
        if os.path.isdir(d) and not os.listdir(d):
            import seeds
            seeds.write_corpus(d, seed_texts)
    try:
        import atheris
    except ImportError:
        atheris = None
    if atheris is None or "--replay" in sys.argv:
        import seeds
        for t in seed_texts:
            test_one_input(t.encode("utf-8", "surrogatepass"))
        print(f"replayed {len(seed_texts)} seeds")
        return
    # The native module is not built with coverage instrumentation; instrumenting the Python side
    # (the generators and the checkers) gives the fuzzer a signal to keep inputs that reach new
    # shapes of specifications, commands and answers.
    _instrument_own_modules(atheris)
    atheris.Setup([a for a in sys.argv if a != "--replay"], test_one_input)
    atheris.Fuzz()
