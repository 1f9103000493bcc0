// audit-test.mjs SITE MODULES: the index and each program's page as the web's own audits see
// them, served as a host serves them. axe-core finds no violation at a desktop's size or on a
// phone, where the touch controls show; the index's pictures are sharp at 2 device pixels at any
// width of the page; Lighthouse (MODULES, its node_modules) scores accessibility, best practices
// and search at 100 with its mobile and its desktop preset, in Debian's Chromium, and the index's
// performance on a phone at 98 at least in each of three runs. A program's performance is left
// out: it measures a page's load, and a WebGL canvas is no contentful paint to it. For the same
// reason a preset may not score a program's page at all (NO_FCP): the test says so and counts that
// neither way, but the mobile preset, which paints the touch controls, must score. Exits non-zero,
// listing every fault.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

import {startServer} from '../../web/serve.mjs';
import {kWait, openProgram, until} from './browser.mjs';
import {open} from './chromium.mjs';

const [site, modules] = process.argv.slice(2);
const kPages = ['index.html', 'sculpt_lines.html', 'sculpt_grey.html', 'sculpt_glow.html',
                'sculpt_bands.html'];
const kCategories = ['accessibility', 'best-practices', 'seo'];
const kDesktop = {width: 1280, height: 800};
const kPhone = {width: 390, height: 844, scale: 3};
const kLoadMs = 15000;  // the most Lighthouse waits for a page that never stops drawing to settle
const kPerformanceRuns = 3;
const kLeastPerformance = 98;  // the index's score on a phone, of 100
const resolve = createRequire(join(modules, 'package.json')).resolve;
const load = async (name) => (await import(pathToFileURL(resolve(name)).href)).default;
const faults = [];

// `promise`, or a failure once `ms` have passed: every wait is bounded.
function bounded(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: not done in ${ms} ms`)), ms);
  })]).finally(() => clearTimeout(timer));
}

// The index's pictures are sharp at 2 device pixels a CSS pixel at every width of the page, from
// a small phone's to a wide desktop's: the picture the browser takes from each one's sizes and
// srcset, loading the page at that width, has at least twice the pixels it is shown at.
async function checkPictures(page, address) {
  for (let width = 320; width <= 1600; width += 8) {
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width, height: kDesktop.height, deviceScaleFactor: 2, mobile: false});
    await page.goto(address);
    await until(page, function picturesLoaded() {
      return Array.from(document.images).every((i) => i.complete && i.currentSrc);
    });
    // A picture taken from a srcset gives its natural size divided by its density: its own
    // pixels are those of the same file alone.
    const soft = await page.evaluate(async () => {
      const shown = await Promise.all(Array.from(document.images).map(async (i) => {
        const file = new Image();
        file.src = i.currentSrc;
        await file.decode().catch(() => {});
        return {src: i.currentSrc, pixels: file.naturalWidth,
                width: i.getBoundingClientRect().width};
      }));
      return shown.filter((i) => 2 * i.width > i.pixels)
          .map((i) => `${i.src} (${i.pixels} pixels shown at ${i.width})`);
    });
    if (soft.length > 0) faults.push(`index.html at ${width} CSS pixels: soft: ${soft.join(', ')}`);
  }
  await page.setViewport(kDesktop);
}

// Ends Lighthouse's browser as the DevTools protocol asks it to (Browser.close), so that it removes
// its files in the temporary folder; a killed Chromium leaves its singleton folder there. Killed
// all the same if it has not ended within the bound.
async function closeBrowser(chrome) {
  const WebSocket = await load('ws');
  const exited = new Promise((done) => chrome.process.once('exit', done));
  try {
    const version = await bounded(fetch(`http://127.0.0.1:${chrome.port}/json/version`), kWait,
                                  'the browser\'s address');
    const socket = new WebSocket((await version.json()).webSocketDebuggerUrl);
    socket.on('error', () => {});
    await bounded(new Promise((done) => socket.once('open', done)), kWait, 'the browser\'s socket');
    socket.send(JSON.stringify({id: 1, method: 'Browser.close'}));
    await bounded(exited, kWait, 'the browser\'s end');
  } catch (e) {
    console.log(`Lighthouse's browser did not close: ${e.message}; killed`);
  }
  await chrome.kill();
}

