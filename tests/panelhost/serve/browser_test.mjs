// The page of `panelhost serve` in a real browser: Debian's chromium,
// headless, driven by playwright-core. run_browser_test.sh starts it; CTest
// gives the program, the module files and the source tree in
// SERVE_TEST_PANELHOST, SERVE_TEST_GAUGES and SERVE_TEST_SOURCE.
//
// On the demo panel (KVX and the attitude director): the windows under their
// [Window Titles] titles and their frames, the readout of what is under the
// pointer beside it, a click on KVX's next-point button, a click off every gauge, the
// panel lights and the night look in a screenshot, a typed variable moving
// the attitude sphere, a dragged one, and the frames on one core, alone and
// under a flood of bad requests (the frame rate is printed as a measurement;
// what is asserted is only that the frames keep coming). With a flight, paused and stepped: the
// canvas against the frames that `panelhost render` writes. On a panel of
// helicopter gauges: a typed variable moving a needle, failure key 20
// dropping the needles, and a knob's event in the event log. With --edit,
// on a copy of the demo panel's folder: gauges dragged, sized by a corner,
// snapped and added from the list, an undo and a save, then the file and a
// render of it against what the page showed; a save refused where the file
// changed on disk, and the reload. Without --edit the page has no edit mode.
//
// Waits are for a condition, each with a generous limit; nothing here
// depends on how fast the machine is. How fast the panel draws is the
// benchmarks' to say (bench/).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const program = process.env.SERVE_TEST_PANELHOST;
const gauges = process.env.SERVE_TEST_GAUGES;
const source = process.env.SERVE_TEST_SOURCE;
const chromiumPath = process.env.SERVE_TEST_CHROMIUM;
// Where to keep a screenshot of the page with the pointer on a gauge, to look at; none without it.
const screenshotDir = process.env.SERVE_TEST_SCREENSHOT_DIR;
const panelCore = process.env.SERVE_TEST_PANEL_CORE ?? "0";
const demoPanel = path.join(source, "panels/demo/panel.cfg");
const helicopterPanel = path.resolve("helicopter_panel.cfg");
const helicopterFlight = path.resolve("helicopter_flight.txt");

const waitLimitMs = 30000;      // for any condition to come true
const rateWindowMs = 3000;      // over which a frame rate is measured
// A page whose frames keep coming shows at least one a second on any
// machine, however slow or busy; one that stalls shows none.
const instrumented = process.env.SERVE_TEST_INSTRUMENTED === "1";
const rateFloorFps = 1;
const floodWorkers = 16;        // requests in flight at once during the flood
const floodMaxRequests = 4000;  // the flood's bound in count (and rateWindowMs in time)

// ---- the programs --------------------------------------------------------------

// `panelhost serve` on a free port of the loopback address, on the panel's
// own core; resolves once it prints its address.
function startServe(args) {
  const child = spawn("taskset", ["-c", panelCore, program, "serve", ...args, "--port", "0"], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let out = "";
  let err = "";
  const exited = new Promise((done) => child.on("exit", (code, signal) => done({ code, signal })));
  child.stderr.on("data", (d) => { err += d; });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("serve printed no address: " + out + err)), waitLimitMs);
    child.stdout.on("data", (d) => {
      out += d;
      const m = /on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (!m) return;
      clearTimeout(timer);
      resolve({
        url: m[1],
        firstLine: out.split("\n")[0],
        stderr: () => err,
        async stop() {
          child.kill("SIGTERM");
          return exited;
        },
      });
    });
    exited.then(({ code }) => { clearTimeout(timer); reject(new Error("serve ended (" + code + "): " + err)); });
  });
}

