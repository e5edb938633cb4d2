#!/usr/bin/env python3
"""peer.py - the same job in Python, for well-formed decimal and hexadecimal pairs on CR LF lines."""
import math
import sys

PROMPT = "２つの整数 [m n] ? ".encode("cp932")
AND, GCD_IS, END = (" と".encode("cp932"), " の最大公約数は".encode("cp932"), " です\r\n\r\n".encode("cp932"))


def number(token: bytes) -> int:
    """Decimal, or hexadecimal after $, x, X, 0x or 0X as the 32-bit value with those bits."""
    for prefix in (b"0x", b"0X", b"$", b"x", b"X"):
        if token.startswith(prefix):
            bits = int(token[len(prefix):], 16)
            return bits - 2**32 if bits >= 2**31 else bits
    return int(token)


def main() -> None:
    out = [
        "最大公約数\r\n２つの数として 0 0 を入れるまで繰り返し実行します\r\n\r\n".encode("cp932"),
        PROMPT,
    ]
    for line in sys.stdin.buffer.read().split(b"\r\n"):
        numbers = line.split()
        if not numbers:
            break
        m, n = number(numbers[0]), number(numbers[1])
        if m == 0 and n == 0:
            break
        out += [b"%d" % m, AND, b"%d" % n, GCD_IS, b"%d" % math.gcd(m, n), END, PROMPT]
    sys.stdout.buffer.write(b"".join(out))


if __name__ == "__main__":
    main()
