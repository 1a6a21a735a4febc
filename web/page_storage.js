// The machine folder /lumo kept in the browser's storage (IndexedDB): read back before the
// machine starts, saved a moment after the files change, and when the page is left.
//
// A handled key saves within half a second; a running program, which changes its print files
// all the time, at most every five seconds; leaving the page (hidden, reloaded or closed) at
// once. The program's own forcing of a file to the disk (a card, lumo.inf) asks for the same
// quick save and is answered at once: the page never waits for its storage inside a wait of
// the program.
//
// The store is the one earlier pages kept through emscripten's IDBFS (database "/lumo", store
// "FILE_DATA", one entry a path: timestamp, mode, contents), so their files load. It is read
// and written here, so that a damaged entry, a full disk or a store that never answers is said
// on the page, and the next save tries again, instead of ending the storage silently.
import { say } from './page_words.js';

const FOLDER = '/lumo';
const DB_NAME = '/lumo', DB_VERSION = 21, STORE = 'FILE_DATA';
const SOON_MS = 500, RUN_MS = 5000, RETRY_MS = 10000;
// How long the browser's storage may take before the page goes on without it.
const OPEN_LIMIT_MS = 5000, SAVE_LIMIT_MS = 20000, FORGET_LIMIT_MS = 5000;
const DAMAGED = -1;  // a stored entry to be written again or removed at the next save

let FS = null, db = null;
let report = () => {};
// What the store holds, as far as this page knows: path -> version ('dir', or the file's
// modification time and size).
const stored = new Map();
let timer = null, timerDue = Infinity, lastSave = 0;
let inFlight = null, queued = null;
let stopped = false, failing = false, persistAsked = false;

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The promise, or a rejection once the time is up.
function within(ms, promise, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(Object.assign(new Error(what), { name: 'TimeoutError' })), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
const requestDone = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = (e) => { e.preventDefault(); reject(request.error); };
});

// Before the program starts (a preRun of the module): the saved folder comes back first, once
// `held` has resolved (this tab holds the machine). sayOnPage(kind, text) puts a message of
// the storage on the page (text null takes it away).
export function mountStorage(Module, sayOnPage, held) {
  FS = Module.FS;
  report = sayOnPage;
  const MEMFS = FS.filesystems.MEMFS;
  FS.mkdir(FOLDER);
  // The program's fsync of a file here asks for a save soon and returns at once.
  const type = Object.assign(Object.create(MEMFS), {
    syncfs: (mount, populate, callback) => { filesChanged(true); callback(null); },
  });
  FS.mount(type, {}, FOLDER);
  Module.addRunDependency('lumo-storage');
  Promise.resolve(held).then(openStore).then((opened) => {
    db = opened;
    return readStore();
  }).then((entries) => {
    const damaged = populate(entries);
    if (damaged.length)
      report('damaged', say('storage.damaged', { names: damaged.join(', ') }));
  }).catch((e) => {
    if (db) db.close();
    db = null;
    report('storage', say(noStorageWords(e)));
  }).finally(() => Module.removeRunDependency('lumo-storage'));
}

function noStorageWords(e) {
  if (e.name === 'MissingError') return 'storage.missing';
  if (e.name === 'TimeoutError') return 'storage.silent';
  return 'storage.refused';
}

function openStore() {
  const idb = globalThis.indexedDB;
  if (!idb) return Promise.reject(Object.assign(new Error('no indexedDB'), { name: 'MissingError' }));
  let late = false;
  const opening = new Promise((resolve, reject) => {
    const request = idb.open(DB_NAME, DB_VERSION);
    request.onupgradeneeded = () => {
      const store = request.result.objectStoreNames.contains(STORE)
        ? request.transaction.objectStore(STORE) : request.result.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp'))
        store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => {
      const opened = request.result;
      if (late) return opened.close();
      // Another tab's page asks for a newer store: this one lets it go, and says so at its
      // next save.
      opened.onversionchange = () => { opened.close(); if (db === opened) db = null; };
      opened.onclose = () => { if (db === opened) db = null; };
      resolve(opened);
    };
    request.onerror = (e) => { e.preventDefault(); reject(request.error); };
  });
  return within(OPEN_LIMIT_MS, opening, 'the browser never opened its storage')
    .catch((e) => { late = true; throw e; });
}

function readStore() {
  return new Promise((resolve, reject) => {
    const entries = [];
    const tx = db.transaction([STORE], 'readonly');
    const cursor = tx.objectStore(STORE).openCursor();
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) return;
      entries.push([at.key, at.value]);
      at.continue();
    };
    tx.oncomplete = () => resolve(entries);
    tx.onabort = () => reject(tx.error);
  });
}

