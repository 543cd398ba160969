// Runs inside the game's module before main(): the preference store's folder /store lives on
// IndexedDB (IDBFS). It is loaded before the game starts, and copied back whenever the game
// says its store changed (after each committed set): one copy at a time, and one more after it
// when a change came in meanwhile, so the last change always reaches IndexedDB. A tab that does
// not hold the store (another tab of the game has it, page.js) never copies back. A copy that
// fails (a full or refused quota) is told once; play goes on, the values last for the run.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/store';
  var copying = false;
  var again = false;
  var failureTold = false;
  var copies = 0;  // copies that reached IndexedDB
  var tell = Module['fieldopsNotice'] || function (text) { console.error(text); };

  function copyOut() {
    if (Module['fieldopsStoreReadOnly']) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (!error) copies += 1;
      if (error && !failureTold) {
        failureTold = true;
        tell('Progress could not be saved in this browser (' + (error.name || error) +
             '); play goes on, and this session\'s progress lasts until the page closes.');
      }
      if (again) {
        again = false;
        copyOut();
      }
    });
  }

  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  Module['fieldopsStoreChanged'] = copyOut;
  // Whether every change so far has reached IndexedDB, and how many copies did.
  Module['fieldopsStoreState'] = function () {
    return { settled: !copying && !again, copies: copies };
  };
  addRunDependency('fieldops-store');
  FS.syncfs(true, function (error) {
    if (error) {
      tell('Saved progress could not be read in this browser (' + (error.name || error) +
           '); play goes on without it.');
      failureTold = true;
    }
    removeRunDependency('fieldops-store');
  });
});
