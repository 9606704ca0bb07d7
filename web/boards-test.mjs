// Levels are the same boards on every machine: the browser build's tuko-cli (WebAssembly,
// under node) must print exactly what the native one prints, for every catalogue level and a
// few generated boards that use every rule (locks, hidden tiles, extra length, offsets).
//
//   node web/boards-test.mjs NATIVE_TUKO_CLI WEB_TUKO_CLI_JS
//
// Run from the source folder (both read the catalogue from data/). Exits 0 when every board
// matches, 1 otherwise.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);
const [nativeCli, webCli] = process.argv.slice(2);
if (!nativeCli || !webCli) {
  console.error('usage: node web/boards-test.mjs NATIVE_TUKO_CLI WEB_TUKO_CLI_JS');
  process.exit(2);
}

async function cli(web, args) {
  const [command, fullArgs] = web ? [process.execPath, ['--no-experimental-fetch', webCli, ...args]] : [nativeCli, args];
  try {
    const { stdout } = await run(command, fullArgs, { maxBuffer: 64 << 20 });
    return { status: 0, stdout };
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return { status: error.code, stdout: error.stdout };
  }
}

const generated = [
  ['generate', '--seed', 'web-small', '--width', '2', '--height', '2', '--layout', '211111112'],
  ['generate', '--seed', 'web-two', '--width', '4', '--height', '4', '--layout', '2111113111114111113141112',
    '--paths', '2', '--locked', '3', '--hidden', '1', '--extra', '2', '--offsets', '0,1,0'],
  ['generate', '--seed', '\u00e9t\u00e9', '--width', '5', '--height', '4', '--layout', '211130111111411111111141131112',
    '--locked', '4', '--hidden', '3', '--extra', '2', '--no-shuffle'],
  ['generate', '--seed', 'web-large', '--width', '6', '--height', '6', '--layout',
    '0211110111113111111114111114111111113111110111120', '--locked', '5', '--hidden', '4', '--extra', '3'],
  // A level that cannot be routed ends on the step budget the same way.
  ['generate', '--seed', 'a', '--width', '1', '--height', '1', '--layout', '2112', '--extra', '5', '--max-steps', '1000'],
];

const listed = await cli(false, ['levels']);
if (listed.status !== 0) throw new Error(`${nativeCli} levels failed`);
const cases = [...JSON.parse(listed.stdout).map((level) => ['generate', '--level', String(level.id)]), ...generated];

let failures = 0;
let next = 0;
async function worker() {
  while (next < cases.length) {
    const args = cases[next++];
    const [native, web] = await Promise.all([cli(false, args), cli(true, args)]);
    if (native.status !== web.status || native.stdout !== web.stdout) {
      ++failures;
      console.error(`boards-test: tuko-cli ${args.join(' ')}: the browser build differs`);
      console.error(`  native (status ${native.status}): ${native.stdout.slice(0, 300)}`);
      console.error(`  web    (status ${web.status}): ${web.stdout.slice(0, 300)}`);
    }
  }
}
await Promise.all([worker(), worker(), worker(), worker()]);
console.log(`boards-test: ${cases.length - failures} of ${cases.length} boards match the native build`);
process.exit(failures ? 1 : 0);