// A stored entry as the folder takes it, or null when it is damaged.
function entryOf(key, value) {
  if (typeof key !== 'string' || !key.startsWith(`${FOLDER}/`) || key.split('/').includes('..'))
    return null;
  if (!value || typeof value !== 'object' || typeof value.mode !== 'number') return null;
  const time = value.timestamp instanceof Date ? value.timestamp.getTime() : NaN;
  if (Number.isNaN(time)) return null;
  if (FS.isDir(value.mode)) return { dir: true, mode: value.mode, time };
  if (!FS.isFile(value.mode)) return null;
  const contents = value.contents instanceof ArrayBuffer ? new Uint8Array(value.contents)
                                                         : value.contents;
  if (!(contents instanceof Uint8Array)) return null;
  return { dir: false, mode: value.mode, time, contents };
}

// The stored entries written into the folder; the names of the damaged ones, which are left
// out (the machine's own files come from the build again).
function populate(entries) {
  const damaged = [];
  const taken = [];
  for (const [key, value] of entries) {
    const entry = entryOf(key, value);
    if (entry) taken.push([key, entry]);
    else damaged.push(key);
  }
  // Folders before the files in them.
  taken.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  for (const [path, entry] of taken) {
    try {
      if (entry.dir) {
        FS.mkdirTree(path, entry.mode);
      } else {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, entry.contents);
        FS.chmod(path, entry.mode);
        FS.utime(path, entry.time, entry.time);
      }
      stored.set(path, versionOf(path));
    } catch (e) {
      damaged.push(path);
    }
  }
  for (const key of damaged) stored.set(key, DAMAGED);
  return damaged.map((key) => String(key).replace(`${FOLDER}/`, ''));
}

function versionOf(path) {
  const st = FS.stat(path);
  return FS.isDir(st.mode) ? 'dir' : `${st.mtime.getTime()}:${st.size}`;
}

export function storageAvailable() {
  return db !== null;
}

// soon: after a handled key; otherwise a change made while a program runs.
export function filesChanged(soon) {
  schedule(soon ? SOON_MS : Math.max(SOON_MS, RUN_MS - (Date.now() - lastSave)));
}

function schedule(wait) {
  if (stopped || !db) return;
  const due = Date.now() + wait;
  if (timer && timerDue <= due) return;
  clearTimeout(timer);
  timerDue = due;
  timer = setTimeout(() => { timer = null; timerDue = Infinity; save(); }, wait);
}

// Resolves once every change made before the call is stored (true), or the save failed
// (false: the files stay in the page and the next save tries again).
export function save() {
  if (stopped || !db) return Promise.resolve(false);
  if (!inFlight) return start();
  if (!queued) queued = inFlight.then(() => { queued = null; return save(); });
  return queued;
}

function start() {
  clearTimeout(timer);
  timer = null;
  timerDue = Infinity;
  lastSave = Date.now();
  const run = syncOnce();
  const tracked = run.finally(() => { if (inFlight === tracked) inFlight = null; });
  inFlight = tracked;
  return run;
}

async function syncOnce() {
  try {
    const files = await writeChanges();
    if (failing) report('save', say('storage.saved-again'));
    failing = false;
    if (files) askToKeep();
    return true;
  } catch (e) {
    failing = true;
    const why = e && e.name === 'QuotaExceededError' ? say('storage.why-full')
                                                      : String((e && (e.message || e.name)) || e);
    report('save', say('storage.save-failed', { why }));
    schedule(RETRY_MS);
    return false;
  }
}

