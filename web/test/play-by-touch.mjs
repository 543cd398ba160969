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
import { servePage } from '../serve.mjs';
import { Checks, launch, openPage, sleep, until, verbose } from './page-driver.mjs';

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

// Landscape at 16:9, small enough for a software renderer on two cores to keep up.
const width = 960;
const height = 540;
const checks = new Checks();
const check = checks.check.bind(checks);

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

// A thumb kept on the look pad, as a player keeps it: moved by (dx, dy) CSS pixels, in steps a
// frame or two apart. A browser holds back a touch's first few pixels of movement (its slop, to
// tell a tap from a drag), so the thumb goes down once, moves past that, and afterwards even a
// pixel's move reaches the game; it is put down afresh only when it would leave the pad. It goes
// down in the pad's upper part, clear of the buttons over the pad's lower part.
class LookThumb {
  constructor(game, pad) {
    this.game = game;
    this.pad = pad;
    this.at = null;
  }
  async place(dx = 0) {
    // Far from where the move goes, so that a long turn fits in one stroke.
    const across = dx < -100 ? 0.9 : dx > 100 ? 0.1 : 0.5;
    this.at = [this.pad.x + this.pad.w * across, this.pad.y + this.pad.h * 0.3];
    await this.game.down(7, ...this.at);
    await sleep(40);
    for (let i = 1; i <= 3; i += 1) {  // out of the slop and back, before it counts
      await this.game.move(7, this.at[0] + 10 * i, this.at[1]);
      await sleep(35);
    }
    for (let i = 2; i >= 0; i -= 1) {
      await this.game.move(7, this.at[0] + 10 * i, this.at[1]);
      await sleep(35);
    }
  }
  async drag(dx, dy) {
    const [x, y] = this.at || [0, 0];
    // Once down, the finger may roam over the whole screen: the pad keeps it.
    const inside = (px, py) => px > this.pad.x + 10 && px < this.pad.x + this.pad.w - 10 &&
                               py > this.pad.y + 10 && py < this.pad.y + this.pad.h * 0.5;
    if (!this.at || !inside(x + dx, y + dy)) {
      if (this.at) await this.lift();
      await this.place(dx);
    }
    const steps = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 12));
    const [x0, y0] = this.at;
    for (let i = 1; i <= steps; i += 1) {
      this.at = [x0 + dx * i / steps, y0 + dy * i / steps];
      await this.game.move(7, ...this.at);
      await sleep(35);
    }
    await sleep(50);
  }
  async lift() {
    if (!this.at) return;
    this.at = null;
    await this.game.up(7);
    await sleep(40);
  }
}

// The view's yaw and pitch (degrees) needed to look from the camera at enemy K's chest.
async function bearingTo(game, enemy) {
  const eye = await game.vector('camera.position');
  const body = await game.vector(`npc:${enemy}.position`);
  if (!eye || !body) return null;
  const dx = body[0] - eye[0];
  const dy = body[1] + 1.2 - eye[1];
  const dz = body[2] - eye[2];
  return {
    yaw: degrees(Math.atan2(dx, dz)),
    pitch: -degrees(Math.atan2(dy, Math.hypot(dx, dz))),
    distance: Math.hypot(dx, dy, dz),
  };
}

async function distanceTo(game, enemy) {
  const eye = await game.vector('camera.position');
  const body = await game.vector(`npc:${enemy}.position`);
  if (!eye || !body) return Infinity;
  return Math.hypot(body[0] - eye[0], body[2] - eye[2]);
}

async function view(game) {
  const angles = await game.vector('camera.eulerAngles');
  if (!angles) return null;
  return { yaw: angles[1], pitch: angles[0] > 180 ? angles[0] - 360 : angles[0] };
}

// Turns the view with look-pad drags until it looks along (yaw, pitch), within a tolerance.
async function turnTo(game, pad, want, perPixel, tolerance) {
  for (let attempt = 0; attempt < 6; attempt += 1) {
    const now = await view(game);
    if (!now) return false;
    const yawError = wrap(want.yaw - now.yaw);
    const pitchError = want.pitch === undefined ? 0 : want.pitch - now.pitch;
    if (Math.abs(yawError) < tolerance && Math.abs(pitchError) < tolerance * 1.5) return true;
    if (verbose) {
      console.log(`  turn: view ${JSON.stringify(now)} want ${JSON.stringify(want)}, ` +
                  `${await game.read('GameUI.time')} left, health ${await game.read('PlayerVitals.hitPoints')}`);
    }
    await pad.drag(Math.max(-360, Math.min(360, yawError / perPixel.yaw)),
                   Math.max(-100, Math.min(100, pitchError / perPixel.pitch)));
  }
  return false;
}

// Within what a body's width covers at its distance.
async function aimAt(game, pad, enemy, perPixel) {
  const want = await bearingTo(game, enemy);
  return want !== null && turnTo(game, pad, want, perPixel, Math.max(0.12, degrees(Math.atan2(0.2, want.distance))));
}

async function aimAtHeading(game, pad, yaw, perPixel) {
  return turnTo(game, pad, { yaw, pitch: 0 }, perPixel, 2);
}

const kills = async (game) => Number(((await game.read('GameUI.targets')) || '').split('/')[0]);

