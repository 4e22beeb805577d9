import math

import pytest


def same(a, b):
    """Bit-for-bit equality of two float sequences, NaN equal to NaN."""
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if math.isnan(x) and math.isnan(y):
            continue
        if x != y:
            return False
    return True


@pytest.fixture
def approx():
    return lambda x, rel=1e-12: pytest.approx(x, rel=rel, abs=1e-12)
