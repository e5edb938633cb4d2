#!/usr/bin/env python3
"""generate_pairs.py COUNT - writes COUNT pairs of signed integers, one pair per CR LF line.

The same COUNT always gives the same bytes (a fixed linear congruential generator), so runs of
different programs and on different days read the same input.
"""
import sys


def main() -> None:
    count = int(sys.argv[1])
    state = 12345
    out = sys.stdout.buffer
    lines = []
    for _ in range(count):
        numbers = []
        for _ in range(2):
            state = (state * 1103515245 + 12345) % 2**31
            magnitude = state % 1000000 + 1
            numbers.append(-magnitude if state & 0x40000 else magnitude)
        lines.append(b"%d %d\r\n" % tuple(numbers))
        if len(lines) == 65536:
            out.write(b"".join(lines))
            lines.clear()
    out.write(b"".join(lines))


if __name__ == "__main__":
    main()
