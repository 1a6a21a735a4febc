import { ArchiveError, unzipArchive, zipArchive } from './page_archive.js';
import { callText } from './page_calls.js';
import { say } from './page_words.js';

// The machine folder from the page: downloads of the print files and of a card, a card
// uploaded into schede/, the whole folder as one archive and back, and the EDIT commands
// shown in the page's own viewer and editor.

const FOLDER = '/lumo';
// The machine folder as the build ships it.
const TEMPLATE = '/machine';
const CARD_NAME = /^lumocard\.(\d{3})$/;
// A card holds at most 127 short lines; anything much larger is no card.
const MOST_CARD_BYTES = 64 * 1024;
// The user's files an archive may bring back: files of the folder and of schede/.
const FOLDER_FILE = /^(schede\/)?[A-Za-z0-9][A-Za-z0-9._-]{0,63}$/;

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
    offer(new Blob([this.bytes(path)], { type: 'application/octet-stream' }), name);
  }

  // Every file of the machine folder, the settings as they are now included, in one archive.
  downloadArchive() {
    this.Module._lumo_page_leaving();
    this.Module._lumo_page_flush_files();
    const files = [];
    const walk = (dir) => {
      for (const name of this.FS.readdir(`${FOLDER}/${dir}`).sort()) {
        if (name === '.' || name === '..') continue;
        const path = dir ? `${dir}/${name}` : name;
        const st = this.FS.stat(`${FOLDER}/${path}`);
        if (this.FS.isDir(st.mode)) walk(path);
        else if (this.FS.isFile(st.mode))
          files.push({ path, bytes: this.FS.readFile(`${FOLDER}/${path}`), time: st.mtime,
                       mode: st.mode });
      }
    };
    walk('');
    const day = new Date().toISOString().slice(0, 10);
    offer(zipArchive(files), `lumo-${day}.zip`);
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

  // A file as a card (its code-page-437 bytes from UTF-8 text, those of a card of the programs
  // as they are) written to path, or only checked when path is ''. '' when it is a card,
  // otherwise why not, in the user's words.
  takeCard(fileName, bytes, path) {
    const M = this.Module;
    const at = M._malloc(bytes.length + 1);
    const pathSize = M.lengthBytesUTF8(path) + 1;
    const pathAt = M._malloc(pathSize);
    try {
      M.HEAPU8.set(bytes, at);
      M.stringToUTF8(path, pathAt, pathSize);
      const answer = M.UTF8ToString(M._lumo_page_take_card(at, bytes.length, pathAt));
      if (!answer) return '';
      const [why, line, text] = answer.split('\t');
      return say(`card.refused-${why}`, { name: fileName, line, text });
    } finally {
      M._free(at);
      M._free(pathAt);
    }
  }

  // A card file uploaded: checked, numbered and written. An answer for the user: what was
  // done, or why not.
  uploadCard(fileName, bytes) {
    const problem = bytes.length > MOST_CARD_BYTES ? say('card.too-big', { name: fileName })
                                                   : this.takeCard(fileName, bytes, '');
    if (problem) return `${problem} ${say('card.nothing-changed')}`;
    const number = PageFiles.cardNumberFor(fileName);
    if (!number) return '';
    const name = `lumocard.${number}`;
    if (this.cards().includes(name) && !confirm(say('card.replace-ask', { number })))
      return '';
    const written = this.takeCard(fileName, bytes, `${FOLDER}/schede/${name}`);
    if (written) return `${written} ${say('card.nothing-changed')}`;
    this.changed(true);
    return say('card.loaded', { number, name });
  }

  // The user's files of an archive, checked: { files: [{ path, bytes }], left: [paths] } (left:
  // the program's own files and what is no file of the folder), or throws ArchiveError.
  async archiveFiles(fileName, bytes) {
    let entries;
    try {
      entries = await unzipArchive(bytes);
    } catch (e) {
      throw e instanceof ArchiveError ? e : new ArchiveError('archive.damaged');
    }
    // An archive of the folder itself ("lumo/lumo.inf") is read as one of its files.
    const top = entries.length ? entries[0].path.split('/')[0] : '';
    if (top && top !== 'schede' && entries.every((e) => e.path.startsWith(`${top}/`)))
      entries = entries.map((e) => ({ ...e, path: e.path.slice(top.length + 1) }));
    const files = [], left = [];
    for (const entry of entries) {
      if (!FOLDER_FILE.test(entry.path) || this.isProgramFile(entry.path)) {
        left.push(entry.path);
        continue;
      }
      if (entry.path.startsWith('schede/lumocard.')) {
        const problem = entry.bytes.length > MOST_CARD_BYTES
          ? say('card.too-big', { name: entry.path }) : this.takeCard(entry.path, entry.bytes, '');
        if (problem) throw new ArchiveError('archive.card', { problem });
      }
      files.push(entry);
    }
    if (!files.length) throw new ArchiveError('archive.no-files', { name: fileName });
    return { files, left };
  }

  // A file the program takes from the build at every load (lumo.inf and the shipped cards
  // only when the folder lacks them: those are the user's).
  isProgramFile(path) {
    if (path === 'lumo.inf' || path.startsWith('schede/')) return false;
    try {
      this.FS.stat(`${TEMPLATE}/${path}`);
      return true;
    } catch (e) {
      return false;
    }
  }

  // The files of archiveFiles written into the folder, cards as cards.
  writeArchiveFiles(files) {
    for (const { path, bytes } of files) {
      if (path.startsWith('schede/')) this.FS.mkdirTree(`${FOLDER}/schede`);
      if (path.startsWith('schede/lumocard.')) this.takeCard(path, bytes, `${FOLDER}/${path}`);
      else this.FS.writeFile(`${FOLDER}/${path}`, bytes);
    }
  }
}

// The browser offers the blob as a download of that name.
function offer(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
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
