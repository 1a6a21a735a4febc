// The machine folder /lumo kept in the browser's storage (IndexedDB, through emscripten's
// IDBFS): read back before the machine starts, saved a moment after the files change.
//
// A handled key saves within half a second; a running program, which changes its print files
// all the time, at most every five seconds; leaving the page saves at once. The program's own
// forcing of a file to the disk (a card, lumo.inf) asks for the same quick save: done by
// emscripten, it would save everything while the program waits, beside the saves here.

const FOLDER = '/lumo';
const SOON_MS = 500, RUN_MS = 5000;

let FS = null, IDBFS = null, mount = null;
let timer = null, timerDue = Infinity;
let inFlight = false, again = false, lastSave = 0, stopped = false;
let available = true;

// Before the program starts (a preRun of the module): the saved folder comes back first.
export function mountStorage(Module) {
  FS = Module.FS;
  IDBFS = FS.filesystems.IDBFS;
  FS.mkdir(FOLDER);
  const type = Object.assign(Object.create(IDBFS), {
    syncfs: (m, populate, callback) => {
      if (populate) return IDBFS.syncfs(m, populate, callback);
      filesChanged(true);
      callback(null);
    },
  });
  try {
    mount = FS.mount(type, {}, FOLDER).mount;
  } catch (e) {
    available = false;
    return;
  }
  Module.addRunDependency('lumo-storage');
  FS.syncfs(true, (error) => {
    if (error) available = false;  // no storage here (a private window): files live in memory
    Module.removeRunDependency('lumo-storage');
  });
  addEventListener('pagehide', () => save());
  addEventListener('visibilitychange', () => { if (document.hidden) save(); });
}

export function storageAvailable() {
  return available;
}

// soon: after a handled key; otherwise a change made while a program runs.
export function filesChanged(soon) {
  if (stopped || !available) return;
  const wait = soon ? SOON_MS : Math.max(SOON_MS, RUN_MS - (Date.now() - lastSave));
  const due = Date.now() + wait;
  if (timer && timerDue <= due) return;
  clearTimeout(timer);
  timerDue = due;
  timer = setTimeout(() => { timer = null; timerDue = Infinity; save(); }, wait);
}

export function save() {
  return new Promise((resolve) => {
    if (stopped || !available || !FS) return resolve();
    if (inFlight) { again = true; return resolve(); }
    inFlight = true;
    lastSave = Date.now();
    IDBFS.syncfs(mount, false, (error) => {
      inFlight = false;
      if (error) console.warn('lumo: the files could not be saved', error);
      if (again) { again = false; save(); }
      resolve();
    });
  });
}

// Every file of the folder removed, here and in the storage; nothing is saved afterwards.
export async function forgetFiles() {
  clearTimeout(timer);
  while (inFlight) await new Promise((r) => setTimeout(r, 20));
  const remove = (path) => {
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = `${path}/${name}`;
      if (FS.isDir(FS.stat(child).mode)) {
        remove(child);
        FS.rmdir(child);
      } else {
        FS.unlink(child);
      }
    }
  };
  remove(FOLDER);
  stopped = true;
  if (!available) return;
  await new Promise((resolve) => IDBFS.syncfs(mount, false, () => resolve()));
}
