#!/usr/bin/env python3
"""generate_pairs.py [--seed S] CLASS COUNT - writes COUNT pairs of one class, one pair a CR LF line.

The classes, each a kind of number that takes its own way through the reading:

  short      both numbers 1 to 999
  digits7    both exactly 7 digits
  digits9    both exactly 9 digits
  digits10   both exactly 10 digits, up to 2147483647 and down to -2147483647
  signs      magnitudes up to 999,999, a third with "-", a third with "+"
  zeros      1 to 99,999 behind leading zeros, tokens of 2 to 11 bytes
  hex        hexadecimal, in the five prefixes and both cases of digits
  hexdec     the very values of "hex" (same seed and count), in decimal
  mix        all of the above line by line, with zeros and common factors

The same seed, class and count always give the same bytes (a generator of our own, not Python's),
so runs of different programs and on different days read the same input. No pair is 0 0 and no
number is -2147483648, so a run reads the whole input.
"""
import argparse
import sys

MASK = 2**64 - 1


class Numbers:
    """splitmix64: the same numbers for a seed on every Python."""

    def __init__(self, seed):
        self.state = seed & MASK

    def below(self, bound):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return (z ^ (z >> 31)) % bound

    def between(self, low, high):
        return low + self.below(high - low + 1)


def negated_half(numbers, magnitude):
    return -magnitude if numbers.below(2) else magnitude


def short(numbers):
    return b"%d" % numbers.between(1, 999)


def digits(count):
    def number(numbers):
        return b"%d" % numbers.between(10 ** (count - 1), 10**count - 1)
    return number


def digits10(numbers):
    return b"%d" % negated_half(numbers, numbers.between(1000000000, 2147483647))


def signs(numbers):
    return [b"", b"-", b"+"][numbers.below(3)] + b"%d" % numbers.between(1, 999999)


def zeros(numbers):
    text = b"%d" % numbers.between(1, 99999)
    return b"0" * numbers.between(1, 11 - len(text)) + text


def hex_value(numbers):
    """32 bits shifted right by 0 to 28, so that every length of 1 to 8 digits comes up."""
    while True:
        bits = numbers.below(2**32) >> numbers.below(29)
        if bits not in (0, 0x80000000):  # 0 0 would end the run, -2147483648 fails it
            return bits


def hexadecimal(numbers):
    bits = hex_value(numbers)
    prefix = [b"$", b"x", b"X", b"0x", b"0X"][numbers.below(5)]
    return prefix + (b"%X" if numbers.below(2) else b"%x") % bits


def hex_as_decimal(numbers):
    bits = hex_value(numbers)
    numbers.below(5), numbers.below(2)  # the prefix and the case, as hexadecimal() draws them
    return b"%d" % (bits - 2**32 if bits >= 2**31 else bits)


CLASSES = {
    "short": short,
    "digits7": digits(7),
    "digits9": digits(9),
    "digits10": digits10,
    "signs": signs,
    "zeros": zeros,
    "hex": hexadecimal,
    "hexdec": hex_as_decimal,
}


def plain_pair(number):
    return lambda numbers: (number(numbers), number(numbers))


def mixed_pair(numbers):
    """A line of a class drawn at random; or a zero beside a number; or two with a common factor."""
    kind = numbers.below(len(CLASSES) + 2)
    if kind < len(CLASSES):
        return plain_pair(list(CLASSES.values())[kind])(numbers)
    if kind == len(CLASSES):
        pair = [b"0", short(numbers)]
        return tuple(pair[::-1]) if numbers.below(2) else tuple(pair)
    factor = numbers.between(2, 9999)
    return tuple(b"%d" % negated_half(numbers, factor * numbers.between(1, 99999)) for _ in range(2))


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("kind", choices=list(CLASSES) + ["mix"])
    parser.add_argument("count", type=int)
    options = parser.parse_args()
    numbers = Numbers(options.seed)
    pair = mixed_pair if options.kind == "mix" else plain_pair(CLASSES[options.kind])
    out = sys.stdout.buffer
    lines = []
    for _ in range(options.count):
        lines.append(b"%s %s\r\n" % pair(numbers))
        if len(lines) == 65536:
            out.write(b"".join(lines))
            lines.clear()
    out.write(b"".join(lines))


if __name__ == "__main__":
    main()
