// Runs the WebAssembly program under node's WASI, on this process's standard streams and with
// its arguments, and ends with the program's exit status: the tables' command for that build.
// Usage: node --no-warnings web/run-wasi.mjs depreciation.wasm [ARGUMENT...]
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
