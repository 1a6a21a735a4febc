// The PC speaker through Web Audio: the beep and the tones, one after another as the speaker
// played them. The browser lets a page make sound only after a click or a key: the context is
// made once the page is up (making it takes tens of milliseconds, which the first click
// should not wait for) and started by the first click or key (wakeSound).

const BEEP_HZ = 800, BEEP_S = 0.2;
const VOLUME = 0.05;
// A program that beeps on every step would queue sound for hours: what would start later
// than this is dropped.
const MOST_QUEUED_S = 1;

let context = null;
let queuedUntil = 0;

export function prepareSound() {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!context && Context) context = new Context();
}

export function wakeSound() {
  if (!context) prepareSound();
  if (context && context.state === 'suspended') context.resume();
}

export function tone(hz, seconds) {
  if (!context || context.state !== 'running' || !(hz > 0) || !(seconds > 0)) return;
  const start = Math.max(context.currentTime, queuedUntil);
  if (start - context.currentTime > MOST_QUEUED_S) return;
  const oscillator = new OscillatorNode(context, { type: 'square', frequency: Math.min(hz, 20000) });
  const gain = new GainNode(context, { gain: VOLUME });
  oscillator.connect(gain).connect(context.destination);
  oscillator.start(start);
  oscillator.stop(start + seconds);
  queuedUntil = start + seconds;
}

export function beep() {
  tone(BEEP_HZ, BEEP_S);
}