async function main() {
  const server = await servePage(pageDir, { port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const userDataDir = mkdtempSync(join(tmpdir(), 'fieldops-chromium-'));
  const browser = await launch(userDataDir, width, height);
  const timings = {};
  try {
    let { page, game } = await openPage(browser, url, { width, height });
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

    // Pause and resume from the heads-up display, by touch.
    {
      check(await game.tap('Pause'), 'a touch on Pause');
      check(await until(async () => (await game.read('object:PausePanel')) === 'shown', 5),
            'Pause shows the pause panel');
      const clock = await game.read('GameUI.time');
      await sleep(2500);
      check((await game.read('GameUI.time')) === clock, 'the countdown stands still while paused');
      check(await game.tap('Resume'), 'a touch on Resume');
      check(await until(async () => (await game.read('object:PausePanel')) === 'hidden', 5),
            'Resume hides it');
    }

    const pad = await until(() => game.where('LookPad'), 10);
    check(pad !== null, 'the look pad is on the screen');
    if (verbose) console.log(`  look pad ${JSON.stringify(pad)}`);
    const before = await screenshot(page, 'mission');
    const middle = { x: width * 0.15, y: height * 0.17, w: width * 0.7, h: height * 0.63 };
    check(distinctColours(before, middle) > 60, 'the world is drawn',
          `${distinctColours(before, middle)} colours`);

    // Turn by touch until an enemy is under the aim; the firearm does the rest. The pad turns
    // the view by a fixed angle per pixel at the default look sensitivity: learnt once here.
    const thumb = new LookThumb(game, pad);
    await thumb.place();
    const start = await view(game);
    await thumb.drag(120, 0);
    await thumb.drag(0, 40);
    const turned = await screenshot(page, 'turned');
    check(changedShare(before, turned, middle) > 0.10, 'a look-pad drag turns the view');
    const end = await view(game);
    const perPixel = { yaw: wrap(end.yaw - start.yaw) / 120, pitch: (end.pitch - start.pitch) / 40 };
    check(perPixel.yaw > 0.05, 'a drag to the right turns right', `${perPixel.yaw} degrees a pixel`);
    check(perPixel.pitch > 0.05, 'a drag down looks down', `${perPixel.pitch} degrees a pixel`);

    let killsSeen = 0;
    const stick = await game.where('MoveStick');
    check(stick !== null, 'the move stick is on the screen');
    const noteKills = async () => {
      const now = await kills(game);
      if (now > killsSeen) check(true, `the kill count rises to ${now}/2 by auto-fire`);
      killsSeen = Math.max(killsSeen, now);
      return now;
    };
    // Keeps turning onto enemy K, letting the firearm fire while it is under the aim.
    const fight = async (enemy, seconds) => {
      const end = Date.now() + seconds * 1000;
      const before = killsSeen;
      while (Date.now() < end && (await noteKills()) === before &&
             (await game.read('GameUI.time')) !== '0:00') {
        await aimAt(game, thumb, enemy, perPixel);
        if (await until(async () => (await game.read('AutoFireHandler.autoFire')) === 'true', 0.4)) {
          await until(async () => (await kills(game)) > before, 0.8);
        }
      }
      return killsSeen > before;
    };

    // A thumb on the move stick walks the player along a heading (the look thumb keeps it)
    // until `arrived` says he is there.
    const walk = async (heading, arrived, seconds) => {
      const foot = [stick.x + stick.w * 0.35, stick.y + stick.h * 0.7];
      await aimAtHeading(game, thumb, heading, perPixel);
      const from = await game.vector('camera.position');
      await game.down(3, foot[0], foot[1]);
      await sleep(40);
      for (let i = 1; i <= 6; i += 1) {
        await game.move(3, foot[0], foot[1] - 15 * i);
        await sleep(35);
      }
      const there = await until(async () => {
        await aimAtHeading(game, thumb, heading, perPixel);
        const here = await game.vector('camera.position');
        return here && arrived(here) ? here : null;
      }, seconds, 30);
      await game.up(3);
      return there ? Math.hypot(there[0] - from[0], there[2] - from[2]) : 0;
    };

    // Mission 1 as a player who knows it plays it: a few steps towards the sentry, and then
    // round the building to where the patrol walks.
    if (stick) {
      const walked = await walk(189, (here) => here[2] < 68, 90);
      check(walked > 15, 'the move stick walks the player while the look pad holds his heading',
            `${walked.toFixed(1)} units`);
      await fight(0, 200);
      check(killsSeen >= 1, 'an enemy put under the aim by touch is killed', `kills ${killsSeen}`);
      // The patrol often comes when it hears the shots; if not, round the building to it.
      if (!(await fight(1, 25))) {
        await walk(123.6, (here) => here[0] > 11, 90);
        await fight(1, 200);
      }
    }
    if (killsSeen < 2) {
      check(false, 'mission 1 is won by touch');
    } else {
      await thumb.lift();  // the fight is over: both hands off the screen
      // The rating prompt may come first; a person puts it off.
      const offered = await until(async () => (await game.where('Later')) ? 'Later'
                                             : (await game.where('Next')) ? 'Next' : null, 30);
      if (offered === 'Later') await game.tap('Later');
      const next = await until(() => game.where('Next'), 30);
      await screenshot(page, 'won');
      check(next, 'the success panel offers Next');
      check(await until(async () => (await game.stored('Gold')) > 0, 30), 'the reward is stored');
      check(await game.tap('Next'), 'a touch on Next');
      check(await until(async () => (await game.read('LevelSelection')) === 'shown', 40),
            'the level selection opens again');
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
    const second = await openPage(browser, url, { width, height });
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
  checks.finish();
}

main().catch((error) => {
  checks.fail(error);
  checks.finish();
});
