#!/usr/bin/env python3
"""Finds, for every step of both methods and every way it could be computed otherwise, an asset
whose printed cents tell that way from the double arithmetic the methods prescribe.

Run by hand: python3 tests/arithmetic_cases.py. It prints the rows of the table in
tests/schedule_arithmetic_test.cpp (EveryStepAsDoubleArithmeticGivesIt); the search is seeded,
so the same rows come out every time. Python's floats are IEEE doubles, each operation
correctly rounded; float, long double (x87's 64-bit significand) and the reciprocals are
modelled exactly with fractions, rounded to their width.
"""

import math
import random
import sys
from fractions import Fraction

LARGEST = sys.float_info.max


def rounded(exact, bits):
    """The exact value rounded to a significand of bits bits, ties to even."""
    if exact == 0:
        return Fraction(0)
    sign = -1 if exact < 0 else 1
    exact = abs(exact)
    exponent = exact.numerator.bit_length() - exact.denominator.bit_length()
    if Fraction(2) ** exponent > exact:
        exponent -= 1
    scale = Fraction(2) ** (bits - 1 - exponent)
    scaled = exact * scale
    whole, rest = divmod(scaled.numerator, scaled.denominator)
    if 2 * rest > scaled.denominator or (2 * rest == scaled.denominator and whole % 2 == 1):
        whole += 1
    return sign * whole / scale


def in_float(value):
    return float(rounded(Fraction(value), 24))


# An operation carried out in float: its operands made floats, its result a float.
def float_op(operation):
    return lambda a, b: in_float(float(operation(Fraction(in_float(a)), Fraction(in_float(b)))))


# An operation carried out in long double, its result rounded to a double when stored.
def long_double_op(operation):
    return lambda a, b: float(rounded(operation(Fraction(a), Fraction(b)), 64))


def subtract(a, b):
    return a - b


def divide(a, b):
    return a / b


def multiply(a, b):
    return a * b


def written(amount):
    """An amount as a row writes it: '%.2f', but with no sign on an amount that rounds to zero."""
    text = '%.2f' % amount
    return text[1:] if text == '-0.00' else text


def held(value):
    """A carried value past the largest double is held at it, as the program does."""
    if math.isinf(value):
        return LARGEST if value > 0 else -LARGEST
    return value


def carry(value, depreciation):
    return held(value - depreciation)


def straight_line(price, salvage, term, rows, amount=subtract, start=None, depreciation=None,
                  carried=carry, afresh=False):
    """The first rows of the straight-line table as the program writes them."""
    depreciable = amount(price, salvage)
    annual = depreciation(price, salvage, depreciable, term) if depreciation else depreciable / term
    value = start(price, salvage, depreciable) if start else price
    lines = []
    for year in range(1, min(term, rows) + 1):
        value = held(price - year * annual) if afresh else carried(value, annual)
        lines.append('%d\t$%s\t$%s\n' % (year, written(annual), written(value)))
    return lines


