// The page's keyboard and mouse to the machine: keys as the PC keyboard's, presses and
// releases of the left and right button at the cell under the pointer (a touch is the left
// button). The machine is woken at once; it reads what came at its next look.
import { cellAt } from './screen_canvas.js';

const LEFT = 1, RIGHT = 2;
const BUTTON_BITS = { 0: LEFT, 2: RIGHT };

// Keys typed into the page's own fields stay theirs; so do Ctrl and Meta shortcuts of the
// browser (Ctrl-R reloads, Ctrl-W closes), although the machine is told of them.
function belongsToThePage(event) {
  const t = event.target;
  return (t instanceof HTMLInputElement && t.type !== 'file') || t instanceof HTMLTextAreaElement ||
         t instanceof HTMLSelectElement ||
         (t instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' '));
}

export function connectInput({ Module, canvas, wake, blocked, firstGesture }) {
  const keyBuffer = Module._malloc(64), codeBuffer = Module._malloc(64);
  let lastCell = null;

  document.addEventListener('keydown', (event) => {
    firstGesture();
    if (blocked() || belongsToThePage(event) || event.isComposing) return;
    Module.stringToUTF8(event.key, keyBuffer, 64);
    Module.stringToUTF8(event.code || '', codeBuffer, 64);  // the keypad's / and * by place
    const isPcKey = Module._lumo_page_key(keyBuffer, codeBuffer, event.ctrlKey, event.altKey);
    if (isPcKey && !event.ctrlKey && !event.metaKey) event.preventDefault();
    wake();
  });

  const report = (event, pressed, released) => {
    const cell = cellAt(canvas, event.clientX, event.clientY);
    const moved = !lastCell || cell.row !== lastCell.row || cell.col !== lastCell.col;
    if (!moved && !pressed && !released) return;
    lastCell = cell;
    Module._lumo_page_mouse(cell.row, cell.col, pressed, released);
    wake(pressed !== 0 || released !== 0);
  };

  canvas.addEventListener('pointerdown', (event) => {
    firstGesture();
    canvas.focus({ preventScroll: true, focusVisible: false });
    if (blocked()) return;
    const bit = event.pointerType === 'mouse' ? BUTTON_BITS[event.button] : LEFT;
    if (!bit) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    report(event, bit, 0);
  });
  canvas.addEventListener('pointerup', (event) => {
    const bit = event.pointerType === 'mouse' ? BUTTON_BITS[event.button] : LEFT;
    if (bit) report(event, 0, bit);
  });
  canvas.addEventListener('pointercancel', (event) => report(event, 0, LEFT | RIGHT));
  canvas.addEventListener('pointermove', (event) => report(event, 0, 0));
  // The mouse cursor of the screen shows where the pointer is, and only while it is there.
  for (const [type, over] of [['pointerenter', 1], ['pointerleave', 0]]) {
    canvas.addEventListener(type, () => {
      Module._lumo_page_pointer_over(over);
      wake(false);
    });
  }
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
}
