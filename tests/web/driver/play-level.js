// Plays the web build in Debian's Chromium as a phone would: a 390x844 screen at 3x with touch,
// a fresh profile, level 1 played by touch, screenshots, then the save checked across a page hide,
// a killed browser and a reload. Any console error fails the run.
//   node play-level.js SITE_DIR OUT_DIR
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error("usage: node play-level.js SITE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const START = "UIRoot/Root/MainPanel/Buttom/Start";
const ATTACK = "UIRoot/Root/MainPanel/Battle/Attack";
const COLLECT = "UIRoot/Root/WinPanel/Root/Get";
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// SwiftShader draws the 2x canvas of a 3x phone at 2-3 frames a second, and the game's time runs
// at most 0.1 s a frame: at ratio 1 level 1 takes about a minute instead of four.
const PIXEL_RATIO = 1;
const QUERY = "/?seed=7&pixelratio=" + PIXEL_RATIO;

// The whole run stops itself, whatever hangs.
const deadline = setTimeout(() => report(new TestFailure("the run took longer than 20 minutes")), 20 * 60 * 1000);

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain",
};

// The site folder, then the test's input scripts, over loopback; paths outside them are refused.
function serve(roots) {
  const bases = roots.map((r) => path.resolve(r));
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const name = "." + decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    const file = bases.map((base) => path.resolve(base, name))
      .find((f, i) => f.startsWith(bases[i] + path.sep) && fs.existsSync(f) && fs.statSync(f).isFile());
    if (!file) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

let browser = null;
let server = null;
const consoleLines = [];
const problems = [];

let currentPage = null;

class TestFailure extends Error {}

// Stops the run; main's catch reports it.
function fail(message) {
  throw new TestFailure(message);
}

async function report(error) {
  console.error("web test: FAILED: " + (error instanceof TestFailure ? error.message : error.stack || error));
  const tail = consoleLines.slice(-40).map((l) => "  [" + l.type + "] " + l.text).join("\n");
  if (tail)
    console.error("last console lines:\n" + tail);
  if (currentPage)
    await currentPage.screenshot({ path: path.join(outDir, "web-failure.png") }).catch(() => {});
  if (browser && browser.process())
    browser.process().kill("SIGKILL");
  process.exit(1);
}

function findChromium() {
  if (process.env.POLYPOD_CHROMIUM)
    return process.env.POLYPOD_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate))
        return candidate;
    }
  }
  fail("no chromium on PATH (set POLYPOD_CHROMIUM)");
}

async function launch(profile) {
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
  ];
  // Chromium will not start as root with its sandbox; players never run it so.
  if (process.getuid && process.getuid() === 0)
    args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), headless: false, userDataDir: profile, args,
                            defaultViewport: null, protocolTimeout: 120000 });
}

async function openPage(b, url) {
  const page = (await b.pages())[0] || (await b.newPage());
  await page.setViewport(PHONE);
  page.on("console", (msg) => {
    const line = { type: msg.type(), text: msg.text() };
    consoleLines.push(line);
    if (line.type === "error" || line.text.startsWith("E "))
      problems.push(line.text);
  });
  page.on("pageerror", (error) => problems.push("page error: " + error.message));
  await page.goto(url, { waitUntil: "load", timeout: 120000 });
  currentPage = page;
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitUntil(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value)
      return value;
    if (problems.length)
      fail("console error while waiting for " + (typeof what === "function" ? what() : what) + ": " + problems[0]);
    if (Date.now() > end)
      fail("gave up after " + seconds + " s waiting for " + (typeof what === "function" ? what() : what));
    await sleep(250);
  }
}

// The centre of a UI element in CSS pixels, or null while it is not on screen.
function locate(page, objectPath) {
  return page.evaluate((p) => {
    const M = window.Module;
    if (!M || !M.calledRun || !M._polypod_locate)
      return null;
    const xy = M._malloc(8);
    const found = M.ccall("polypod_locate", "number", ["string", "number"], [p, xy]);
    const at = found ? { x: M.getValue(xy, "float"), y: M.getValue(xy + 4, "float") } : null;
    M._free(xy);
    return at;
  }, objectPath);
}

function saved(page, key) {
  return page.evaluate((k) => {
    const text = window.Module.ccall("polypod_load", "string", ["string"], [k]);
    return text ? JSON.parse(text) : null;
  }, key);
}

// The state of the page's Web Audio context ("suspended", "running"), or "none" without one.
function audioState(page) {
  return page.evaluate(() => {
    const sdl = window.Module && window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  });
}

const loggedLine = (text) => () => consoleLines.some((l) => l.text.includes(text));

async function touch(client, type, points) {
  await client.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
}