def sum_of_digits(price, salvage, term, rows, amount=subtract, start=None, digit_sum=None,
                  share=divide, product=multiply, depreciation=None, carried=carry,
                  afresh=False):
    """The first rows of the sum-of-digits table as the program writes them."""
    depreciable = amount(price, salvage)
    digits = digit_sum(term) if digit_sum else float(term * (term + 1) // 2)
    value = start(price, salvage, depreciable) if start else price
    lines = []
    taken = 0
    for year in range(1, min(term, rows) + 1):
        remaining = term + 1 - year
        if depreciation:
            this_year = depreciation(remaining, digits, price, salvage, depreciable)
        else:
            this_year = product(share(float(remaining), digits), depreciable)
        taken += remaining
        if afresh:
            value = held(price - (taken / digits) * depreciable)
        else:
            value = carried(value, this_year)
        lines.append('%d\t$%s\t$%s\n' % (year, written(this_year), written(value)))
    return lines


def wrapped_to_32_bits(whole):
    whole &= 0xffffffff
    return whole - (1 << 32) if whole >= 1 << 31 else whole


def start_from_salvage(price, salvage, depreciable):
    return salvage + depreciable


# Each step of each method, and each other way of computing it. A variant is a method and the
# keyword arguments that change one step of it.
VARIANTS = [
    ('the depreciable amount in float', 'a', {'amount': float_op(subtract)}),
    ('the depreciable amount in long double', 'a', {'amount': long_double_op(subtract)}),
    ('the start value as salvage plus the depreciable amount', 'a',
     {'start': start_from_salvage}),
    ('the division in float', 'a',
     {'depreciation': lambda p, s, a, t: float_op(divide)(a, float(t))}),
    ('the division in long double', 'a',
     {'depreciation': lambda p, s, a, t: long_double_op(divide)(a, float(t))}),
    ('the division as a product by the reciprocal of the term', 'a',
     {'depreciation': lambda p, s, a, t: a * (1 / t)}),
    ('the term made a float before the division', 'a',
     {'depreciation': lambda p, s, a, t: a / in_float(t)}),
    ('the price and the salvage divided apart', 'a',
     {'depreciation': lambda p, s, a, t: p / t - s / t}),
    ('a salvage below a cent dropped', 'a',
     {'depreciation': lambda p, s, a, t: (p if abs(s) < 0.01 else a) / t}),
    ('the subtraction in float', 'a', {'carried': lambda v, d: held(float_op(subtract)(v, d))}),
    ('the subtraction in long double', 'a',
     {'carried': lambda v, d: held(long_double_op(subtract)(v, d))}),
    ('the value computed afresh as the price less the years\' depreciation', 'a',
     {'afresh': True}),
    ('the value not held at the largest double', 'a', {'carried': lambda v, d: v - d}),
    ('the depreciable amount in float', 'b', {'amount': float_op(subtract)}),
    ('the depreciable amount in long double', 'b', {'amount': long_double_op(subtract)}),
    ('the start value as salvage plus the depreciable amount', 'b',
     {'start': start_from_salvage}),
    ('the digit sum in 32 bits', 'b',
     {'digit_sum': lambda t: float(wrapped_to_32_bits(t * (t + 1) // 2))}),
    ('the digit sum in float', 'b', {'digit_sum': lambda t: in_float(t * (t + 1) // 2)}),
    ('the share in float', 'b', {'share': float_op(divide)}),
    ('the share in long double', 'b', {'share': long_double_op(divide)}),
    ('the share as a product by the reciprocal of the digit sum', 'b',
     {'share': lambda r, d: r * (1 / d)}),
    ('the product in float', 'b', {'product': float_op(multiply)}),
    ('the product in long double', 'b', {'product': long_double_op(multiply)}),
    ('the product before the division', 'b',
     {'depreciation': lambda r, d, p, s, a: r * a / d}),
    ('the depreciable amount divided by the digit sum first', 'b',
     {'depreciation': lambda r, d, p, s, a: a / d * r}),
    ('the share of the price less the share of the salvage', 'b',
     {'depreciation': lambda r, d, p, s, a: (r / d) * p - (r / d) * s}),
    ('a salvage below a cent dropped', 'b',
     {'depreciation': lambda r, d, p, s, a: (r / d) * (p if abs(s) < 0.01 else a)}),
    ('the subtraction in float', 'b', {'carried': lambda v, d: held(float_op(subtract)(v, d))}),
    ('the subtraction in long double', 'b',
     {'carried': lambda v, d: held(long_double_op(subtract)(v, d))}),
    ('the value computed afresh as the price less the years\' shares', 'b', {'afresh': True}),
    ('the value not held at the largest double', 'b', {'carried': lambda v, d: v - d}),
]

# The rows compared: enough for a difference to show, few enough for fractions to be quick.
ROWS = 20


def drawn_amount(rng):
    """A price or salvage: cents, whole dollars or any double, of any size up to 10^18."""
    size = 10.0 ** rng.randint(0, 18)
    amount = rng.uniform(0, size)
    kind = rng.random()
    if kind < 0.4:
        return round(amount, 2)
    if kind < 0.6:
        return float(round(amount))
    if kind < 0.7:
        return round(rng.uniform(0, 0.01), 3)
    return amount


def drawn_term(rng, name):
    """A term: small for most steps, past what a float or 32 bits hold where that is the step."""
    if 'term made a float' in name:
        return (1 << 24) + rng.choice([1, 3, 5])
    if 'digit sum in 32 bits' in name:
        return 65536 + rng.randint(0, 64)
    if 'digit sum in float' in name:
        return rng.randint(5793, 9000)
    return rng.randint(1, rng.choice([3, 10, 300, 5000]))


def drawn_asset(rng, name):
    if 'largest double' in name:
        # A value that rises to the largest double, where rounding can carry it past.
        return 0.0, LARGEST * (1 - rng.randint(0, 64) * 2.0 ** -53), rng.randint(2, 40)
    if 'amount in long double' in name:
        # A difference just past halfway between two doubles, which the 64-bit significand
        # rounds to the halfway point, and the double then to even: 2^k less a hair over half
        # its last step below.
        size = rng.randint(50, 62)
        salvage = 2.0 ** (size - 54) * (1 + rng.randint(1, 64) * 2.0 ** -52)
        return 2.0 ** size, salvage, rng.randint(1, 3)
    price = drawn_amount(rng)
    salvage = drawn_amount(rng) if rng.random() < 0.8 else round(price * rng.random(), 2)
    return price, salvage, drawn_term(rng, name)


def first_difference(method, price, salvage, term, changes):
    schedule = straight_line if method == 'a' else sum_of_digits
    expected = schedule(price, salvage, term, ROWS)
    changed = schedule(price, salvage, term, ROWS, **changes)
    for year, (right, wrong) in enumerate(zip(expected, changed), start=1):
        if right != wrong:
            return year, right
    return None


def search(name, method, changes, seed):
    """The shortest asset, by its term and then its text, among the first found that tell the
    variant apart."""
    rng = random.Random(seed)
    found = []
    for _ in range(200000 if 'subtraction in long double' in name else 20000):
        price, salvage, term = drawn_asset(rng, name)
        difference = first_difference(method, price, salvage, term, changes)
        if difference:
            text = '%s %r %r %d' % (method, price, salvage, term)
            found.append((term, len(text), text, difference))
            if len(found) == 20:
                break
    return min(found) if found else None


def main():
    missing = 0
    for index, (name, method, changes) in enumerate(VARIANTS):
        best = search(name, method, changes, seed=index)
        if best is None:
            print('// none found: %s (%s)' % (name, method), file=sys.stderr)
            missing += 1
            continue
        _, _, text, (year, row) = best
        row_text = row.replace('\t', '\\t').replace('\n', '\\n')
        method_name = 'straight line' if method == 'a' else 'sum of digits'
        print('      {"%s: %s", "%s", %d, "%s"},' % (method_name, name, text, year, row_text))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
