// The machine fitted to the window, the finger and full screen.
//
// The screen is scaled to the largest size whose width and height both fit the room left
// below the buttons, in device pixels (ScreenCanvas.showAt): by a whole number when one fills
// at least four fifths of the room, which keeps every pixel of the font square and equal,
// otherwise to the full size, as 720 x 400 scaled by 9-pixel steps so that cells stay equal
// in width. The canvas element is given exactly that size in CSS pixels, so the browser shows
// its pixels as they are.
//
// While the machine waits for typed text (the card dialog's number, its message about a
// missing card), a pad of digits and editing keys lies over the bottom of the screen, for a
// phone that cannot type on a canvas.
import { say } from './page_words.js';
import { HEIGHT, WIDTH } from './screen_canvas.js';

const WHOLE_SCALE_SHARE = 0.8;

export class ScreenFit {
  constructor({ area, box, screen }) {
    this.area = area;
    this.box = box;
    this.screen = screen;  // the ScreenCanvas, once the font is there
    new ResizeObserver(() => this.fit()).observe(area);
    this.watchPixelRatio();
  }

  // A zoom or a move to another monitor changes the device pixels without a resize.
  watchPixelRatio() {
    const query = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
    query.addEventListener('change', () => { this.fit(); this.watchPixelRatio(); }, { once: true });
  }

  setScreen(screen) {
    this.screen = screen;
    this.fit();
  }

  // The device pixels the screen is shown at, for the room it has.
  static size(roomWidth, roomHeight, ratio) {
    const most = Math.min(roomWidth * ratio / WIDTH, roomHeight * ratio / HEIGHT);
    if (most >= 1 && Math.floor(most) >= WHOLE_SCALE_SHARE * most) {
      const k = Math.floor(most);
      return { width: WIDTH * k, height: HEIGHT * k };
    }
    const cells = Math.max(1, Math.floor(WIDTH * most / 9));
    return { width: cells * 9, height: cells * 5 };
  }

  fit() {
    const width = this.area.clientWidth, height = this.area.clientHeight;
    if (!this.screen || width === 0 || height === 0) return;
    const ratio = devicePixelRatio || 1;
    const size = ScreenFit.size(width, height, ratio);
    this.box.classList.add('fitted');
    this.box.style.width = `${size.width / ratio}px`;
    this.box.style.height = `${size.height / ratio}px`;
    // On whole device pixels, or the browser would scale the canvas again to place it.
    this.box.style.left = this.box.style.top = '0';
    const at = this.box.getBoundingClientRect();
    const shift = (v) => `${(Math.round(v * ratio + 0.49) - v * ratio) / ratio}px`;
    this.box.style.left = shift(at.left);
    this.box.style.top = shift(at.top);
    this.screen.showAt(size.width, size.height);
  }
}

// The full-screen button: the machine panel alone on the screen, and back.
export function connectFullScreen(button, panel, canvas) {
  if (!document.fullscreenEnabled) {
    button.hidden = true;
    return;
  }
  const label = () => {
    button.textContent = say(document.fullscreenElement ? 'layout.fullscreen-leave' : 'layout.fullscreen');
  };
  button.addEventListener('click', async () => {
    try {
      if (document.fullscreenElement) await document.exitFullscreen();
      else await panel.requestFullscreen({ navigationUI: 'hide' });
    } catch (e) {
      console.warn('lumo: full screen refused', e);
    }
    canvas.focus({ preventScroll: true });
  });
  document.addEventListener('fullscreenchange', label);
  label();
}

// The pad's keys: what they show and the KeyboardEvent key they give the machine.
const NUMBER_KEYS = [
  ['1', '1'], ['2', '2'], ['3', '3'], ['4', '4'], ['5', '5'], ['6', '6'], ['7', '7'],
  ['8', '8'], ['9', '9'], ['0', '0'], ['+', '+'], ['-', '-'],
  ['⌫', 'Backspace', 'pad.backspace'], ['Esc', 'Escape', 'pad.escape'],
  ['OK', 'Enter', 'pad.enter', 'wide'],
];
const MESSAGE_KEYS = [['OK', 'Enter', 'pad.enter', 'wide']];

export class DigitPad {
  constructor(element, sendKey) {
    this.element = element;
    this.sendKey = sendKey;
    this.kind = null;
  }

  // kind: 'number' (the field editor), 'message' (a message that waits for a key), or null.
  show(kind) {
    if (kind === this.kind) return;
    this.kind = kind;
    this.element.hidden = !kind;
    if (!kind) return;
    const keys = kind === 'number' ? NUMBER_KEYS : MESSAGE_KEYS;
    this.element.replaceChildren(...keys.map(([shown, key, words, wide]) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = shown;
      button.dataset.key = key;
      if (words) button.setAttribute('aria-label', say(words));
      if (wide) button.className = wide;
      // The canvas keeps the focus (and a phone its keyboard closed): a tap is a key.
      button.addEventListener('pointerdown', (event) => event.preventDefault());
      button.addEventListener('click', () => this.sendKey(key));
      return button;
    }));
  }
}

// What the frame asks of the pad: the field editor's tall block cursor, or the card dialog's
// message about a missing card (it waits for any key).
const MISSING_CARD = ' SCHEDA NON ESISTENTE ! ';
export function padKindOfFrame(cells, cursor) {
  if (cursor >= 0 && (cursor & 3) === 2) return 'number';
  const row = 15, from = row * 80 + 25;
  for (let i = 0; i < MISSING_CARD.length; i++)
    if ((cells[from + i] & 0xff) !== MISSING_CARD.charCodeAt(i)) return null;
  return 'message';
}
