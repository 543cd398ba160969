// What a phone's player changes is kept, and touch feels the same on any screen: settings changed
// by touch in the settings panel are there after a reload; a change followed at once by a reload,
// before IndexedDB has its copy, is kept; a second tab, which does not hold the store, writes
// neither of its copies; a damaged quick copy is passed over for IndexedDB's; and at three
// device pixels to a CSS pixel the same CSS drag of the move stick walks the player as fast as at
// one.
//
// The game is only read (PageProbe), never told. To stand for a tab closed in the moment between
// a change and IndexedDB's copy of it, the browser's IndexedDB is made to lose the page's writes
// for a while (they go to a scratch database), as a reload would have cut them off.
//
//   node web/test/keep-by-touch.mjs PAGE_DIR
//
// Exits 0 when every check held; prints one line per check and "N passed, N failed" at the end.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { servePage } from '../serve.mjs';
import { Checks, launch, openPage, sleep, until, verbose } from './page-driver.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node web/test/keep-by-touch.mjs PAGE_DIR');
  process.exit(2);
}
const width = 640;
const height = 360;
const checks = new Checks();
const check = checks.check.bind(checks);

// Installed before each load of the page: while window.fieldopsTestLoseWrites is true, every
// writing IndexedDB transaction of the page goes to a scratch database instead, so the writer
// sees its copies land while the store's database never gets them.
function loseWritesOnRequest() {
  const transaction = IDBDatabase.prototype.transaction;
  let scratch = null;
  const opening = indexedDB.open('fieldops-test-lost-writes', 1);
  opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA');
  opening.onsuccess = () => { scratch = opening.result; };
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const lose = window.fieldopsTestLoseWrites && mode === 'readwrite' && scratch && this !== scratch;
    return transaction.call(lose ? scratch : this, stores, mode, ...rest);
  };
}

// Both copies of the saved files as the page finds them now: localStorage's item and every
// record of the store's IndexedDB database (its timestamp and bytes).
function copies(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const text = (bytes) => {
      let out = '';
      for (let at = 0; at < bytes.length; at += 0x8000) {
        out += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      }
      return out;
    };
    const opening = indexedDB.open('/store');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const records = {};
      const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          db.close();
          resolve({ quick: localStorage.getItem('fieldops-store'), indexedDb: records });
          return;
        }
        const when = at.value.timestamp;
        records[at.key] = {
          timestamp: when instanceof Date ? when.getTime() : when,
          contents: at.value.contents ? text(at.value.contents) : null,
        };
        at.continue();
      };
    };
  }));
}

async function toMenu(game) {
  if (!(await until(async () => (await game.scene()) === 'menu', 90))) return false;
  if (await until(() => game.where('TryLater'), 2)) await game.tap('TryLater', 2);
  return true;
}

async function openSettings(game) {
  return (await game.tap('Setting')) &&
         (await until(async () => (await game.read('object:GeneralPage')) === 'shown', 10)) !== null;
}

