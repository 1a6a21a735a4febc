// The page: the machine's canvas and its back end's side (window.lumoPage, called from
// web/browser.cpp), the buttons, the translator tab, and window.lumo for scripts:
//
//   await lumo.ready;      // the machine has started and waits for its first key
//   lumo.state();          // the JSON object lumokeys prints
//   lumo.screenBytes();    // the 4000 bytes of screen memory
//   await lumo.waiting();  // the machine has handled what it was given and waits again
//   lumo.firstPicture();   // milliseconds from the start of loading to the first picture
//   lumo.shareUrl();       // the page's address with the program in memory (page_share.js)
//   await lumo.offlineReady;  // the page's files are kept for starts without the network
import { loadFont, ScreenCanvas } from './screen_canvas.js';
import { connectInput } from './page_input.js';
import { tuneMemoryFiles } from './page_memfs.js';
import { beep, prepareSound, tone, wakeSound } from './page_sound.js';
import {
  mountStorage, filesChanged, forgetFiles, save, saveWhenLeaving, stopSaving, storageAvailable,
} from './page_storage.js';
import { PageEditor, PageFiles } from './page_files.js';
import { holdMachine, reloadTakingOver } from './page_tabs.js';
import { TranslatorPanel } from './page_translator.js';
import { applyWords, language, say } from './page_words.js';
import { PageApp } from './page_app.js';
import { offlineReady } from './page_offline.js';

const $ = (id) => document.getElementById(id);
// The page's scripts run: the words shown when they never do (index.html) go.
$('no-start')?.remove();
const canvas = $('screen');
const notice = $('notice');

let markReady;
const ready = new Promise((resolve) => { markReady = resolve; });
// Input events given to the machine so far, and who waits for the machine to have handled
// those after a given count: it has once it waits for more (it waits only with no key and no
// press left over).
let inputs = 0;
let waiters = [];
let soundPrepared = false;
let app = null;
function machineWaits() {
  markReady();
  if (app) app.machineWaits();
  if (!soundPrepared) {
    soundPrepared = true;
    setTimeout(prepareSound, 200);
  }
  const done = waiters.filter((w) => inputs > w.after);
  waiters = waiters.filter((w) => inputs <= w.after);
  for (const w of done) w.resolve();
}

// --- the waits of the back end ---
// A parked machine (taken over by another tab) stays in the wait it is in, for good.
let parked = false;
let wakeWaiting = null;
function waitForInput(ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      wakeWaiting = null;
      if (!parked) resolve();
    }
    wakeWaiting = done;
  });
}
// A move of the pointer wakes the machine too (it shows its mouse cursor there), but is no
// input to be handled.
function wake(isInput = true) {
  if (isInput) inputs++;
  if (wakeWaiting) wakeWaiting();
}
// A turn for the browser with no delay of its own (a timer would wait at least a few
// milliseconds once nested).
const turns = new MessageChannel();
const turnsWaiting = [];
turns.port1.onmessage = () => { const resume = !parked && turnsWaiting.shift(); if (resume) resume(); };
function yieldToBrowser() {
  return new Promise((resolve) => { turnsWaiting.push(resolve); turns.port2.postMessage(0); });
}

function showNotice(text, button) {
  notice.replaceChildren(Object.assign(document.createElement('p'), { textContent: text }));
  if (button) notice.append(button);
  notice.hidden = false;
}

function restartButton() {
  const button = Object.assign(document.createElement('button'), { textContent: say('machine.restart') });
  button.addEventListener('click', async () => { await save(); location.reload(); });
  return button;
}

// What the page's storage has to say, one line for each kind of message (null takes it away).
const storageWords = new Map();
function storageSays(kind, text) {
  if (text) storageWords.set(kind, text);
  else storageWords.delete(kind);
  const line = $('storage-message');
  line.textContent = [...storageWords.values()].join(' ');
  line.hidden = storageWords.size === 0;
}

// Another tab has the machine: this one waits, with a button to take it over.
function askToTakeOver() {
  return new Promise((resolve) => {
    const button = Object.assign(document.createElement('button'),
                                 { id: 'take-over', textContent: say('tabs.take-over') });
    button.addEventListener('click', () => {
      notice.hidden = true;
      resolve();
    });
    showNotice(say('tabs.open-elsewhere'), button);
  });
}

