// The browser build in headless Chromium, driven through the DevTools protocol: the page
// loads, the title appears, taps go on from it through the story into the tutorial level, the
// game fills the screen in portrait and in landscape, what the page stores (the game's own
// preference file too) survives a reload, and nothing is logged as an error. Prints the load
// time and frame times.
//
//   node --experimental-websocket web/browser-test.mjs [BUILD_FOLDER]    (default build-web)
//
// Exits 0 when every check passes, 1 when one fails (with the reason), 77 when Chromium is
// missing. Leaves its screenshots in BUILD_FOLDER/browser-test*.png.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.argv[2] ?? 'build-web');
const width = 540;
const height = 960;
const children = [];

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH ?? '').split(':')) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return '';
}

// Ends the server and Chromium, and waits (a few seconds at most) until they have gone.
async function stopChildren() {
  const running = children.filter((child) => child.exitCode === null && child.signalCode === null);
  const gone = Promise.all(running.map((child) => new Promise((done) => child.once('exit', done))));
  for (const child of running) child.kill('SIGTERM');
  await Promise.race([gone, sleep(5000)]);
}

function note(text) {
  console.log(`browser-test: ${text}`);
}

function sleep(ms) {
  return new Promise((done) => setTimeout(done, ms));
}

// Starts a child process and resolves with it and the first line of its output matching `ready`.
function start(command, args, ready, what) {
  return new Promise((done, fail) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(child);
    let seen = '';
    const look = (chunk) => {
      seen += chunk;
      const match = ready.exec(seen);
      if (match) done({ child, match });
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (code) => fail(new Error(`${what} stopped (status ${code}): ${seen.slice(-2000)}`)));
    setTimeout(() => fail(new Error(`${what} did not start in time: ${seen.slice(-2000)}`)), 60000);
  });
}

// A DevTools protocol session over the page's WebSocket.
class Session {
  constructor(url) {
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.socket = new WebSocket(url);
    this.opened = new Promise((done, fail) => {
      this.socket.onopen = done;
      this.socket.onerror = () => fail(new Error('could not talk to Chromium'));
    });
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.pending.has(message.id)) {
        const { done, fail } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) fail(new Error(message.error.message));
        else done(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message.method, message.params);
      }
    };
  }

  send(method, params = {}) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((done, fail) => this.pending.set(id, { done, fail }));
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (result.exceptionDetails) throw new Error(`page script failed: ${expression}`);
    return result.result.value;
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  close() {
    this.socket.close();
  }
}

// Just enough PNG reading for Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(png) {
  let offset = 8;
  let w = 0;
  let h = 0;
  let channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = w * channels;
  const pixels = Buffer.alloc(w * h * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < w; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * w + x) * 4 + k] = line[x * channels + k];
      pixels[(y * w + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width: w, height: h, pixels };
}

// How varied a picture is: distinct colours (to 4 bits a channel) and the share of the most common.
function colourSpread(image) {
  const counts = new Map();
  const n = image.width * image.height;
  for (let i = 0; i < n; ++i) {
    const p = i * 4;
    const key = ((image.pixels[p] >> 4) << 8) | ((image.pixels[p + 1] >> 4) << 4) | (image.pixels[p + 2] >> 4);
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return { colours: counts.size, commonest: Math.max(...counts.values()) / n };
}

// Mean difference of two pictures of one size, in 0..255 per channel.
function meanDifference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    for (let k = 0; k < 3; ++k) sum += Math.abs(a.pixels[i + k] - b.pixels[i + k]);
  }
  return sum / ((a.pixels.length / 4) * 3);
}

// Waits (at most `ms`) until the picture stops changing much from one look to the next, a
// second apart; the last look and how much it still changed.
async function settle(session, ms) {
  let png = await session.screenshot();
  let image = decodePng(png);
  let change = Infinity;
  for (const by = Date.now() + ms; change > 1 && Date.now() < by;) {
    await sleep(1000);
    png = await session.screenshot();
    const next = decodePng(png);
    change = meanDifference(image, next);
    image = next;
  }
  return { png, image, change };
}

// How much a picture must change from a settled look to count as something new: more than it
// still moved by itself.
function enoughChange(look) {
  return Math.max(2 * look.change, 1.5);
}