// Taps the element until done() holds: a panel fading out may still take the first taps.
async function tapUntil(page, client, objectPath, seconds, what, done) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await done())
      return;
    const at = await locate(page, objectPath);
    if (at) {
      await touch(client, "touchStart", [at]);
      await sleep(120);
      await touch(client, "touchEnd", []);
      for (let i = 0; i < 8; ++i) {
        await sleep(250);
        if (await done())
          return;
      }
    } else {
      await sleep(250);
    }
    if (problems.length)
      fail("console error while tapping for " + what + ": " + problems[0]);
  }
  fail("gave up after " + seconds + " s tapping " + objectPath + " for " + what);
}

const started = Date.now();
function step(text) {
  console.log("web test: " + ((Date.now() - started) / 1000).toFixed(1) + " s: " + text);
}

// Waits for the copy to IndexedDB that follows the last save.
async function savesSettled(page) {
  const before = await page.evaluate(() => window.polypodSaves || 0);
  await waitUntil("a save to reach IndexedDB", 30, async () => (await page.evaluate(() => window.polypodSaves || 0)) > before);
}

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function frameTimes(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    const work = [], intervals = [];
    let last = performance.now();
    const end = last + s * 1000;
    function tick(now) {
      intervals.push(now - last);
      last = now;
      work.push(window.Module._polypod_frame_ms());
      if (now < end)
        requestAnimationFrame(tick);
      else
        resolve({ work, intervals });
    }
    requestAnimationFrame(tick);
  }), seconds);
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : 0;
}

