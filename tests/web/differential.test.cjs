// The core compiled to WebAssembly (lumokeys under node, built by make web) against the native
// lumokeys: the same key scripts must give the same JSON, messages and exit status, and leave
// the same lumo.prn, lumodbg.prn, lumo.inf and cards.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');
const s = require('./page_support.cjs');

const SLOW = { timeout: 120000 };  // a browser, clicks and their end-of-key pauses

const WASM_LUMOKEYS = path.join(s.WEB_DIR, 'node/lumokeys.js');
const RANDOM_SCRIPTS = Number(process.env.LUMO_RANDOM_SCRIPTS || 300);
const SEED = Number(process.env.LUMO_SEED || 14);
const PARALLEL = 4;

function run(command, args, input, cwd) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { cwd });
    const out = [], err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('error', reject);
    child.on('close', (status) => resolve({
      status, stdout: Buffer.concat(out).toString(), stderr: Buffer.concat(err).toString(),
    }));
    child.stdin.end(input);
  });
}

// Everything a run leaves in its folder, by name.
function folderFiles(dir) {
  const files = {};
  for (const name of ['lumo.prn', 'lumodbg.prn', 'lumo.inf', 'lumo.$$$']) {
    const file = path.join(dir, name);
    if (fs.existsSync(file)) files[name] = fs.readFileSync(file).toString('latin1');
  }
  for (const name of fs.readdirSync(path.join(dir, 'schede')).sort())
    files[`schede/${name}`] = fs.readFileSync(path.join(dir, 'schede', name)).toString('latin1');
  return files;
}

async function compare(script) {
  const nativeDir = s.machineCopy(), wasmDir = s.machineCopy();
  const [native, wasm] = await Promise.all([
    run(path.join(s.BIN_DIR, 'lumokeys'), [], script, nativeDir),
    run(process.execPath, ['--no-experimental-fetch', WASM_LUMOKEYS], script, wasmDir),
  ]);
  const what = `script ${JSON.stringify(script)}`;
  assert.equal(wasm.status, native.status, `${what}: exit status`);
  assert.equal(wasm.stderr, native.stderr, `${what}: messages`);
  assert.equal(wasm.stdout, native.stdout, `${what}: state`);
  const files = folderFiles(nativeDir);
  assert.deepEqual(folderFiles(wasmDir), files, `${what}: files`);
  fs.rmSync(nativeDir, { recursive: true, force: true });
  fs.rmSync(wasmDir, { recursive: true, force: true });
  const lines = native.stdout.trim().split('\n');
  const state = native.status === 0 && lines[0] ? JSON.parse(lines[lines.length - 1]) : null;
  return { state, files };
}

async function compareAll(scripts) {
  let next = 0;
  const worker = async () => {
    while (next < scripts.length) await compare(scripts[next++]);
  };
  await Promise.all(Array.from({ length: PARALLEL }, worker));
}

// A program of so many steps, none of them a stop or a jump.
const fill = (steps) =>
  Array.from({ length: steps }, (_, i) => ['+', 'B↓', 'C/↑', 'x'][i % 4]).join('');

