#!/usr/bin/python3
"""Writes N positions as an EPD list for the batch benchmarks: two kings and 4 to 24 other
pieces on random squares (no pawns on the first and last ranks), with an id and a caption;
the same list for the same N and seed."""
import random
import sys


def position(rng):
    squares = [None] * 64
    free = list(range(64))
    rng.shuffle(free)
    squares[free.pop()] = "K"
    squares[free.pop()] = "k"
    for _ in range(rng.randint(4, 24)):
        piece = rng.choice("QRRBBNNPPPPPPPPqrrbbnnpppppppp")
        square = free.pop()
        if piece in "Pp" and square // 8 in (0, 7):
            continue
        squares[square] = piece
    ranks = []
    for rank in range(7, -1, -1):
        text, empty = "", 0
        for file in range(8):
            piece = squares[8 * rank + file]
            if piece is None:
                empty += 1
                continue
            if empty:
                text += str(empty)
            text, empty = text + piece, 0
        ranks.append(text + (str(empty) if empty else ""))
    return "/".join(ranks)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 12)
    for n in range(1, count + 1):
        side = rng.choice("wb")
        print(f'{position(rng)} {side} - - id "p{n}"; c0 "Position {n}";')


main()
