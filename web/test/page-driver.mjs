// What the browser tests share: headless Chromium started the same way, the page opened as a
// phone opens it, the game read through its probe (PageProbe: only read, never told) and
// touched through the DevTools protocol, fingers in the page's CSS pixels, and one line a check.
import puppeteer from 'puppeteer-core';

export const verbose = !!process.env.FIELDOPS_TEST_VERBOSE;
const chromium = process.env.FIELDOPS_CHROMIUM || '/usr/bin/chromium';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for `probe` to give a truthy value; the value, or null after `seconds`.
export async function until(probe, seconds, pauseMs = 100) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const value = await probe();
    if (value) return value;
    await sleep(pauseMs);
  }
  return null;
}

// One line a check, and the totals at the end (`finish`).
export class Checks {
  constructor() {
    this.passed = 0;
    this.failed = 0;
    this.began = Date.now();
  }
  check(condition, what, detail = '') {
    if (condition) {
      this.passed += 1;
      const at = verbose ? ` (${((Date.now() - this.began) / 1000).toFixed(1)} s)` : '';
      console.log(`ok: ${what}${at}`);
    } else {
      this.failed += 1;
      console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
    }
    return condition;
  }
  fail(error) {
    this.failed += 1;
    console.log(`FAILED: ${error.stack || error}`);
  }
  finish() {
    console.log(`${this.passed} passed, ${this.failed} failed`);
    process.exit(this.failed === 0 ? 0 : 1);
  }
}

export class Game {
  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.fingers = new Map();  // id -> [x, y]: the fingers on the screen now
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
  storedText(key) {
    return this.call('fieldops_probe_stored_text', 'string', ['string'], [key]);
  }
  setting(key) {
    return this.call('fieldops_probe_setting', 'string', ['string'], [key]);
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
  // Fingers in the canvas's CSS pixels, by id; each event carries every finger still down, as a
  // touch screen reports them, so several fingers can be on the screen at once.
  send(type) {
    const touchPoints = [...this.fingers].map(([id, [x, y]]) => ({
      x, y, id, radiusX: 4, radiusY: 4, force: 1,
    }));
    return this.session.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  down(id, x, y) {
    this.fingers.set(id, [x, y]);
    return this.send('touchStart');
  }
  move(id, x, y) {
    this.fingers.set(id, [x, y]);
    return this.send('touchMove');
  }
  up(id) {
    this.fingers.delete(id);
    if (this.fingers.size > 0) return this.send('touchMove');
    return this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async tap(name, seconds = 20) {
    const place = await until(() => this.where(name), seconds);
    if (!place) return false;
    await this.down(1, place.cx, place.cy);
    await sleep(80);
    await this.up(1);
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
  // Whether the game has started on the page and runs a scene.
  async running() {
    const scene = await this.scene();
    return scene !== null && scene !== '';
  }
}

export async function launch(userDataDir, width, height) {
  const launchArgs = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--mute-audio', `--window-size=${width},${height}`,
  ];
  // Chromium's sandbox cannot run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir, args: launchArgs });
}

// A phone's page: touch, landscape at `width` x `height` CSS pixels, `deviceScaleFactor` device
// pixels to a CSS pixel. `beforeLoad`, when given, runs on the page before its first load.
export async function openPage(browser, url, { width, height, deviceScaleFactor = 1, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true, deviceScaleFactor });
  page.on('console', (message) => {
    const text = message.text();
    if (/preferences|quota|cannot|error|quick copy/i.test(text) &&
        !/Ignored attempt to cancel/.test(text)) {
      console.log(`  page: ${text}`);
    }
  });
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  if (beforeLoad) await beforeLoad(page);
  const session = await page.createCDPSession();
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  return { page, game: new Game(page, session), started };
}