function takeBackButton() {
  const button = Object.assign(document.createElement('button'),
                               { id: 'take-over', textContent: say('tabs.take-back') });
  button.addEventListener('click', reloadTakingOver);
  return button;
}

function start() {
  // The font is fetched beside the program, which waits for it before it starts.
  const fontLoading = loadFont('lumo_font.bin');
  let font = null, screen = null;
  let files = null, editor = null, running = false, cardList = null;

  let firstPicture = null;
  let stopReason = '';
  window.lumoPage = {
    draw: (cells, cursor) => {
      screen.drawFrame(cells, cursor);
      if (app) app.drawn(cells, cursor);
      if (firstPicture === null) firstPicture = performance.now();
    },
    waitForInput,
    yieldToBrowser,
    // The dialog's end is input the machine handles, like a key: the command goes on, and the
    // keys are the machine's again.
    runEditor: (commandLine) => editor.open(commandLine).then((status) => {
      inputs++;
      canvas.focus({ preventScroll: true });
      return status;
    }),
    beep,
    tone,
    machineWaits,
    filesChanged: (soon) => {
      filesChanged(soon);
      if (soon && cardList) cardList();
    },
    machineEnded: async () => {
      await save();
      showNotice(say('machine.off'), restartButton());
    },
    startFailed: (why) => showNotice(say('machine.start-failed', { why })),
    hotCodeWaited: (wait) => { stopReason = say('machine.waited-in-hot-code', { wait }); },
  };
  // The machine was taken over by another tab: it stops where it is, and its files are saved
  // before the other tab reads them.
  const takenAway = async () => {
    parked = true;
    if (running) Module._lumo_page_leaving();
    await stopSaving(true);
    showNotice(say('tabs.taken-away'), takeBackButton());
  };

  const waitForFont = () => {
    Module.addRunDependency('lumo-font');
    fontLoading.then((f) => {
      font = f;
      screen = new ScreenCanvas(canvas, f);
      Module.removeRunDependency('lumo-font');
    }, (e) => showNotice(say('page.start-failed', { why: e.message })));
  };
  // The stored files are read, and the machine started, only in the tab that holds the
  // machine; the program is fetched and compiled meanwhile.
  const held = holdMachine({ askToTakeOver, takenAway }).then((guarded) => {
    if (!guarded) storageSays('tabs', say('tabs.unguarded'));
  });
  const Module = window.Module = {
    // The help pages and the card index follow the page's language, as the terminal's follow
    // LUMO_LANG.
    preRun: [() => tuneMemoryFiles(Module.FS), () => mountStorage(Module, storageSays, held),
             waitForFont, () => { Module.ENV.LUMO_LANG = language; }],
    onRuntimeInitialized: () => {
      running = true;
      // Leaving the page is no switch-off: the files of the machine's end are written and
      // saved, unless the machine has stopped for good here.
      saveWhenLeaving(() => { if (!parked) Module._lumo_page_leaving(); });
      files = new PageFiles(Module, filesChanged);
      editor = new PageEditor(files, {
        dialog: $('editor'), title: $('editor-title'), tabs: $('editor-files'),
        text: $('editor-text'), save: $('editor-save'), close: $('editor-close'),
        message: $('editor-message'),
      });
      const blocked = () => editor.isOpen() || !notice.hidden || $('machine-panel').hidden;
      const input = connectInput({ Module, canvas, wake, firstGesture: wakeSound, blocked });
      cardList = connectButtons(Module, files);
      app = new PageApp({
        Module, canvas, input, wake, blocked, files, font: () => font, save, filesChanged,
        cardList, inputsSoFar: () => inputs, waiting: () => window.lumo.waiting(),
      });
      app.setScreen(screen);
      connectTabs();
      new TranslatorPanel(Module, font, {
        text: $('listing-text'), name: $('listing-name'), upload: $('upload-listing'),
        translate: $('translate'), download: $('download-bas'), screen: $('translator-screen'),
        basText: $('bas-text'),
      });
    },
    printErr: (text) => console.warn(text),
    // The program stopped on a fault of its own: said, instead of a picture that no longer
    // answers.
    onAbort: (what) => {
      parked = true;
      showNotice(say('machine.stopped', { why: stopReason || String(what ?? '') }));
    },
  };

  window.lumo = {
    ready,
    state() {
      const text = running ? Module.UTF8ToString(Module._lumo_page_state()) : '';
      return text ? JSON.parse(text) : null;
    },
    // Resolves once the machine has handled the input given after this call (a click: its
    // key, end-of-key pause included) and waits for more.
    waiting() {
      return new Promise((resolve) => waiters.push({ after: inputs, resolve }));
    },
    // Milliseconds from the start of loading the page to its first picture of the machine.
    firstPicture: () => firstPicture,
    screenBytes() {
      const at = running ? Module._lumo_page_screen() : 0;
      return at ? Module.HEAPU8.slice(at, at + 4000) : null;
    },
    shareUrl: () => (app ? app.lumo.shareUrl() : null),
    offlineReady,
  };

  const script = document.createElement('script');
  script.src = 'lumo.js';
  script.onerror = () => showNotice(say('page.no-server'));
  document.body.append(script);
}

