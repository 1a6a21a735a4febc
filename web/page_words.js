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
  'files.forgetting': { it: 'I file salvati vengono dimenticati…', en: 'Forgetting the saved files…' },
  'files.forgotten': { it: 'I file sono dimenticati.', en: 'The files are forgotten.' },
  'files.not-forgotten': {
    it: 'Il browser non ha cancellato i file salvati. Riprova più tardi, o cancella i dati del ' +
        'sito nelle impostazioni del browser.',
    en: "The browser did not delete the saved files. Try again later, or clear the site's data " +
        "in the browser's settings.",
  },
  'files.download-all': { it: 'Scarica tutti i file (.zip)', en: 'Download all files (.zip)' },
  'files.upload-all': { it: 'Carica un archivio .zip', en: 'Upload a .zip archive' },
  'storage.missing': {
    it: 'Questo browser non dà alla pagina dove conservare i file (una finestra privata?): la ' +
        'macchina funziona, ma nulla resta dopo la chiusura della pagina. Per conservare i file, ' +
        "apri la pagina in una finestra normale, o scaricali con 'Scarica tutti i file'.",
    en: 'This browser gives the page no place to keep files (a private window?): the machine ' +
        'works, but nothing is kept once the page is closed. To keep the files, open the page ' +
        "in an ordinary window, or download them with 'Download all files'.",
  },
  'storage.refused': {
    it: 'Il browser rifiuta alla pagina la sua memoria dei file: la macchina funziona, ma nulla ' +
        'resta dopo la chiusura della pagina. Controlla che il sito possa salvare dati, poi ricarica.',
    en: 'The browser refuses the page its file storage: the machine works, but nothing is kept ' +
        'once the page is closed. Check that the site may store data, then reload.',
  },
  'storage.silent': {
    it: 'Il browser non ha aperto in 5 secondi la memoria dei file: la macchina parte senza i ' +
        'file salvati, e nulla resta dopo la chiusura della pagina. Chiudi le altre schede della ' +
        'pagina e ricarica per riprovare.',
    en: 'The browser did not open its file storage within 5 seconds: the machine starts without ' +
        'the saved files, and nothing is kept once the page is closed. Close the other tabs of ' +
        'the page and reload to try again.',
  },
  'storage.damaged': {
    it: 'Nella memoria del browser alcuni file erano danneggiati e sono stati lasciati fuori: ' +
        '{names}. Il resto è caricato.',
    en: "Some files in the browser's storage were damaged and have been left out: {names}. The " +
        'rest is loaded.',
  },
  'storage.save-failed': {
    it: 'I file non sono stati salvati nel browser ({why}): restano in questa pagina, e il ' +
        'prossimo salvataggio riprova. Per non perderli, scaricali con \'Scarica tutti i file\'.',
    en: 'The files were not saved in the browser ({why}): they stay in this page, and the next ' +
        "save tries again. Not to lose them, download them with 'Download all files'.",
  },
  'storage.why-full': { it: 'lo spazio è esaurito', en: 'the storage is full' },
  'storage.closed': { it: 'la memoria del browser è chiusa', en: "the browser's storage is closed" },
  'storage.saved-again': { it: 'I file sono di nuovo salvati.', en: 'The files are saved again.' },
  'storage.not-kept-for-good': {
    it: 'Il browser non garantisce di conservare i file di questa pagina: se gli manca spazio ' +
        "può cancellarli. Scaricali ogni tanto con 'Scarica tutti i file'.",
    en: "The browser does not promise to keep this page's files: short of space, it may delete " +
        "them. Download them now and then with 'Download all files'.",
  },
  'tabs.open-elsewhere': {
    it: "La macchina è aperta in un'altra scheda di questo browser. Una sola scheda alla volta " +
        "la usa, perché l'una non cancelli i file dell'altra: questa parte da sola quando " +
        "l'altra si chiude.",
    en: 'The machine is open in another tab of this browser. One tab at a time works it, so ' +
        'that neither erases the files of the other: this one starts by itself once the other ' +
        'is closed.',
  },
  'tabs.take-over': { it: 'Usala qui', en: 'Use it here' },
  'tabs.taken-away': {
    it: "La macchina è ora aperta in un'altra scheda: qui è ferma, e i suoi file sono salvati.",
    en: 'The machine is now open in another tab: here it has stopped, and its files are saved.',
  },
  'tabs.take-back': { it: 'Riprendila qui', en: 'Take it back here' },
  'tabs.unguarded': {
    it: "Questo browser non tiene separate le schede: non aprire la macchina in due schede, " +
        "l'una cancellerebbe i file dell'altra.",
    en: 'This browser does not keep tabs apart: do not open the machine in two tabs, or one ' +
        "would erase the other's files.",
  },
  'card.refused-empty': {
    it: '{name} non è una scheda: il file è vuoto.',
    en: '{name} is not a card: the file is empty.',
  },
  'card.refused-binary': {
    it: '{name} non è una scheda: contiene byte che non sono testo.',
    en: '{name} is not a card: it holds bytes that are no text.',
  },
  'card.refused-step': {
    it: '{name} non è una scheda: la riga {line} ("{text}") non è un passo di programma.',
    en: '{name} is not a card: line {line} ("{text}") is no program step.',
  },
  'card.refused-value': {
    it: '{name} non è una scheda: la riga {line} ("{text}") non è il valore di un registro.',
    en: '{name} is not a card: line {line} ("{text}") is no register value.',
  },
  'card.refused-too-many': {
    it: '{name} non è una scheda: dalla riga {line} va oltre quanto una scheda contiene.',
    en: '{name} is not a card: from line {line} on it holds more than a card does.',
  },
  'card.refused-not-written': {
    it: '{name}: la scheda non si può scrivere.',
    en: '{name}: the card cannot be written.',
  },
  'card.nothing-changed': { it: 'Nessun file salvato è cambiato.', en: 'No saved file has changed.' },
  'archive.not-zip': { it: '{name} non è un archivio .zip.', en: '{name} is not a .zip archive.' },
  'archive.damaged': { it: "L'archivio {name} è danneggiato.", en: 'The archive {name} is damaged.' },
  'archive.too-big': {
    it: "L'archivio {name} è troppo grande per una cartella della macchina.",
    en: 'The archive {name} is too large for a machine folder.',
  },
  'archive.compressed': {
    it: "L'archivio {name} è compresso, e questo browser non sa scomprimerlo: estrai i file e " +
        'caricali uno a uno.',
    en: 'The archive {name} is compressed, and this browser cannot uncompress it: extract the ' +
        'files and upload them one by one.',
  },
  'archive.method': {
    it: "L'archivio {name} è compresso in un modo che la pagina non legge.",
    en: 'The archive {name} is compressed in a way the page does not read.',
  },
  'archive.card': { it: "Nell'archivio: {problem}", en: 'In the archive: {problem}' },
  'archive.no-files': {
    it: "L'archivio {name} non contiene file della macchina (lumo.inf, le stampe, schede/).",
    en: 'The archive {name} holds no files of the machine (lumo.inf, the print files, schede/).',
  },
  'archive.no-storage': {
    it: 'Questo browser non conserva i file della pagina: un archivio non si può caricare qui.',
    en: "This browser keeps none of the page's files: an archive cannot be uploaded here.",
  },
  'archive.replace-ask': {
    it: "Sostituire con i {count} file dell'archivio quelli dello stesso nome salvati in questo " +
        'browser ({names})? La macchina riparte con essi.',
    en: 'Replace the files of the same name saved in this browser with the {count} files of the ' +
        'archive ({names})? The machine starts again with them.',
  },
  'archive.restored': {
    it: "I {count} file dell'archivio sono salvati: la macchina riparte.",
    en: 'The {count} files of the archive are saved: the machine starts again.',
  },
  'archive.not-saved': {
    it: "I file dell'archivio non si sono potuti salvare nel browser: nulla è cambiato.",
    en: "The archive's files could not be saved in the browser: nothing has changed.",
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
  'machine.stopped': {
    it: 'La macchina si è fermata per un suo guasto ({why}). I file salvati restano; ricarica ' +
        'la pagina per riaccenderla.',
    en: 'The machine has stopped on a fault of its own ({why}). The saved files stay; reload the ' +
        'page to switch it on again.',
  },
  'machine.waited-in-hot-code': {
    it: "{wait}: un'attesa in codice che non deve mai attendere",
    en: '{wait}: a wait in code that must never wait',
  },
  'page.no-start': {
    it: "La pagina non parte: il browser non ne carica gli script. Aperta come file (file://), " +
        'va servita da un server web, per esempio python3 -m http.server --bind 127.0.0.1 ' +
        "--directory build/web 8000, e aperta all'indirizzo http://127.0.0.1:8000/.",
    en: 'The page does not start: the browser does not load its scripts. Opened as a file ' +
        '(file://), it must be served by a web server, for example python3 -m http.server ' +
        '--bind 127.0.0.1 --directory build/web 8000, and opened at http://127.0.0.1:8000/.',
  },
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

  // The page as an application: layout, full screen, the digit pad, offline.
  'tab.list': { it: 'Le schede della pagina', en: "The page's tabs" },
  'machine.keys-hint': {
    it: 'Con la macchina selezionata (il bordo azzurro) i tasti del PC vanno alla macchina: Tab è ' +
        'il suo tasto ↨, Maiusc+Tab esce dalla macchina verso i pulsanti, Tab torna alla macchina. ' +
        'Ctrl+C copia l\'ultima riga del nastro (di nuovo: tutto il nastro), Ctrl+V incolla un ' +
        'numero come cifre battute, o un listato in memoria con REG su ON.',
    en: 'While the machine is selected (the blue frame) the PC keys go to the machine: Tab is its ' +
        '↨ key, Shift+Tab leaves the machine for the buttons, Tab comes back to it. Ctrl+C copies ' +
        'the last line of the tape (again: the whole tape), Ctrl+V pastes a number as keyed ' +
        'digits, or a listing into program memory with REG ON.',
  },
  'layout.portrait': {
    it: 'Girate il telefono: in orizzontale la macchina e i suoi tasti sono più grandi.',
    en: 'Turn the phone: in landscape the machine and its keys are larger.',
  },
  'layout.fullscreen': { it: 'Schermo intero', en: 'Full screen' },
  'layout.fullscreen-leave': { it: 'Esci dallo schermo intero', en: 'Leave full screen' },
  'pad.label': { it: 'Tasti per il numero', en: 'Keys for the number' },
  'pad.backspace': { it: 'cancella una cifra', en: 'delete a digit' },
  'pad.escape': { it: 'esci dal campo', en: 'leave the field' },
  'pad.enter': { it: 'invio', en: 'enter' },
  'offline.update': {
    it: 'Una nuova versione della pagina è pronta.',
    en: 'A new version of the page is ready.',
  },
  'offline.update-now': { it: 'Usala ora', en: 'Use it now' },

  // Sharing a program by link.
  'share.button': { it: 'Condividi', en: 'Share' },
  'share.copied': {
    it: 'Il link con il programma è negli appunti: chi lo apre vede la macchina con questo programma.',
    en: 'The link with the program is on the clipboard: whoever opens it sees the machine with this program.',
  },
  'share.copy-this': { it: 'Il link con il programma:', en: 'The link with the program:' },
  'share.running': {
    it: 'Un programma gira: fermatelo (ESC) e aprite di nuovo il link.',
    en: 'A program is running: stop it (ESC) and open the link again.',
  },
  'share.replace-ask': {
    it: 'Il link porta un programma. Sostituire il programma che è in memoria?',
    en: 'The link carries a program. Replace the program in memory?',
  },
  'share.loaded': {
    it: 'Programma del link in memoria: {steps} passi, con i registri D/ ... F.',
    en: "The link's program is in memory: {steps} steps, with the registers D/ ... F.",
  },
  'share.refused-version': {
    it: 'Il link è di una versione della pagina che questa non conosce: nulla è cambiato.',
    en: 'The link is from a version of the page this one does not know: nothing changed.',
  },
  'share.refused-damaged': {
    it: 'Il link è rovinato (forse tagliato): nulla è cambiato.',
    en: 'The link is damaged (cut short, perhaps): nothing changed.',
  },
  'share.refused-step': {
    it: 'Il link ha al passo {step} qualcosa che non è un passo: nulla è cambiato.',
    en: 'The link holds something that is no step at step {step}: nothing changed.',
  },
  'share.refused-register': {
    it: 'Il link ha un registro che non è un numero: nulla è cambiato.',
    en: 'The link holds a register that is no number: nothing changed.',
  },
  'share.refused-not-started': {
    it: 'La macchina non è partita: il link non è stato letto.',
    en: 'The machine has not started: the link was not read.',
  },

  // Copy and paste, the tape out.
  'clip.copy-button': { it: 'Copia il nastro', en: 'Copy the tape' },
  'clip.copied-line': {
    it: "Copiata l'ultima riga del nastro (Ctrl+C di nuovo copia tutto il nastro).",
    en: 'The last line of the tape is copied (Ctrl+C again copies the whole tape).',
  },
  'clip.copied-tape': { it: 'Copiato il nastro.', en: 'The tape is copied.' },
  'clip.empty': { it: 'Il nastro è vuoto.', en: 'The tape is empty.' },
  'clip.refused': {
    it: 'Il browser non lascia copiare negli appunti: usate Ctrl+C sulla macchina.',
    en: 'The browser does not let the page copy to the clipboard: use Ctrl+C on the machine.',
  },
  'clip.not-now': {
    it: 'Si incolla solo sulla macchina ferma, senza aiuto, memoria o finestra delle schede aperti.',
    en: 'Pasting works on the machine at rest only, with no help page, memory screen or card dialog open.',
  },
  'clip.pasted-number': { it: 'Numero incollato nella tastiera.', en: 'Number pasted into the entry.' },
  'clip.no-number': {
    it: 'Con REG su OFF si incolla un numero (come -12,5): questo testo non lo è.',
    en: 'With REG OFF a number is pasted (such as -12.5): this text is none.',
  },
  'clip.listing-needs-reg': {
    it: 'Un listato si incolla con REG su ON (F7): il testo non è stato preso.',
    en: 'A listing is pasted with REG ON (F7): the text was not taken.',
  },
  'clip.pasted-listing': { it: 'Registrati {stored} passi dal listato.', en: '{stored} steps recorded from the listing.' },
  'clip.not-a-step': {
    it: 'Incolla fermato alla riga {line}: «{text}» non è un passo. Registrati {stored} passi; il ' +
        'prossimo andrebbe al passo {step}.',
    en: 'Paste stopped at line {line}: "{text}" is no step. {stored} steps recorded; the next ' +
        'would go to step {step}.',
  },
  'tape.group': { it: 'Il nastro', en: 'The tape' },
  'tape.png-button': { it: 'Nastro in PNG', en: 'Tape as PNG' },
  'tape.print-button': { it: 'Stampa il nastro', en: 'Print the tape' },
  'tape.empty': { it: 'Il nastro è vuoto.', en: 'The tape is empty.' },
  'tape.png-done': { it: 'Il nastro in PNG: {lines} righe.', en: 'The tape as PNG: {lines} lines.' },
  'tape.png-newest': {
    it: 'Il nastro in PNG: le {lines} righe più recenti (le altre sono in lumo.prn).',
    en: 'The tape as PNG: the newest {lines} lines (the others are in lumo.prn).',
  },
  'files.group': { it: 'I file', en: 'The files' },

  // The machine for screen readers: its keys, status, live tape, help and memory as text.
  'access.keys': { it: 'Tasti della macchina', en: "The machine's keys" },
  'access.status': { it: 'Stato della macchina', en: "The machine's state" },
  'access.status-text': {
    it: 'Interruttori: REG {record}, PRG {program}, BLOC {lock}. Spie: PRONTO {ready}, ERR. {error}. DECIMALI {decimals}.',
    en: 'Switches: REG {record}, PRG {program}, BLOC {lock}. Lights: PRONTO {ready}, ERR. {error}. DECIMALI {decimals}.',
  },
  'access.light-on': { it: 'accesa', en: 'on' },
  'access.light-off': { it: 'spenta', en: 'off' },
  'access.help-page': { it: 'Aiuto, pagina {page} di {pages}', en: 'Help, page {page} of {pages}' },
  'access.memory': { it: 'Memoria: registri e passi', en: 'Memory: registers and steps' },
  'access.machine': { it: 'La macchina', en: 'The machine' },
  'access.registers': { it: 'Registri', en: 'Registers' },
  'access.steps': { it: 'Passi ({count})', en: 'Steps ({count})' },
  'error.0': { it: 'errore', en: 'error' },
  'error.1': {
    it: 'errore 1: registro o operando rifiutato',
    en: 'error 1: register or operand refused',
  },
  'error.2': { it: 'errore 2: prodotto oltre la capacità', en: 'error 2: product above the capacity' },
  'error.3': {
    it: 'errore 3: divisione per zero o radice di un numero negativo',
    en: 'error 3: division by zero or square root of a negative number',
  },
  'error.4': { it: 'errore 4: punto di riferimento non trovato', en: 'error 4: reference point not found' },
  'key.cards': { it: 'Schede', en: 'Cards' },
  'key.memory': { it: 'Memoria', en: 'Memory' },
  'key.help': { it: 'Aiuto', en: 'Help' },
  'key.card-index': { it: 'Indice schede', en: 'Card index' },
  'key.print-files': { it: 'Vedi stampe', en: 'Print files' },
  'key.clear-prints': { it: 'Cancella stampe', en: 'Clear the print files' },
  'key.reg': { it: 'interruttore REG', en: 'REG switch' },
  'key.prg': { it: 'interruttore PRG', en: 'PRG switch' },
  'key.bloc': { it: 'interruttore BLOC', en: 'BLOC switch' },
  'key.v': { it: 'V', en: 'V' },
  'key.w': { it: 'W', en: 'W' },
  'key.y': { it: 'Y', en: 'Y' },
  'key.z': { it: 'Z', en: 'Z' },
  'key.s': { it: 'S, avvio e arresto', en: 'S, start and stop' },
  'key.a': { it: 'registro A', en: 'register A' },
  'key.r': { it: 'registro R', en: 'register R' },
  'key.b': { it: 'registro B', en: 'register B' },
  'key.c': { it: 'registro C', en: 'register C' },
  'key.d': { it: 'registro D', en: 'register D' },
  'key.e': { it: 'registro E', en: 'register E' },
  'key.f': { it: 'registro F', en: 'register F' },
  'key.slash': { it: 'barra', en: 'slash' },
  'key.up': { it: 'freccia su, da M', en: 'up arrow, from M' },
  'key.down': { it: 'freccia giù, ad A', en: 'down arrow, to A' },
  'key.exchange': { it: 'scambio con A', en: 'exchange with A' },
  'key.print': { it: 'stampa', en: 'print' },
  'key.clear': { it: 'asterisco, azzera il registro', en: 'star, clear the register' },
  'key.l': { it: 'L, azzera M', en: 'L, clear M' },
  'key.back': { it: "cancella l'ultima cifra", en: 'delete the last digit' },
  'key.sign': { it: 'più meno', en: 'plus minus' },
  'key.point': { it: 'punto decimale', en: 'decimal point' },
  'key.root': { it: 'radice quadrata', en: 'square root' },
  'key.divide': { it: 'diviso', en: 'divided by' },
  'key.times': { it: 'per', en: 'times' },
  'key.minus': { it: 'meno', en: 'minus' },
  'key.plus': { it: 'più', en: 'plus' },
  'key.total-reset': { it: 'azzera tutto', en: 'total reset' },
  'key.off': { it: 'spegni', en: 'switch off' },
  'key.decimals-down': { it: 'DECIMALI meno uno', en: 'DECIMALI minus one' },
  'key.decimals-up': { it: 'DECIMALI più uno', en: 'DECIMALI plus one' },
  'key.timer': { it: 'azzera timer', en: 'reset the timer' },
  'key.previous-page': { it: 'pagina precedente', en: 'previous page' },
  'key.next-page': { it: 'pagina seguente', en: 'next page' },
  'key.close': { it: 'chiudi', en: 'close' },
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
