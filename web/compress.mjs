// Writes FILE.br and FILE.gz beside each file given (the page's server sends them to
// browsers that accept them) and prints the sizes.
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';

for (const file of process.argv.slice(2)) {
  const raw = readFileSync(file);
  const br = brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
  });
  const gz = gzipSync(raw, { level: 9 });
  writeFileSync(file + '.br.tmp', br);
  renameSync(file + '.br.tmp', file + '.br');
  writeFileSync(file + '.gz.tmp', gz);
  renameSync(file + '.gz.tmp', file + '.gz');
  console.log(`${file.split('/').pop()}: ${raw.length} bytes, brotli ${br.length}, gzip ${gz.length}`);
}
