// What the page adds around the machine, wired in one place for page.js: the screen fitted to
// the window and full screen, the digit pad, the keys as buttons and the text status, copy
// and paste, the tape as PNG and printed, programs shared by link, and the page offline.
//
//   const app = new PageApp({ Module, canvas, wake, blocked, files, font, waiting, ... });
//   app.drawn(cells, cursor);   // each frame the machine draws
//   app.machineWaits();         // each time the machine waits for input
import { keyToMachine } from './page_input.js';
import { connectFullScreen, DigitPad, padKindOfFrame, ScreenFit } from './page_layout.js';
import { MachineAccess, screenKind } from './page_access.js';
import { MachineClipboard } from './page_clipboard.js';
import { ProgramLinks } from './page_share.js';
import { TapeOut } from './page_tape.js';
import { offlineReady, startOffline } from './page_offline.js';
import { beep } from './page_sound.js';

const $ = (id) => document.getElementById(id);
const LEFT = 1;
// Keys given at once to the machine before waiting for it to take them (it keeps 256).
const KEYS_AT_ONCE = 100;

export class PageApp {
  constructor({ Module, canvas, input, wake, blocked, files, font, waiting, inputsSoFar, save,
                filesChanged, cardList }) {
    Object.assign(this, { Module, canvas, input, wake, blocked, waiting, save, cardList });
    this.started = false;
    this.drawnSinceLook = true;
    this.lookSoon = null;
    const tell = (text) => { $('files-message').textContent = text; };
    const state = () => window.lumo.state();
    this.fit = new ScreenFit({ area: $('screen-area'), box: $('screen-box') });
    connectFullScreen($('fullscreen'), $('machine-panel'), canvas);
    this.pad = new DigitPad($('digit-pad'), (key) => this.sendKey(key));
    this.access = new MachineAccess({
      group: $('machine-keys'), status: $('machine-status'), live: $('tape-said'),
      text: $('screen-text'), title: $('screen-text-title'), body: $('screen-text-body'),
      press: (row, col) => this.press(row, col), sendKey: (key) => this.sendKey(key),
    });
    this.clipboard = new MachineClipboard({
      canvas, tell, beep, inputsSoFar,
      state: () => (this.blocked() ? null : state()),
      machineShown: () => screenKind(state()).kind === 'machine',
      typeKeys: (keys) => this.typeKeys(keys),
    });
    this.tape = new TapeOut({
      tapeBytes: () => files.bytes('lumo.prn'),
      tapeText: () => (files.bytes('lumo.prn'), files.text('lumo_page_file_text', '/lumo/lumo.prn')),
      font, tell, printArea: $('tape-print'),
    });
    this.links = new ProgramLinks({ Module, state, tell, changed: () => filesChanged(true) });
    $('copy-tape').addEventListener('click', () => this.clipboard.copyTape());
    $('tape-png').addEventListener('click', () => this.tape.png());
    $('print-tape').addEventListener('click', () => this.tape.print());
    $('share').addEventListener('click', () => this.links.share());
    this.lumo = { shareUrl: () => this.links.url(), offlineReady };
  }

  setScreen(screen) {
    this.fit.setScreen(screen);
  }

  drawn(cells, cursor) {
    this.drawnSinceLook = true;
    this.pad.show(padKindOfFrame(cells, cursor));
  }

  // The machine waits: the page looks at what it shows (once, after something new was
  // drawn), and on its first wait starts what needs the running machine.
  machineWaits() {
    if (!this.started) {
      this.started = true;
      setTimeout(() => this.start(), 0);
    }
    if (this.drawnSinceLook && !this.lookSoon) {
      this.lookSoon = setTimeout(() => {
        this.lookSoon = null;
        this.drawnSinceLook = false;
        this.access.look(window.lumo.state());
      }, 0);
    }
  }

  start() {
    this.access.setMap(this.Module.FS.readFile('/lumo/lumo.asc'));
    this.access.look(window.lumo.state());
    this.input.started();
    this.cardList();
    this.canvas.focus({ preventScroll: true });
    this.links.takeFromAddress();
    startOffline({ notice: $('update'), button: $('update-now'), beforeReload: this.save });
  }

  sendKey(key) {
    if (this.blocked()) return;
    keyToMachine(this.Module, key);
    this.wake();
  }

  // A click of the left button on a cell, as the pointer gives it.
  press(row, col) {
    if (this.blocked()) return;
    this.Module._lumo_page_mouse(row, col, LEFT, 0);
    this.Module._lumo_page_mouse(row, col, 0, LEFT);
    this.wake();
  }

  async typeKeys(keys) {
    for (let i = 0; i < keys.length; i += KEYS_AT_ONCE) {
      const handled = this.waiting();
      for (const key of keys.slice(i, i + KEYS_AT_ONCE)) keyToMachine(this.Module, key);
      this.wake();
      await handled;
    }
  }
}
