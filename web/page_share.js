// A program shared by link: "Condividi" and window.lumo.shareUrl() give the page's address
// with the program memory and the registers D/ to F after "#card=" (web/page_share.cpp packs
// them as a full card, versioned). The part after "#" never leaves the browser. Opening such
// a link, or pasting one into the address bar of an open page, shows the machine with that
// program; a program already in memory is replaced only when the user agrees.
import { callText } from './page_calls.js';
import { say } from './page_words.js';

const KEY = 'card=';

export class ProgramLinks {
  // state() is the machine state, tell(text) says something on the page, changed() marks the
  // machine's state for saving.
  constructor({ Module, state, tell, changed }) {
    Object.assign(this, { Module, state, tell, changed });
    addEventListener('hashchange', () => this.takeFromAddress());
  }

  url() {
    const code = callText(this.Module, 'lumo_page_share_code');
    return `${location.origin}${location.pathname}${location.search}#${KEY}${code}`;
  }

  async share() {
    const url = this.url();
    try {
      await navigator.clipboard.writeText(url);
      this.tell(say('share.copied'));
    } catch (e) {
      prompt(say('share.copy-this'), url);
    }
  }

  // The program of the address's link, if it has one; the link is then taken off the address
  // so that a reload does not read it again.
  takeFromAddress() {
    let hash;
    try {
      hash = decodeURIComponent(location.hash.slice(1));
    } catch (e) {
      hash = location.hash.slice(1);  // a stray "%": the code is then found damaged
    }
    if (!hash.startsWith(KEY)) return;
    history.replaceState(null, '', `${location.pathname}${location.search}`);
    const st = this.state();
    if (!st) return;
    if (st.running) return this.tell(say('share.running'));
    if (st.steps.some((s) => s !== '') && !confirm(say('share.replace-ask'))) return;
    const problem = callText(this.Module, 'lumo_page_take_share_code', hash.slice(KEY.length));
    if (problem) {
      const [why, step] = problem.split(' ');
      return this.tell(say(`share.refused-${why}`, { step }));
    }
    this.changed();
    const steps = this.state().steps.filter((s) => s !== '').length;
    this.tell(say('share.loaded', { steps }));
  }
}
