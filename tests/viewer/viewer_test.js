// The game viewer page in Debian's Chromium, driven through puppeteer-core as a reader would use
// it: opened at a fragment, stepped with the keys, clicked, flipped, with several games, without
// JavaScript and on a phone's width. Each board shown is compared with the renderer's own SVG of
// that position, and the page may make no request but for itself.
// Usage: node viewer_test.js RENDERER WORK_FOLDER
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  console.error("viewer test: puppeteer-core is missing; run scripts/setup.sh (npm ci in tests/viewer)");
  process.exit(1);
}

const [renderer, work] = process.argv.slice(2);
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
fs.mkdirSync(work, { recursive: true });

// A game with a comment before the first move, arrows, a NAG, a suffix and nested variations; a
// second game set up from a FEN, with Black to move first.
const PGN = `[Event "Club Open"]
[Date "2024.05.01"]
[White "Anna"]
[Black "Ben"]
[Result "1-0"]

{A sharp start.} 1. e4 e5 2. Nf3 Nc6 3. Bb5 $1 {The Spanish. [%cal Gb5c6,Rd2d4] [%csl Re5]} a6
(3... Nf6 4. O-O (4. d3 Bc5) Nxe4) 4. Ba4 Nf6!? 5. O-O 1-0

[Event "Endgame"]
[Date "2023.??.??"]
[White "Cleo"]
[Black "Dan"]
[Result "1/2-1/2"]
[SetUp "1"]
[FEN "4k3/8/8/8/8/8/4P3/4K3 b - - 0 40"]

40... Kd7 41. e4 Ke6 1/2-1/2
`;
const pgn = path.join(work, "games.pgn");
fs.writeFileSync(pgn, PGN);
const render = (args) => execFileSync(renderer, ["--pgn", pgn, ...args], { cwd: work });
render(["--game", "1", "--viewer", "one.html"]);
try {
  render(["--viewer", "all.html"]);
} catch (e) {
  throw new Error("the viewer of both games failed: " + e.stderr);
}
// The last move's squares at the positions the checks look at, which the page highlights in
// yellow as the animation does.
const LAST_MOVE = {"1-0": [], "1-1": ["e2", "e4"], "1-4": ["b8", "c6"], "1-5": ["f1", "b5"],
                   "1-9": ["e1", "g1"], "2-1": ["e8", "d7"]};
// The renderer's SVG of a position, as the page draws it: no side-to-move mark, no coordinates,
// the game's marks and the last move's squares.
const svgOf = (game, ply, flip) => {
  const name = `g${game}-${ply}${flip ? "-flip" : ""}.svg`;
  const last = LAST_MOVE[`${game}-${ply}`];
  if (!last) throw new Error(`no last move known for game ${game} ply ${ply}`);
  render(["--game", String(game), "--ply", String(ply), "--side", "none", "--svg", name,
          ...(flip ? ["--flip"] : []), ...last.flatMap((sq) => ["--square", "Y" + sq])]);
  return path.join(work, name);
};

const failures = [];
let passed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log("ok - " + name);
  } catch (e) {
    failures.push(name);
    console.log("not ok - " + name + "\n  " + String(e.stack || e).replace(/\n/g, "\n  "));
  }
}

