// The page around the game: checks that the browser can run it (WebGL 2, WebAssembly) and says
// so plainly when not; decides whether this tab may write the saved progress (one tab at a time
// holds the store, through a Web Lock; another tab plays without saving and says so); starts
// sound on the first touch, click or key (browsers keep audio silent until then); offers full
// screen, locked to landscape where the browser allows, on a gesture; registers the service
// worker that lets the game start offline. Then it loads the game (fieldops.js).
'use strict';

(function () {
  const notice = document.getElementById('notice');
  const loading = document.getElementById('loading');
  const canvas = document.getElementById('canvas');

  function plainPage(text) {
    document.body.textContent = '';
    const message = document.createElement('div');
    message.className = 'page-message';
    message.id = 'unsupported';
    message.textContent = text;
    document.body.appendChild(message);
  }

  function tell(text) {
    console.error(text);
    notice.textContent = text;
    notice.style.display = 'block';
  }

  function hasWebGl2() {
    try {
      return document.createElement('canvas').getContext('webgl2') !== null;
    } catch (error) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object') {
    plainPage('Field Ops cannot run in this browser: it needs WebAssembly. ' +
              'A current Chrome, Firefox, Safari or Edge plays it.');
    return;
  }
  if (!hasWebGl2()) {
    plainPage('Field Ops cannot run in this browser: it needs WebGL 2, which this browser or ' +
              'device does not offer (or has turned off). A current Chrome, Firefox, Safari or ' +
              'Edge plays it.');
    return;
  }

  // Sound: every audio context the game makes is resumed at the first gesture. Touchstart alone
  // does not count as one in every browser, so the end of a touch and a click do too.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = class extends NativeAudioContext {
      constructor(options) {
        super(options);
        audioContexts.push(this);
      }
    };
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  function resumeAudio() {
    for (const context of audioContexts) {
      if (context.state === 'suspended') context.resume();
    }
  }
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // Full screen on a phone's first touch (and landscape where the browser lets a page lock it);
  // a button elsewhere. Only ever inside a gesture, as browsers require.
  const touchFirst = matchMedia('(pointer: coarse)').matches;
  const canFullscreen = !!(document.documentElement.requestFullscreen);
  function enterFullscreen() {
    if (!canFullscreen || document.fullscreenElement) return;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(function () {});
      }
    }).catch(function () {});
  }
  const fullscreenButton = document.getElementById('fullscreen');
  if (canFullscreen && !touchFirst) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', enterFullscreen);
    document.addEventListener('fullscreenchange', function () {
      fullscreenButton.hidden = !!document.fullscreenElement;
    });
  }
  if (touchFirst) {
    canvas.addEventListener('touchend', enterFullscreen, { once: true, passive: true });
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('Field Ops will not start offline: ' + error);
    });
  }

  // Who holds the saved progress: the first tab, for as long as it is open.
  function holdStore() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('fieldops-store', { ifAvailable: true }, function (lock) {
        resolve(lock !== null);
        // Held until the tab closes.
        return lock === null ? undefined : new Promise(function () {});
      }).catch(function () { resolve(true); });
    });
  }

  holdStore().then(function (held) {
    window.Module = {
      canvas: canvas,
      // store.js adds where the saved progress and the settings are (its folder, /store).
      arguments: ['--verbose'],
      fieldopsStoreReadOnly: !held,
      fieldopsNotice: tell,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      onRuntimeInitialized: function () { loading.remove(); },
      onAbort: function (what) {
        plainPage('Field Ops stopped: ' + what + '. Reloading the page starts it again.');
      },
    };
    if (!held) {
      tell('Field Ops is open in another tab: this tab shows your progress but does not save ' +
           'it. Close the other tab and reload this one to save here.');
    }
    const script = document.createElement('script');
    script.src = 'fieldops.js';
    script.onerror = function () {
      plainPage('Field Ops could not be loaded. Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  });
})();
