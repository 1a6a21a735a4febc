// The page's in-memory files tuned for how the machine uses them: the print files grow by
// appending and lumodbg.prn is cut back to its newest lines again and again (bounded_files
// of the back end). Emscripten's MEMFS grows a file of over 1 MiB by an eighth at a time,
// copying it whole each time, and gives up the room of a file that is cut: together they
// copied the trace many times over for every byte a running program wrote.
export function tuneMemoryFiles(FS) {
  const MEMFS = FS.filesystems.MEMFS;
  if (!MEMFS || !MEMFS.expandFileStorage || !MEMFS.resizeFileStorage) return;
  const { resizeFileStorage } = MEMFS;
  // Room doubled, so a growing file is copied a few times in all.
  MEMFS.expandFileStorage = (node, wanted) => {
    const room = node.contents ? node.contents.length : 0;
    if (room >= wanted) return;
    const contents = new Uint8Array(Math.max(wanted, room * 2, 256));
    if (node.usedBytes > 0) contents.set(node.contents.subarray(0, node.usedBytes));
    node.contents = contents;
  };
  // A file cut shorter keeps its room; one made longer reads zeros after its old end.
  MEMFS.resizeFileStorage = (node, size) => {
    if (size > 0 && node.contents && node.contents.length >= size && size !== node.usedBytes) {
      if (size > node.usedBytes) node.contents.fill(0, node.usedBytes, size);
      node.usedBytes = size;
      return;
    }
    resizeFileStorage.call(MEMFS, node, size);
  };
}