async function api(server, call, body) {
  const r = await fetch(server.url + call.replace(/^\//, ""), body === undefined ? {} : {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  const text = await r.text();
  return { status: r.status, json: JSON.parse(text) };
}

async function waitFor(what, condition) {
  const end = Date.now() + waitLimitMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) assert.fail("waited in vain for " + what);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// The texts of a gauge, as the host prints it.
async function texts(server, gaugeName) {
  const { json } = await api(server, "/api/gauges");
  const g = json.gauges.find((x) => x.gauge === gaugeName);
  return g.elements.filter((e) => e.kind === "string").map((e) => e.text);
}

async function needleAngle(server, gaugeName) {
  const { json } = await api(server, "/api/gauges");
  const g = json.gauges.find((x) => x.gauge === gaugeName);
  return g.elements.find((e) => e.kind === "needle").angle;
}

// ---- the page ------------------------------------------------------------------------

let browser;
const servers = [];
let scratch;

before(async () => {
  assert.ok(program && gauges && source && chromiumPath, "the test needs the variables that CTest sets");
  scratch = mkdtempSync(path.join(tmpdir(), "serve_browser_"));
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--no-sandbox"] });
});

after(async () => {
  if (browser) await browser.close();
  for (const s of servers) await s.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

async function serve(args) {
  const s = await startServe(args);
  servers.push(s);
  return s;
}

async function stopServer(s) {
  servers.splice(servers.indexOf(s), 1);
  return s.stop();
}

// A page on the server, once its first window shows a frame.
async function openPage(server) {
  const page = await browser.newPage({ viewport: { width: 1500, height: 1000 } });
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(server.url);
  await page.waitForFunction(() => (window.panelStats.frames[0] || 0) > 0, null, { timeout: waitLimitMs });
  page.problems = problems;
  return page;
}

// Waits until the window has shown a frame numbered `frame` or later.
async function shownFrom(page, frame) {
  await page.waitForFunction((f) => (window.panelStats.lastFrame[0] ?? -1) >= f, frame, { timeout: waitLimitMs });
}

// The canvas pixels of a box of window 00, kept in the page under a name.
async function keep(page, name, box) {
  await page.evaluate(({ name, box }) => {
    const c = document.getElementById("window-00");
    window.kept = window.kept || {};
    window.kept[name] = c.getContext("2d").getImageData(box.x, box.y, box.w, box.h).data;
  }, { name, box });
}

// How many pixels differ between two kept pictures.
async function differing(page, a, b) {
  return page.evaluate(({ a, b }) => {
    const p = window.kept[a], q = window.kept[b];
    if (p.length !== q.length) return -1;
    let n = 0;
    for (let i = 0; i < p.length; i += 4) n += p[i] !== q[i] || p[i + 1] !== q[i + 1] || p[i + 2] !== q[i + 2];
    return n;
  }, { a, b });
}

// A PNG (bytes) decoded in the page and kept under a name.
async function keepPng(page, name, bytes) {
  await page.evaluate(async ({ name, base64 }) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([data], { type: "image/png" }));
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext("2d");
    context.drawImage(picture, 0, 0);
    window.kept = window.kept || {};
    window.kept[name] = context.getImageData(0, 0, picture.width, picture.height).data;
    window.kept[name + ":size"] = [picture.width, picture.height];
  }, { name, base64: Buffer.from(bytes).toString("base64") });
}

// Mean red, green and blue of a kept picture.
async function meanColour(page, name) {
  return page.evaluate((name) => {
    const p = window.kept[name];
    const sum = [0, 0, 0];
    for (let i = 0; i < p.length; i += 4) { sum[0] += p[i]; sum[1] += p[i + 1]; sum[2] += p[i + 2]; }
    return sum.map((s) => s / (p.length / 4));
  }, name);
}

async function canvasBox(page) {
  return page.locator("#window-00").boundingBox();
}

// A screenshot of a box of window 00, kept in the page.
async function keepScreenshot(page, name, box) {
  const c = await canvasBox(page);
  const shot = await page.screenshot({ clip: { x: c.x + box.x, y: c.y + box.y, width: box.w, height: box.h } });
  await keepPng(page, name, shot);
}

// Sets a variable by typing into its field, as a user does, and waits for
// the frame that shows it.
async function typeVariable(page, server, name, value) {
  await page.fill("#search", name);
  const field = page.locator("#var-" + name);
  await field.fill(String(value));
  await field.press("Enter");
  const shown = await waitFor(name + " = " + value, async () => {
    const { json } = await api(server, "/api/state");
    return json.variables[name] === value ? json : null;
  });
  await shownFrom(page, shown.frame + 1);
}

// The demo panel's boxes in window 00 (panels/demo/panel.cfg).
const select1Box = { x: 30, y: 110, w: 250, h: 40 };
const adiBox = { x: 322, y: 66, w: 297, h: 299 };
const nextPoint = { x: 263, y: 124 };

let demo;
let demoPage;

test("the page shows each window at its size and its frames keep coming", async () => {
  demo = await serve([demoPanel, "--gauges", gauges, "--fps", "60"]);
  assert.match(demo.firstLine, /^serving .*panel\.cfg on http:\/\/127\.0\.0\.1:\d+\/ \(Ctrl-C stops\)$/);
  demoPage = await openPage(demo);
  const size = await demoPage.evaluate(() => {
    const c = document.getElementById("window-00");
    return [c.width, c.height, c.getBoundingClientRect().width, c.getBoundingClientRect().height];
  });
  assert.deepEqual(size, [640, 380, 640, 380]);
  // The window under its [Window Titles] title.
  assert.equal((await api(demo, "/api/panel")).json.windows[0].title, "Demo Panel");
  assert.equal(await demoPage.textContent("figcaption"), "Demo Panel  [Window00]  640 × 380");
  const first = await demoPage.evaluate(() => window.panelStats.lastFrame[0]);
  await shownFrom(demoPage, first + 10);
  assert.equal(await demoPage.textContent("#flight-file"), "no flight: the variables hold what you set");
  assert.equal(await demoPage.isDisabled("#play"), true);
  // Opened without --edit: no edit mode, and the file cannot be changed.
  assert.equal((await api(demo, "/api/panel")).json.editable, false);
  assert.equal(await demoPage.isHidden("#edit"), true);
  const refused = await api(demo, "/api/edit", { op: "move", window: 0, gauge: 0, x: 1, y: 1 });
  assert.equal(refused.status, 403);
});

test("a click on KVX's next-point button shows the next point", async () => {
  const box = await canvasBox(demoPage);
  assert.deepEqual(await texts(demo, "select1"), ["EDDF", "NOVEMBER"]);
  await keep(demoPage, "select1 before", select1Box);

  await demoPage.mouse.move(box.x + nextPoint.x + 0.5, box.y + nextPoint.y + 0.5);
  await waitFor("the pointer's place", async () =>
    (await demoPage.textContent("#under")) ===
      "KVX!select1 · dial (233, 14) · click area 2 (callback, left) · cursor 1 (up_arrow)");
  const cursor = await demoPage.evaluate(() => document.querySelector("canvas").style.cursor);
  assert.match(cursor, /^url\("data:image\/svg\+xml,.*n-resize$/, "the up-arrow cursor of the area");
  // The readout stands beside the pointer, on the page's view, not below the windows.
  const pointer = { x: box.x + nextPoint.x + 0.5, y: box.y + nextPoint.y + 0.5 };
  const readout = await demoPage.locator("#under").boundingBox();
  const view = demoPage.viewportSize();
  assert.ok(readout, "the readout shows");
  assert.ok(Math.abs(readout.x - pointer.x) <= 40 && Math.abs(readout.y - pointer.y) <= 40,
    "the readout at " + JSON.stringify(readout) + ", the pointer at " + JSON.stringify(pointer));
  assert.ok(readout.x >= 0 && readout.y >= 0 && readout.x + readout.width <= view.width &&
    readout.y + readout.height <= view.height, "the readout lies in the view: " + JSON.stringify(readout));
  if (screenshotDir) await demoPage.screenshot({ path: path.join(screenshotDir, "serve_readout.png") });

  // The button answers the left button alone: a right click does nothing.
  await demoPage.mouse.down({ button: "right" });
  await demoPage.mouse.up({ button: "right" });
  await waitFor("the right click's answer", async () =>
    (await demoPage.textContent("#message")) ===
      "right click on KVX!select1 at dial (233, 14): on click area 2, which answers left, not right");
  assert.deepEqual(await texts(demo, "select1"), ["EDDF", "NOVEMBER"]);

  await demoPage.mouse.down();
  await demoPage.mouse.up();
  await waitFor("the next point", async () => (await texts(demo, "select1"))[1] === "NOVEMBER 1");
  await waitFor("the click's answer", async () =>
    (await demoPage.textContent("#message")) === "left click on KVX!select1 at dial (233, 14): click area 2 (callback)");
  const { json } = await api(demo, "/api/state");
  await shownFrom(demoPage, json.frame + 1);
  await keep(demoPage, "select1 after", select1Box);
  assert.ok((await differing(demoPage, "select1 before", "select1 after")) > 50, "the point's name is drawn anew");
});

test("a click off every gauge shows the host's refusal", async () => {
  const box = await canvasBox(demoPage);
  await demoPage.mouse.click(box.x + 5.5, box.y + 300.5);
  await waitFor("the refusal", async () =>
    (await demoPage.textContent("#message")) === "window pixel (5, 300) of [Window00] is on no gauge");
  await waitFor("the readout names the window by its title", async () =>
    (await demoPage.textContent("#under")) === "Demo Panel (5, 300): no gauge");
  assert.equal(await demoPage.getAttribute("#message", "class"), "bad");
  assert.deepEqual(await texts(demo, "select1"), ["EDDF", "NOVEMBER 1"]);
});

test("the lights switch gives the attitude director its night look, and back", async () => {
  await keepScreenshot(demoPage, "day", adiBox);
  assert.equal(await demoPage.textContent("#night"), "Day: the panel lights are off");

  await demoPage.click("#night");
  const night = await waitFor("the lights on", async () => {
    const { json } = await api(demo, "/api/state");
    return json.panel_lights ? json : null;
  });
  await shownFrom(demoPage, night.frame + 1);
  await keepScreenshot(demoPage, "night", adiBox);
  await waitFor("the switch's text", async () => (await demoPage.textContent("#night")) === "Night: the panel lights are on");

  await demoPage.click("#night");
  const day = await waitFor("the lights off", async () => {
    const { json } = await api(demo, "/api/state");
    return json.panel_lights ? null : json;
  });
  await shownFrom(demoPage, day.frame + 1);
  await keepScreenshot(demoPage, "day again", adiBox);

  const pixels = adiBox.w * adiBox.h;
  assert.ok((await differing(demoPage, "day", "night")) > pixels / 2, "most of the instrument changes at night");
  assert.equal(await differing(demoPage, "day", "day again"), 0, "the day look comes back exactly");
  const [dr, dg, db] = await meanColour(demoPage, "day");
  const [nr, ng, nb] = await meanColour(demoPage, "night");
  assert.ok(nr + ng + nb < 0.7 * (dr + dg + db), "darker at night: " + [dr, dg, db] + " by day, " + [nr, ng, nb] + " at night");
  assert.ok(nr / nb > dr / db, "warmer at night, in the panel lamps' light");
});

test("a typed variable moves the attitude sphere; a dragged one too", async () => {
  await keep(demoPage, "level", adiBox);
  await typeVariable(demoPage, demo, "pitch", 10);
  await keep(demoPage, "nose up", adiBox);
  assert.ok((await differing(demoPage, "level", "nose up")) > 1000, "the sphere moves with the pitch");

  // Dragging the bank's handle 40 pixels to the right: 1 degree a pixel.
  await demoPage.fill("#search", "bank");
  const handle = demoPage.locator("#var-bank + .drag");
  const h = await handle.boundingBox();
  await demoPage.mouse.move(h.x + h.width / 2, h.y + h.height / 2);
  await demoPage.mouse.down();
  for (let dx = 10; dx <= 40; dx += 10) await demoPage.mouse.move(h.x + h.width / 2 + dx, h.y + h.height / 2);
  await demoPage.mouse.up();
  const banked = await waitFor("bank 40", async () => {
    const { json } = await api(demo, "/api/state");
    return json.variables.bank === 40 ? json : null;
  });
  await shownFrom(demoPage, banked.frame + 1);
  await keep(demoPage, "banked", adiBox);
  assert.ok((await differing(demoPage, "nose up", "banked")) > 1000, "the sphere banks");
  await api(demo, "/api/variable", { name: "pitch", value: 0 });
  await api(demo, "/api/variable", { name: "bank", value: 0 });
});

test("the demo panel's frames keep coming on one core, alone and under a flood of bad requests", async () => {
  const frames = () => demoPage.evaluate(() => window.panelStats.frames[0]);
  const measure = async () => {
    const f0 = await frames();
    const t0 = performance.now();
    await new Promise((done) => setTimeout(done, rateWindowMs));
    return ((await frames()) - f0) * 1000 / (performance.now() - t0);
  };
  const alone = await measure();
  const host = (await api(demo, "/api/state")).json;

  // The flood: bounded in count and in time, every answer checked.
  let sent = 0;
  let wrong = 0;
  let flooding = true;
  const worker = async () => {
    while (flooding && sent < floodMaxRequests) {
      sent++;
      const r = await api(demo, "/api/variable", { name: "no_such_variable", value: 1 });
      if (r.status !== 404 || r.json.error !== "unknown variable 'no_such_variable'") wrong++;
    }
  };
  const flood = Promise.all(Array.from({ length: floodWorkers }, worker));
  const flooded = await measure();
  flooding = false;
  await flood;
  const hostFlooded = (await api(demo, "/api/state")).json;

  console.log(`serve frame rate (${instrumented ? "instrumented" : "optimised"} build, floor ${rateFloorFps} fps), ` +
    `demo panel, host on core ${panelCore} at --fps 60: page ${alone.toFixed(1)} fps, ` +
    `host ${host.fps.toFixed(1)} fps at ${host.frame_ms.toFixed(2)} ms a frame (at most ` +
    `${(1000 / host.frame_ms).toFixed(0)} fps on one core); under a flood of ${sent} bad requests: page ` +
    `${flooded.toFixed(1)} fps, host ${hostFlooded.fps.toFixed(1)} fps at ${hostFlooded.frame_ms.toFixed(2)} ms`);
  assert.equal(wrong, 0, "every bad request gets its JSON error");
  assert.ok(sent > floodWorkers, "the flood ran");
  assert.ok(alone >= rateFloorFps, "page frame rate " + alone);
  // Under the flood the panel and the page keep moving.
  assert.ok(hostFlooded.fps >= rateFloorFps, "panel frame rate under the flood " + hostFlooded.fps);
  assert.ok(flooded >= rateFloorFps, "page frame rate under the flood " + flooded);
  assert.deepEqual(demoPage.problems, []);
});

test("what the page shows is what render writes for the same flight time", async () => {
  const flight = path.join(scratch, "flight.txt");
  writeFileSync(flight, [
    "at 0", "set latitude 5575976", "set longitude 6755399441056", "set magnetic_variation 0.0524",
    "set adi_power 1", "set pitch 0", "set bank 0",
    "at 0.5", "click KVX!select1 263 124", "named radalt_adi 200",
    "at 1", "set pitch 8", "set bank 20", "set panel_lights 0",
    "at 1", "set panel_lights 1",
    "at 2", "set pitch -5", "set bank -10", "",
  ].join("\n"));
  const out = path.join(scratch, "frames");
  execFileSync(program, ["render", demoPanel, "--flight", flight, "--out", out, "--gauges", gauges, "--fps", "4"]);

  const stepped = await serve([demoPanel, "--gauges", gauges, "--flight", flight, "--fps", "4", "--paused"]);
  const page = await openPage(stepped);
  assert.match(await page.textContent("#flight-file"), /flight\.txt \(2 s, in a loop\)$/);
  let steps = 0;
  for (const k of [0, 2, 4, 8]) {
    for (; steps < k; steps++) {
      await page.click("#step");
      await waitFor("step " + (steps + 1), async () => (await api(stepped, "/api/state")).json.flight.frame === steps + 1);
    }
    const state = (await api(stepped, "/api/state")).json;
    assert.equal(state.time, k * 0.25);
    assert.equal(state.flight.playing, false);
    await shownFrom(page, state.frame + 1);
    await keep(page, "shown " + k, { x: 0, y: 0, w: 640, h: 380 });
    await keepPng(page, "rendered " + k, readFileSync(path.join(out, "window00_" + String(k).padStart(4, "0") + ".png")));
    assert.deepEqual(await page.evaluate((k) => window.kept["rendered " + k + ":size"], k), [640, 380]);
    assert.equal(await differing(page, "shown " + k, "rendered " + k), 0, "frame " + k);
  }
  assert.notEqual(await differing(page, "shown 0", "shown 8"), 0, "the flight changed the panel");
  await page.close();
  const ended = await stopServer(stepped);
  assert.deepEqual(ended, { code: 0, signal: null }, "serve stops cleanly on SIGTERM: " + stepped.stderr());
});

test("on the helicopter panel a typed variable moves a needle, and failure key 20 drops the needles to rest", async () => {
  const engines = await serve([helicopterPanel, "--gauges", gauges]);
  const page = await openPage(engines);
  // A panel without [Window Titles]: the window goes by its section.
  assert.equal(await page.textContent("figcaption"), "[Window00]  1180 × 690");
  const torqueBox = { x: 10, y: 10, w: 150, h: 150 };
  const needles = ["Torque", "Turb_Temp", "Amperemeter"];
  const resting = {};
  for (const n of needles) resting[n] = await needleAngle(engines, n);
  await keep(page, "torque resting", torqueBox);

  await typeVariable(page, engines, "torque", 12288);           // 75 %
  await typeVariable(page, engines, "turbine_temperature", 600 * 16384);
  await typeVariable(page, engines, "electrical_current", 2000);
  // The needles lag behind their values: wait until they have moved well away.
  for (const n of needles) {
    await waitFor(n + " moving", async () => Math.abs((await needleAngle(engines, n)) - resting[n]) > 20);
  }
  const up = {};
  for (const n of needles) up[n] = await needleAngle(engines, n);
  await keep(page, "torque up", torqueBox);
  assert.ok((await differing(page, "torque resting", "torque up")) > 100, "the torque needle is drawn elsewhere");

  await page.check("#failure-20");
  const failed = await waitFor("failure 20", async () => {
    const { json } = await api(engines, "/api/state");
    return json.failures.includes(20) ? json : null;
  });
  await shownFrom(page, failed.frame + 1);
  // Their sources read as 0: each needle falls, through its lag, to where
  // its scale puts nothing, and settles there.
  for (const n of needles) {
    await waitFor(n + " drops and settles", async () => {
      const first = await needleAngle(engines, n);
      await new Promise((done) => setTimeout(done, 200));
      const second = await needleAngle(engines, n);
      return Math.abs(second - first) < 0.01 && up[n] - second > 20;
    });
  }
  await keep(page, "torque failed", torqueBox);
  assert.ok((await differing(page, "torque up", "torque failed")) > 100, "the torque needle is drawn dropped");

  await page.uncheck("#failure-20");
  await waitFor("failure 20 mended", async () => !(await api(engines, "/api/state")).json.failures.includes(20));
  for (const n of needles) {
    await waitFor(n + " back up", async () => Math.abs((await needleAngle(engines, n)) - resting[n]) > 20);
  }

  // The altimeter's barometric knob, up: its event goes into the log.
  const box = await canvasBox(page);
  await page.mouse.click(box.x + 490 + 40.5, box.y + 10 + 270.5);
  await waitFor("the event in the log", async () =>
    (await page.textContent("#log")).includes("page · QR410_Instruments!Altimeter · 0x1015B altimeter barometric knob, up"));
  assert.deepEqual(page.problems, []);
});

test("the helicopter panel's frames keep coming on one core, with a flight", async () => {
  const heli = await serve([helicopterPanel, "--gauges", gauges, "--flight", helicopterFlight, "--fps", "60"]);
  const page = await openPage(heli);
  const f0 = await page.evaluate(() => window.panelStats.frames[0]);
  const t0 = performance.now();
  await new Promise((done) => setTimeout(done, rateWindowMs));
  const rate = ((await page.evaluate(() => window.panelStats.frames[0])) - f0) * 1000 / (performance.now() - t0);
  const host = (await api(heli, "/api/state")).json;
  console.log(`serve frame rate (${instrumented ? "instrumented" : "optimised"} build, floor ${rateFloorFps} fps), ` +
    `helicopter panel (22 gauges, 1180 x 690) with a flight, host on core ${panelCore} ` +
    `at --fps 60: page ${rate.toFixed(1)} fps, host ${host.fps.toFixed(1)} fps at ${host.frame_ms.toFixed(2)} ms a frame ` +
    `(at most ${(1000 / host.frame_ms).toFixed(0)} fps on one core)`);
  assert.ok(host.flight.playing);
  assert.ok(rate >= rateFloorFps, "page frame rate " + rate);
  assert.deepEqual(page.problems, []);
  await page.close();
  assert.deepEqual(await stopServer(heli), { code: 0, signal: null }, heli.stderr());
});

// ---- the edit mode -------------------------------------------------------------

// The gauge lines of [Window00] of a panel.cfg's text in drawing order
// (by their gaugeNN numbers, wherever the lines stand), as their values
// read: "MODULE!GAUGE, x, y, w, h", spaced as the page shows them.
function gaugeLines(text) {
  const lines = [];
  let inWindow = false;
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.replace(/(;|\/\/).*$/, "").trim();
    const section = /^\[(.*)\]$/.exec(line);
    if (section) { inWindow = section[1].toLowerCase() === "window00"; continue; }
    const m = /^gauge(\d+)\s*=\s*(.*)$/i.exec(line);
    if (inWindow && m) lines.push({ number: Number(m[1]), value: m[2].split(",").map((v) => v.trim()).join(", ") });
  }
  return lines.sort((a, b) => a.number - b.number).map((l) => l.value);
}

// The page's own layout and readouts.
const pageLayout = (page) => page.evaluate(() => edit.layout);
const readout = (page) => page.textContent("#edit-line");
const shownLines = (page) => page.locator("#edit-order li").allTextContents();

// Drags with the left button from a point of the page by (dx, dy), in four steps.
async function drag(page, from, dx, dy) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let k = 1; k <= 4; k++) await page.mouse.move(from.x + dx * k / 4, from.y + dy * k / 4);
}

// Waits until the page has the server's layout of a revision after `revision`, and gives it.
async function laidOutAfter(page, revision) {
  await page.waitForFunction((r) => edit.layout && edit.layout.revision > r, revision, { timeout: waitLimitMs });
  return pageLayout(page);
}

const gaugeNamed = (layout, name) => layout.windows[0].gauges.find((g) => g.name === name);
// A layout gauge's line as the page shows it: its value, without the gaugeNN= key.
const shownOf = (g) => g.line.replace(/^gauge\d+=/, "");

test("with --edit the author drags, sizes, snaps and adds gauges, undoes one and saves what the page showed", async () => {
  const folder = path.join(scratch, "edited_panel");
  cpSync(path.join(source, "panels/demo"), folder, { recursive: true });
  const cfg = path.join(folder, "panel.cfg");
  const original = readFileSync(cfg, "latin1");
  const server = await serve([cfg, "--gauges", gauges, "--edit"]);
  assert.equal((await api(server, "/api/panel")).json.editable, true);
  const page = await openPage(server);
  assert.equal(await page.isVisible("#edit"), true);
  await page.check("#edit-mode");
  await page.waitForFunction(() => document.querySelectorAll("#edit-order li").length === 4, null, { timeout: waitLimitMs });
  let layout = await pageLayout(page);
  assert.deepEqual(await shownLines(page), gaugeLines(original), "the page lists the file's gauge lines");
  const [ux, uy] = layout.windows[0].units_per_pixel;
  const c = await canvasBox(page);
  const onPage = (u, v) => ({ x: c.x + u / ux, y: c.y + v / uy }); // a point in units, on the page

  // A drag of 20 pixels: the readout and the outline follow at once, the edit goes when the button lets go.
  const select1 = gaugeNamed(layout, "select1");
  const grab = onPage(select1.box[0] + 40 * ux, select1.box[1] + 20 * uy);
  await keep(page, "before the move", { x: 0, y: 0, w: 640, h: 380 });
  await drag(page, grab, 20, 0);
  const moved = `KVX!select1, ${select1.x + Math.round(20 * ux)}, ${select1.y}, ${select1.w}, ${select1.h}`;
  assert.equal(await readout(page), moved, "the readout while dragging");
  assert.equal(await page.textContent("#under"), moved, "the readout beside the pointer");
  // The outline of the new place, over the picture: its top edge starts with a dash.
  const outline = await page.evaluate(({ x, y }) =>
    Array.from(document.getElementById("overlay-00").getContext("2d").getImageData(x, y, 1, 1).data),
  { x: Math.round((select1.box[0] + 20 * ux) / ux) + 1, y: Math.round(select1.box[1] / uy) });
  assert.ok(outline[3] > 200 && outline[0] > 200 && outline[1] > 200, "a white outline pixel: " + outline);
  assert.equal((await api(server, "/api/layout")).json.revision, layout.revision, "nothing is sent while dragging");
  await page.mouse.up();
  layout = await laidOutAfter(page, layout.revision);
  assert.equal(gaugeNamed(layout, "select1").x, select1.x + Math.round(20 * ux));
  assert.equal(await readout(page), shownOf(gaugeNamed(layout, "select1")));
  const { json: afterMove } = await api(server, "/api/state");
  await shownFrom(page, afterMove.frame + 1);
  await keep(page, "after the move", { x: 0, y: 0, w: 640, h: 380 });
  assert.ok((await differing(page, "before the move", "after the move")) > 500, "the frames show the gauge moved");

  // The attitude director sized by its lower right corner: it keeps its dial's aspect.
  const adi = gaugeNamed(layout, "attdir");
  const corner = onPage(adi.box[0] + adi.box[2] - 2 * ux, adi.box[1] + adi.box[3] - 2 * uy);
  await page.mouse.click(corner.x - 50, corner.y - 50); // selects it
  await drag(page, corner, -40, -40);
  await page.mouse.up();
  layout = await laidOutAfter(page, layout.revision);
  const sized = gaugeNamed(layout, "attdir");
  const width = adi.box[2] + Math.round(-40 * ux);
  assert.deepEqual([sized.box[0], sized.box[1], sized.box[2]], [adi.box[0], adi.box[1], width]);
  assert.equal(sized.box[3], Math.round(width * adi.dial_size[1] / adi.dial_size[0]), "the dial's aspect kept");
  assert.equal(await readout(page), shownOf(sized));

  // Near the window's left edge a gauge snaps onto it; with Alt held it does not.
  const display2 = gaugeNamed(layout, "display2");
  await drag(page, onPage(display2.box[0] + 40 * ux, display2.box[1] + 20 * uy), -(display2.box[0] / ux - 3), 0);
  await page.mouse.up();
  layout = await laidOutAfter(page, layout.revision);
  assert.equal(gaugeNamed(layout, "display2").x, 0, "snapped to the window's edge");
  const display1 = gaugeNamed(layout, "display1");
  await page.keyboard.down("Alt");
  await drag(page, onPage(display1.box[0] + 40 * ux, display1.box[1] + 20 * uy), -(display1.box[0] / ux - 3), 0);
  await page.mouse.up();
  await page.keyboard.up("Alt");
  layout = await laidOutAfter(page, layout.revision);
  assert.equal(gaugeNamed(layout, "display1").x, Math.round(3 * ux), "placed freely with Alt");

  // The arrow keys nudge the selected gauge by one unit, ten with Shift.
  await page.keyboard.press("Shift+ArrowDown");
  layout = await laidOutAfter(page, layout.revision);
  await page.keyboard.press("ArrowRight");
  layout = await laidOutAfter(page, layout.revision);
  assert.deepEqual([gaugeNamed(layout, "display1").x, gaugeNamed(layout, "display1").y],
    [Math.round(3 * ux) + 1, display1.y + 10]);
  // Ten nudges pressed faster than the panel answers: sent one after another, each its own step on the
  // undo stack; ten back the other way bring the gauge to where it was.
  const nudged = gaugeNamed(layout, "display1");
  const nudgesDone = async (from, steps) => {
    await page.waitForFunction(({ from, steps }) => edit.nudging === 0 && edit.layout.revision >= from + steps,
      { from, steps }, { timeout: waitLimitMs });
    return pageLayout(page);
  };
  for (let k = 0; k < 10; k++) await page.keyboard.press("ArrowRight");
  const pressedAt = layout.revision;
  layout = await nudgesDone(pressedAt, 10);
  assert.equal(layout.revision, pressedAt + 10, "one edit a press");
  assert.equal(gaugeNamed(layout, "display1").x, nudged.x + 10);
  await page.keyboard.press("Control+z");
  layout = await laidOutAfter(page, layout.revision);
  assert.equal(gaugeNamed(layout, "display1").x, nudged.x + 9, "an undo takes one press back");
  for (let k = 0; k < 9; k++) await page.keyboard.press("ArrowLeft");
  const backAt = layout.revision;
  layout = await nudgesDone(backAt, 9);
  assert.deepEqual([layout.revision, gaugeNamed(layout, "display1").x, gaugeNamed(layout, "display1").y],
    [backAt + 9, nudged.x, nudged.y]);
  assert.equal(await readout(page), shownOf(gaugeNamed(layout, "display1")));
  // A typed width that the file cannot take is refused, and the field shows the width that holds again.
  await page.fill("#edit-w", "99999");
  await page.press("#edit-w", "Enter");
  await waitFor("the refusal", async () => (await page.getAttribute("#edit-status", "class")) === "bad");
  assert.equal(await page.inputValue("#edit-w"), String(gaugeNamed(layout, "display1").box[2]));
  assert.equal((await api(server, "/api/layout")).json.revision, layout.revision, "nothing changed");

  // The list: every gauge of every module, searchable, with its default size and a thumbnail.
  const catalogue = (await api(server, "/api/catalogue")).json;
  const listed = catalogue.modules.reduce((n, m) => n + m.gauges.length, 0);
  assert.equal(await page.locator("#edit-catalogue li[data-gauge]").count(), listed);
  await page.fill("#edit-search", "kvx display2");
  const item = page.locator('#edit-catalogue li[data-gauge="KVX!display2"]');
  assert.deepEqual(await page.locator("#edit-catalogue li:visible").allTextContents(), [await item.textContent()]);
  const size = catalogue.modules.find((m) => m.module === "KVX").gauges.find((g) => g.name === "display2").default_size;
  assert.match(await item.textContent(), new RegExp(size[0] + " × " + size[1]));
  await page.waitForFunction(() => {
    const img = document.querySelector('#edit-catalogue li[data-gauge="KVX!display2"] img');
    return img.complete && img.naturalWidth > 0;
  }, null, { timeout: waitLimitMs });
  const thumbnail = await item.locator("img").evaluate((img) => [img.naturalWidth, img.naturalHeight]);
  assert.ok(Math.max(...thumbnail) <= 96 && Math.min(...thumbnail) > 0, "thumbnail " + thumbnail);

  // Dropped on the window: placed where it fell, drawn last, selected.
  await item.dragTo(page.locator("#window-00"), { targetPosition: { x: 360.5, y: 340.5 } });
  layout = await laidOutAfter(page, layout.revision);
  let added = layout.windows[0].gauges.at(-1);
  assert.deepEqual([added.module, added.name, added.x, added.y], ["KVX", "display2", Math.round(360 * ux), Math.round(340 * uy)]);
  assert.equal(await readout(page), shownOf(added));
  // Added with its button: at the window's top left.
  await page.fill("#edit-search", "select1");
  await page.click('#edit-catalogue li[data-gauge="KVX!select1"] button');
  layout = await laidOutAfter(page, layout.revision);
  added = layout.windows[0].gauges.at(-1);
  assert.deepEqual([added.name, added.x, added.y], ["select1", 0, 0]);
  assert.equal(await page.locator("#edit-order li").count(), 6);

  // Ctrl+Z takes the last add back.
  await page.keyboard.press("Control+z");
  layout = await laidOutAfter(page, layout.revision);
  assert.equal(layout.windows[0].gauges.length, 5);
  assert.equal(layout.can_redo, true);
  assert.equal(await page.isEnabled("#edit-redo"), true);

  // The drawing order: the added gauge dragged to the top of the list is drawn first; Draw later moves it one on.
  await page.locator("#edit-order li >> nth=4").dragTo(page.locator("#edit-order li >> nth=0"));
  layout = await laidOutAfter(page, layout.revision);
  assert.deepEqual(layout.windows[0].gauges.map((g) => g.name), ["display2", "select1", "display1", "display2", "attdir"]);
  assert.equal(await page.textContent("#edit-order li.selected"), shownOf(layout.windows[0].gauges[0]));
  await page.click("#edit-later");
  layout = await laidOutAfter(page, layout.revision);
  assert.deepEqual(layout.windows[0].gauges.map((g) => g.name), ["select1", "display2", "display1", "display2", "attdir"]);

  // Saved: the file holds the gauge lines the page showed, and the rest as the author wrote it.
  const shown = await shownLines(page);
  await page.click("#edit-save");
  await waitFor("the save", async () => (await page.textContent("#edit-status")) === "saved panel.cfg");
  const saved = readFileSync(cfg, "latin1");
  assert.deepEqual(gaugeLines(saved), shown);
  assert.deepEqual(shown.map((l) => l.split(", ").slice(0, 3).join(", ")), [
    `KVX!select1, ${select1.x + Math.round(20 * ux)}, ${select1.y}`,
    `KVX!display2, ${Math.round(360 * ux)}, ${Math.round(340 * uy)}`,
    `KVX!display1, ${Math.round(3 * ux) + 1}, ${display1.y + 10}`,
    `KVX!display2, 0, ${display2.y}`,
    `qlm_attdir!attdir, ${adi.x}, ${adi.y}`,
  ]);
  const unchanged = (text) => text.split(/\r?\n/).filter((l) => !/^gauge\d+\s*=/i.test(l));
  assert.deepEqual(unchanged(saved), unchanged(original), "only gauge lines differ");

  // A render of the saved file draws each gauge's box where the page had it.
  const out = path.join(scratch, "edited_frames");
  const flight = path.join(scratch, "still.txt");
  writeFileSync(flight, "at 0\nset adi_power 1\n");
  execFileSync(program, ["render", cfg, "--flight", flight, "--out", out, "--gauges", gauges, "--overlay"]);
  await keepPng(page, "rendered", readFileSync(path.join(out, "window00_0000.png")));
  const win = layout.windows[0];
  assert.deepEqual(await page.evaluate(() => window.kept["rendered:size"]), [win.width, win.height]);
  const corners = await page.evaluate(({ boxes, width }) => {
    const p = window.kept.rendered;
    const magenta = (x, y) => { const i = (y * width + x) * 4; return p[i] === 255 && p[i + 1] === 0 && p[i + 2] === 255; };
    return boxes.map(([x, y, w, h]) => [magenta(x, y), magenta(x + w - 1, y), magenta(x, y + h - 1), magenta(x + w - 1, y + h - 1)]);
  }, { boxes: win.gauges.map((g) => [g.box[0] / ux, g.box[1] / uy, g.box[2] / ux, g.box[3] / uy].map(Math.round)), width: win.width });
  assert.deepEqual(corners, win.gauges.map(() => [true, true, true, true]), "each box's corners in the render's overlay");
  // With Show gauge boxes the page outlines each click area where the render's overlay does: the
  // corners of the selector's areas are cyan in both pictures.
  await page.check("#edit-boxes");
  const areas = gaugeNamed(layout, "select1").click_areas.map((a) => a.box);
  assert.ok(areas.length > 0, "the selector takes clicks");
  const areaCorners = await page.evaluate(({ areas, width }) => {
    const overlay = document.getElementById("overlay-00").getContext("2d");
    const rendered = window.kept.rendered;
    const cyan = (p) => p[0] === 0 && p[1] === 255 && p[2] === 255;
    const corners = ([x, y, w, h]) => [[x, y], [x + w - 1, y], [x, y + h - 1], [x + w - 1, y + h - 1]];
    return areas.map((a) => corners(a).map(([x, y]) => {
      const i = (y * width + x) * 4;
      return [cyan(rendered.slice(i, i + 3)), cyan(overlay.getImageData(x, y, 1, 1).data)];
    }));
  }, { areas, width: win.width });
  assert.deepEqual(areaCorners, areas.map(() => [[true, true], [true, true], [true, true], [true, true]]),
    "each click area's corners, in the render and on the page");
  await page.uncheck("#edit-boxes");

  // Changed on disk since it was read: nothing written, the page says so and offers to reload.
  await page.click("#edit-order li >> nth=0");
  await page.keyboard.press("ArrowDown");
  layout = await laidOutAfter(page, layout.revision);
  const elsewhere = saved + "; written by another editor\n";
  writeFileSync(cfg, elsewhere, "latin1");
  await page.click("#edit-save");
  await waitFor("the refusal", async () => /changed on disk/.test(await page.textContent("#edit-status")));
  assert.equal(await page.getAttribute("#edit-status", "class"), "bad");
  assert.equal(readFileSync(cfg, "latin1"), elsewhere, "the file is not overwritten");
  assert.equal(await page.isVisible("#edit-reload"), true);
  await page.click("#edit-reload");
  layout = await laidOutAfter(page, layout.revision);
  assert.deepEqual(await shownLines(page), gaugeLines(elsewhere), "the page shows the file as it is on disk");
  assert.equal(layout.can_undo, false);
  assert.equal(await page.isHidden("#edit-reload"), true);
  assert.deepEqual(page.problems, []);
  await page.close();
  await stopServer(server);
});

test("with --edit a virtual cockpit is shown beside the window, picked and laid out in its own section", async () => {
  const folder = path.join(scratch, "cockpit_panel");
  cpSync(path.join(source, "panels/demo"), folder, { recursive: true });
  const cfg = path.join(folder, "panel.cfg");
  const cockpit = "\n[Vcockpit01]\nsize_mm=200,100\npixel_size=400,200\nbackground_color=0,0,40\n" +
    "gauge00=KVX!select1, 10, 20, 150, 24\n";
  writeFileSync(cfg, readFileSync(cfg, "latin1") + cockpit, "latin1");
  const server = await serve([cfg, "--gauges", gauges, "--edit"]);
  const page = await openPage(server);
  await page.check("#edit-mode");
  await page.waitForFunction(() => edit.layout && edit.layout.windows.length === 2, null, { timeout: waitLimitMs });
  let layout = await pageLayout(page);
  const vc = layout.windows[1];
  assert.deepEqual([vc.window, vc.section, vc.vcockpit, vc.width, vc.height], [101, "Vcockpit01", true, 400, 200]);
  assert.deepEqual(await page.locator("#window-101").evaluate((c) => [c.width, c.height]), [400, 200]);
  assert.match(await page.textContent("figure:has(#window-101) figcaption"), /\[Vcockpit01\]/);
  // A click on its gauge picks the virtual cockpit and the gauge; a nudge moves it in its own section.
  const c = await page.locator("#window-101").boundingBox();
  const g = vc.gauges[0];
  await page.mouse.click(c.x + g.frame_box[0] + 5, c.y + g.frame_box[1] + 5);
  assert.equal(await page.inputValue("#edit-window"), "101");
  assert.equal(await page.textContent("#edit-window-key"), "pixel_size");
  assert.equal(await readout(page), "KVX!select1, 10, 20, 150, 24");
  await page.keyboard.press("ArrowDown");
  layout = await laidOutAfter(page, layout.revision);
  assert.deepEqual(layout.windows[1].gauges[0].box.slice(0, 2), [10, 21]);
  await page.click("#edit-save");
  await waitFor("the save", async () => (await page.textContent("#edit-status")) === "saved panel.cfg");
  const saved = readFileSync(cfg, "latin1");
  assert.ok(saved.endsWith(cockpit.replace("10, 20, 150, 24", "10, 21, 150, 24")), saved);
  assert.deepEqual(gaugeLines(saved), gaugeLines(readFileSync(path.join(source, "panels/demo/panel.cfg"), "latin1")),
    "the window's gauges as they were");
  assert.deepEqual(page.problems, []);
  await page.close();
  await stopServer(server);
});

test("the edit mode's geometry: units from pixels, snapping within reach, the kept aspect, the least size", async () => {
  // A window of 100 x 80 frame pixels at 2 units a pixel (200 x 160 units);
  // gauge 1 stands at 100..130 across and down, so gauge 0 has its edges and the window's to snap to
  // (within 6 pixels: 12 units).
  const results = await demoPage.evaluate(() => {
    const lw = {
      window: 0, width: 100, height: 80, units_per_pixel: [2, 2],
      gauges: [
        { module: "M", name: "a", x: 50, y: 10, w: 40, h: 0, box: [50, 10, 40, 20], default_size: [38, 38],
          dial_size: [80, 40] },
        { module: "M", name: "b", x: 100, y: 100, w: 30, h: 30, box: [100, 100, 30, 30], default_size: null,
          dial_size: null },
        // A dial of 1:4 on a box its line made 1:1, beyond the window's corner: no new edges to snap to.
        { module: "M", name: "c", x: 200, y: 160, w: 40, h: 40, box: [200, 160, 40, 40], default_size: [40, 10],
          dial_size: [200, 50] },
      ],
    };
    const box = (x, y, w, h) => ({ x, y, w, h });
    const moved = [
      movedBox(lw, 0, box(50, 50, 40, 20), 7.4, -3.6, false),  // rounded to whole units
      movedBox(lw, 0, box(50, 50, 40, 20), 5, 0, true),        // right edge 95 onto gauge 1's left, 100
      movedBox(lw, 0, box(50, 50, 40, 20), -5, 0, true),       // 15 and 45 away from every edge: stays
      movedBox(lw, 0, box(150, 50, 40, 20), 5, 0, true),       // right edge 195 onto the window's, 200
      movedBox(lw, 0, box(150, 50, 40, 20), 5, 0, false),      // snapping off
      movedBox(lw, 0, box(20, 10, 40, 20), 0, -4, true),       // top 6 onto the window's, 0
      movedBox(lw, 1, box(100, 100, 30, 30), 0, -50, true),    // left 100 onto gauge 0's right, 90; top 50 near nothing
    ].map((b) => [b.x, b.y, b.w, b.h]);
    const sized = [
      sizedBox(lw, 0, box(0, 0, 40, 20), 20, 0, false, false), // the dial's aspect, 1:2, not the header's size
      sizedBox(lw, 0, box(0, 0, 40, 20), 20, 5, true, false),  // free
      sizedBox(lw, 0, box(0, 0, 40, 20), -100, -100, true, false), // never below one unit
      sizedBox(lw, 0, box(50, 0, 40, 20), 8, 0, false, true),  // right edge 98 onto gauge 1's left, 100
      sizedBox(lw, 1, box(100, 100, 30, 30), 10, 20, false, false), // no dial: the box's aspect, the width decides
      sizedBox(lw, 2, box(200, 160, 40, 40), 20, 0, false, false), // the dial's 1:4, not the box's 1:1
      sizedBox(lw, 2, box(200, 160, 40, 40), 20, 0, true, false),  // free: the box's height stays
    ].map((b) => [b.x, b.y, b.w, b.h]);
    const written = [
      writtenSize(lw.gauges[0], { ...box(50, 10, 40, 20) }),            // unchanged: as the line gives it
      writtenSize(lw.gauges[0], { ...box(50, 10, 60, 30), free: false }), // aspect kept: still no height
      writtenSize(lw.gauges[0], { ...box(50, 10, 60, 25), free: true }),  // free: the height written
    ].map((s) => [s.w, s.h]);
    const line = lineOf(lw.gauges[1], box(90, 100, 30, 30));
    return { moved, sized, written, line, shown: shownLine({ line: "gauge07 = M!b, 90, 100 ; left" }) };
  });
  assert.deepEqual(results.moved, [
    [57, 46, 40, 20], [60, 50, 40, 20], [45, 50, 40, 20], [160, 50, 40, 20], [155, 50, 40, 20],
    [20, 0, 40, 20], [90, 50, 30, 30],
  ]);
  assert.deepEqual(results.sized, [
    [0, 0, 60, 30], [0, 0, 60, 25], [0, 0, 1, 1], [50, 0, 50, 25], [100, 100, 40, 40], [200, 160, 60, 15],
    [200, 160, 60, 40],
  ]);
  assert.deepEqual(results.written, [[40, 0], [60, 0], [60, 25]]);
  assert.equal(results.line, "M!b, 90, 100, 30, 30");
  assert.equal(results.shown, "M!b, 90, 100 ; left", "a layout line shown without its key");
});
