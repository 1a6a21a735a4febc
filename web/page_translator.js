// The translator panel: a listing pasted or uploaded, translated by lumobas's own flow in
// the page, its screen shown as lumobas shows it ("Numero passi", the unmatched lines), and
// the .BAS offered for download.
import { callText } from './page_calls.js';
import { say } from './page_words.js';
import { ScreenCanvas } from './screen_canvas.js';

const MOST_LISTING_BYTES = 4 * 1024 * 1024;

// A name the translator can be given as typed: letters, digits, "_", "-" and ".", short
// enough for its question's line.
export function listingName(name) {
  const plain = (name || '').replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9_.-]/g, '_');
  return (plain || 'listato.lst').slice(0, 40);
}

export class TranslatorPanel {
  constructor(Module, font, e) {
    this.Module = Module;
    this.FS = Module.FS;
    this.e = e;
    this.screen = new ScreenCanvas(e.screen, font);
    this.bas = null;
    e.translate.addEventListener('click', () => this.translate());
    e.download.addEventListener('click', () => this.download());
    e.upload.addEventListener('change', async () => {
      const file = e.upload.files[0];
      e.upload.value = '';
      if (file) await this.load(file.name, new Uint8Array(await file.arrayBuffer()));
    });
  }

  // A listing as text: UTF-8 as it stands, anything else (a card's code page 437, whose arrows
  // and diamond are control bytes) through the machine's own table.
  async load(name, bytes) {
    if (bytes.length > MOST_LISTING_BYTES) {
      alert(say('translator.too-big', { name }));
      return;
    }
    let text = null;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
      if (/[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]/.test(text)) text = null;
    } catch (e) {
      text = null;
    }
    if (text === null) {
      const folder = this.Module.UTF8ToString(this.Module._lumo_page_translator_folder());
      this.FS.writeFile(`${folder}/upload`, bytes);
      text = callText(this.Module, 'lumo_page_file_text', `${folder}/upload`);
    }
    this.e.text.value = text.replace(/^\uFEFF/, '').replaceAll('\r\n', '\n');
    this.e.name.value = listingName(name);
  }

  translate() {
    const name = listingName(this.e.name.value);
    this.e.name.value = name;
    const folder = this.Module.UTF8ToString(this.Module._lumo_page_translator_folder());
    this.FS.writeFile(`${folder}/${name}`, new TextEncoder().encode(this.e.text.value));
    const result = JSON.parse(callText(this.Module, 'lumo_page_translate', name));
    const memory = this.Module._lumo_page_translator_screen();
    this.screen.drawScreenMemory(this.Module.HEAPU8.subarray(memory, memory + 4000));
    this.bas = null;
    this.e.download.disabled = true;
    this.e.basText.textContent = result.too_long
        ? say('translator.too-long', { name: result.too_long })
        : result.not_written ? say('translator.not-written', { name: result.not_written }) : '';
    if (!result.bas) return result;
    this.bas = { name: result.bas, bytes: this.FS.readFile(`${folder}/${result.bas}`) };
    this.e.basText.textContent = callText(this.Module, 'lumo_page_file_text',
                                          `${folder}/${result.bas}`);
    this.e.download.disabled = false;
    return result;
  }

  download() {
    if (!this.bas) return;
    const url = URL.createObjectURL(new Blob([this.bas.bytes], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = this.bas.name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
}