function localEntries() {
  const entries = new Map();
  const walk = (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = `${dir}/${name}`;
      const st = FS.stat(path);
      const dirEntry = FS.isDir(st.mode);
      if (!dirEntry && !FS.isFile(st.mode)) continue;
      entries.set(path, { dir: dirEntry, mode: st.mode, mtime: st.mtime, version: versionOf(path) });
      if (dirEntry) walk(path);
    }
  };
  walk(FOLDER);
  return entries;
}

// One transaction of every change since the last save; the number of files it wrote.
async function writeChanges() {
  if (!db) throw new Error(say('storage.closed'));
  const local = localEntries();
  const puts = [...local].filter(([path, e]) => stored.get(path) !== e.version);
  const removes = [...stored.keys()].filter((key) => !local.has(key));
  if (!puts.length && !removes.length) return 0;
  const records = puts.map(([path, e]) => [path, e.dir ? { timestamp: e.mtime, mode: e.mode }
    : { timestamp: e.mtime, mode: e.mode, contents: FS.readFile(path) }]);
  await within(SAVE_LIMIT_MS, new Promise((resolve, reject) => {
    const tx = db.transaction([STORE], 'readwrite');
    tx.oncomplete = () => resolve();
    // A failed request aborts the transaction; so does a full disk at its end.
    tx.onabort = () => reject(tx.error || new Error('aborted'));
    try {
      const store = tx.objectStore(STORE);
      for (const [path, record] of records) store.put(record, path);
      for (const key of removes) store.delete(key);
      // Committed now, not once the page has had the requests' answers: a page being left
      // may never have them.
      if (tx.commit) tx.commit();
    } catch (e) {
      try { tx.abort(); } catch (ignored) { /* already ended */ }
      reject(e);
    }
  }), 'the browser never finished saving');
  for (const [path, e] of puts) stored.set(path, e.version);
  for (const key of removes) stored.delete(key);
  return puts.filter(([, e]) => !e.dir).length;
}

// Asked once, at the first file saved: a browser may evict the storage of a page it was not
// asked to keep.
async function askToKeep() {
  if (persistAsked) return;
  persistAsked = true;
  const storage = navigator.storage;
  if (!storage || !storage.persist) return;
  try {
    if (storage.persisted && await storage.persisted()) return;
    if (!(await storage.persist())) report('persist', say('storage.not-kept-for-good'));
  } catch (e) {
    // No answer is no refusal to say.
  }
}

// The page is being left (hidden, reloaded, closed): whatever before() writes and every other
// change go into the store at once, beside a save already under way.
export function saveWhenLeaving(before) {
  const leave = () => {
    if (stopped) return;
    try {
      before();
    } finally {
      if (db) start();
    }
  };
  addEventListener('pagehide', leave);
  addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') leave(); });
}

// No save from now on (the machine has gone to another tab, or its files are being
// replaced); a last one first when asked. Resolves once that one has ended.
export async function stopSaving(last) {
  const saved = last ? await save() : true;
  stopped = true;
  clearTimeout(timer);
  return saved;
}

// Every file of the store removed, damaged entries too; nothing is saved afterwards. Never
// waits long for the browser: the store is cleared, or failing that deleted, within limits.
// True once the store is empty.
export async function forgetFiles() {
  stopped = true;
  clearTimeout(timer);
  if (inFlight) await Promise.race([inFlight, delay(FORGET_LIMIT_MS)]);
  if (db) {
    try {
      await within(FORGET_LIMIT_MS, new Promise((resolve, reject) => {
        const tx = db.transaction([STORE], 'readwrite');
        tx.objectStore(STORE).clear();
        tx.oncomplete = () => resolve();
        tx.onabort = () => reject(tx.error);
      }), 'the store was not cleared');
      return true;
    } catch (e) {
      db.close();
      db = null;
    }
  }
  if (!globalThis.indexedDB) return true;
  try {
    await within(FORGET_LIMIT_MS, requestDone(globalThis.indexedDB.deleteDatabase(DB_NAME)),
                 'the store was not deleted');
    return true;
  } catch (e) {
    return false;
  }
}