(async () => {
  const args = ["--disable-gpu", "--font-render-hinting=none"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
  const requests = [];
  async function open(file, fragment, options = {}) {
    const page = await browser.newPage();
    await page.setViewport(options.viewport || { width: 1000, height: 900 });
    if (options.noScript) await page.setJavaScriptEnabled(false);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("request", (r) => requests.push({ page: file, url: r.url() }));
    await page.goto("file://" + path.join(work, file) + (fragment || ""));
    page.errors = errors;
    return page;
  }
  // The board of the page's shown game as a PNG, and its side in pixels.
  async function boardShot(page) {
    const board = (await page.$(".game.current svg.board")) || (await page.$(".game svg.board"));
    const box = await board.boundingBox();
    return { png: await board.screenshot({ encoding: "base64" }), side: Math.round(box.width) };
  }
  // The renderer's SVG shown at that side, as a PNG.
  async function svgShot(file, side) {
    const page = await browser.newPage();
    await page.setViewport({ width: side + 20, height: side + 20 });
    const image = "data:image/svg+xml;base64," + fs.readFileSync(file).toString("base64");
    await page.setContent(`<body style="margin:0"><img id="i" src="${image}" width="${side}" height="${side}"></body>`);
    await page.waitForFunction(() => document.getElementById("i").complete);
    const png = await (await page.$("#i")).screenshot({ encoding: "base64" });
    await page.close();
    return png;
  }
  // The two pictures square by square: the largest difference of a square's mean colour, and
  // the share of pixels that differ by more than a quarter of the range.
  const comparer = await browser.newPage();
  async function difference(a, b, side) {
    return comparer.evaluate(async (a, b, side) => {
      const load = (data) => new Promise((done) => {
        const img = new Image();
        img.onload = () => done(img);
        img.src = "data:image/png;base64," + data;
      });
      const pixels = async (data) => {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = side;
        const cx = canvas.getContext("2d");
        cx.drawImage(await load(data), 0, 0, side, side);
        return cx.getImageData(0, 0, side, side).data;
      };
      const p = await pixels(a), q = await pixels(b);
      const unit = side / 592, left = 8 * unit, square = 72 * unit;
      let worstSquare = 0, far = 0;
      for (let i = 0; i < p.length; i += 4) {
        if (Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2])) > 64) far++;
      }
      for (let r = 0; r < 8; r++)
        for (let c = 0; c < 8; c++) {
          const sums = [0, 0, 0, 0, 0, 0];
          let n = 0;
          for (let y = Math.ceil(left + r * square); y < Math.floor(left + (r + 1) * square); y++)
            for (let x = Math.ceil(left + c * square); x < Math.floor(left + (c + 1) * square); x++) {
              const i = 4 * (y * side + x);
              for (let k = 0; k < 3; k++) { sums[k] += p[i + k]; sums[k + 3] += q[i + k]; }
              n++;
            }
          for (let k = 0; k < 3; k++) worstSquare = Math.max(worstSquare, Math.abs(sums[k] - sums[k + 3]) / n);
        }
      return { worstSquare, farShare: far / (p.length / 4) };
    }, a, b, side);
  }
  async function expectBoard(page, game, ply, flip) {
    const shot = await boardShot(page);
    const diff = await difference(shot.png, await svgShot(svgOf(game, ply, flip), shot.side), shot.side);
    // A wrong piece moves a square's mean by far more than 10; only edge pixels may differ.
    assert.ok(diff.worstSquare < 3 && diff.farShare < 0.005,
              `game ${game} ply ${ply}${flip ? " flipped" : ""}: ${JSON.stringify(diff)}`);
  }
  const state = (page) => page.evaluate(() => ({
    hash: location.hash,
    status: document.querySelector(".game.current .status").textContent,
    alt: document.querySelector(".game.current svg.board title").textContent,
    current: [...document.querySelectorAll(".game.current a.m.current")].map((a) => a.textContent),
  }));

  await check("opens at #ply=N and shows that position", async () => {
    const page = await open("one.html", "#ply=5");
    assert.deepEqual(page.errors, []);
    const s = await state(page);
    assert.equal(s.hash, "#ply=5");
    assert.equal(s.status, "After 3. Bb5");
    assert.deepEqual(s.current, ["Bb5"]);
    await expectBoard(page, 1, 5, false);
    await page.close();
  });

  await check("the last move and a comment's squares highlighted, its arrows in their colours", async () => {
    const page = await open("one.html", "#ply=5");
    const marks = () => page.evaluate(() => {
      const board = document.querySelector(".game.current svg.board");
      return {
        squares: [...board.querySelectorAll(".marks rect")].map((r) => r.getAttribute("fill")),
        arrows: [...board.querySelectorAll(".arrows path")].map((a) => a.getAttribute("fill")),
      };
    });
    let m = await marks();
    // f1 and b5 in the last move's colour, e5 in the comment's red.
    assert.equal(m.squares.length, 3, JSON.stringify(m));
    const counts = {};
    for (const fill of m.squares) counts[fill] = (counts[fill] || 0) + 1;
    assert.deepEqual(Object.values(counts).sort(), [1, 2], JSON.stringify(m.squares));
    assert.equal(m.arrows.length, 2);
    assert.ok(m.arrows.every((f) => /^#[0-9A-F]{6}$/.test(f)), JSON.stringify(m.arrows));
    await page.keyboard.press("ArrowRight");
    m = await marks();
    assert.equal(m.squares.length, 2, "3... a6: a7 and a6 only");
    assert.equal(m.arrows.length, 0);
    await page.keyboard.press("Home");
    assert.equal((await marks()).squares.length, 0, "no move before the start");
    await page.close();
  });

  await check("keys step through the main line and the fragment follows", async () => {
    const page = await open("one.html", "#ply=5");
    const steps = [
      ["ArrowRight", 6, "After 3... a6"],
      ["ArrowRight", 7, "After 4. Ba4"],
      ["ArrowLeft", 6, "After 3... a6"],
      ["Home", 0, "Start position"],
      ["ArrowLeft", 0, "Start position"],
      ["End", 9, "After 5. O-O (end)"],
      ["ArrowRight", 9, "After 5. O-O (end)"],
    ];
    for (const [key, ply, status] of steps) {
      await page.keyboard.press(key);
      const s = await state(page);
      assert.equal(s.hash, "#ply=" + ply, key);
      assert.equal(s.status, status, key);
    }
    await page.keyboard.press("Home");
    await expectBoard(page, 1, 0, false);
    const s = await state(page);
    assert.match(s.alt, /^Start position\. White: king e1, queen d1, rooks a1 h1, bishops c1 f1, knights b1 g1, pawns a2 b2/);
    assert.match(s.alt, /White to move\.$/);
    await page.keyboard.press("ArrowRight");
    await expectBoard(page, 1, 1, false);
    await page.close();
  });

  await check("buttons, a click on a move and flipping", async () => {
    const page = await open("one.html", "");
    assert.equal((await state(page)).hash, "#ply=0");
    await page.click('.game a.m[data-ply="4"]');
    assert.equal((await state(page)).hash, "#ply=4");
    await expectBoard(page, 1, 4, false);
    await page.click('button[data-go="1"]');
    assert.equal((await state(page)).hash, "#ply=5");
    await page.keyboard.press("f");
    await expectBoard(page, 1, 5, true);
    await page.click('button[data-go="flip"]');
    await expectBoard(page, 1, 5, false);
    await page.click('button[data-go="last"]');
    assert.equal((await state(page)).hash, "#ply=9");
    await page.click('button[data-go="-1"]');
    await page.click('button[data-go="first"]');
    assert.equal((await state(page)).hash, "#ply=0");
    await page.close();
  });

  await check("the move list: numbers, comments, NAG symbols, variations", async () => {
    const page = await open("one.html", "");
    const text = await page.$eval(".moves", (m) => m.textContent.replace(/\s+/g, " ").trim());
    assert.equal(text, "A sharp start. 1. e4 e5 2. Nf3 Nc6 3. Bb5! The Spanish. 3... a6 " +
                       "(3... Nf6 4. O-O (4. d3 Bc5) 4... Nxe4) 4. Ba4 Nf6!? 5. O-O 1-0");
    assert.equal(await page.$eval(".nag", (n) => n.getAttribute("title")), "good move");
    await page.close();
  });

  await check("several games: a list, #game=G&ply=N, switching games", async () => {
    const page = await open("all.html", "#game=2&ply=1");
    assert.deepEqual(page.errors, []);
    let s = await state(page);
    assert.equal(s.hash, "#game=2&ply=1");
    assert.equal(s.status, "After 40... Kd7");
    assert.match(s.alt, /White to move\.$/);
    assert.equal(await page.$eval("#game-1", (e) => getComputedStyle(e).display), "none");
    await expectBoard(page, 2, 1, false);
    const entries = await page.$$eval(".games li", (l) => l.map((e) => e.textContent));
    assert.deepEqual(entries, ["Anna \u2013 Ben Club Open, 2024, 1-0", "Cleo \u2013 Dan Endgame, 2023, 1/2-1/2"]);
    await page.click(".games li:first-child a");
    s = await state(page);
    assert.equal(s.hash, "#game=1&ply=0");
    assert.equal(await page.$eval("#game-2", (e) => getComputedStyle(e).display), "none");
    await page.keyboard.press("End");
    assert.equal((await state(page)).hash, "#game=1&ply=9");
    await expectBoard(page, 1, 9, false);
    await page.close();
  });

  await check("without JavaScript: each final position and the move text", async () => {
    const page = await open("all.html", "#game=1&ply=2", { noScript: true });
    await expectBoard(page, 1, 9, false);
    const shown = await page.$$eval(".game", (g) => g.map((e) => getComputedStyle(e).display));
    assert.deepEqual(shown, ["block", "block"]);
    assert.equal(await page.$eval(".controls", (c) => getComputedStyle(c).display), "none");
    const moves = await page.$eval("#game-2 .moves", (m) => m.textContent.replace(/\s+/g, " ").trim());
    assert.equal(moves, "40... Kd7 41. e4 Ke6 1/2-1/2");
    const alt = await page.$eval("#game-1 svg.board title", (t) => t.textContent);
    assert.match(alt, /^After 5\. O-O\. White: king g1, queen d1, rooks a1 f1/);
    await page.close();
  });

  await check("on a phone the board fits the width", async () => {
    const page = await open("one.html", "#ply=3", { viewport: { width: 360, height: 740, isMobile: true } });
    const box = await (await page.$("svg.board")).boundingBox();
    assert.ok(box.width > 300 && box.x >= 0 && box.x + box.width <= 360, JSON.stringify(box));
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(scroll <= 360, "no sideways scrolling: " + scroll);
    await page.close();
  });

  await check("the pages asked for nothing but themselves", async () => {
    const others = requests.filter((r) => !r.url.startsWith("file://" + path.join(work, r.page)));
    assert.deepEqual(others, []);
    assert.ok(requests.length >= 6);
  });

  await browser.close();
  console.log(`viewer: ${passed} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