async function main() {
  server = await serve([siteDir, path.join(__dirname, "..", "scripts")]);
  const origin = "http://127.0.0.1:" + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "polypod-web-profile-"));

  // 1. A fresh profile: the game boots to its main panel on a WebGL 2 canvas at the capped ratio.
  browser = await launch(profile);
  let page = await openPage(browser, origin + QUERY);
  step("page loaded");
  await waitUntil("the main panel's Start button", 120, () => locate(page, START));
  if (!consoleLines.some((l) => /^I GL OpenGL ES 3\.0 \(WebGL 2\.0/.test(l.text)))
    fail("no WebGL 2 context was reported");
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height };
  });
  const ratio = Math.min(PHONE.deviceScaleFactor, PIXEL_RATIO);
  if (canvas.width !== PHONE.width * ratio || canvas.height !== PHONE.height * ratio)
    fail("canvas is " + canvas.width + "x" + canvas.height + ", not the viewport at ratio " + ratio);
  if (!consoleLines.some((l) => /^I audio: .* output at/.test(l.text)))
    fail("the sound device did not open");
  const fresh = await saved(page, "PlayerInfo");
  if (!fresh || fresh.Level !== 0)
    fail("a fresh profile should start from the default save: " + JSON.stringify(fresh));
  await sleep(1500);
  await page.screenshot({ path: path.join(outDir, "web-main-panel.png") });

  // 2. Level 1 by touch: tap Start, steer with one finger (a second one joins and must not steer),
  //    strike the boss, collect the win.
  const client = await page.createCDPSession();
  step("main panel up");
  const audioBefore = await audioState(page);
  await tapUntil(page, client, START, 60, "level 1 to start", loggedLine("Publisher:LevelStarted:1"));
  step("level 1 started");
  // A phone's browser holds a page's sound until the first touch, which SDL answers by resuming it.
  // Headless Chromium grants sound at once, so this shows the sound runs, not the unlock itself.
  let audioAfter = audioBefore;
  await waitUntil(() => "the sound to run after the first touch (it is " + audioAfter + ")", 10,
                  async () => (audioAfter = await audioState(page)) === "running");
  step("sound " + audioBefore + " before the first touch, " + audioAfter + " after");
  // The steer of the desktop's golden run: the monster runs while the finger is held; a little
  // right takes it through the good gates.
  const y = PHONE.height * 0.7;
  const at = (fraction) => ({ x: PHONE.width * fraction, y });
  await sleep(500);
  await touch(client, "touchStart", [at(0.5)]);
  for (const fraction of [0.53, 0.56, 0.52]) {
    await sleep(500);
    await touch(client, "touchMove", [at(fraction)]);
  }
  // A second finger lands and sweeps the screen; only the first one steers, or the run hits the
  // bad gates and the level is lost.
  await sleep(300);
  await touch(client, "touchStart", [at(0.52), { x: PHONE.width * 0.1, y: PHONE.height * 0.5 }]);
  for (const fraction of [0.3, 0.6, 0.9]) {
    await sleep(200);
    await touch(client, "touchMove", [at(0.52), { x: PHONE.width * fraction, y: PHONE.height * 0.5 }]);
  }
  await touch(client, "touchMove", [at(0.52)]); // the second finger lifts
  const timing = await frameTimes(page, 4);
  await page.screenshot({ path: path.join(outDir, "web-run.png") });
  await waitUntil("the boss strike", 300, () => locate(page, ATTACK));
  await touch(client, "touchEnd", []);
  step("at the boss");
  await tapUntil(page, client, ATTACK, 60, "the strike", loggedLine("Publisher:LevelCompleted:1"));
  step("boss struck");
  await waitUntil("the win panel", 120, () => locate(page, COLLECT));
  await sleep(1500);
  await page.screenshot({ path: path.join(outDir, "web-win-panel.png") });
  await tapUntil(page, client, COLLECT, 30, "the win to be collected", async () => !(await locate(page, COLLECT)));
  step("win collected");
  await waitUntil("the main panel again", 60, () => locate(page, START));
  await sleep(2000);

  // 3. Page hidden: the game saves on focus loss, and the save reaches IndexedDB at once. Coming
  //    back stamps the time in memory only (offline earnings count from it); hiding again must
  //    save that stamp.
  await setHidden(page, true);
  await sleep(500);
  await setHidden(page, false);
  await sleep(1500);
  const beforeHide = await saved(page, "PlayerInfo");
  const settled = savesSettled(page);
  await setHidden(page, true);
  await settled;
  const won = await saved(page, "PlayerInfo");
  if (!(won.Level > fresh.Level))
    fail("the won level was not saved: " + JSON.stringify(won));
  if (!(won.WorldInfos[0].Money > fresh.WorldInfos[0].Money))
    fail("collecting the win paid nothing: Money " + fresh.WorldInfos[0].Money + " -> " + won.WorldInfos[0].Money);
  if (!(won.OfflineTime > beforeHide.OfflineTime))
    fail("hiding the page saved nothing new (OfflineTime " + beforeHide.OfflineTime + " -> " + won.OfflineTime + ")");
  step("page hide saved (Money " + fresh.WorldInfos[0].Money + " -> " + won.WorldInfos[0].Money + ")");
  // 4. The browser killed (no page-hide event at all), then opened again on the same profile: the
  //    hide's save is there, and so are the level and the money.
  browser.process().kill("SIGKILL");
  await sleep(500);
  browser = await launch(profile);
  page = await openPage(browser, origin + QUERY);
  await waitUntil("the main panel after the restart", 120, () => locate(page, START));
  const restarted = await saved(page, "PlayerInfo");
  // The game may save again while it boots (a later stamp); an older one means the hide's save was lost.
  if (!(restarted.OfflineTime >= won.OfflineTime))
    fail("the hide's save was lost: OfflineTime " + won.OfflineTime + " saved, " + restarted.OfflineTime + " after the restart");
  for (const [name, a, b] of [
    ["UnlockProgress", won.WorldInfos[0].UnlockProgress, restarted.WorldInfos[0].UnlockProgress],
    ["Level", won.Level, restarted.Level],
    ["Money", won.WorldInfos[0].Money, restarted.WorldInfos[0].Money],
  ]) {
    if (a !== b)
      fail(name + " was " + a + " when saved and " + b + " after the restart");
  }

  step("save kept across a killed browser");
  // 5. A plain reload keeps them too.
  await page.reload({ waitUntil: "load" });
  await waitUntil("the main panel after the reload", 120, () => locate(page, START));
  const reloaded = await saved(page, "PlayerInfo");
  if (reloaded.Level !== won.Level || reloaded.WorldInfos[0].Money !== won.WorldInfos[0].Money)
    fail("the reload lost the save: " + JSON.stringify(reloaded));

  step("save kept across a reload");
  // 6. The URL's options reach the game: a script that waits for the main panel and quits.
  await page.goto(origin + QUERY + "&script=quit.txt", { waitUntil: "load" });
  await waitUntil("the script to end the run", 120, () => page.evaluate(() => window.polypodExitCode !== undefined));
  const exitCode = await page.evaluate(() => window.polypodExitCode);
  if (exitCode !== 0)
    fail("the scripted run ended with exit code " + exitCode);

  if (problems.length)
    fail("console errors: " + problems.join(" | "));
  const stats = {
    frameWorkMsMedian: median(timing.work), frameIntervalMsMedian: median(timing.intervals), frames: timing.work.length,
  };
  fs.writeFileSync(path.join(outDir, "web-frame-times.json"), JSON.stringify(stats, null, 2) + "\n");
  console.log("web test: level 1 played, saves kept; frame work " + stats.frameWorkMsMedian.toFixed(2) +
              " ms, frame interval " + stats.frameIntervalMsMedian.toFixed(2) + " ms (medians)");
  console.log("web test: screenshots in " + outDir);
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  clearTimeout(deadline);
}

main().catch(report);
