// web_profile.mjs FOLDER SECONDS THROTTLE PROGRAM...: where the page's own thread spends a frame,
// function by function, in headless Chromium at 640 × 480: Chromium's sampling profiler over
// SECONDS, the page's thread slowed THROTTLE times (1: as it is), each function's own time divided
// by the frames presented meanwhile (counted as bench/web_rate.mjs counts them). For the module's
// functions to have their names, profile a build linked with Emscripten's --profiling-funcs:
//   WEB_BUILD_DIR=build-web-profile scripts/web -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
// Prints a Markdown table per program of the functions that take at least 1 % of the thread.
import {readScene, until, withPage} from '../tests/web/browser.mjs';
import {kProgramPicture} from './web_rate.mjs';

const [folder, seconds, throttle, ...programs] = process.argv.slice(2);
const kSampleMicroseconds = 100;

async function profile(program) {
  return withPage(folder, `${program}.html`, {width: 640, height: 480}, async (page, address) => {
    await page.goto(address);
    await page.evaluate(`window.readScene = ${readScene}; window.benchPicture = ${kProgramPicture}`);
    await until(page, () => benchPicture() !== undefined);
    await page.send('Emulation.setCPUThrottlingRate', {rate: Number(throttle)});
    await new Promise((done) => setTimeout(done, 1000));
    await page.send('Profiler.enable');
    await page.send('Profiler.setSamplingInterval', {interval: kSampleMicroseconds});
    await page.evaluate(() => {
      window.bench = {presented: 0, last: benchPicture()};
      const count = () => {
        const now = benchPicture();
        if (now !== bench.last) ++bench.presented;
        bench.last = now;
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    });
    await page.send('Profiler.start');
    await new Promise((done) => setTimeout(done, Number(seconds) * 1000));
    const {profile} = await page.send('Profiler.stop');
    const frames = await page.evaluate(() => bench.presented);
    // Each sample's time goes to the function it was in, by name.
    const name = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName || '(anonymous)']));
    const own = new Map();
    profile.samples.forEach((id, i) => {
      own.set(name.get(id), (own.get(name.get(id)) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
    });
    return {frames, own};
  });
}

for (const program of programs) {
  const {frames, own} = await profile(program);
  // The browser's own time outside any script ("(program)") and the thread's idle time are not the
  // page's.
  const page = [...own].filter(([n]) => n !== '(idle)' && n !== '(program)');
  const busy = page.reduce((sum, [, ms]) => sum + ms, 0);
  console.log(`\n\`${program}\`, slowed ${throttle} ×: ${(frames / seconds).toFixed(1)} frames/s,` +
              ` ${(busy / frames).toFixed(2)} ms of scripts and module a frame\n`);
  console.log('| function | ms a frame | share |');
  console.log('|---|---|---|');
  for (const [n, ms] of page.sort((a, b) => b[1] - a[1])) {
    if (ms < busy / 100) break;
    console.log(`| \`${n}\` | ${(ms / frames).toFixed(2)} | ${(100 * ms / busy).toFixed(0)} % |`);
  }
}