function connectButtons(Module, files) {
  $('download-prn').addEventListener('click', () => files.download('lumo.prn', 'lumo.prn'));
  $('download-trace').addEventListener('click', () => files.download('lumodbg.prn', 'lumodbg.prn'));
  const list = $('card-list');
  const refresh = () => {
    const keep = list.value;
    const cards = files.cards();
    list.replaceChildren(...cards.map((name) => new Option(name, name)));
    if (!cards.length) list.append(new Option(say('files.no-cards'), ''));
    if (cards.includes(keep)) list.value = keep;
  };
  list.addEventListener('focus', refresh);
  list.addEventListener('pointerdown', refresh);
  refresh();
  $('download-card').addEventListener('click', () => {
    refresh();
    if (list.value) files.download(`schede/${list.value}`, list.value);
  });
  const upload = $('upload-card');
  upload.addEventListener('change', async () => {
    const file = upload.files[0];
    upload.value = '';
    if (!file) return;
    const said = files.uploadCard(file.name, new Uint8Array(await file.arrayBuffer()));
    $('files-message').textContent = said;
    refresh();
    canvas.focus({ preventScroll: true });  // the card dialog takes its number from the keys
  });
  $('forget-files').addEventListener('click', async () => {
    if (!confirm(say('files.forget-ask')))
      return;
    // The machine writes nothing more, not even when the page is left.
    parked = true;
    showNotice(say('files.forgetting'));
    if (await forgetFiles()) {
      showNotice(say('files.forgotten'));
      location.reload();
    } else {
      showNotice(say('files.not-forgotten'), restartButton());
    }
  });
  connectArchive(files);
  return refresh;
}

// The whole machine folder downloaded as one archive, and an archive's files put back: the
// machine stops, the files are saved, and the page starts again with them.
function connectArchive(files) {
  $('download-all').addEventListener('click', () => files.downloadArchive());
  const upload = $('upload-archive');
  upload.addEventListener('change', async () => {
    const file = upload.files[0];
    upload.value = '';
    if (!file) return;
    let found;
    try {
      found = await files.archiveFiles(file.name, new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      const why = say(e.words || 'archive.damaged', { name: file.name, ...e.values });
      $('files-message').textContent = `${why} ${say('card.nothing-changed')}`;
      return;
    }
    if (!storageAvailable()) {
      $('files-message').textContent = say('archive.no-storage');
      return;
    }
    const names = found.files.map((f) => f.path).join(', ');
    if (!confirm(say('archive.replace-ask', { count: found.files.length, names })))
      return;
    parked = true;
    files.writeArchiveFiles(found.files);
    if (await save()) {
      showNotice(say('archive.restored', { count: found.files.length }));
      location.reload();
    } else {
      await stopSaving(false);
      showNotice(say('archive.not-saved'), restartButton());
    }
  });
}

function connectTabs() {
  const tabs = [['tab-machine', 'machine-panel'], ['tab-translator', 'translator-panel']];
  // The arrow keys move between the tabs, as in any tab list.
  tabs.forEach(([tab], i) => $(tab).addEventListener('keydown', (event) => {
    const step = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
    if (!step) return;
    event.preventDefault();
    const next = $(tabs[(i + step + tabs.length) % tabs.length][0]);
    next.click();
    next.focus();
  }));
  for (const [tab, panel] of tabs) {
    $(tab).addEventListener('click', () => {
      for (const [t, p] of tabs) {
        $(t).setAttribute('aria-selected', t === tab);
        $(p).hidden = p !== panel;
      }
      if (panel === 'machine-panel') canvas.focus({ preventScroll: true });
    });
  }
}

applyWords();
start();
