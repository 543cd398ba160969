// The web version played in headless Chromium by touch alone, as a person on a phone plays it:
// boot, the menu, the level selection, mission 1; the look pad dragged until an enemy is under
// the aim, the firearm firing by itself and the kill count rising, until the mission is won;
// pause and resume; the page reloaded, and the progress (gold, the unlocked mission) still there.
// The page is only read (PageProbe: what a control's place is, what a label says), never told.
//
//   node web/test/play-by-touch.mjs PAGE_DIR [--shots DIR] [--timings FILE]
//
// Exits 0 when every check held; prints one line per check and "N passed, N failed" at the end.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';
import { servePage } from '../serve.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : undefined;
};
const pageDir = args[0];
const shotsDir = option('--shots');
const timingsFile = option('--timings');
if (!pageDir) {
  console.error('usage: node web/test/play-by-touch.mjs PAGE_DIR [--shots DIR] [--timings FILE]');
  process.exit(2);
}
if (shotsDir) mkdirSync(shotsDir, { recursive: true });

const verbose = !!process.env.FIELDOPS_TEST_VERBOSE;
const chromium = process.env.FIELDOPS_CHROMIUM || '/usr/bin/chromium';
const width = 1280;
const height = 720;
let passed = 0;
let failed = 0;

function check(condition, what, detail = '') {
  if (condition) {
    passed += 1;
    console.log(`ok: ${what}`);
  } else {
    failed += 1;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return condition;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for `probe` to give a truthy value; the value, or null after `seconds`.
async function until(probe, seconds, pauseMs = 100) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const value = await probe();
    if (value) return value;
    await sleep(pauseMs);
  }
  return null;
}

class Game {
  constructor(page, session) {
    this.page = page;
    this.session = session;
  }
  call(name, type, argTypes, values) {
    return this.page.evaluate((n, t, a, v) => {
      if (!window.Module || !Module.ccall || !Module.calledRun) return null;
      return Module.ccall(n, t, a, v);
    }, name, type, argTypes, values);
  }
  read(reference) {
    return this.call('fieldops_probe_read', 'string', ['string'], [reference]);
  }
  scene() {
    return this.call('fieldops_probe_scene', 'string', [], []);
  }
  stored(key, fallback = 0) {
    return this.call('fieldops_probe_stored_int', 'number', ['string', 'number'], [key, fallback]);
  }
  firstFrame(sceneIndex) {
    return this.call('fieldops_probe_first_frame', 'number', ['number'], [sceneIndex]);
  }
  async where(name) {
    const text = await this.call('fieldops_probe_where', 'string', ['string'], [name]);
    if (!text) return null;
    const [x, y, w, h] = text.split(' ').map(Number);
    return { x, y, w, h, cx: x + w / 2, cy: y + h / 2 };
  }
  // Touches in the canvas's CSS pixels; one finger each, by id.
  touch(type, points) {
    return this.session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(name, seconds = 20) {
    const place = await until(() => this.where(name), seconds);
    if (!place) return false;
    await this.touch('touchStart', [[place.cx, place.cy, 1]]);
    await sleep(80);
    await this.touch('touchEnd', []);
    await sleep(120);
    return true;
  }
  async vector(reference) {
    const text = await this.read(reference);
    const values = (text || '').split(' ').map(Number);
    return values.length === 3 && values.every(Number.isFinite) ? values : null;
  }
  storeState() {
    return this.page.evaluate(() => (window.Module && Module.fieldopsStoreState
      ? Module.fieldopsStoreState() : null));
  }
}

async function screenshot(page, name) {
  const buffer = await page.screenshot({ type: 'png' });
  if (shotsDir) writeFileSync(join(shotsDir, `${name}.png`), buffer);
  return PNG.sync.read(Buffer.from(buffer));
}

// A drawn world: many colours over the middle of the picture, not a clear colour or a panel.
function distinctColours(png, box) {
  const seen = new Set();
  for (let y = box.y; y < box.y + box.h; y += 3) {
    for (let x = box.x; x < box.x + box.w; x += 3) {
      const at = (y * png.width + x) * 4;
      seen.add((png.data[at] >> 3) << 10 | (png.data[at + 1] >> 3) << 5 | (png.data[at + 2] >> 3));
    }
  }
  return seen.size;
}

function changedShare(a, b, box) {
  let changed = 0;
  let all = 0;
  for (let y = box.y; y < box.y + box.h; y += 2) {
    for (let x = box.x; x < box.x + box.w; x += 2) {
      const at = (y * a.width + x) * 4;
      all += 1;
      for (let c = 0; c < 3; c += 1) {
        if (Math.abs(a.data[at + c] - b.data[at + c]) > 24) {
          changed += 1;
          break;
        }
      }
    }
  }
  return changed / all;
}

const degrees = (radians) => radians * 180 / Math.PI;
const wrap = (angle) => ((angle + 540) % 360) - 180;

// Drags a finger across the look pad by (dx, dy) CSS pixels, in steps a frame or two apart. It
// goes down in the pad's upper left, clear of the buttons that lie over the pad's lower part.
async function dragLookPad(game, pad, dx, dy) {
  const steps = Math.max(2, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 12));
  const x0 = pad.x + pad.w * 0.3;
  const y0 = pad.y + pad.h * 0.3;
  await game.touch('touchStart', [[x0, y0, 7]]);
  await sleep(40);
  for (let i = 1; i <= steps; i += 1) {
    await game.touch('touchMove', [[x0 + dx * i / steps, y0 + dy * i / steps, 7]]);
    await sleep(35);
  }
  await sleep(40);
  await game.touch('touchEnd', []);
  await sleep(60);
}

