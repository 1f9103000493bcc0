// web_throttle.mjs FOLDER SECONDS PAIRS PROGRAM...: each program's page on a phone's processor.
// In headless Chromium at 640 × 480, the page as it is and with its own thread slowed 4 and 6
// times (DevTools' CPU throttling, Lighthouse's stand-in for a mid-range phone being 4), in PAIRS
// rounds that alternate the three, so that each slowed run meets the machine its unslowed one met;
// with the renderer's name as the machine gives it and hidden, as a GPU's may be (the page takes
// the same path either way; a browser or driver may not); and the phone's screen (390 × 844
// at 3) slowed 4 times against the same screen as it is. Frames presented a second, counted as
// bench/web_rate.mjs counts them, each a median of the rounds, and the median of each round's
// ratio of slowed to as it is. Prints a Markdown table.
import {frameRate, kProgramPicture, median} from './web_rate.mjs';

const [folder, seconds, pairs, ...programs] = process.argv.slice(2);
const kDesk = {width: 640, height: 480};
const kPhone = {width: 390, height: 844, scale: 3};

// Rounds of the page as it is and slowed by each of `throttles`; the medians and median ratios.
async function rounds(program, screen, throttles, hideRenderer) {
  const rates = [[], ...throttles.map(() => [])], ratios = throttles.map(() => []);
  for (let round = 0; round < Number(pairs); ++round) {
    const measured = [];
    for (const throttle of [1, ...throttles]) {
      measured.push(await frameRate(folder, `${program}.html`, kProgramPicture,
                                    {...screen, seconds, throttle, hideRenderer}));
    }
    measured.forEach((rate, i) => rates[i].push(rate));
    throttles.forEach((_, i) => ratios[i].push(measured[0] > 0 ? measured[i + 1] / measured[0] : 0));
    console.error(`${program} ${hideRenderer ? 'unnamed' : 'named'} ` +
                  `${screen.scale ? 'phone' : 'desk'} round ${round + 1}: ` +
                  measured.map((r) => r.toFixed(1)).join(', '));
  }
  return {rates: rates.map(median), ratios: ratios.map(median)};
}

const fps = (v) => v.toFixed(1), ratio = (v) => v.toFixed(2);
console.log('| page | renderer | frames/s as it is | slowed 4 × | slowed 6 × | 4 × / as it is |' +
            ' 6 × / as it is | phone screen as it is | phone slowed 4 × | phone 4 × / as it is |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const program of programs) {
  for (const hideRenderer of [false, true]) {
    const desk = await rounds(program, kDesk, [4, 6], hideRenderer);
    const phone = await rounds(program, kPhone, [4], hideRenderer);
    console.log(`| \`${program}\` | ${hideRenderer ? 'unnamed' : 'named'} |` +
                ` ${desk.rates.map(fps).join(' | ')} | ${desk.ratios.map(ratio).join(' | ')} |` +
                ` ${phone.rates.map(fps).join(' | ')} | ${ratio(phone.ratios[0])} |`);
  }
}
