// The machine folder as one ZIP archive, written and read back by the page itself: files
// stored as they are (no compression: the cards and settings are small, the print files
// bounded), names in UTF-8. An archive compressed by another program is read too where the
// browser can inflate (DecompressionStream).
//
//   const blob = zipArchive([{ path: 'schede/lumocard.001', bytes, time: new Date() }]);
//   const entries = await unzipArchive(bytes);   // [{ path, bytes }], or throws ArchiveError

export class ArchiveError extends Error {
  constructor(words, values = {}) {
    super(words);
    this.words = words;  // the id of the page's words that say what is wrong
    this.values = values;
  }
}

const LOCAL = 0x04034b50, CENTRAL = 0x02014b50, END = 0x06054b50;
const UTF8_NAMES = 0x0800;
const STORED = 0, DEFLATED = 8;
const MOST_ENTRIES = 4096;
const MOST_BYTES = 64 * 1024 * 1024;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The DOS time and date of a file's local time, as ZIP keeps them.
function dosTime(date) {
  const year = Math.max(date.getFullYear(), 1980);
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

function header(size, fill) {
  const bytes = new Uint8Array(size);
  fill(new DataView(bytes.buffer));
  return bytes;
}

export function zipArchive(files) {
  const encoder = new TextEncoder();
  const parts = [], central = [];
  let offset = 0;
  for (const file of files) {
    const name = encoder.encode(file.path);
    const crc = crc32(file.bytes);
    const { time, date } = dosTime(file.time || new Date());
    const common = (v, at) => {
      v.setUint16(at, 20, true);             // version needed: 2.0
      v.setUint16(at + 2, UTF8_NAMES, true);
      v.setUint16(at + 4, STORED, true);
      v.setUint16(at + 6, time, true);
      v.setUint16(at + 8, date, true);
      v.setUint32(at + 10, crc, true);
      v.setUint32(at + 14, file.bytes.length, true);
      v.setUint32(at + 18, file.bytes.length, true);
      v.setUint16(at + 22, name.length, true);
    };
    const local = header(30, (v) => { v.setUint32(0, LOCAL, true); common(v, 4); });
    central.push(header(46, (v) => {
      v.setUint32(0, CENTRAL, true);
      v.setUint16(4, (3 << 8) | 20, true);   // made on Unix, so the mode below counts
      common(v, 6);
      v.setUint32(38, ((file.mode || 0o100644) << 16) >>> 0, true);
      v.setUint32(42, offset, true);
    }), name);
    parts.push(local, name, file.bytes);
    offset += local.length + name.length + file.bytes.length;
  }
  const centralSize = central.reduce((n, part) => n + part.length, 0);
  const end = header(22, (v) => {
    v.setUint32(0, END, true);
    v.setUint16(8, files.length, true);
    v.setUint16(10, files.length, true);
    v.setUint32(12, centralSize, true);
    v.setUint32(16, offset, true);
  });
  return new Blob([...parts, ...central, end], { type: 'application/zip' });
}

async function inflate(bytes) {
  if (typeof DecompressionStream !== 'function') throw new ArchiveError('archive.compressed');
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The files of an archive, in its order; folders left out. Throws ArchiveError when the bytes
// are no ZIP archive, or one this page cannot read.
export async function unzipArchive(bytes) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535); at--) {
    if (v.getUint32(at, true) === END) { end = at; break; }
  }
  if (end < 0) throw new ArchiveError('archive.not-zip');
  const count = v.getUint16(end + 10, true);
  let at = v.getUint32(end + 16, true);
  if (count > MOST_ENTRIES) throw new ArchiveError('archive.too-big');
  const decoder = new TextDecoder();
  const entries = [];
  let total = 0;
  for (let i = 0; i < count; i++) {
    if (at + 46 > bytes.length || v.getUint32(at, true) !== CENTRAL)
      throw new ArchiveError('archive.damaged');
    const method = v.getUint16(at + 10, true);
    const crc = v.getUint32(at + 16, true);
    const packed = v.getUint32(at + 20, true);
    const size = v.getUint32(at + 24, true);
    const nameLength = v.getUint16(at + 28, true);
    const skip = nameLength + v.getUint16(at + 30, true) + v.getUint16(at + 32, true);
    const local = v.getUint32(at + 42, true);
    const path = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + skip;
    if (path.endsWith('/')) continue;
    total += size;
    if (total > MOST_BYTES) throw new ArchiveError('archive.too-big');
    if (local + 30 > bytes.length || v.getUint32(local, true) !== LOCAL)
      throw new ArchiveError('archive.damaged');
    const from = local + 30 + v.getUint16(local + 26, true) + v.getUint16(local + 28, true);
    if (from + packed > bytes.length) throw new ArchiveError('archive.damaged');
    const data = bytes.subarray(from, from + packed);
    let contents;
    if (method === STORED) contents = data.slice();
    else if (method === DEFLATED) contents = await inflate(data).catch((e) => {
      throw e instanceof ArchiveError ? e : new ArchiveError('archive.damaged');
    });
    else throw new ArchiveError('archive.method', { name: path });
    if (contents.length !== size || crc32(contents) !== crc)
      throw new ArchiveError('archive.damaged');
    entries.push({ path, bytes: contents });
  }
  return entries;
}