// The view's yaw and pitch (degrees) needed to look from the camera at enemy K's chest.
async function bearingTo(game, enemy) {
  const eye = await game.vector('camera.position');
  const body = await game.vector(`npc:${enemy}.position`);
  if (!eye || !body) return null;
  const dx = body[0] - eye[0];
  const dy = body[1] + 1.2 - eye[1];
  const dz = body[2] - eye[2];
  return { yaw: degrees(Math.atan2(dx, dz)), pitch: -degrees(Math.atan2(dy, Math.hypot(dx, dz))) };
}

async function view(game) {
  const angles = await game.vector('camera.eulerAngles');
  if (!angles) return null;
  return { yaw: angles[1], pitch: angles[0] > 180 ? angles[0] - 360 : angles[0] };
}

// Turns the view onto enemy K with look-pad drags, learning how far a pixel turns it.
async function aimAt(game, pad, enemy, perPixel) {
  for (let attempt = 0; attempt < 12; attempt += 1) {
    const want = await bearingTo(game, enemy);
    const now = await view(game);
    if (!want || !now) return false;
    const yawError = wrap(want.yaw - now.yaw);
    const pitchError = want.pitch - now.pitch;
    if (verbose) console.log(`  aim at ${enemy} (${await game.read("GameUI.time")}, ${await game.read("object:PausePanel")}, focus ${await game.page.evaluate(() => document.hasFocus())}): view ${JSON.stringify(now)} want ${JSON.stringify(want)} per pixel ${JSON.stringify(perPixel)}`);
    if (Math.abs(yawError) < 0.6 && Math.abs(pitchError) < 0.8) return true;
    const dx = Math.max(-300, Math.min(300, yawError / perPixel.yaw));
    const dy = Math.max(-150, Math.min(150, pitchError / perPixel.pitch));
    await dragLookPad(game, pad, dx, dy);
    const after = await view(game);
    if (after && Math.abs(dx) > 20) {
      const turned = wrap(after.yaw - now.yaw) / dx;
      if (Math.abs(turned) > 1e-4) perPixel.yaw = turned;
    }
    if (after && Math.abs(dy) > 20) {
      const tilted = (after.pitch - now.pitch) / dy;
      if (Math.abs(tilted) > 1e-4) perPixel.pitch = tilted;
    }
  }
  return false;
}

const kills = async (game) => Number(((await game.read('GameUI.targets')) || '').split('/')[0]);

async function launch(userDataDir) {
  const launchArgs = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--mute-audio', `--window-size=${width},${height}`,
  ];
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args: launchArgs });
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  page.on('console', (message) => {
    const text = message.text();
    if (/preferences|quota|cannot|error/i.test(text) && !/Ignored attempt to cancel/.test(text)) {
      console.log(`  page: ${text}`);
    }
  });
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  const session = await page.createCDPSession();
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  return { page, game: new Game(page, session), started };
}

