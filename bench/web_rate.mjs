// The frame rate of one page in headless Chromium, as the browser benches count it.
//
// A frame is a picture the browser presents, as on Linux a frame is a picture the swap presents.
// The browser begins each of its frames with the page's animation-frame callbacks; one injected
// there counts the frames whose picture is new since the last, by a value that every frame of the
// page changes: the height of the cell under the still cursor, which each model step raises by 0.1,
// or the floor page's count of clears.
import {hideExtension, readScene, until, withPage} from '../tests/web/browser.mjs';

// A program page's picture, and the floor page's. The scene is looked for in the module's memory
// once, by readScene(), which reads through the memory and would take the page's thread for
// milliseconds at every frame; then only the cell under the cursor is read.
export const kProgramPicture = () => {
  if (window.sceneAt === undefined) {
    const scene = readScene();
    if (!scene) return undefined;
    window.sceneAt = scene.address;
  }
  const after = sceneAt + 7 + 256 * 256;
  return HEAPF32[sceneAt + 7 + HEAP32[after] * 256 + HEAP32[after + 1]];
};
export const kFloorPicture = () => window.picture;

// Pictures presented a second on FOLDER/FILE, counted over `seconds` after a second's warm-up, at
// {width, height}, with `scale` device pixels to a CSS pixel (a phone's screen: touch, no mouse)
// when given. `throttle` slows the page's own thread that many times (DevTools' CPU throttling,
// as Lighthouse stands for a phone's processor); the GPU process runs at full speed, as a phone's
// GPU is not its processor. `hideRenderer` hides the renderer's name from the page, as a GPU may.
export async function frameRate(folder, file, picture, {width, height, scale, seconds,
                                                        throttle = 1, hideRenderer = false}) {
  return withPage(folder, file, {width, height}, async (page, address) => {
    if (scale) await page.emulatePhone({width, height, scale});
    if (hideRenderer) await hideExtension(page, 'WEBGL_debug_renderer_info');
    await page.goto(address);
    await page.evaluate(`window.readScene = ${readScene}; window.benchPicture = ${picture}`);
    await until(page, () => benchPicture() !== undefined);
    if (throttle !== 1) await page.send('Emulation.setCPUThrottlingRate', {rate: throttle});
    await new Promise((done) => setTimeout(done, 1000));  // past the start and the first reshape
    return page.evaluate(async (seconds) => {
      let presented = 0, last = benchPicture(), counting = true;
      const count = () => {
        const now = benchPicture();
        if (now !== last) ++presented;
        last = now;
        if (counting) requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
      const start = performance.now();
      await new Promise((done) => setTimeout(done, seconds * 1000));
      counting = false;
      return presented / ((performance.now() - start) / 1000);
    }, Number(seconds));
  });
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const half = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}
