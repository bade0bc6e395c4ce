// The README's picture of serve's edit mode: the demo panel served with
// --edit from a copy of its folder, in Debian's chromium (headless, through
// playwright-core), with the gauge boxes shown, the attitude director
// selected and half-way through a drag, so that its outline and line show.
//   node edit_mode_picture.mjs PANELHOST GAUGES_DIR DEMO_FOLDER CHROMIUM OUT_PNG
// scripts/pictures.sh runs it from a folder where playwright-core is installed.
import { spawn } from "node:child_process";
import { cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const [program, gauges, demo, chromiumPath, out] = process.argv.slice(2);
const view = { width: 1180, height: 760 };   // the page, in CSS pixels
const dragBy = { x: -24, y: 14 };            // the attitude director's drag, in window pixels

const work = mkdtempSync(path.join(tmpdir(), "edit_picture_"));
cpSync(demo, path.join(work, "demo"), { recursive: true });
// Started in the scratch folder, so that the page names the panel demo/panel.cfg on every run.
const serve = spawn(program, ["serve", "demo/panel.cfg", "--gauges", path.resolve(gauges), "--edit", "--port", "0"],
  { cwd: work, stdio: ["ignore", "pipe", "inherit"] });
let browser;
try {
  const url = await new Promise((resolve, reject) => {
    let said = "";
    serve.stdout.on("data", (d) => {
      said += d;
      const m = /on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (m) resolve(m[1]);
    });
    serve.on("exit", (code) => reject(new Error("serve ended (" + code + ")")));
  });
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--no-sandbox"] });
  const page = await browser.newPage({ viewport: view });
  await page.goto(url);
  await page.waitForFunction(() => (window.panelStats.frames[0] || 0) > 0);
  await page.check("#edit-mode");
  await page.waitForFunction(() => edit.layout && document.querySelectorAll("#edit-catalogue img").length > 0);
  await page.check("#edit-boxes");
  await page.fill("#edit-search", "KVX");
  const c = await page.locator("#window-00").boundingBox();
  const adi = await page.evaluate(() => edit.layout.windows[0].gauges.find((g) => g.name === "attdir").box);
  const grab = { x: c.x + adi[0] + adi[2] / 2, y: c.y + adi[1] + adi[3] / 2 };
  await page.mouse.move(grab.x, grab.y);
  await page.mouse.down();
  for (let k = 1; k <= 4; k++) await page.mouse.move(grab.x + dragBy.x * k / 4, grab.y + dragBy.y * k / 4);
  await page.waitForFunction(() => [...document.querySelectorAll("#edit-catalogue img")].every((i) => i.complete));
  await page.screenshot({ path: out });
  await page.mouse.up();
} finally {
  if (browser) await browser.close();
  serve.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
}
