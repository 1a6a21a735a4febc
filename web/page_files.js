import { callText } from './page_calls.js';
import { say } from './page_words.js';

// The machine folder from the page: downloads of the print files and of a card, a card
// uploaded into schede/, and the EDIT commands shown in the page's own viewer and editor.

const FOLDER = '/lumo';
const CARD_NAME = /^lumocard\.(\d{3})$/;
// A card holds at most 127 short lines; anything much larger is no card.
const MOST_CARD_BYTES = 64 * 1024;

export class PageFiles {
  constructor(Module, changed) {
    this.Module = Module;
    this.FS = Module.FS;
    this.changed = changed;
  }

  text(fn, ...args) {
    return callText(this.Module, fn, ...args);
  }

  bytes(path) {
    this.Module._lumo_page_flush_files();
    try {
      return this.FS.readFile(`${FOLDER}/${path}`);
    } catch (e) {
      return new Uint8Array(0);
    }
  }

  download(path, name) {
    const url = URL.createObjectURL(new Blob([this.bytes(path)], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  cards() {
    try {
      return this.FS.readdir(`${FOLDER}/schede`).filter((n) => CARD_NAME.test(n)).sort();
    } catch (e) {
      return [];
    }
  }

  // The card's number from its file name, or asked for; "" when the user gives none.
  static cardNumberFor(fileName) {
    const match = /lumocard\.(\d{3})$/i.exec(fileName);
    if (match) return match[1];
    const answer = prompt(say('card.number-ask', { name: fileName }), '1');
    if (answer === null) return '';
    const n = Number(answer.trim());
    if (!Number.isInteger(n) || n < 0 || n > 999) {
      alert(say('card.number-range'));
      return '';
    }
    return String(n).padStart(3, '0');
  }

  // The bytes of a card file written by either program, kept as they are. An answer for the
  // user: what was done, or why not.
  uploadCard(fileName, bytes) {
    if (bytes.length > MOST_CARD_BYTES) return say('card.too-big', { name: fileName });
    const number = PageFiles.cardNumberFor(fileName);
    if (!number) return '';
    const name = `lumocard.${number}`;
    if (this.cards().includes(name) && !confirm(say('card.replace-ask', { number })))
      return '';
    this.FS.writeFile(`${FOLDER}/schede/${name}`, bytes);
    this.changed(true);
    return say('card.loaded', { number, name });
  }
}

// The EDIT commands: "EDIT schede\index" (or schede\index.en, the index in English) opens the
// card index for editing, "EDIT lumo.prn
// lumodbg.prn" shows the print files. Resolves with 0 once the user closes the dialog.
export class PageEditor {
  constructor(files, elements) {
    this.files = files;
    this.e = elements;
    this.e.save.addEventListener('click', () => this.saveShown());
    this.e.close.addEventListener('click', () => this.close());
    this.e.dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') { event.preventDefault(); this.close(); }
    });
  }

  isOpen() {
    return !this.e.dialog.hidden;
  }

  open(commandLine) {
    const paths = commandLine.trim().split(/\s+/).slice(1).map((p) => p.replaceAll('\\', '/'));
    this.paths = paths;
    this.editable = paths.length === 1 && /^schede\/index(\.en)?$/.test(paths[0]);
    this.e.title.textContent = say(this.editable ? 'editor.index' : 'editor.prints');
    this.e.tabs.replaceChildren(...paths.map((path, i) => {
      const tab = document.createElement('button');
      tab.textContent = path;
      tab.addEventListener('click', () => this.show(i));
      return tab;
    }));
    this.e.dialog.hidden = false;
    this.show(0);
    return new Promise((resolve) => { this.resolve = resolve; });
  }

  show(i) {
    this.shown = i;
    [...this.e.tabs.children].forEach((tab, n) => tab.setAttribute('aria-pressed', n === i));
    const text = this.files.text('lumo_page_file_text', `/lumo/${this.paths[i]}`);
    this.e.text.value = text.replaceAll('\r\n', '\n');
    this.e.text.readOnly = !this.editable;
    this.e.save.hidden = !this.editable;
    this.e.message.textContent = this.editable ? '' : say('editor.read-only');
    this.saved = this.e.text.value;
    // From the top: a new value leaves the caret at its end, and focus would scroll there.
    this.e.text.setSelectionRange(0, 0);
    this.e.text.scrollTop = 0;
    this.e.text.focus({ preventScroll: true });
  }

  saveShown() {
    const text = this.e.text.value.replaceAll('\r\n', '\n').replaceAll('\n', '\r\n');
    const problem = this.files.text('lumo_page_save_text', `/lumo/${this.paths[this.shown]}`, text);
    this.e.message.textContent = problem || say('editor.saved');
    if (!problem) {
      this.saved = this.e.text.value;
      this.files.changed(true);
    }
    return !problem;
  }

  close() {
    if (this.editable && this.e.text.value !== this.saved &&
        !confirm(say('editor.lose-ask')))
      return;
    this.e.dialog.hidden = true;
    const resolve = this.resolve;
    this.resolve = null;
    if (resolve) resolve(0);
  }
}