// After a tap: waits (at most `ms`) for the picture to change from the settled look `before`,
// then for it to settle again.
async function leave(session, before, ms) {
  for (const by = Date.now() + ms; Date.now() < by; await sleep(500)) {
    if (meanDifference(before.image, decodePng(await session.screenshot())) >= enoughChange(before)) break;
  }
  return settle(session, 8000);
}

function median(values) {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

// Waits for the game's first frame; the time it came, in milliseconds after navigation.
async function firstFrame(session) {
  const deadline = Date.now() + 180000;
  for (;;) {
    const state = await session.evaluate(
      'window.tukoPage ? { frames: tukoPage.frames, first: tukoPage.firstFrameAt, failed: tukoPage.failed } : null');
    if (state?.failed) throw new Error(`the page says: ${state.failed}`);
    if (state?.frames > 0) return state.first;
    if (Date.now() > deadline) throw new Error('the game drew no frame within three minutes');
    await sleep(250);
  }
}

async function tap(session, x, y) {
  const point = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(80);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  const chromium = chromiumPath();
  if (!chromium) {
    console.log('browser-test: skipped, Chromium is not installed');
    return 77;
  }
  if (!existsSync(join(build, 'tuko.wasm'))) throw new Error(`no browser build in ${build} (run scripts/build-web.sh)`);

  const server = await start(process.execPath, [join(here, 'serve.mjs'), build, '0'], /serving (http:\S+)/, 'the web server');
  const pageUrl = server.match[1];

  const profile = mkdtempSync(join(tmpdir(), 'tuko-chromium-'));
  const flags = [
    '--headless=new',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-extensions',
    '--disable-background-networking',
    '--mute-audio',
    '--autoplay-policy=no-user-gesture-required',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    `--window-size=${width},${height}`,
    `--user-data-dir=${profile}`,
    '--remote-debugging-port=0',
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.geteuid && process.geteuid() === 0) flags.push('--no-sandbox');
  const browser = await start(chromium, [...flags, 'about:blank'], /DevTools listening on (ws:\S+)/, 'Chromium');
  const debugPort = new URL(browser.match[1]).port;

  let result = 1;
  let session;
  try {
    const targets = await (await fetch(`http://127.0.0.1:${debugPort}/json/list`)).json();
    const target = targets.find((t) => t.type === 'page');
    if (!target) throw new Error('Chromium opened no page');
    note(`Chromium ${debugPort} up, opening ${pageUrl}`);
    session = new Session(target.webSocketDebuggerUrl);
    await session.opened;

    const errors = [];
    session.listeners.push((method, params) => {
      const count = errors.length;
      if (method === 'Runtime.consoleAPICalled' && (params.type === 'error' || params.type === 'assert')) {
        errors.push(params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      } else if (method === 'Runtime.exceptionThrown') {
        errors.push(params.exceptionDetails.exception?.description ?? params.exceptionDetails.text);
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        errors.push(`${params.entry.text} ${params.entry.url ?? ''}`.trim());
      }
      if (errors.length > count) note(`page error: ${errors[errors.length - 1]}`);
    });
    await session.send('Runtime.enable');
    await session.send('Log.enable');
    await session.send('Page.enable');
    // A phone held upright: touch input, a portrait screen.
    await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await session.send('Page.navigate', { url: pageUrl });

    note('page opened; waiting for the first frame');
    const loadMs = await firstFrame(session);
    // Something the game keeps, written where it keeps its progress; read back after a reload.
    const kept = `kept ${Date.now()}`;
    await session.evaluate(`Module.FS.writeFile('/persist/browser-test', ${JSON.stringify(kept)})`);

    // The title comes up and settles; a tap anywhere on it goes on to the story, whose slides
    // go on with a tap each until the tutorial level comes. Each look is kept as
    // browser-test-N.png, the level as browser-test.png.
    const x = Math.round(width / 2);
    const y = Math.round(height / 2);
    const screens = [['the title', await settle(session, 20000)]];
    for (const next of ['the story', 'its second slide', 'its third slide', 'the tutorial level']) {
      await tap(session, x, y);
      screens.push([next, await leave(session, screens[screens.length - 1][1], 30000)]);
    }
    screens.forEach(([, look], i) => writeFileSync(join(build, `browser-test-${i + 1}.png`), look.png));
    writeFileSync(join(build, 'browser-test.png'), screens[screens.length - 1][1].png);
    for (const [name, look] of screens) {
      const spread = colourSpread(look.image);
      if (spread.colours < 40 || spread.commonest > 0.9) {
        throw new Error(`${name} shows nothing (${spread.colours} colours, ${(spread.commonest * 100).toFixed(0)}% one colour)`);
      }
    }
    for (let i = 1; i < screens.length; ++i) {
      const [before, was] = screens[i - 1];
      const [after, now] = screens[i];
      const moved = meanDifference(was.image, now.image);
      if (moved < enoughChange(was)) {
        throw new Error(`a tap on ${before} did not bring ${after} (difference ${moved.toFixed(2)}, idle ${was.change.toFixed(2)})`);
      }
    }

    // Turned to landscape, the game fills the new shape and still shows something.
    await session.send('Emulation.setDeviceMetricsOverride', { width: height, height: width, deviceScaleFactor: 1, mobile: true });
    await sleep(2500);
    const canvas = await session.evaluate('[Module.canvas.width, Module.canvas.height]');
    const landscapePng = await session.screenshot();
    writeFileSync(join(build, 'browser-test-landscape.png'), landscapePng);
    const landscape = colourSpread(decodePng(landscapePng));
    if (canvas[0] !== height || canvas[1] !== width || landscape.colours < 40 || landscape.commonest > 0.9) {
      throw new Error(`in landscape the canvas is ${canvas.join('x')} with ${landscape.colours} colours`);
    }
    await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });

    // The page saves its storage within a few seconds; a reload reads it back.
    await sleep(3000);
    await session.send('Page.reload', {});
    await sleep(500);
    await firstFrame(session);
    const readBack = await session.evaluate(
      "(() => { try { return Module.FS.readFile('/persist/browser-test', { encoding: 'utf8' }); } catch (e) { return 'missing'; } })()");
    await session.evaluate("Module.FS.unlink('/persist/browser-test')");
    if (readBack !== kept) throw new Error(`the page's storage did not keep a file across a reload (read "${readBack}")`);
    const prefs = await session.evaluate(
      "(() => { try { return Module.FS.readFile('/persist/tuko/prefs', { encoding: 'utf8' }); } catch (e) { return ''; } })()");
    if (!prefs.startsWith('TUKO-PREFS ')) throw new Error(`the game's preference file is not in the page's storage (read "${prefs}")`);

    // Frame times while the game runs on its own.
    const framesBefore = await session.evaluate('tukoPage.frames');
    const measureStart = Date.now();
    await sleep(4000);
    const stats = await session.evaluate(
      '({ frames: tukoPage.frames, times: tukoPage.frameTimes.slice(-200), intervals: tukoPage.frameIntervals.slice(-200) })');
    const fps = ((stats.frames - framesBefore) * 1000) / (Date.now() - measureStart);

    console.log(`browser-test: first frame ${(loadMs / 1000).toFixed(2)} s after navigation`);
    console.log(`browser-test: frame to frame median ${median(stats.intervals).toFixed(1)} ms (${fps.toFixed(1)} frames per second); ` +
      `the game's own work median ${median(stats.times).toFixed(2)} ms a frame`);
    if (errors.length) throw new Error(`the page logged errors:\n  ${errors.join('\n  ')}`);
    console.log('browser-test: passed');
    result = 0;
  } finally {
    session?.close();
    await stopChildren();
    // Chromium's helpers may still be letting go of the profile for a moment.
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
  return result;
}

// Stopped from outside (a test timeout, Ctrl+C): take the server and Chromium along.
for (const signal of ['SIGTERM', 'SIGINT']) {
  process.on(signal, async () => {
    await stopChildren();
    process.exit(1);
  });
}

main().then(
  (code) => process.exit(code),
  async (error) => {
    console.error(`browser-test: FAILED: ${error.message}`);
    await stopChildren();
    process.exit(1);
  },
);