// The settings panel by touch, a reload at once, and a second tab that must leave both copies be.
async function keepingChanges(browser, url) {
  const { page, game } = await openPage(browser, url, {
    width, height, beforeLoad: (p) => p.evaluateOnNewDocument(loseWritesOnRequest),
  });
  check(await toMenu(game), 'the menu runs');
  check(await openSettings(game), 'a touch on SETTINGS opens the general page');
  check(await game.tap('DifficultyHard'), 'a touch on HARD');
  check(await until(async () => (await game.setting('game.difficulty')) === 'hard', 5),
        'the difficulty is hard');
  check(await until(async () => (await game.storeState())?.settled, 10),
        'the change has been copied to IndexedDB');
  await page.reload({ waitUntil: 'load' });
  check(await until(() => game.running(), 60), 'the reloaded page starts the game again');
  check((await game.setting('game.difficulty')) === 'hard', 'the difficulty is kept over a reload',
        await game.setting('game.difficulty'));

  // Changes to both files, then a reload the moment the game has them: IndexedDB never gets
  // them, so only the quick copy can keep them.
  check(await toMenu(game), 'the menu runs again');
  check(await openSettings(game), 'and the settings panel opens');
  const music = await game.storedText('Music');
  check(music !== 'Off', 'the music is on', music);
  await page.evaluate(() => { window.fieldopsTestLoseWrites = true; });
  const before = await copies(page);
  if (verbose) console.log(`  the quick copy: ${before.quick?.length} characters`);
  check(await game.tap('CaptionsOn'), 'a touch on captions ON');
  check(await game.tap('MusicOff'), 'a touch on music OFF');
  const made = await until(async () => (await game.setting('interface.captions')) === 'on' &&
                                        (await game.storedText('Music')) === 'Off', 5, 10);
  check(made, 'the game has both changes');
  const unsaved = await copies(page);
  await page.reload({ waitUntil: 'load' });
  check(JSON.stringify(unsaved.indexedDb) === JSON.stringify(before.indexedDb),
        'IndexedDB had neither change when the page was reloaded');
  check(await until(() => game.running(), 60), 'the reloaded page starts the game again');
  check((await game.setting('interface.captions')) === 'on',
        'the captions, set just before the reload, are kept', await game.setting('interface.captions'));
  check((await game.storedText('Music')) === 'Off',
        'the music, set just before the reload, is kept', await game.storedText('Music'));
  check((await game.setting('game.difficulty')) === 'hard', 'with the difficulty set before');
  check(await until(async () => (await game.storeState())?.settled, 10),
        'the kept changes are copied to IndexedDB');

  // The second tab: plays, and changes settings in its own memory only.
  check(await toMenu(game), 'the first tab shows the menu');
  const held = await copies(page);
  const second = await openPage(browser, url, { width, height });
  check(await toMenu(second.game), 'a second tab runs the game');
  check(!(await second.game.storeState())?.writable, 'the second tab knows it does not save');
  check(await openSettings(second.game), 'its settings panel opens');
  check(await second.game.tap('DifficultyEasy'), 'a touch on EASY in the second tab');
  check(await second.game.tap('MusicOn'), 'a touch on music ON in the second tab');
  check(await until(async () => (await second.game.setting('game.difficulty')) === 'easy' &&
                                (await second.game.storedText('Music')) === 'On', 5),
        'the second tab plays with its changes');
  await sleep(1000);  // time for any copy it might start to land
  const after = await copies(second.page);
  check(after.quick === held.quick, 'the second tab wrote nothing to localStorage');
  check(JSON.stringify(after.indexedDb) === JSON.stringify(held.indexedDb),
        'the second tab wrote nothing to IndexedDB');
  await second.page.close();
  await page.reload({ waitUntil: 'load' });
  check(await until(() => game.running(), 60), 'the first tab starts again');
  check((await game.setting('game.difficulty')) === 'hard' &&
        (await game.storedText('Music')) === 'Off', 'with its own settings, not the second tab\'s',
        `${await game.setting('game.difficulty')}, music ${await game.storedText('Music')}`);

  // A quick copy that claims to be the newest but is damaged: IndexedDB's is used instead, and
  // the quick copy is written anew from it.
  await until(async () => (await game.storeState())?.settled, 10);
  const { generation } = await game.storeState();
  await page.evaluate((newer) => localStorage.setItem('fieldops-store', JSON.stringify(
    { generation: newer, files: { 'preferences.db': 'not base64!' } })), generation + 10);
  await page.reload({ waitUntil: 'load' });
  check(await until(() => game.running(), 60), 'a damaged quick copy does not stop the game');
  check((await game.setting('game.difficulty')) === 'hard' &&
        (await game.storedText('Music')) === 'Off', 'which starts from IndexedDB\'s copy');
  const rewritten = await page.evaluate(() => JSON.parse(localStorage.getItem('fieldops-store')));
  const whole = ['preferences.db', 'settings.conf'].every(
    (name) => typeof rewritten.files[name] === 'string' && rewritten.files[name].length > 0);
  // Past IndexedDB's generation, and short of the damaged copy's.
  check(whole && rewritten.generation > generation && rewritten.generation < generation + 10,
        'and writes the quick copy anew', `generation ${rewritten.generation} after ${generation}`);
  await page.close();
}

// The player's speed on the ground while a thumb holds the move stick `reach` CSS pixels ahead
// of where it went down, in mission 1 on a page of that density.
async function stickSpeed(browser, url, deviceScaleFactor, reach) {
  const { page, game } = await openPage(browser, url, { width, height, deviceScaleFactor });
  try {
    if (!(await toMenu(game)) || !(await game.tap('Play')) ||
        !(await until(async () => (await game.read('LevelSelection')) === 'shown', 10)) ||
        !(await game.tap('Play')) ||
        !(await until(async () => (await game.scene()) === 'mission', 60))) {
      return null;
    }
    const stick = await until(() => game.where('MoveStick'), 20);
    if (!stick) return null;
    await sleep(2500);  // the fade-in
    const foot = [stick.x + stick.w * 0.35, stick.y + stick.h * 0.7];
    await game.down(3, foot[0], foot[1]);
    await sleep(40);
    const steps = 5;
    for (let i = 1; i <= steps; i += 1) {
      await game.move(3, foot[0], foot[1] - reach * i / steps);
      await sleep(40);
    }
    await sleep(800);  // up to speed
    const speeds = [];
    for (let i = 0; i < 5; i += 1) {
      const velocity = await game.vector('PlayerMotor.velocity');
      if (velocity) speeds.push(Math.hypot(velocity[0], velocity[2]));
      await sleep(150);
    }
    await game.up(3);
    const walkSpeed = Number(await game.read('PlayerMotor.walkSpeed'));
    speeds.sort((a, b) => a - b);
    return speeds.length ? { speed: speeds[Math.floor(speeds.length / 2)], walkSpeed } : null;
  } finally {
    await page.close();
  }
}

async function main() {
  const server = await servePage(pageDir, { port: 0 });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const userDataDir = mkdtempSync(join(tmpdir(), 'fieldops-chromium-'));
  const browser = await launch(userDataDir, width, height);
  try {
    await keepingChanges(browser, url);

    // Halfway out of the stick's still middle to its edge: a push a density could change.
    const reach = 60;
    const one = await stickSpeed(browser, url, 1, reach);
    const three = await stickSpeed(browser, url, 3, reach);
    if (verbose) console.log(`  speeds ${JSON.stringify(one)} and ${JSON.stringify(three)}`);
    check(one && one.speed > 0.2 * one.walkSpeed && one.speed < 0.8 * one.walkSpeed,
          `a ${reach}-pixel push of the move stick walks at part speed`, JSON.stringify(one));
    check(one && three && Math.abs(three.speed - one.speed) < 0.1 * one.speed,
          'as fast at 3 device pixels to a CSS pixel as at 1',
          `${three?.speed} against ${one?.speed}`);
  } finally {
    await browser.close();
    server.close();
    rmSync(userDataDir, { recursive: true, force: true });
  }
  checks.finish();
}

main().catch((error) => {
  checks.fail(error);
  checks.finish();
});
