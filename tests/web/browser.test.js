// The web build in a real browser: headless Chromium on a phone-sized page with touch opens
// build-web/ballstream.html from a local server, waits for the first frame, taps PLAY, plays, checks
// the game's state, wins, reloads and checks that the saved level survived; and, with a content file
// broken on its way to the page, that the page shows the desktop build's message for it.
//
// Run with scripts/web.sh test (it installs playwright-core outside the source tree). The game is
// read through the page's Module.gameState() and Module.findButton(), never from pixel positions.
// Screenshots go to $BALLSTREAM_WEB_SCREENSHOTS (default build-web/screenshots); the measurements
// (load size, first frame, frame times) are printed and written to build-web/measurements.json.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { chromium } = require("playwright-core");
const { startServer } = require("./server.js");

const root = path.resolve(__dirname, "..", "..");
const buildDir = process.env.BALLSTREAM_WEB_BUILD || path.join(root, "build-web");
const shotDir = process.env.BALLSTREAM_WEB_SCREENSHOTS || path.join(buildDir, "screenshots");
// A phone in portrait: 390 x 844 CSS pixels at 2 device pixels each.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const measurements = {};
// The stretch of level 1 whose frames are timed, in seconds of game time after PLAY.
const levelPlay = [1, 9];

let server, browser;

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const p = path.join(dir, name);
    if (fs.existsSync(p)) return p;
  }
  return null;
}

