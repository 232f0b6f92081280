#!/usr/bin/env bash
# A book of 102 annotated games: veziroza-render --book against pdflatex with xskak and
# chessboard typesetting the same games (main line, comments, first-level variations, a diagram
# at each mark, two columns on A4; the variations as plain text there, since skak replays only
# the main line), paired whole-process runs, as a ratio.
#   bash bench/book_run.sh [RUNS]    (after scripts/build.sh; needs pdflatex with texlive-games,
#                                     texlive-latex-extra and texlive-plain-generic, for looking only)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
out=$(mktemp -d "${TMPDIR:-/tmp}/veziroza-book-run-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$out"' EXIT
for _ in $(seq 34); do cat "$root/tests/book/annotated.pgn"; echo; done > "$out/games.pgn"
python3 -B - "$out/games.pgn" > "$out/book.tex" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
print(r"\documentclass[twocolumn,a4paper]{article}\usepackage{xskak}\usepackage{chessboard}"
      r"\begin{document}")
def tex(s):
    return re.sub(r"([#$%&_{}])", r"\\\1", s)
games = []  # (tags, movetext): a tag line after movetext starts the next game
for line in text.splitlines():
    if re.match(r'\[\w+ "', line):
        if not games or games[-1][1].strip():
            games.append(({}, ""))
        games[-1][0].update(re.findall(r'\[(\w+) "([^"]*)"\]', line))
    elif games:
        games[-1] = (games[-1][0], games[-1][1] + line + "\n")
for tag, moves in games:
    fen = tag.get("FEN")
    print(r"\par\medskip\noindent\textbf{%s -- %s}\par" % (tex(tag.get("White", "?")), tex(tag.get("Black", "?"))))
    if fen:
        side = fen.split()[1]
        print(r"\newchessgame[setfen=%s,moveid=%s%s]" % (fen, fen.split()[5], side))
    else:
        print(r"\newchessgame")
    # Tokens: comments, variation brackets, NAGs, move numbers, moves.
    depth, line = 0, []
    def flush():
        global line
        if line:
            print((r"\mainline{%s}" % " ".join(line)) if depth == 0 else tex(" ".join(line)))
        line = []
    for tok in re.findall(r"\{[^}]*\}|\(|\)|\$\d+|\d+\.(?:\.\.)?|[^\s(){}]+", moves):
        if tok.startswith("{"):
            words = re.sub(r"\[[^\]]*\]", "", tok[1:-1]).strip()
            if depth == 0:
                flush()
                if words: print(tex(words))
                if "[#]" in tok: print(r"\par\chessboard[smallboard,showmover]\par")
        elif tok == "(":
            flush()
            print(r"\par(" if depth == 0 else "(")
            depth += 1
        elif tok == ")":
            flush(); print(")")
            if depth == 1: print(r"\par")
            depth -= 1
        elif tok in ("1-0", "0-1", "1/2-1/2", "*"):
            flush(); print(r"\textbf{%s}\par" % tok)
        elif tok.startswith("$"):
            pass
        else:
            line.append(tok)
    flush()
print(r"\end{document}")
PY
render="$root/build/gcc/cli/veziroza-render"
(cd "$out" && pdflatex -interaction=batchmode book.tex >/dev/null) ||
  { echo "book_run: pdflatex failed on the generated book (see $out/book.log)"; tail -n 20 "$out/book.log"; exit 1; }
"$render" --pgn "$out/games.pgn" --book "$out/ours.pdf"
echo "pages: ours $(pdfinfo "$out/ours.pdf" | sed -n 's/^Pages: *//p'), pdflatex $(pdfinfo "$out/book.pdf" | sed -n 's/^Pages: *//p')"
"$root/build/gcc/bench/whole_run_pair" "$runs" -- "$render" --pgn "$out/games.pgn" --book "$out/ours.pdf" \
  -- /bin/sh -c "cd '$out' && exec pdflatex -interaction=batchmode book.tex >/dev/null"
