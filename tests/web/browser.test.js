// The web build in a real browser: headless Chromium on a phone-sized page with touch opens
// build-web/ballstream.html from a local server (compressed, as web/serve.py sends it), waits for the
// first frame, taps PLAY, plays, checks the game's state, wins, reloads and checks that the saved level
// survived; loses the WebGL context mid-level and sees the game drawn again; loads over a phone's
// network with the loading bar; starts a second visit offline; lays the page out for phones of other
// shapes and held sideways; and, with a content file broken on its way to the page, sees the desktop
// build's message for it.
//
// Run with scripts/web.sh test (it installs playwright-core outside the source tree). The game is
// read through the page's Module.gameState() and Module.findButton(), never from pixel positions.
// Screenshots go to $BALLSTREAM_WEB_SCREENSHOTS (default build-web/screenshots); the measurements
// (bytes on the wire, first frames, frame times at 2x and 3x, the offline start) are printed and written
// to build-web/measurements.json.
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
// A phone in portrait: 390 x 844 CSS pixels at 2 device pixels each; the same at 3, as most new phones.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const phone3x = { ...phone, deviceScaleFactor: 3 };
// The goals of a first visit over a phone's network: the bytes on the wire and the first frame at
// 10 Mbit/s with 50 ms of latency.
const maxFirstLoadBytes = 1.5e6;
const throttledFirstFrameGoalMs = 2500;
// What fails the test: the goal is measured and reported, but the start's share of it is CPU time,
// which a machine running other builds at the same time can double.
const maxThrottledFirstFrameMs = 5000;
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
// `query` may pick another first scene ("?scene=Sandbox"), which has no start button to wait for.
async function openGame(page, scene = "Game", query = "") {
  watch(page);
  await page.goto(`${server.url}/ballstream.html${query}`);
  await waitForGame(page, scene, scene === "Game");
}

// Errors on the page and the console's lines, kept on the page object.
function watch(page) {
  page.errors = [];
  page.consoleLines = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => page.consoleLines.push(m.text()));
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, as Chromium writes them): {width, height, at(x, y)}.
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), type = png[25];
  assert.ok(png[24] === 8 && (type === 2 || type === 6), "an 8-bit RGB(A) PNG");
  const idat = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString("latin1", at + 4, at + 8);
    if (kind === "IDAT") idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? out[y * stride + i - bpp] : 0, b = y ? out[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y ? out[(y - 1) * stride + i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + i] = (line[i] + predictor) & 255;
    }
  }
  return { width, height, at: (x, y) => [...out.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

// Colours on the page as a person sees it, sampled on a grid: a blank or lost canvas shows one.
async function colours(page) {
  const image = decodePng(await page.screenshot());
  const seen = new Set();
  for (let y = 0; y < image.height; y += 8)
    for (let x = 0; x < image.width; x += 8) seen.add(image.at(x, y).map((v) => v >> 3).join(","));
  return seen.size;
}

// Plays level 1 from PLAY through the stretch whose frames are timed; returns what was measured.
async function playLevelOneStretch(page) {
  await tapButton(page, "StartGame");
  await until(page, "the game to start", (s) => s.gameState === "InGame");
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
  return { played, measured: { gameSeconds: [from.gameTime, played.gameTime], balls: played.balls,
                               drawingBuffer: [played.display.width, played.display.height],
                               pixelRatio: played.display.pixelRatio, stepMs: played.stepMs,
                               stepMsPerSixtieth: (played.stepMs.mean * played.stepMs.count) / sixtieths,
                               cpuMs: played.cpuMs, intervalMs: played.intervalMs } };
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
  // The log reaches the console as plain text, without a terminal's colour codes.
  assert.deepEqual(page.consoleLines.filter((l) => l.includes("\x1b[")), [], "colour codes in the console");
}

const state = (page) => page.evaluate(() => Module.gameState());

// Waits until the game has drawn `count` more frames.
async function nextFrames(page, count) {
  const from = (await state(page)).frames;
  await page.waitForFunction((n) => Module.gameState().frames >= n, from + count, { polling: 20 });
}

// Where the action button of `type` is once it has settled (menus animate in, from nothing: a button
// of no size waiting to grow has not settled).
async function settledButton(page, type) {
  let last = null;
  for (let tries = 0; tries < 200; ++tries) {
    const r = await page.evaluate((t) => Module.findButton(t), type);
    if (r && r.width > 0 && r.height > 0 && last && JSON.stringify(r) === JSON.stringify(last)) return r;
    last = r;
    await nextFrames(page, 5);
  }
  assert.fail(`the ${type} button never settled: ${JSON.stringify(last)}`);
}

// Taps the action button of `type` once it has settled, as a player would.
async function tapButton(page, type) {
  const r = await settledButton(page, type);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  return r;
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

test("the start menu fills a phone screen in portrait, drawn at 2x, without scrolling", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  const s = await state(page);
  measurements.firstFrameMs = Math.round(s.firstFrameMs);
  assert.equal(s.gameState, "PreGame");

  // 390 x 844 is a 9:19.5 phone, within 9:16 to 9:21: the play area is the whole screen.
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, scrollW: document.documentElement.scrollWidth,
             scrollH: document.documentElement.scrollHeight,
             loading: getComputedStyle(document.getElementById("loading")).display };
  });
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 390, 844]);
  assert.ok(box.scrollW <= 390 && box.scrollH <= 844, "the page does not scroll");
  assert.equal(box.loading, "none", "the loading card is gone once the game draws");
  assert.deepEqual(s.screen, [780, 1688], "drawing buffer at 2x the CSS size");

  // The play button lies inside the play area.
  const play = await settledButton(page, "StartGame");
  assert.ok(play.x >= box.x && play.x + play.width <= box.x + box.width, "PLAY inside the canvas");
  assert.ok(play.y >= box.y && play.y + play.height <= box.y + box.height, "PLAY inside the canvas");
  // Android's ad placements on a phone that is not an iPhone.
  assert.deepEqual(s.ads, { interstitial: "Interstitial_Android", banner: "Banner_Android" });
  await page.screenshot({ path: path.join(shotDir, "web-start.png") });
  await context.close();
});

