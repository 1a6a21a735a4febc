// Calls of the program's exported functions from the page, with texts in and out.
//
// The calculator is suspended in one of its waits whenever the page runs: emscripten's ccall
// takes that for an asynchronous call of its own and leaves its stack space taken until the
// wait ends, which breaks the suspended program. The texts are put in memory of their own.
export function callText(Module, name, ...texts) {
  const pointers = texts.map((text) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    return at;
  });
  try {
    return Module.UTF8ToString(Module[`_${name}`](...pointers));
  } finally {
    pointers.forEach((at) => Module._free(at));
  }
}
