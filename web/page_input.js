// The page's keyboard and mouse to the machine: keys as the PC keyboard's, presses and
// releases of the left and right button at the cell under the pointer (a touch is the left
// button). The machine is woken at once; it reads what came at its next look.
//
// Keys go to the machine only while its canvas has the focus, so the page's buttons, tabs
// and fields keep theirs. Tab is the machine's ↨ key there; Shift+Tab leaves the canvas for
// the page's buttons, as it leaves any field. Ctrl+C and Ctrl+V are copy and paste
// (page_clipboard.js); other Ctrl and Meta shortcuts stay the browser's (Ctrl-R reloads),
// although the machine is told of them.
import { cellAt } from './screen_canvas.js';

const LEFT = 1, RIGHT = 2;
const BUTTON_BITS = { 0: LEFT, 2: RIGHT };

export function leavesTheCanvas(event) {
  return event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey;
}

function isClipboardKey(event) {
  return (event.ctrlKey || event.metaKey) && !event.altKey && /^[cvx]$/i.test(event.key);
}

export function connectInput({ Module, canvas, wake, blocked, firstGesture }) {
  const keyBuffer = Module._malloc(64), codeBuffer = Module._malloc(64);
  let lastCell = null;
  // Whether the pointer is over the canvas: not known at first, so no mouse cursor is shown
  // until it moves there.
  let over = false;
  const pointerOver = (now) => {
    if (now === over) return;
    over = now;
    Module._lumo_page_pointer_over(now ? 1 : 0);
    wake(false);
  };

  canvas.addEventListener('keydown', (event) => {
    firstGesture();
    if (blocked() || event.isComposing || leavesTheCanvas(event) || isClipboardKey(event)) return;
    Module.stringToUTF8(event.key, keyBuffer, 64);
    Module.stringToUTF8(event.code || '', codeBuffer, 64);  // the keypad's / and * by place
    const isPcKey = Module._lumo_page_key(keyBuffer, codeBuffer, event.ctrlKey, event.altKey);
    if (!isPcKey) return;  // Shift, Control, a dead key: nothing for the machine to handle
    if (!event.ctrlKey && !event.metaKey) event.preventDefault();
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
    if (event.pointerType === 'mouse') pointerOver(true);
    report(event, bit, 0);
  });
  canvas.addEventListener('pointerup', (event) => {
    const bit = event.pointerType === 'mouse' ? BUTTON_BITS[event.button] : LEFT;
    if (bit) report(event, 0, bit);
  });
  canvas.addEventListener('pointercancel', (event) => report(event, 0, LEFT | RIGHT));
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse') pointerOver(true);
    report(event, 0, 0);
  });
  // The mouse cursor of the screen shows where the pointer is, and only while it is there
  // (a finger leaves no pointer over the canvas).
  canvas.addEventListener('pointerenter', (event) => { if (event.pointerType === 'mouse') pointerOver(true); });
  canvas.addEventListener('pointerleave', () => pointerOver(false));
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // A pointer resting over the canvas when the machine starts has not moved yet.
  return { started: () => { if (canvas.matches(':hover')) pointerOver(true); } };
}

// A KeyboardEvent key given to the machine as if typed on the canvas (the digit pad, a paste).
export function keyToMachine(Module, key) {
  const size = Module.lengthBytesUTF8(key) + 1;
  const at = Module._malloc(size);
  Module.stringToUTF8(key, at, size);
  Module._lumo_page_key(at, 0, 0);
  Module._free(at);
}