test("an iPhone gets the iOS ad placements", async () => {
  const context = await browser.newContext({
    ...phone, userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 " +
                         "(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1" });
  const page = await context.newPage();
  await openGame(page);
  assert.deepEqual((await state(page)).ads, { interstitial: "Interstitial_iOS", banner: "Banner_iOS" });
  await context.close();
});

test("the play area takes the phone's shape from 9:16 to 9:21 and a phone held sideways is asked to turn", async () => {
  const cases = [
    { name: "9:19.5", viewport: { width: 390, height: 844 }, canvas: [0, 0, 390, 844], turn: false },
    { name: "9:16", viewport: { width: 360, height: 640 }, canvas: [0, 0, 360, 640], turn: false },
    { name: "wider than 9:16", viewport: { width: 600, height: 800 }, canvas: [75, 0, 450, 800], turn: false },
    { name: "taller than 9:21", viewport: { width: 300, height: 800 }, canvas: [0, 50, 300, 700], turn: false },
    { name: "sideways", viewport: { width: 844, height: 390 }, turn: true, shot: "web-landscape.png" },
  ];
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  watch(page);
  for (const c of cases) {
    await page.setViewportSize(c.viewport);
    if (!page.url().startsWith(server.url)) await page.goto(`${server.url}/ballstream.html`);
    const got = await page.evaluate(async () => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const r = document.getElementById("canvas").getBoundingClientRect();
      const turn = document.getElementById("turn");
      return { canvas: [r.x, r.y, r.width, r.height], turn: getComputedStyle(turn).display !== "none",
               text: turn.textContent.trim() };
    });
    assert.equal(got.turn, c.turn, c.name);
    if (c.canvas) assert.deepEqual(got.canvas, c.canvas, c.name);
    if (c.turn) {
      assert.match(got.text, /Turn your phone/);
      await waitForGame(page, "Game");
      await page.screenshot({ path: path.join(shotDir, c.shot) });
    }
  }
  // A desktop window of the same sideways shape plays: it has no phone to turn.
  const desktop = await browser.newContext({ viewport: { width: 844, height: 390 } });
  const wide = await desktop.newPage();
  await wide.goto(`${server.url}/ballstream.html`);
  assert.equal(await wide.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
  await desktop.close();
  await context.close();
});