async function main() {
  const server = await servePage(pageDir, { port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const userDataDir = mkdtempSync(join(tmpdir(), 'fieldops-chromium-'));
  const browser = await launch(userDataDir);
  const timings = {};
  try {
    let { page, game } = await openPage(browser, url);
    check(await until(async () => (await game.scene()) === 'boot', 60), 'the boot scene runs');
    timings.bootFirstFrameMs = await until(async () => {
      const at = await game.firstFrame(0);
      return at > 0 ? at : null;
    }, 30);
    check(await until(async () => (await game.scene()) === 'menu', 30), 'the menu follows');
    await sleep(1500);
    const menu = await screenshot(page, 'menu');
    check(distinctColours(menu, { x: 0, y: 0, w: width, h: height }) > 20, 'the menu is drawn');

    // A prompt may cover the menu on the first start; a person dismisses it.
    if (await until(() => game.where('TryLater'), 2)) await game.tap('TryLater', 2);
    check(await game.tap('Play'), 'a touch on Play');
    check(await until(async () => (await game.read('LevelSelection')) === 'shown', 10),
          'the level selection opens');
    check((await game.read('LevelSelection.stars')) === '0/90', 'with no stars on a fresh store');
    const playTouched = await page.evaluate(() => performance.now());
    check(await game.tap('Play'), 'a touch on the level selection\'s Play');
    check(await until(async () => (await game.scene()) === 'mission', 40), 'mission 1 loads');
    timings.missionFirstFrameMs = await until(async () => {
      const at = await game.firstFrame(2);
      return at > 0 ? at - playTouched : null;
    }, 30);
    check((await game.read('GameUI.targets')) === '0/2', 'its kill count starts at 0/2');
    await sleep(2500);  // the fade-in

    const pad = await until(() => game.where('LookPad'), 10);
    check(pad !== null, 'the look pad is on the screen');
    if (verbose) console.log(`  look pad ${JSON.stringify(pad)}`);
    const before = await screenshot(page, 'mission');
    const middle = { x: 200, y: 120, w: width - 400, h: height - 260 };
    check(distinctColours(before, middle) > 60, 'the world is drawn',
          `${distinctColours(before, middle)} colours`);

    // Turn by touch until an enemy is under the aim; the firearm does the rest.
    const perPixel = { yaw: 0.25, pitch: 0.25 };
    await dragLookPad(game, pad, 120, 0);
    const turned = await screenshot(page, 'turned');
    check(changedShare(before, turned, middle) > 0.10, 'a look-pad drag turns the view');

    let killsSeen = 0;
    const fightEnd = Date.now() + 150000;
    let enemy = 0;
    while (Date.now() < fightEnd && killsSeen < 2 && (await game.scene()) === 'mission') {
      if ((await game.read(`npc:${enemy}.hitPoints`)) === '0') enemy = 1 - enemy;
      await aimAt(game, pad, enemy, perPixel);
      const underAim = await until(async () => (await game.read('AutoFireHandler.autoFire')) === 'true', 1.5);
      if (underAim) {
        await until(async () => (await kills(game)) > killsSeen, 2.5);
      } else if ((await game.read(`npc:${1 - enemy}.hitPoints`)) !== '0') {
        enemy = 1 - enemy;  // hidden from here: the other one, and back later
      }
      const now = await kills(game);
      if (now > killsSeen) {
        check(true, `the kill count rises to ${now}/2 by auto-fire`);
        killsSeen = now;
      }
    }
    check(killsSeen >= 1, 'an enemy put under the aim by touch is killed', `kills ${killsSeen}`);

    if (killsSeen < 2) {
      check(false, 'mission 1 is won by touch');
    } else {
      check(await until(() => game.where('Next'), 20), 'the success panel offers Next');
      check(await until(async () => (await game.stored('Gold')) > 0, 20), 'the reward is stored');
    }

    // Pause and resume from the heads-up display, by touch.
    if ((await game.scene()) === 'mission' && (await game.where('Pause'))) {
      await game.tap('Pause');
      check(await until(async () => (await game.read('object:PausePanel')) === 'shown', 5),
            'Pause shows the pause panel');
      const clock = await game.read('GameUI.time');
      await sleep(1500);
      check((await game.read('GameUI.time')) === clock, 'the countdown stands still while paused');
      check(await game.tap('Resume'), 'a touch on Resume');
      check(await until(async () => (await game.read('object:PausePanel')) === 'hidden', 5),
            'Resume hides it');
    }

    const gold = await game.stored('Gold');
    const unlocked = await game.stored('UnlockedLevels', 1);
    check(await until(async () => (await game.storeState())?.settled, 10),
          'every change has been copied to IndexedDB');

    await page.reload({ waitUntil: 'load' });
    check(await until(async () => (await game.scene()) !== null && (await game.scene()) !== '', 60),
          'the reloaded page starts the game again');
    check((await game.stored('Gold')) === gold && gold > 0, 'the gold is kept over a reload',
          `${await game.stored('Gold')} against ${gold}`);
    check((await game.stored('UnlockedLevels', 1)) === unlocked && unlocked >= 2,
          'the unlocked mission is kept over a reload', `${unlocked}`);

    // A second tab of the game plays, but leaves the store to the first and says so.
    const second = await openPage(browser, url);
    check(await until(async () => (await second.game.scene()) === 'boot' ||
                                  (await second.game.scene()) === 'menu', 60),
          'a second tab runs the game too');
    const notice = await second.page.$eval('#notice', (element) => element.textContent);
    check(/another tab/.test(notice), 'and says that it does not save', notice);
    check((await second.game.stored('Gold')) === gold, 'showing the same progress');
    await second.page.close();
    page = null;
  } finally {
    await browser.close();
    server.close();
    rmSync(userDataDir, { recursive: true, force: true });
  }
  if (timingsFile) writeFileSync(timingsFile, JSON.stringify(timings, null, 2) + '\n');
  console.log(`boot screen's first frame ${Math.round(timings.bootFirstFrameMs)} ms after the ` +
              `page began to load; mission 1's first frame ${Math.round(timings.missionFirstFrameMs)} ms after the level ` +
              `selection's Play (its loading panel counts for 5 s of it)`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAILED: ${error.stack || error}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