before(async () => {
  for (const f of ["ballstream.html", "ballstream.js", "ballstream.wasm", "ballstream.data"])
    assert.ok(fs.existsSync(path.join(buildDir, f)), `${f} missing in ${buildDir}: build with scripts/web.sh`);
  const executablePath = findOnPath("chromium") || findOnPath("chromium-browser");
  assert.ok(executablePath, "no chromium on PATH (Debian package chromium)");
  // WebGL 2 without a GPU: SwiftShader behind ANGLE.
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({ executablePath, args });
  server = await startServer(buildDir);
  fs.mkdirSync(shotDir, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (Object.keys(measurements).length) {
    fs.writeFileSync(path.join(buildDir, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
    console.log("web measurements: " + JSON.stringify(measurements));
  }
});

// Opens the page and waits until the game has drawn frames of the scene `scene` with its start
// button in place. Errors on the page fail the test that opened it.
// `query` picks another first scene ("?scene=Sandbox"), which has no start button to wait for.
async function openGame(page, scene = "Game", query = "") {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(`${server.url}/ballstream.html${query}`);
  await waitForGame(page, scene, !query);
}

async function waitForGame(page, scene, withButton = true) {
  await page.waitForFunction(
    ([scene, withButton]) => {
      if (!window.Module || !Module.calledRun) return false;
      const s = Module.gameState();
      return s.frames > 2 && s.scene === scene && (!withButton || Module.findButton("StartGame") !== null);
    },
    [scene, withButton],
    { timeout: 60000, polling: 100 },
  );
  assert.deepEqual(page.errors, [], "errors on the page");
}

const state = (page) => page.evaluate(() => Module.gameState());

// Waits until the game has drawn `count` more frames.
async function nextFrames(page, count) {
  const from = (await state(page)).frames;
  await page.waitForFunction((n) => Module.gameState().frames >= n, from + count, { polling: 20 });
}

// Taps the action button of `type` once it has settled (menus animate in), as a player would.
async function tapButton(page, type) {
  let last = null;
  for (let tries = 0; tries < 200; ++tries) {
    const r = await page.evaluate((t) => Module.findButton(t), type);
    if (r && last && JSON.stringify(r) === JSON.stringify(last)) {
      await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
      return r;
    }
    last = r;
    await nextFrames(page, 5);
  }
  assert.fail(`the ${type} button never settled: ${JSON.stringify(last)}`);
}

// Waits, polling the game, until `check(state)` holds; returns that state.
async function until(page, what, check, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    const s = await state(page);
    if (check(s)) return s;
    if (Date.now() - start > timeout) assert.fail(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

// Serves the content pack with one of its files changed by `edit`, which keeps the file's length (the
// pack's index of offsets stays right), to see how the game meets a broken content file.
async function breakContentFile(context, name, edit) {
  const js = fs.readFileSync(path.join(buildDir, "ballstream.js"), "utf8");
  const entry = new RegExp(`"filename":"${name}","start":(\\d+),"end":(\\d+)`).exec(js);
  assert.ok(entry, `${name} is not in the content pack`);
  const [start, end] = [Number(entry[1]), Number(entry[2])];
  const data = fs.readFileSync(path.join(buildDir, "ballstream.data"));
  const broken = Buffer.from(edit(data.subarray(start, end).toString("latin1")), "latin1");
  assert.equal(broken.length, end - start, "the edit keeps the file's length");
  broken.copy(data, start);
  await context.route("**/ballstream.data", (route) =>
    route.fulfill({ body: data, contentType: "application/octet-stream" }));
}

test("the start menu fills a phone screen in portrait at 9:16 without scrolling", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  const s = await state(page);
  measurements.firstFrameMs = Math.round(s.firstFrameMs);
  assert.equal(s.gameState, "PreGame");

  // The canvas is the widest 9:16 box that fits, centred, drawn at the device's pixel ratio.
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, scrollW: document.documentElement.scrollWidth,
             scrollH: document.documentElement.scrollHeight };
  });
  assert.ok(Math.abs(box.width - 390) <= 1, `canvas width ${box.width}`);
  assert.ok(Math.abs(box.height / box.width - 16 / 9) < 0.01, `canvas ${box.width} x ${box.height}`);
  assert.ok(Math.abs(box.y + box.height / 2 - 844 / 2) <= 1, "canvas centred");
  assert.ok(box.scrollW <= 390 && box.scrollH <= 844, "the page does not scroll");
  assert.ok(Math.abs(s.screen[0] - box.width * 2) <= 2 && Math.abs(s.screen[1] - box.height * 2) <= 2,
            `drawing buffer ${s.screen} for a canvas of ${box.width} x ${box.height} CSS pixels at 2x`);

  // The play button lies inside the play area.
  const play = await page.evaluate(() => Module.findButton("StartGame"));
  assert.ok(play.x >= box.x && play.x + play.width <= box.x + box.width, "PLAY inside the canvas");
  assert.ok(play.y >= box.y && play.y + play.height <= box.y + box.height, "PLAY inside the canvas");

  // A page-level zoom gesture changes nothing: the viewport forbids scaling.
  const scale = await page.evaluate(() => (window.visualViewport ? window.visualViewport.scale : 1));
  assert.equal(scale, 1);
  await page.screenshot({ path: path.join(shotDir, "web-start.png") });
  await context.close();
});

test("tapping PLAY starts a game that runs; sound starts with the touch; two touches are two fingers", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  // Headless Chromium lets sound start without a gesture; hold it back as a phone's browser does, so
  // the tap below must start it.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await page.evaluate(() => Module.soundState()), "suspended");

  // Frame times of the start menu.
  await page.evaluate(() => Module.resetFrameTimes());
  const menu = await until(page, "frames of the start menu", (s) => s.cpuMs && s.cpuMs.count >= 120);
  measurements.startScene = { cpuMs: menu.cpuMs, intervalMs: menu.intervalMs };

  await tapButton(page, "StartGame");
  const started = await until(page, "the game to start", (s) => s.gameState === "InGame");
  assert.equal(started.isGameOn, true);
  assert.equal(await page.evaluate(() => Module.soundState()), "running", "sound runs after the first touch");

  // Level 1 in play from 1 s to 9 s of game time, before the balls can fill its goal: game time
  // advances while the game stays on, and the frames are timed (scene_bench times the same stretch of
  // the desktop build at 1/60 s a frame).
  await until(page, "a second of play", (s) => s.gameTime >= levelPlay[0]);
  await page.evaluate(() => Module.resetFrameTimes());
  const from = await state(page);
  const played = await until(page, `${levelPlay[1]} s of play`, (s) => s.gameTime >= levelPlay[1], 120000);
  assert.equal(played.gameState, "InGame");
  assert.equal(played.isPaused, false);
  assert.equal(played.levelIndex, from.levelIndex);
  assert.ok(played.frames > from.frames + 10, `frames ${from.frames} -> ${played.frames}`);
  // A slow frame steps more game time (the physics takes more fixed steps), so the step is also given
  // per 1/60 s of game time, the desktop benchmark's frame.
  const sixtieths = (played.gameTime - from.gameTime) * 60;
  measurements.level1 = { gameSeconds: [from.gameTime, played.gameTime], balls: played.balls,
                          stepMs: played.stepMs, stepMsPerSixtieth: (played.stepMs.mean * played.stepMs.count) / sixtieths,
                          cpuMs: played.cpuMs, intervalMs: played.intervalMs };
  await page.screenshot({ path: path.join(shotDir, "web-level.png") });

  // Two touches at once become fingers 1 and 2; lifting them leaves none.
  const cdp = await context.newCDPSession(page);
  const points = [{ x: 100, y: 300, id: 7 }, { x: 250, y: 500, id: 12 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [points[0]] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  const two = await until(page, "two fingers down", (s) => s.fingers.length === 2);
  assert.deepEqual([...two.fingers].sort(), [1, 2]);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(page, "the fingers to lift", (s) => s.fingers.length === 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a won level is saved in the browser and survives a reload", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  const before = await state(page);
  await tapButton(page, "StartGame");
  await until(page, "the game to start", (s) => s.gameState === "InGame");

  // The development keys win (Left Shift with W); the won level is saved at once. Each key is held
  // over a frame, as a hand would, since the game reads the keys once per frame.
  for (const [key, down] of [["ShiftLeft", true], ["KeyW", true], ["KeyW", false], ["ShiftLeft", false]]) {
    await (down ? page.keyboard.down(key) : page.keyboard.up(key));
    await nextFrames(page, 2);
  }
  const won = await until(page, "the win", (s) => s.gameState === "Win");
  assert.equal(won.levelIndex, before.levelIndex + 1);
  // A write that began before the win (the game's start changed the folder too) does not carry it:
  // wait until the storage has nothing left to write, which it only says once a write that began after
  // the last change has ended.
  await until(page, "the save to reach the browser's storage", (s) => s.storage.settled);

  await page.reload();
  await waitForGame(page, "Game");
  const reloaded = await state(page);
  assert.equal(reloaded.gameState, "PreGame");
  assert.equal(reloaded.levelIndex, before.levelIndex + 1, "the level reached survives the reload");
  assert.equal(reloaded.storage.error, "");

  // A fresh browser profile starts from the first level again: the progress lived in this one.
  const other = await browser.newContext(phone);
  const fresh = await other.newPage();
  await openGame(fresh);
  assert.equal((await state(fresh)).levelIndex, before.levelIndex);
  await other.close();
  await context.close();
});

test("balls stream through the gates of the sandbox course in the browser", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, "Sandbox", "?scene=Sandbox");
  // Left Shift with S starts the game; the spawners then feed balls while it is on.
  for (const [key, down] of [["ShiftLeft", true], ["KeyS", true], ["KeyS", false], ["ShiftLeft", false]]) {
    await (down ? page.keyboard.down(key) : page.keyboard.up(key));
    await nextFrames(page, 2);
  }
  await until(page, "the game to start", (s) => s.gameState === "InGame");
  await page.evaluate(() => Module.resetFrameTimes());
  const played = await until(page, "balls in play", (s) => s.gameTime >= 4 && s.balls.inPlay >= 3, 60000);
  assert.ok(played.balls.spawned >= played.balls.inPlay);
  measurements.sandbox = { balls: played.balls, cpuMs: played.cpuMs, intervalMs: played.intervalMs };
  await page.screenshot({ path: path.join(shotDir, "web-sandbox.png") });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the load is small enough for a phone", () => {
  const size = (f) => fs.statSync(path.join(buildDir, f)).size;
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(buildDir, f)), { level: 9 }).length;
  const br = (f) => zlib.brotliCompressSync(fs.readFileSync(path.join(buildDir, f))).length;
  const files = ["ballstream.wasm", "ballstream.data", "ballstream.js", "ballstream.html"];
  measurements.bytes = Object.fromEntries(files.map((f) => [f, { raw: size(f), gzip: gz(f), brotli: br(f) }]));
  const total = files.reduce((sum, f) => sum + gz(f), 0);
  measurements.bytes.totalGzip = total;
  assert.ok(total < 8 * 1024 * 1024, `compressed load ${total} bytes`);
});

test("a broken content file stops the start with the desktop's message naming the file and line", async () => {
  const context = await browser.newContext(phone);
  // The first scene's first name/value separator made "=": malformed JSON on its second line.
  await breakContentFile(context, "/content/scenes/Splash.json", (text) => text.replace(":", "="));
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(`${server.url}/ballstream.html`);
  await page.waitForFunction(() => document.getElementById("status").className === "failed", null,
                             { timeout: 60000 });
  const shown = await page.textContent("#status");
  // The lines the desktop build prints for the same file (ballstream run --content with it broken).
  const desktop = [
    "scenes/Splash.json: /: malformed JSON: [json.exception.parse_error.101] parse error at line 2, column 9: " +
      "syntax error while parsing object separator - invalid literal; last read: '\"name\"='; expected ':'",
    "cannot load the first scene of the build list",
  ];
  assert.equal(shown, "The game could not start:\n" + desktop.join("\n"));
  assert.deepEqual(errors, [], "the game reports the file instead of stopping on an error");
  assert.equal((await state(page)).frames, 0, "no frame is drawn after a failed start");
  await context.close();
});