test("tapping PLAY starts a game that runs; sound starts with the touch; a button vibrates; two touches are two fingers", async () => {
  const context = await browser.newContext(phone);
  // Headless Chromium has no vibration motor: count what the page asks of it.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  await openGame(page);
  // No sound device before the first touch: the page's start does not pay for one.
  assert.equal(await page.evaluate(() => Module.soundState()), "none");

  // Frame times of the start menu.
  await page.evaluate(() => Module.resetFrameTimes());
  const menu = await until(page, "frames of the start menu", (s) => s.cpuMs && s.cpuMs.count >= 120);
  measurements.startScene = { cpuMs: menu.cpuMs, intervalMs: menu.intervalMs };

  // Level 1 in play from 1 s to 9 s of game time, before the balls can fill its goal: game time
  // advances while the game stays on, and the frames are timed (scene_bench times the same stretch of
  // the desktop build at 1/60 s a frame).
  const { measured } = await playLevelOneStretch(page);
  measurements.level1 = measured;
  assert.equal(await page.evaluate(() => Module.soundState()), "running", "sound runs after the first touch");
  await page.screenshot({ path: path.join(shotDir, "web-level.png") });

  // A press of the gate button buys a gate, whose feedback pulses the motor (0.06 s at 0.4: 24 ms).
  assert.deepEqual(await page.evaluate(() => window.vibrations), []);
  await tapButton(page, "Buy Gate");
  const pulsed = await until(page, "the purchase's feedback", (s) => s.haptics > 0);
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.equal(vibrations.length, pulsed.haptics, `vibrations ${JSON.stringify(vibrations)}`);
  assert.ok(vibrations.every((ms) => Number.isInteger(ms) && ms > 0) && vibrations.includes(24),
            `vibrations ${JSON.stringify(vibrations)}`);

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

test("a 3x phone is drawn at 2x its CSS size, and level 1 plays there", async () => {
  const context = await browser.newContext(phone3x);
  const page = await context.newPage();
  await openGame(page);
  const s = await state(page);
  assert.equal(s.display.devicePixelRatio, 3);
  assert.ok(s.display.pixelRatio <= 2, `pixel ratio ${s.display.pixelRatio}`);
  const { played, measured } = await playLevelOneStretch(page);
  measurements.level1At3x = measured;
  // Lowered while frames ran long, perhaps; never above 2x.
  assert.ok(played.display.pixelRatio <= 2 && played.display.width <= 780 && played.display.height <= 1688,
            `drawing buffer ${played.display.width} x ${played.display.height}`);
  assert.deepEqual(played.screen, [played.display.width, played.display.height], "touch input knows the size");
  await context.close();
});

test("a lost WebGL context comes back mid-level and the game is drawn again", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  await tapButton(page, "StartGame");
  await until(page, "two seconds of play", (s) => s.gameState === "InGame" && s.gameTime >= 2);
  const coloursBefore = await colours(page);
  assert.ok(coloursBefore > 20, `${coloursBefore} colours before the loss`);

  // The browser takes the context away, as a phone does to a page short of memory: the canvas shows
  // nothing of the game.
  await page.evaluate(() => {
    window.loseContext = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  const lost = await until(page, "the loss to be seen", (s) => s.display.contextLost);
  // The game sees the loss from the browser's event, and the page shows it from the next frame the
  // browser composes, which under load can come after the first screenshot: screenshots are taken
  // until one is blank.
  let shown = await colours(page);
  for (let tries = 0; shown > 2 && tries < 50; ++tries) {
    await page.waitForTimeout(100);
    shown = await colours(page);
  }
  assert.ok(shown <= 2, `a lost context shows a blank canvas (${shown} colours)`);
  // The game runs on undrawn: its time goes on, no frame is drawn.
  const onward = await until(page, "game time to go on", (s) => s.gameTime > lost.gameTime + 0.5);
  assert.equal(onward.gameState, "InGame");
  assert.ok(onward.frames <= lost.frames + 1, `frames drawn while lost: ${lost.frames} -> ${onward.frames}`);

  await page.evaluate(() => window.loseContext.restoreContext());
  const back = await until(page, "frames drawn on the restored context",
                           (s) => s.display.contextRestores === 1 && !s.display.contextLost && s.frames > onward.frames + 10);
  assert.equal(back.gameState, "InGame");
  assert.ok(back.display.drawCalls > 5, `draw calls after the restore: ${back.display.drawCalls}`);
  const coloursAfter = await colours(page);
  assert.ok(coloursAfter > coloursBefore / 2, `${coloursAfter} colours after the restore, ${coloursBefore} before`);
  await page.screenshot({ path: path.join(shotDir, "web-restored.png") });
  const glErrors = page.consoleLines.filter((l) => /WebGL: INVALID|does not belong to this context/.test(l));
  assert.deepEqual(glErrors, [], "GL errors after the restore");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a won level is saved in the browser and survives a reload", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, "Game", "?dev=1");
  const before = await state(page);
  await tapButton(page, "StartGame");
  await until(page, "the game to start", (s) => s.gameState === "InGame");

  // The development keys (the page offers them with ?dev=1) win (Left Shift with W); the won level is
  // saved at once. Each key is held over a frame, as a hand would, since the game reads the keys once
  // per frame.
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

test("the page a player gets has no development keys", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  await tapButton(page, "StartGame");
  await until(page, "the game to start", (s) => s.gameState === "InGame");
  for (const [key, down] of [["ShiftLeft", true], ["KeyW", true], ["KeyW", false], ["ShiftLeft", false]]) {
    await (down ? page.keyboard.down(key) : page.keyboard.up(key));
    await nextFrames(page, 2);
  }
  await nextFrames(page, 10);
  assert.equal((await state(page)).gameState, "InGame", "Left Shift with W won the level without ?dev=1");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("balls stream through the gates of the sandbox course in the browser", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page, "Sandbox", "?scene=Sandbox&dev=1");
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

test("the first load over a phone's network is compressed and shows its progress until the game draws", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  watch(page);
  const wire = {};
  page.on("requestfinished", async (request) => {
    const sizes = await request.sizes();
    const response = await request.response();
    wire[new URL(request.url()).pathname.slice(1)] = {
      bytes: sizes.responseHeadersSize + sizes.responseBodySize,
      encoding: (response && response.headers()["content-encoding"]) || "identity" };
  });
  // 10 Mbit/s down with 50 ms of latency each way, the cache off: a first visit.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 50, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
  // The loading bar's readings, taken on every change of the page's bar until the game draws.
  await context.addInitScript(() => {
    window.barReadings = [];
    document.addEventListener("DOMContentLoaded", () => {
      const bar = document.getElementById("bar"), what = document.getElementById("what");
      new MutationObserver(() => window.barReadings.push([Number(bar.getAttribute("aria-valuenow")), what.textContent]))
        .observe(bar, { attributes: true });
    });
  });
  await page.goto(`${server.url}/ballstream.html`);
  await waitForGame(page, "Game");
  const s = await state(page);
  measurements.throttledFirstFrame = {
    network: "10 Mbit/s down, 50 ms latency", firstFrameMs: Math.round(s.firstFrameMs),
    goalMs: throttledFirstFrameGoalMs, goalMet: s.firstFrameMs < throttledFirstFrameGoalMs,
    // When the program's entry ran (the code and content were in) and how long the game's start took.
    entryMs: Math.round(s.startMs.main), startTookMs: Math.round(s.startMs.end - s.startMs.begin) };
  assert.ok(s.firstFrameMs < maxThrottledFirstFrameMs, `first frame after ${s.firstFrameMs} ms at 10 Mbit/s`);

  for (const f of ["ballstream.html", "ballstream.js", "ballstream.wasm", "ballstream.data"])
    assert.equal(wire[f] && wire[f].encoding, "br", `${f} sent compressed: ${JSON.stringify(wire[f])}`);
  const total = Object.values(wire).reduce((sum, f) => sum + f.bytes, 0);
  measurements.firstLoad = { bytesOnTheWire: total, files: wire };
  assert.ok(total <= maxFirstLoadBytes, `first load ${total} bytes on the wire`);

  // The bar rose through the downloads of both the code and the content, never back, to 100 %.
  const readings = await page.evaluate(() => window.barReadings);
  const values = readings.map((r) => r[0]);
  assert.ok(values.every((v, i) => i === 0 || v >= values[i - 1]), `bar readings ${values}`);
  assert.equal(values[values.length - 1], 100);
  assert.ok(values.filter((v) => v > 0 && v < 100).length >= 5, `bar readings ${values}`);
  assert.ok(readings.some((r) => /code/.test(r[1])) && readings.some((r) => /levels/.test(r[1])),
            `labels ${[...new Set(readings.map((r) => r[1].replace(/[0-9]+%/, "")))]}`);
  await context.close();
});

test("a second visit starts with the network off", async () => {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  // The service worker is registered after the first frame and keeps every file of the build.
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const cache = await caches.open((await caches.keys()).find((k) => k.startsWith("ballstream-")));
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  });
  for (const f of ["ballstream.html", "ballstream.js", "ballstream.wasm", "ballstream.data", "manifest.webmanifest"])
    assert.ok(cached.includes(f), `${f} cached: ${cached}`);

  await context.setOffline(true);
  await page.goto(`${server.url}/ballstream.html?scene=Game`);
  await waitForGame(page, "Game");
  const s = await state(page);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  measurements.offlineSecondVisit = { firstFrameMs: Math.round(s.firstFrameMs), scene: s.scene };
  // The manifest makes the page installable, with its icons.
  const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
  assert.equal(manifest.start_url, "ballstream.html");
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ["192x192", "512x512"]);
  await context.close();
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

// The inspector's state (web/InspectorPage.h) and its edit and save, as the fields panel does them.
const inspector = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._ballstream_inspector_state())));

// The share of a row of the page's pixels (CSS y, from x0 to x1) in Dear ImGui's title bar colours,
// focused or not: the overlay's panels are drawn there.
async function titleBarShare(page, y, x0, x1) {
  const image = decodePng(await page.screenshot());
  const scale = image.width / phone.viewport.width;
  const titles = [[10, 10, 10], [41, 74, 122]];
  let hits = 0, all = 0;
  for (let x = x0; x < x1; x += 2, ++all) {
    const p = image.at(Math.round(x * scale), Math.round(y * scale));
    if (titles.some((t) => t.every((v, i) => Math.abs(v - p[i]) <= 4))) ++hits;
  }
  return hits / all;
}

test("?inspect=1 draws the inspector over a game that plays on, takes touches only on its panels and saves a field as a download", async () => {
  const context = await browser.newContext({ ...phone, acceptDownloads: true });
  const page = await context.newPage();
  watch(page);
  const fetched = [];
  page.on("request", (r) => fetched.push(new URL(r.url()).pathname.slice(1)));
  await page.goto(`${server.url}/ballstream.html?inspect=1`);
  await waitForGame(page, "Game", true);
  // The inspector's own build of the code, with the page's one content file.
  assert.ok(fetched.includes("ballstream-inspect.wasm") && !fetched.includes("ballstream.wasm"), `fetched ${fetched}`);
  assert.ok(fetched.includes("ballstream.data") && !fetched.includes("ballstream-inspect.data"), `fetched ${fetched}`);
  assert.equal((await inspector(page)).open, true);
  // The time controls' title bar across the top left.
  assert.ok((await titleBarShare(page, 12, 60, 150)) > 0.9, "the inspector's panels are drawn");

  // PLAY lies in the free middle of the page: the game takes the touch and plays.
  await tapButton(page, "StartGame");
  const playing = await until(page, "a second of play", (s) => s.gameState === "InGame" && s.gameTime >= 1);
  // A finger on the time panel's Pause button is the overlay's: the game sees no finger, and stops.
  const cdp = await context.newCDPSession(page);
  const pause = { x: 40, y: 40, id: 3 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pause] });
  await nextFrames(page, 3);
  assert.deepEqual((await state(page)).fingers, [], "the game saw a touch on the overlay");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._ballstream_inspector_state())).paused, null,
                             { timeout: 10000, polling: 50 });
  const paused = await state(page);
  await nextFrames(page, 10);
  const still = await state(page);
  assert.equal(still.gameTime, paused.gameTime, "paused game time");
  assert.ok(still.frames >= paused.frames + 10, "frames go on while paused");
  await page.touchscreen.tap(pause.x, pause.y);
  const resumed = await until(page, "the game to go on", (s) => s.gameTime > still.gameTime + 0.5);
  assert.equal(resumed.gameState, "InGame");
  assert.ok(resumed.gameTime > playing.gameTime);

  // A gate's field edited and saved: the page offers the level file with that one line changed.
  const edit = await page.evaluate(() => Module.ccall("ballstream_inspector_edit", "string",
    ["string", "string", "string", "string"], ["", "FlexibleGate", "startLength", "2.65"]));
  assert.equal(edit, "");
  const ins = await inspector(page);
  assert.equal(ins.pending, 1);
  assert.match(ins.selected, /Gate/);
  const [download, status] = await Promise.all([
    page.waitForEvent("download"),
    page.evaluate(() => Module.ccall("ballstream_inspector_save", "string", [], [])),
  ]);
  assert.equal(status, "Saved prefabs/levels/Level1.json (downloaded as Level1.json)");
  assert.equal(download.suggestedFilename(), "Level1.json");
  const was = fs.readFileSync(path.join(root, "content/prefabs/levels/Level1.json"), "utf8").split("\n");
  const now = fs.readFileSync(await download.path(), "utf8").split("\n");
  assert.equal(now.length, was.length);
  const changed = now.map((line, i) => [was[i], line]).filter(([a, b]) => a !== b);
  assert.deepEqual(changed, [['       "startLength": 2.2', '       "startLength": 2.65']]);

  // A few seconds of play for the stats graph, then the picture for the README.
  await until(page, "more play", (s) => s.gameTime >= resumed.gameTime + 3);
  assert.equal((await state(page)).gameState, "InGame");
  await page.screenshot({ path: path.join(shotDir, "web-inspector.png") });
  assert.deepEqual(page.errors, []);
  await context.close();
});