// Each with a look at the native result, that the script does what its name says.
const targeted = [
  { name: 'a calculation', script: '12.5+3x', shows: (st) => st.A === '37.50' },
  { name: 'a run past step 120', script: `{limit 400}r${fill(120)}r1S`,
    shows: (st) => st.highest_step === 120 && st.step_pointer === 120 && !st.running },
  { name: 'a run that loops through a jump', script: '{limit 1000}rAV+A♦Vr1V',
    shows: (st, f) => Number(st.A) > 100 && f['lumodbg.prn'].length > 10000 },
  { name: 'division by zero', script: '7+0÷', shows: (st) => st.error_code === 3 },
  { name: 'a square root of a negative number', script: '4N+√', shows: (st) => st.error_code === 3 },
  { name: 'a product above the capacity', script: '99999999999+xxxxx',
    shows: (st) => st.error_code === 2 },
  { name: 'the powers and the series', script: '{limit 200}rAV√A♦Vr2V',
    shows: (st) => st.steps[1] === '√' && Number(st.A) > 1 },
  { name: 'a full card written and read',
    script: 'rAV+A♦Vr5B↑r;{pc 12}{enter}rt;{pc 12}{enter}{limit 50}1V',
    shows: (st, f) => 'schede/lumocard.012' in f && st.steps[2] === 'A♦' && Number(st.A) > 10 },
  { name: 'a half card written and read', script: 'prAV+Vrr;{pc 3}{enter}rt' + 'p;{pc 3}{enter}',
    shows: (st, f) => f['schede/lumocard.003'].split('\r\n').length === 50 && st.steps[72] === 'AV' },
  { name: 'a missing card', script: ';{pc 9}{enter}{pc x}',
    shows: (st, f) => !('schede/lumocard.009' in f) },
  { name: 'a card number asked again', script: 'r;{pc -1}{enter}{pc 4}{enter}',
    shows: (st, f) => 'schede/lumocard.004' in f },
  { name: 'the memory screen', script: '12.5+@{pc x}', shows: (st) => st.A === '12.50' },
  { name: 'the help pages turned', script: '\\{click 25 80}{click 25 80}{click 2 80}{pc q}',
    shows: (st) => !st.running },
  { name: 'the print files cleared and the editor commands', script: '3+#$£4+',
    shows: (st, f) => f['lumo.prn'].length === 30 },
  { name: 'the settings saved by the key O', script: 'uuukrO',
    shows: (st, f) => f['lumo.inf'] === ' 5 \r\nON\r\nOFF\r\nLOCK\r\n' },
  { name: 'a backspace on an empty entry and a run from character 0', script: 'bS',
    shows: (st) => !st.running },
  { name: 'the total reset and the timer zeroed', script: '{limit 100}rAV+Vr1V⌡t',
    shows: (st) => st.timer === 0 && st.steps[0] === '' },
  { name: 'a run stopped by ESC', script: 'rAV+Vr1{limit 100000}{esc}V',
    shows: (st) => Number(st.A) < 100 },
];

for (const c of targeted) {
  test(`same as native: ${c.name}`, SLOW, async () => {
    const { state, files } = await compare(c.script);
    assert.ok(state && c.shows(state, files), `the script shows no ${c.name}`);
  });
}

// A small seeded generator, so a failing script can be made again.
function generator(seed) {
  let t = seed >>> 0;
  return () => {
    t = (t + 0x6d2b79f5) >>> 0;
    let x = Math.imul(t ^ (t >>> 15), 1 | t);
    x = (x + Math.imul(x ^ (x >>> 7), 61 | x)) ^ x;
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

// Keys weighted as a user presses them, with what the screens that wait must be given.
const PIECES = [
  [12, () => '0123456789'], [3, () => '.'], [1, () => 'N'], [1, () => 'b'],
  [6, () => 'ABCDEFR'], [2, () => '/'], [8, () => '+-x÷√'], [5, () => '♦*↓↑↨'], [2, () => 'L'],
  [2, () => 'SVWYZ'], [2, () => 'rpk'], [1, () => 'du'], [0.3, () => 't'], [0.2, () => '⌡'],
  [0.3, () => ['@{pc x}', '\\{pc x}', '#', '$', '£']],
  // A card's number, and a key for the message of a missing one.
  [0.6, (r) => [`;{pc ${Math.floor(r() * 10)}}{enter}{pc x}`]],
  // A short program recorded and run.
  [2, (r) => [`r${Array.from({ length: 2 + Math.floor(r() * 8) },
                            () => pickOne(r, ['AV', '+', '-', 'x', '÷', '√', 'A♦', 'B↓', 'C/↑',
                                              'D↨', 'E*', 'L', 'V', 'W', 'AW', 'S'])).join('')}r${
                 pickOne(r, ['S', 'V', 'W', '1V'])}`]],
  [0.3, (r) => [`{click ${1 + Math.floor(r() * 25)} ${1 + Math.floor(r() * 80)}}`]],
  [0.05, () => ['O', '{rclick}']],
];
function pickOne(r, list) {
  return list[Math.floor(r() * list.length)];
}

const TOTAL = PIECES.reduce((sum, [w]) => sum + w, 0);

function randomScript(r) {
  let script = `{limit ${50 + Math.floor(r() * 400)}}`;
  const length = 5 + Math.floor(r() * 60);
  for (let i = 0; i < length; i++) {
    let pick = r() * TOTAL;
    const [, piece] = PIECES.find(([w]) => (pick -= w) < 0) || PIECES[0];
    const choices = piece(r);
    const list = typeof choices === 'string' ? [...choices] : choices;
    script += list[Math.floor(r() * list.length)];
  }
  return script;
}

const VERY_SLOW = { timeout: 900000 };
test(`same as native: ${RANDOM_SCRIPTS} random key scripts (seed ${SEED})`, VERY_SLOW, async () => {
  const r = generator(SEED);
  await compareAll(Array.from({ length: RANDOM_SCRIPTS }, () => randomScript(r)));
});
