"""Times the core cases in a separate interpreter whose `talib` module is ta-lib-takt.

ta-lib-takt installs under the same module name as TA-Lib, so it lives in its own environment
(`.ci/bench` makes one) and runs in its own process. This process builds the same random bars as
the main benchmark, then answers one request per line on stdin ("CASE REPEATS") with the median
processor time of that many calls, in seconds, on stdout. The main process interleaves these
requests with its own timings, so that load on the machine hits both sides alike.
"""

from __future__ import annotations

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from benchmarks.run import _talib_cases, random_bars  # noqa: E402


def main() -> int:
    n = int(sys.argv[1])
    bars = random_bars(n)
    cases = {c[0]: c for c in _talib_cases()}
    print("ready", flush=True)
    for line in sys.stdin:
        name, repeats = line.split()
        _, _, _, fn, args, kwargs, _ = cases[name]
        columns = args(bars)
        fn(*columns, **kwargs)
        samples = []
        for _ in range(int(repeats)):
            t0 = time.process_time()
            fn(*columns, **kwargs)
            samples.append(time.process_time() - t0)
        print(repr(statistics.median(samples)), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
