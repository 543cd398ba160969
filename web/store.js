// Runs inside the game's module before main(): the folder /store, which holds the preference
// store and the settings file (the game is told to use them there), lives on IndexedDB (IDBFS),
// and each change of either file is also kept at once in localStorage.
//
// IndexedDB is written only asynchronously: a copy there lands a few milliseconds after the
// change, and a tab closed meanwhile would lose the change. localStorage is written
// synchronously, so after each commit of the store and each write of the settings file, before
// the game goes on, both files are put whole into one localStorage item with a generation
// number that rises with every change; the IndexedDB copy carries the same number (the file
// /store/generation beside them, in the same transaction). At start the copy with the higher
// number is used, whole (localStorage's at a tie: useNewest). IndexedDB copies go one at a
// time, and one more after it when a change came meanwhile, so the last change always reaches
// IndexedDB too.
//
// A tab that does not hold the store (another tab of the game has it, page.js) writes neither
// copy, nor does one whose IndexedDB copy could not be read (it would replace what it could not
// read). A copy that cannot be made (a full or refused quota; an item localStorage will not
// hold) is told once, and play goes on: the values last for the run, and the other copy goes on.
(function () {
  var folder = '/store';
  var files = ['preferences.db', 'settings.conf'];
  var generationPath = folder + '/generation';
  var mirrorKey = 'fieldops-store';
  Module['arguments'] = (Module['arguments'] || []).concat(
      ['--prefs', folder + '/' + files[0], '--config', folder + '/' + files[1]]);

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var tell = Module['fieldopsNotice'] || function (text) { console.error(text); };
    var unreadable = false;  // IndexedDB's copy could not be read: this tab writes nothing
    var generation = 0;      // of the newest copy, which the next change goes beyond
    var mirrored = 0;        // the generation localStorage holds from this tab
    var copying = false;
    var again = false;
    var copies = 0;  // copies that reached IndexedDB
    var storedFailureTold = false;
    var mirrorFailureTold = false;

    function writable() {
      return !Module['fieldopsStoreReadOnly'] && !unreadable;
    }

    function toBase64(bytes) {
      var text = '';
      for (var at = 0; at < bytes.length; at += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      }
      return btoa(text);
    }

    function fromBase64(text) {
      var binary = atob(text);
      var bytes = new Uint8Array(binary.length);
      for (var at = 0; at < binary.length; at += 1) bytes[at] = binary.charCodeAt(at);
      return bytes;
    }

    function readFile(path) {
      try {
        return FS.readFile(path);
      } catch (error) {
        return null;  // not there (yet)
      }
    }

    function copyToIndexedDb() {
      if (copying) {
        again = true;
        return;
      }
      copying = true;
      FS.syncfs(false, function (error) {
        copying = false;
        if (!error) copies += 1;
        if (error && !storedFailureTold) {
          storedFailureTold = true;
          tell('Progress could not be saved in this browser (' + (error.name || error) +
               '); play goes on, and this session\'s progress lasts until the page closes.');
        }
        if (again) {
          again = false;
          copyToIndexedDb();
        }
      });
    }

    // Both files whole, in one item: a reader finds the one copy or the other, never a mix.
    function mirror() {
      var copy = { generation: generation, files: {} };
      files.forEach(function (name) {
        var bytes = readFile(folder + '/' + name);
        if (bytes !== null) copy.files[name] = toBase64(bytes);
      });
      try {
        localStorage.setItem(mirrorKey, JSON.stringify(copy));
        mirrored = generation;
      } catch (error) {
        if (mirrorFailureTold) return;
        mirrorFailureTold = true;
        tell('This browser does not keep the quick copy of the progress (' +
             (error.name || error) + '); progress is still saved, a moment after each change.');
      }
    }

    // After each change the game acknowledged: the quick copy now, IndexedDB's soon.
    function changed() {
      if (!writable()) return;
      generation += 1;
      FS.writeFile(generationPath, String(generation));
      mirror();
      copyToIndexedDb();
    }

    function storedGeneration() {
      var bytes = readFile(generationPath);
      var number = bytes === null ? 0 : Number(new TextDecoder().decode(bytes));
      return Number.isSafeInteger(number) && number > 0 ? number : 0;
    }

    // localStorage's copy, checked whole; null when there is none or it cannot be used.
    function readMirror() {
      var text = null;
      try {
        text = localStorage.getItem(mirrorKey);
      } catch (error) {
        return null;  // storage refused to this page: IndexedDB alone
      }
      if (text === null) return null;
      try {
        var copy = JSON.parse(text);
        if (copy === null || typeof copy !== 'object' || !Number.isSafeInteger(copy.generation) ||
            copy.generation < 1 || copy.files === null || typeof copy.files !== 'object') {
          throw new Error('not a copy of the game\'s');
        }
        var found = {};
        files.forEach(function (name) {
          if (!Object.prototype.hasOwnProperty.call(copy.files, name)) return;
          if (typeof copy.files[name] !== 'string') throw new Error(name + ' is not text');
          found[name] = fromBase64(copy.files[name]);
        });
        return { generation: copy.generation, files: found };
      } catch (error) {
        console.error('The quick copy of the progress in this browser is damaged (' +
                      (error.message || error) + '); the copy in IndexedDB is used.');
        return null;
      }
    }

    // The newer of the two copies, whole: localStorage's replaces the folder's files when its
    // generation is the higher (a tab closed before IndexedDB had the last change), and at the
    // same generation too. The quick copy of generation N is always the files as they were at
    // change N, while an IndexedDB copy may carry N with a file of N-1: a copy takes the list of
    // files to write a moment before it reads them, and a change in between is only written by
    // the copy that follows it.
    function useNewest() {
      var stored = storedGeneration();
      var copy = readMirror();
      generation = stored;
      if (copy === null || copy.generation < stored) return;
      files.forEach(function (name) {
        var path = folder + '/' + name;
        if (Object.prototype.hasOwnProperty.call(copy.files, name)) {
          FS.writeFile(path, copy.files[name]);
        } else if (readFile(path) !== null) {
          FS.unlink(path);
        }
      });
      FS.writeFile(generationPath, String(copy.generation));
      generation = copy.generation;
      mirrored = copy.generation;
      if (copy.generation > stored) {
        console.log('Saved progress: the quick copy (change ' + copy.generation +
                    ') is newer than IndexedDB\'s (change ' + stored + '); it is used.');
      }
    }

    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    Module['fieldopsStoreChanged'] = changed;
    // Whether every change so far has reached IndexedDB, how many copies did, the generation of
    // the last change and the one localStorage holds from this tab.
    Module['fieldopsStoreState'] = function () {
      return { settled: !copying && !again, copies: copies, generation: generation,
               mirrored: mirrored, writable: writable() };
    };
    addRunDependency('fieldops-store');
    FS.syncfs(true, function (error) {
      if (error) {
        unreadable = true;
        storedFailureTold = true;
        tell('Saved progress could not be read in this browser (' + (error.name || error) +
             '); play goes on, but this tab saves nothing, so that the progress kept is not ' +
             'replaced.');
      }
      useNewest();
      removeRunDependency('fieldops-store');
    });
  });
})();
