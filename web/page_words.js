// The page's own words (buttons, hints, messages, dialog titles): Italian for a browser whose
// language is Italian, English for any other. The machine's picture and its own texts stay as
// they are in every language.
//
//   say('card.loaded', { number: '007' })   // "Caricata come scheda 007 ..." or "Loaded ..."
//   <button data-words="files.download-prn">  // applyWords() writes its text
//   <canvas data-words-label="machine.canvas"> // ... and its aria-label
//
// A word missing in English falls back to Italian, and a missing word shows its id, so a
// forgotten entry is seen at once.

const WORDS = {
  'page.title': { it: 'LUMO', en: 'LUMO' },
  'tab.machine': { it: 'Macchina', en: 'Machine' },
  'tab.translator': { it: 'Traduttore', en: 'Translator' },
  'machine.canvas': {
    it: 'La calcolatrice: clic sinistro su un tasto, clic destro per spegnere',
    en: 'The calculator: left click on a key, right click to switch it off',
  },
  'machine.hint': {
    it: "Clic sinistro su un tasto della macchina; clic destro per spegnerla. La tastiera del PC " +
        "fa da tastiera della macchina (la tabella è nella pagina 1 dell'Aiuto); ESC ferma un " +
        'programma. I file (lumo.inf, lumo.prn, lumodbg.prn, le schede, schede/index) restano in ' +
        'questo browser.',
    en: "Left click on a key of the machine; right click to switch it off. The PC keyboard is " +
        "the machine's keyboard (the table is on page 1 of the help); ESC stops a program. The " +
        'files (lumo.inf, lumo.prn, lumodbg.prn, the cards, schede/index) stay in this browser.',
  },
  'files.download-prn': { it: 'Scarica lumo.prn', en: 'Download lumo.prn' },
  'files.download-trace': { it: 'Scarica lumodbg.prn', en: 'Download lumodbg.prn' },
  'files.card-list': { it: 'Scheda da scaricare', en: 'Card to download' },
  'files.download-card': { it: 'Scarica la scheda', en: 'Download the card' },
  'files.upload-card': { it: 'Carica una scheda', en: 'Upload a card' },
  'files.forget': { it: 'Dimentica i file salvati', en: 'Forget the saved files' },
  'files.no-cards': { it: '(nessuna scheda)', en: '(no cards)' },
  'files.forget-ask': {
    it: 'Dimenticare lumo.inf, le stampe, le schede e schede/index salvati in questo browser? ' +
        'La macchina riparte da capo.',
    en: 'Forget lumo.inf, the print files, the cards and schede/index saved in this browser? ' +
        'The machine starts afresh.',
  },
  'files.forgotten': { it: 'I file sono dimenticati.', en: 'The files are forgotten.' },
  'files.not-kept': {
    it: 'Questo browser non conserva i file: restano fino alla chiusura della pagina.',
    en: 'This browser keeps no files: they stay until the page is closed.',
  },
  'card.number-ask': {
    it: 'Numero della scheda per {name} (da 0 a 999):',
    en: 'Card number for {name} (0 to 999):',
  },
  'card.number-range': {
    it: 'Il numero della scheda va da 0 a 999.',
    en: 'A card number goes from 0 to 999.',
  },
  'card.too-big': {
    it: '{name} non sembra una scheda: è troppo grande.',
    en: '{name} does not look like a card: it is too large.',
  },
  'card.replace-ask': {
    it: 'La scheda {number} esiste già. Sostituirla?',
    en: 'Card {number} exists already. Replace it?',
  },
  'card.loaded': {
    it: 'Caricata come scheda {number} (schede/{name}).',
    en: 'Loaded as card {number} (schede/{name}).',
  },
  'machine.off': {
    it: 'La macchina è spenta. Le impostazioni sono salvate.',
    en: 'The machine is switched off. The settings are saved.',
  },
  'machine.restart': { it: 'Riaccendi', en: 'Switch on again' },
  'machine.start-failed': { it: 'La macchina non parte: {why}', en: 'The machine does not start: {why}' },
  'page.start-failed': { it: 'La pagina non parte: {why}', en: 'The page does not start: {why}' },
  'page.no-server': {
    it: 'lumo.js non si carica: la pagina va servita da un server.',
    en: 'lumo.js does not load: the page must be served by a web server.',
  },
  'editor.index': { it: 'Indice schede', en: 'Card index' },
  'editor.prints': { it: 'Vedi stampe', en: 'Print files' },
  'editor.read-only': { it: 'Solo lettura.', en: 'Read only.' },
  'editor.saved': { it: 'Salvato.', en: 'Saved.' },
  'editor.save': { it: 'Salva', en: 'Save' },
  'editor.close': { it: 'Chiudi', en: 'Close' },
  'editor.lose-ask': {
    it: 'Le modifiche non salvate vanno perse. Chiudere?',
    en: 'The unsaved changes will be lost. Close?',
  },
  'translator.listing': { it: 'Listato (un passo per riga)', en: 'Listing (one step a line)' },
  'translator.upload': { it: 'Carica un listato', en: 'Upload a listing' },
  'translator.name': { it: 'Nome del listato', en: 'Name of the listing' },
  'translator.translate': { it: 'Traduci', en: 'Translate' },
  'translator.download': { it: 'Scarica il .BAS', en: 'Download the .BAS' },
  'translator.screen': { it: 'Lo schermo del traduttore', en: "The translator's screen" },
  'translator.program': { it: 'Il programma tradotto', en: 'The translated program' },
  'translator.too-big': {
    it: '{name} è troppo grande per un listato.',
    en: '{name} is too large for a listing.',
  },
  'translator.too-long': {
    it: '{name} è più lungo di quanto il traduttore legge: nulla è stato tradotto.',
    en: '{name} is longer than the translator reads: nothing was translated.',
  },
  'translator.not-written': { it: '{name} non si può scrivere.', en: '{name} cannot be written.' },
};

// "it" when the browser's first language is Italian, "en" otherwise; ?lang=it or ?lang=en in
// the page's address chooses as well.
function chooseLanguage() {
  const asked = new URLSearchParams(location.search).get('lang');
  if (asked === 'it' || asked === 'en') return asked;
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || 'it';
  return first.toLowerCase().startsWith('it') ? 'it' : 'en';
}

export const language = chooseLanguage();

export function say(id, values = {}) {
  const entry = WORDS[id];
  if (!entry) return id;
  const text = entry[language] ?? entry.it;
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

// The words of the page's own elements: data-words for the text, data-words-label for the
// aria-label; the document's language follows.
export function applyWords(root = document) {
  document.documentElement.lang = language;
  for (const el of root.querySelectorAll('[data-words]')) el.textContent = say(el.dataset.words);
  for (const el of root.querySelectorAll('[data-words-label]'))
    el.setAttribute('aria-label', say(el.dataset.wordsLabel));
}