const server = await startServer(site);
const base = `http://127.0.0.1:${server.address().port}/`;
try {
  // axe-core in the page, every rule it runs by default, a program's page once it draws.
  const axe = readFileSync(resolve('axe-core/axe.min.js'), 'utf8');
  for (const [screen, size] of [['desktop', kDesktop], ['phone', kPhone]]) {
    const {page, close} = await open(kDesktop);
    try {
      if (screen === 'phone') await page.emulatePhone(size);
      for (const file of kPages) {
        if (file === 'index.html') await page.goto(base + file);
        else await openProgram(page, base + file);
        if (file === 'index.html' && screen === 'desktop') await checkPictures(page, base + file);
        if (file !== 'index.html' && screen === 'phone' &&
            await page.evaluate(() => document.getElementById('controls').hidden)) {
          faults.push(`${file}, phone: the touch controls do not show, so axe cannot see them`);
        }
        await page.evaluate(axe);
        const violations = await page.evaluate(async () =>
            (await axe.run(document, {resultTypes: ['violations']})).violations.map((v) =>
                `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`));
        for (const v of violations) faults.push(`${file}, ${screen}: axe: ${v}`);
        console.log(`axe, ${screen}: ${file}: ${violations.length} violations`);
      }
    } finally {
      await close();
    }
  }

  // Lighthouse, one browser for every run, as its own command line runs it.
  const lighthouse = await load('lighthouse');
  const desktopConfig = await load('lighthouse/core/config/desktop-config.js');
  const launcher = await import(pathToFileURL(resolve('chrome-launcher')).href);
  const chrome = await bounded(launcher.launch({
    chromePath: process.env.SCULPT_CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: ['--headless', '--no-sandbox', '--use-angle=gl-egl', '--ignore-gpu-blocklist',
                  '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--no-first-run', '--mute-audio'],
  }), kWait, 'Chromium for Lighthouse');
  try {
    for (const file of kPages) {
      for (const [preset, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
        const {lhr} = await bounded(lighthouse(base + file, {
          port: chrome.port, logLevel: 'error', onlyCategories: kCategories,
          maxWaitForLoad: kLoadMs,
        }, config), 4 * kWait, `Lighthouse ${preset} on ${file}`);
        const scores = kCategories.map((c) => lhr.categories[c].score);
        if (scores.every((s) => s === null)) {
          const why = lhr.runtimeError?.code ?? 'no score';
          if (preset === 'mobile' || file === 'index.html' || why !== 'NO_FCP') {
            faults.push(`${file}, ${preset}: Lighthouse could not score it (${why})`);
          }
          console.log(`Lighthouse, ${preset}: ${file}: cannot score (${why}), not counted`);
          continue;
        }
        for (const [i, category] of kCategories.entries()) {
          if (scores[i] === 1) continue;
          const failing = lhr.categories[category].auditRefs
              .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== 1)
              .map((ref) => ref.id);
          faults.push(`${file}, ${preset}: Lighthouse ${category} ${Math.round(100 * scores[i])}` +
                      ` (${failing.join(', ')})`);
        }
        console.log(`Lighthouse, ${preset}: ${file}: ` +
                    kCategories.map((c, i) => `${c} ${Math.round(100 * scores[i])}`).join(', '));
      }
    }
    // The index's load on a phone, as Lighthouse's mobile preset simulates one (a slow network and
    // processor), three times: its largest paint is the first picture.
    for (let run = 1; run <= kPerformanceRuns; ++run) {
      const {lhr} = await bounded(lighthouse(base + 'index.html', {
        port: chrome.port, logLevel: 'error', onlyCategories: ['performance'],
      }), 4 * kWait, `Lighthouse mobile performance on index.html`);
      const score = Math.round(100 * lhr.categories.performance.score);
      const lcp = lhr.audits['largest-contentful-paint'].displayValue;
      if (score < kLeastPerformance) {
        faults.push(`index.html, mobile: Lighthouse performance ${score} (largest paint ${lcp})`);
      }
      console.log(`Lighthouse, mobile: index.html: performance ${score}, largest paint ${lcp}`);
    }
  } finally {
    await closeBrowser(chrome);
  }
} finally {
  server.close();
}
if (faults.length > 0) {
  console.log(`FAIL:\n${faults.join('\n')}`);
  process.exit(1);
}
console.log(`every page: no axe violation on a desktop or a phone, and Lighthouse at 100`);
